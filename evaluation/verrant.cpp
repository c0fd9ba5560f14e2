#include "verrant.h"

#include "accessibility.h"
#include "activation.h"
#include "branding.h"
#include "childwindow.h"
#include "glyphs.h"
#include "keyboard.h"
#include "messages.h"
#include "palette.h"
#include "prompts.h"
#include "report.h"
#include "teamglobal.h"
#include "ui_verrant.h"
#include "verrant1.h"
#include "windowfit.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <memory>

namespace {

const QSize kDesignSize(606, 364);

// Bold until its chart has been shown once, so the user sees which views
// are still to be looked at; a screen reader hears the same.
void MarkNotYetSeen(QPushButton *viewButton)
{
    viewButton->setFont(platform::SansSerifFont(11, true));
    viewButton->setAccessibleDescription(QStringLiteral("Grafik noch nicht angesehen"));
}

}  // namespace

Tverrantfrm::Tverrantfrm(QWidget *parent) : QWidget(parent)
{
    platform::ExposeAsMainWindow(this);
    setObjectName(QStringLiteral("verrantfrm"));
    setWindowTitle(QStringLiteral("Quillon: Auswertung Orvane"));
    platform::UseDesignLook(this);

    // The design's controls, on a page that scrolls on a screen too small
    // for it.
    QWidget *page = platform::MakeDesignPage(this, kDesignSize);
    Ui::verrantPage form;
    form.setupUi(page);

    Label18 = form.Label18;
    Edit1 = form.Edit1;
    Label18->setFont(platform::ArialFont(15));
    Edit1->setFont(platform::ArialFont(15));
    Edit1->setAccessibleName(Label18->text());
    // Right-aligned against the edit field: a font wider than the design's
    // makes the label grow to the left rather than cut off its first letter.
    const QRect label = Label18->geometry();
    const int labelWidth = std::max(label.width(), Label18->sizeHint().width());
    Label18->setGeometry(label.right() + 1 - labelWidth, label.top(), labelWidth, label.height());

    Button1 = form.Button1;
    Button2 = form.Button2;
    Button3 = form.Button3;
    Button13 = form.Button13;
    for (QPushButton *viewButton : {Button1, Button2, Button3, Button13})
        MarkNotYetSeen(viewButton);
    button_ende = form.button_ende;
    platform::SetGlyph(button_ende, platform::Glyph::Door);
    button_bericht = form.button_bericht;

    // The form gives the logo and the footer their places; the logo keeps
    // sharp on any screen, and the footer carries the program's version.
    Image1 = platform::MakeLogoLabel(form.Image1->geometry(), page);
    delete form.Image1;
    Label3 = platform::MakeFooterLabel(form.Label3->pos(), 11, page);
    delete form.Label3;

    connect(Button1, &QPushButton::clicked, this, &Tverrantfrm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tverrantfrm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &Tverrantfrm::Button3Click);
    connect(Button13, &QPushButton::clicked, this, &Tverrantfrm::Button13Click);
    connect(button_ende, &QPushButton::clicked, this, &Tverrantfrm::button_endeClick);
    connect(button_bericht, &QPushButton::clicked, this, &Tverrantfrm::button_berichtClick);
    auto *print = new QShortcut(QKeySequence::Print, this);
    connect(print, &QShortcut::activated, this, &Tverrantfrm::PrintReport);

    platform::FixAndCentre(this, kDesignSize);
    platform::EnterPressesButtons(this);
    new platform::ActivationWatch(this, [this] { FormActivate(); });
    FormCreate();
}

void Tverrantfrm::FormCreate() { teamGLOBAL::firstActivation = true; }

void Tverrantfrm::FormActivate()
{
    using namespace teamGLOBAL;
    // While a chart window or a box of our own is open, this window cannot
    // be the active one; a late activation must not act on the flag that
    // the chart window has just set for itself.
    QWidget *modal = QApplication::activeModalWidget();
    if (!isVisible() || (modal && modal != this))
        return;

    if (firstActivation) {
        firstActivation = false;
        saveGraphics = false;
        if (!OpenTeamFile()) {
            close();
            return;
        }
        Edit1->setText(QString::number(teamData.count));
        if (teamData.count < kMaxTeamSize)
            Button3->hide();
        if (teamData.count < 2)
            Button2->hide();
    }
    QWidget *focus = m_focusOnActivation ? m_focusOnActivation : Button1;
    m_focusOnActivation = nullptr;
    // The window chooses the focus itself: its frame shows at once.
    platform::FocusWithFrame(focus);
}

// The start-up's questions: which data file (unless the command line named
// one), whether the charts are to be saved as pictures; then the record is
// read and checked. False when the program is to end: no file chosen, or one
// that cannot be shown.
bool Tverrantfrm::OpenTeamFile()
{
    using namespace teamGLOBAL;
    platform::FileDialogSettings open;
    open.fileName = QStringLiteral("TEAM.dat");
    open.mustExist = true;
    const QString path = m_startFile.isEmpty() ? platform::OpenFileDialog(this, open) : m_startFile;
    if (path.isEmpty())
        return false;
    teamFileName = path;

    if (platform::ConfirmBox(this, QStringLiteral("Sollen die Grafiken abgespeichert werden?"),
                             {platform::Button::Yes, platform::Button::No})
        == platform::Button::Yes)
        saveGraphics = true;

    QString reason;
    if (!teamGLOBAL::ReadUsableTeamFile(path, &reason)) {
        platform::InformationBox(this, messages::WithReason(messages::CannotOpenFile(), reason));
        return false;
    }
    return true;
}

void Tverrantfrm::button_endeClick() { close(); }

void Tverrantfrm::Button1Click() { ShowView(1, Button1); }
void Tverrantfrm::Button2Click() { ShowView(2, Button2); }
void Tverrantfrm::Button3Click() { ShowView(3, Button3); }

void Tverrantfrm::Button13Click()
{
    ShowView(0, Button13);
    // The team view is normally the last one looked at.
    platform::FocusWithFrame(button_ende);
    m_focusOnActivation = button_ende;
}

void Tverrantfrm::button_berichtClick()
{
    using namespace teamGLOBAL;
    const QFileInfo dataFile(teamFileName);
    platform::FileDialogSettings save;
    save.initialFolder = dataFile.absolutePath();
    save.fileName = QFileInfo(verrant::ReportFileName(dataFile.fileName())).fileName();
    save.filter = QStringLiteral("PDF-Dokumente (*.pdf)");
    save.defaultSuffix = QStringLiteral("pdf");
    const QString path = platform::SaveFileDialog(this, save);
    if (path.isEmpty())
        return;
    QString reason;
    if (!verrant::WriteReport(verrant::MakeTeamReport(teamData, teamFileName, QDate::currentDate()), path, &reason))
        platform::InformationBox(this,
                                 messages::WithReason(messages::AboutFile(messages::CannotSaveReport(), path), reason));
}

void Tverrantfrm::PrintReport()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Teambericht %1").arg(QFileInfo(teamGLOBAL::teamFileName).fileName()));
    if (!platform::PrintDialog(this, &printer))
        return;
    if (!verrant::PaintReport(
            &printer, verrant::MakeTeamReport(teamGLOBAL::teamData, teamGLOBAL::teamFileName, QDate::currentDate())))
        platform::InformationBox(this, QStringLiteral("Der Bericht lässt sich nicht drucken."));
}

void Tverrantfrm::ShowView(int member, QPushButton *viewButton)
{
    auto verrant1frm = std::make_unique<Tverrant1frm>(this);
    teamGLOBAL::currentMember = std::uint8_t(member);
    platform::ShowModalAndFree(std::move(verrant1frm));
    QFont regular = viewButton->font();
    regular.setBold(false);
    viewButton->setFont(regular);
    viewButton->setAccessibleDescription(QStringLiteral("Grafik bereits angesehen"));
}
