#include "verrant.h"

#include "accessibility.h"
#include "activation.h"
#include "branding.h"
#include "childwindow.h"
#include "glyphs.h"
#include "keyboard.h"
#include "membername.h"
#include "messages.h"
#include "palette.h"
#include "prompts.h"
#include "report.h"
#include "reportchoice.h"
#include "reportoutput.h"
#include "teamfiles.h"
#include "teamglobal.h"
#include "verrant1.h"
#include "windowfit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QUrl>

#include <array>
#include <memory>

namespace {

const QSize kDesignSize(606, 364);

// The name shown for a member: as stored, or that none is.
QString NameNote(const QString &stored) { return teamGLOBAL::NameOrNone(stored); }

// What a screen reader says after a view button's caption: whose view it is
// (a member button's tooltip holds the member's name; the team button has
// none), and whether its chart was looked at.
void Describe(QPushButton *viewButton, bool seen)
{
    const QString state =
        seen ? QStringLiteral("Grafik bereits angesehen") : QStringLiteral("Grafik noch nicht angesehen");
    const QString whose = viewButton->toolTip();
    viewButton->setAccessibleDescription(whose.isEmpty() ? state : whose + QStringLiteral(", ") + state);
}

// Bold until its chart has been shown once, so the user sees which views
// are still to be looked at; a screen reader hears the same.
void MarkNotYetSeen(QPushButton *viewButton)
{
    viewButton->setFont(platform::SansSerifFont(11, true));
    Describe(viewButton, false);
}

}  // namespace

Tverrantfrm::Tverrantfrm(QWidget *parent) : QWidget(parent)
{
    platform::ExposeAsMainWindow(this);
    setObjectName(QStringLiteral("verrantfrm"));
    setWindowTitle(QStringLiteral("Quillon: Auswertung Orvane"));
    setAccessibleName(platform::ForSpeech(windowTitle()));
    platform::UseDesignLook(this);

    // The design's controls, on a page that scrolls on a screen too small
    // for it.
    QWidget *page = platform::MakeDesignPage(this, kDesignSize);
    setupUi(page);

    Label18->setFont(platform::ArialFont(15));
    // The team size is read, never typed: text without a frame that the Tab
    // key passes by, still a named field for a screen reader.
    Edit1->setFont(platform::ArialFont(15));
    Edit1->setAccessibleName(Label18->text());
    platform::FitLabelBeforeField(Label18);

    for (QLabel *name : {label_name1, label_name2, label_name3})
        name->setFont(platform::SansSerifFont(11));
    for (QPushButton *viewButton : {Button1, Button2, Button3, Button13})
        MarkNotYetSeen(viewButton);
    namesHiddenBox = new QCheckBox(QStringLiteral("Namen &ausblenden"), page);
    namesHiddenBox->setObjectName(QStringLiteral("namesHiddenBox"));
    namesHiddenBox->setFont(platform::SansSerifFont(11));
    namesHiddenBox->setGeometry(NamesHiddenPlace());
    namesHiddenBox->setChecked(teamGLOBAL::NamesHidden());
    // After the design's own stops, which keep their order: from a member's
    // button Tab still goes on to the next view.
    setTabOrder(button_drucken, namesHiddenBox);
    connect(namesHiddenBox, &QCheckBox::toggled, this, &Tverrantfrm::HideNames);
    platform::SetGlyph(button_ende, platform::Glyph::Door);
    // After the team chart the focus waits here: a reader hears what Enter does.
    button_ende->setAccessibleDescription(QStringLiteral("Beendet die Auswertung"));

    // The form gives the logo and the footer their places; the logo keeps
    // sharp on any screen, and the footer carries the program's version.
    QLabel *const logoPlace = Image1;
    Image1 = platform::MakeLogoLabel(logoPlace->geometry(), page);
    delete logoPlace;
    QLabel *const footerPlace = Label3;
    Label3 = platform::MakeFooterLabel(footerPlace->pos(), 11, page);
    delete footerPlace;

    connect(Button1, &QPushButton::clicked, this, &Tverrantfrm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tverrantfrm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &Tverrantfrm::Button3Click);
    connect(Button13, &QPushButton::clicked, this, &Tverrantfrm::Button13Click);
    connect(button_ende, &QPushButton::clicked, this, &Tverrantfrm::button_endeClick);
    connect(button_bericht, &QPushButton::clicked, this, &Tverrantfrm::button_berichtClick);
    connect(button_drucken, &QPushButton::clicked, this, &Tverrantfrm::PrintReport);
    auto *print = new QShortcut(QKeySequence::Print, this);
    connect(print, &QShortcut::activated, this, &Tverrantfrm::PrintReport);

    platform::FixAndCentre(this, kDesignSize);
    platform::EnterPressesButtons(this);
    new platform::ActivationWatch(this, [this] { FormActivate(); });
    FormCreate();
}

// In the names' column, between the last member's row and the team button.
QRect Tverrantfrm::NamesHiddenPlace() { return {152, 196, 244, 26}; }

void Tverrantfrm::HideNames(bool hidden)
{
    teamGLOBAL::SetNamesHidden(hidden);
    if (teamGLOBAL::teamFileName.isEmpty())
        return;  // the file opened later is read as asked
    if (!ReadTeamFile(teamGLOBAL::teamFileName)) {
        // The team stays as shown, and the box says how.
        const QSignalBlocker still(namesHiddenBox);
        namesHiddenBox->setChecked(!hidden);
        teamGLOBAL::SetNamesHidden(!hidden);
        return;
    }
    ShowMemberNames();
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
        // One button per shown member: the same members every output has.
        const int shown = ShownMembers(teamData);
        if (shown < kMaxTeamSize)
            Button3->hide();
        if (shown < 2)
            Button2->hide();
        ShowMemberNames();
        ShowTeamFile();
    }
    QWidget *focus = m_focusOnActivation ? m_focusOnActivation : Button1;
    m_focusOnActivation = nullptr;
    // The window chooses the focus itself: its frame shows at once.
    platform::FocusWithFrame(focus);
}

// The start-up's questions: which data file (unless the command line named
// one), whether the charts are to be saved as pictures. The file is read and
// checked before the graphics question, so that a wrong choice is told at
// once. False when the program is to end: no file chosen, or a start file
// that cannot be shown.
bool Tverrantfrm::OpenTeamFile()
{
    using namespace teamGLOBAL;
    const bool chosen = m_startFile.isEmpty();
    const QString path = chosen ? ChooseTeamFile() : m_startFile;
    if (path.isEmpty() || (!chosen && !ReadTeamFile(path)))
        return false;
    teamFileName = path;
    platform::RememberTeamFile(path);

    if (platform::ConfirmBox(this, QStringLiteral("Sollen die Grafiken abgespeichert werden?"),
                             {platform::Button::Yes, platform::Button::No})
        == platform::Button::Yes)
        saveGraphics = true;
    return true;
}

// The open dialog until a file is chosen that holds a survey, read into the
// team; a file that cannot be used is said why, and the dialog comes back
// where the user was looking. Empty when the dialog is cancelled.
QString Tverrantfrm::ChooseTeamFile()
{
    platform::FileDialogSettings open = platform::TeamFileDialogSettings(platform::LastTeamFileName());
    open.mustExist = true;
    for (;;) {
        const QString path = platform::OpenFileDialog(this, open);
        if (path.isEmpty() || ReadTeamFile(path))
            return path;
        open.initialFolder = QFileInfo(path).absolutePath();
    }
}

// Reads `path` into the team, or says why it cannot be used.
bool Tverrantfrm::ReadTeamFile(const QString &path)
{
    QString reason;
    if (teamGLOBAL::ReadUsableTeamFile(path, &reason))
        return true;
    platform::InformationBox(this, messages::WithReason(messages::CannotOpenFile(), reason));
    return false;
}

// Beside each member button the member's name, cut to the room there with
// the whole name in the tooltip; on the button, for a screen reader and as
// its tooltip.
void Tverrantfrm::ShowMemberNames()
{
    const std::array<std::pair<QPushButton *, QLabel *>, 3> rows{
        {{Button1, label_name1}, {Button2, label_name2}, {Button3, label_name3}}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto [button, label] = rows[i];
        const QString note = NameNote(teamGLOBAL::ShownMemberName(teamGLOBAL::teamData.member(int(i) + 1)));
        label->setText(label->fontMetrics().elidedText(note, Qt::ElideRight, label->width()));
        label->setToolTip(note);
        label->setHidden(button->isHidden());
        button->setToolTip(note);
        Describe(button, false);
    }
}

// Under the buttons, which file is open: its name, cut to the room there,
// and the whole path in the tooltip, so a team opened by a slip is seen at
// once. The captions stay as designed.
void Tverrantfrm::ShowTeamFile()
{
    const QFileInfo file(teamGLOBAL::teamFileName);
    const QString name = teamGLOBAL::ShownText(file.fileName());
    const QString note = QStringLiteral("Datei: %1").arg(name);
    label_datei->setText(label_datei->fontMetrics().elidedText(note, Qt::ElideMiddle, label_datei->width()));
    label_datei->setToolTip(teamGLOBAL::ShownText(QDir::toNativeSeparators(file.absoluteFilePath())));
    label_datei->setAccessibleName(note);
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
    // However the report ends (saved, cancelled, refused, no choice made),
    // the user comes back to the button that started it, not to the first
    // member: also when the window is activated between two of its boxes,
    // and once more as the last box has gone.
    m_focusOnActivation = button_bericht;
    const auto backToReportButton = qScopeGuard([this] { m_focusOnActivation = button_bericht; });
    const std::optional<verrant::PendingReport> report = verrant::ChooseReport(this);
    if (!report)
        return;
    const QFileInfo proposed(report->proposedPath);
    platform::FileDialogSettings save;
    save.initialFolder = proposed.absolutePath();
    save.fileName = proposed.fileName();
    save.filter = QStringLiteral("PDF-Dokumente (*.pdf)");
    save.defaultSuffix = QStringLiteral("pdf");
    const QString path = platform::SaveFileDialog(this, save);
    if (path.isEmpty())
        return;
    QString reason;
    if (!report->write(path, &reason)) {
        platform::InformationBox(this,
                                 messages::WithReason(messages::AboutFile(messages::CannotSaveReport(), path), reason));
        return;
    }
    const QStringList files = report->filesWritten(path);
    if (files.size() > 1) {
        QStringList shown;
        for (const QString &file : files)
            shown << QDir::toNativeSeparators(file);
        platform::InformationBox(this, QStringLiteral("Die Handzettel sind gespeichert:\n%1").arg(shown.join('\n')));
        return;
    }
    const QString saved = QStringLiteral("Der Bericht ist gespeichert:\n%1").arg(QDir::toNativeSeparators(path));
    if (platform::InformationBox(this, saved, {platform::Button::Open, platform::Button::Ok}) == platform::Button::Open)
        OpenReport(path);
}

// In the desktop's viewer for PDF files.
void Tverrantfrm::OpenReport(const QString &path)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        platform::InformationBox(this,
                                 QStringLiteral("Der Bericht lässt sich nicht öffnen:\n%1\n\n"
                                                "Für PDF-Dateien ist kein Programm eingerichtet.")
                                     .arg(QDir::toNativeSeparators(path)));
}

void Tverrantfrm::PrintReport()
{
    using namespace teamGLOBAL;
    QPrinter printer(QPrinter::HighResolution);
    verrant::PrepareReportPrinter(&printer, teamFileName);
    if (!platform::PrintDialog(this, &printer))
        return;
    const verrant::TeamReport report = verrant::MakeTeamReport(teamData, teamFileName, QDate::currentDate());
    if (verrant::PrintsToFile(printer)) {
        // Rendered in memory on the chosen paper and written as "Bericht…"
        // writes its file: never into whatever is at the name.
        const QString path = printer.outputFileName();
        QString reason;
        if (!verrant::WriteReport(report, verrant::ReportPageLayout(printer.pageLayout()), path, &reason))
            platform::InformationBox(
                this, messages::WithReason(messages::AboutFile(messages::CannotSaveReport(), path), reason));
        return;
    }
    if (printer.outputFormat() != QPrinter::NativeFormat) {
        // No printer to print on (none set up): the PDF is "Bericht…"'s.
        platform::InformationBox(this,
                                 QStringLiteral("Es ist kein Drucker eingerichtet.\n\nAls PDF-Datei "
                                                "speichert „Bericht…“ den Bericht."));
        return;
    }
    verrant::KeepReportMargins(&printer);
    if (!verrant::PaintReport(&printer, report))
        platform::InformationBox(this, QStringLiteral("Der Bericht lässt sich nicht drucken."));
}

void Tverrantfrm::ShowView(int member, QPushButton *viewButton)
{
    auto verrant1frm = std::make_unique<Tverrant1frm>(this);
    // Writing the picture shows nothing; a reader is told of it in the file's line.
    connect(verrant1frm.get(), &Tverrant1frm::PictureSaved, this,
            [this](const QString &path) { platform::Announce(label_datei, messages::PictureSaved(path)); });
    teamGLOBAL::currentMember = std::uint8_t(member);
    platform::ShowModalAndFree(std::move(verrant1frm));
    QFont regular = viewButton->font();
    regular.setBold(false);
    viewButton->setFont(regular);
    Describe(viewButton, true);
}
