#include "verrant.h"

#include "activation.h"
#include "branding.h"
#include "buttonkeys.h"
#include "designpage.h"
#include "glyphs.h"
#include "prompts.h"
#include "teamglobal.h"
#include "verrant1.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace {

const QSize kDesignSize(606, 364);

QPushButton *MakeViewButton(const QString &caption, const QRect &geometry, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    // Bold until its chart has been shown once, so the user sees which
    // views are still to be looked at; a screen reader hears the same.
    button->setFont(platform::SansSerifFont(11, true));
    button->setAccessibleDescription(QStringLiteral("Grafik noch nicht angesehen"));
    return button;
}

}  // namespace

Tverrantfrm::Tverrantfrm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("verrantfrm"));
    setWindowTitle(QStringLiteral("Quillon: Auswertung Orvane"));
    platform::UseDesignLook(this);

    // The design's controls, on a page that scrolls on a screen too small
    // for it.
    QWidget *page = platform::MakeDesignPage(this, kDesignSize);

    Label18 = new QLabel(QStringLiteral("Anzahl der Teammitglieder"), page);
    Label18->setObjectName(QStringLiteral("Label18"));
    Label18->setFont(platform::ArialFont(15));
    Label18->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Right-aligned against the edit field: a font wider than the design's
    // makes the label grow to the left rather than cut off its first letter.
    const int labelWidth = std::max(174, Label18->sizeHint().width());
    Label18->setGeometry(35 + 174 - labelWidth, 40, labelWidth, 25);

    Edit1 = new QLineEdit(page);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setFont(platform::ArialFont(15));
    Edit1->setGeometry(216, 40, 41, 25);
    Edit1->setAccessibleName(Label18->text());
    Label18->setBuddy(Edit1);

    Button1 = MakeViewButton(QStringLiteral("Teammitglied 1"), QRect(32, 76, 110, 33), "Button1", page);
    Button2 = MakeViewButton(QStringLiteral("Teammitglied 2"), QRect(32, 116, 110, 33), "Button2", page);
    Button3 = MakeViewButton(QStringLiteral("Teammitglied 3"), QRect(32, 156, 110, 33), "Button3", page);
    Button13 = MakeViewButton(QStringLiteral("Gesamtteam"), QRect(32, 228, 113, 33), "Button13", page);

    button_ende = platform::MakeGlyphButton(QStringLiteral("S&chließen"), platform::Glyph::Door, page);
    button_ende->setObjectName(QStringLiteral("button_ende"));
    button_ende->setGeometry(408, 224, 113, 33);

    Image1 = platform::MakeLogoLabel(QRect(404, 8, 137, 129), page);
    Label3 = platform::MakeFooterLabel(QPoint(32, 298), 11, page);

    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button13);
    setTabOrder(Button13, button_ende);

    connect(Button1, &QPushButton::clicked, this, &Tverrantfrm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tverrantfrm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &Tverrantfrm::Button3Click);
    connect(Button13, &QPushButton::clicked, this, &Tverrantfrm::Button13Click);
    connect(button_ende, &QPushButton::clicked, this, &Tverrantfrm::button_endeClick);

    platform::FixAndCentre(this, kDesignSize);
    verrant1::EnterPressesButtons(this);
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
    verrant1::FocusWithFrame(focus);
}

// Steps 2 to 5 of the start-up: choose the file (unless the command line gave
// one), the graphics question, read the record. False when the program is to
// end.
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

    if (!teamGLOBAL::ReadUsableTeamFile(path)) {
        platform::InformationBox(this, QStringLiteral("Datei lässt sich nicht öffnen"));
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
    verrant1::FocusWithFrame(button_ende);
    m_focusOnActivation = button_ende;
}

void Tverrantfrm::ShowView(int member, QPushButton *viewButton)
{
    {
        const auto verrant1frm = std::make_unique<Tverrant1frm>(this);
        teamGLOBAL::currentMember = std::uint8_t(member);
        verrant1frm->exec();
    }
    // The style caches the pixmaps it draws buttons with, keyed by the
    // palette of the window they were drawn for; a closed window's palette
    // never comes back, so its pixmaps would only fill the cache (up to
    // 10 MiB over a long session). Drop them with the window.
    QPixmapCache::clear();
    QFont regular = viewButton->font();
    regular.setBold(false);
    viewButton->setFont(regular);
    viewButton->setAccessibleDescription(QStringLiteral("Grafik bereits angesehen"));
}
