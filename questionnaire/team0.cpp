#include "team0.h"

#include "activation.h"
#include "branding.h"
#include "childwindow.h"
#include "glyphs.h"
#include "keyboard.h"
#include "palette.h"
#include "prompts.h"
#include "team1.h"
#include "teamglobal.h"
#include "windowfit.h"

#include <QCloseEvent>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

using namespace teamGLOBAL;
using platform::Button;

namespace team0 {

bool quitConfirmed = false;

QString InitialFolder()
{
    const QString orvane = QDir::homePath() + QStringLiteral("/orvane");
    return QDir(orvane).exists() ? orvane : QDir::homePath();
}

}  // namespace team0

using team0::quitConfirmed;

namespace {

const QString kMemberTip = QStringLiteral("Bearbeitete Frageblöcke sind durch ein Häkchen gekennzeichnet");

const QString kCannotOpen = QStringLiteral("Datei lässt sich nicht öffnen");
const QString kCannotWrite = QStringLiteral("Datei lässt sich nicht schreiben");

constexpr QSize kDesignSize(741, 484);

QString MemberCaption(int member) { return QStringLiteral("Teammitglied %1").arg(member); }

// What a screen reader adds to a member button: the check mark in words.
QString MemberState(bool done) { return done ? QStringLiteral("bearbeitet") : QStringLiteral("noch nicht bearbeitet"); }

QLabel *MakeTextLabel(const QString &text, const QRect &geometry, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(platform::ArialFont(15));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// A whole decimal number; blanks may lead, nothing else may stand around it.
// Returns false for anything else, including numbers too big for an int.
bool ReadWholeNumber(const QString &text, int *number)
{
    static const QRegularExpression pattern(QStringLiteral("^ *([+-]?[0-9]+)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    bool ok = false;
    *number = match.captured(1).toInt(&ok);
    return ok;
}

enum class LockResult { Held, HeldElsewhere, Impossible };

// Marks `dataFile` as being edited by this program. A lock left behind by a
// program that is no longer running is taken over. Only the life of the
// holding process counts, never the lock's age: a survey may stay open for
// hours. Where no lock can be made at all (a read-only folder), the file
// goes unprotected rather than unusable.
std::unique_ptr<QLockFile> LockDataFile(const QString &dataFile, LockResult *result)
{
    auto lock = std::make_unique<QLockFile>(LockFileName(dataFile));
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        *result = LockResult::Held;
        return lock;
    }
    *result = lock->error() == QLockFile::LockFailedError ? LockResult::HeldElsewhere : LockResult::Impossible;
    return nullptr;
}

}  // namespace

Tteam0frm::Tteam0frm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("team0frm"));
    setWindowTitle(QStringLiteral("Ermittlung des Quillons Orvane"));
    platform::UseDesignLook(this);
    QWidget *page = platform::MakeDesignPage(this, kDesignSize);

    MakeTextLabel(QStringLiteral("Die vorliegende Befragung hat das Ziel, das Profil Ihres Teams zu ermitteln "
                                 "und auf seine Stärken und Schwächen hinzuweisen."),
                  QRect(112, 40, 320, 65), page)
        ->setObjectName(QStringLiteral("Label1"));
    MakeTextLabel(QStringLiteral("Entscheiden Sie möglichst spontan, in welchem Ausmaß jede Aussage zutrifft. "
                                 "Sie haben die  Auswahl mit den Antwortmöglichkeiten:"),
                  QRect(112, 96, 320, 65), page)
        ->setObjectName(QStringLiteral("Label4"));
    const QStringList scale{QStringLiteral("- eher nicht"), QStringLiteral("- teilweise"),
                            QStringLiteral("- in hohem Maße.")};
    for (int i = 0; i < scale.size(); ++i) {
        QLabel *label = MakeTextLabel(scale[i], QRect(144, 148 + 17 * i, 0, 0), page);
        label->setObjectName(QStringLiteral("Label%1").arg(14 + i));
        label->setWordWrap(false);
        label->adjustSize();
    }

    Label18 = new QLabel(QStringLiteral("Anzahl der Teammitglieder"), page);
    Label18->setObjectName(QStringLiteral("Label18"));
    Label18->setFont(platform::ArialFont(15));
    // Right-aligned against Edit1 and as high as it, so the texts line up;
    // where the font runs wider than the design's 174 pixels it grows left.
    const int labelWidth = std::max(174, Label18->sizeHint().width());
    Label18->setGeometry(190 - labelWidth, 232, labelWidth, 25);
    Label18->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Edit1 = new QLineEdit(QStringLiteral(" "), page);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFont(platform::ArialFont(15));
    Edit1->setGeometry(192, 232, 25, 25);
    Edit1->setAccessibleName(Label18->text());
    Label18->setBuddy(Edit1);
    Edit1->installEventFilter(this);

    for (int member = 1; member <= 3; ++member) {
        auto *button = new QPushButton(MemberCaption(member), page);
        button->setObjectName(QStringLiteral("button%1").arg(member));
        button->setAutoDefault(false);
        button->setGeometry(194, 272 + 40 * (member - 1), 129, 33);
        button->setToolTip(kMemberTip);
        button->setEnabled(false);
        button->setAccessibleDescription(MemberState(false));
        m_memberButtons[std::size_t(member - 1)] = button;
    }
    button1 = m_memberButtons[0];
    button2 = m_memberButtons[1];
    button3 = m_memberButtons[2];
    connect(button1, &QPushButton::clicked, this, &Tteam0frm::Button1Click);
    connect(button2, &QPushButton::clicked, this, &Tteam0frm::Button2Click);
    connect(button3, &QPushButton::clicked, this, &Tteam0frm::Button3Click);

    BitBtn2 = platform::MakeCancelButton(page);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(504, 256, 129, 33);
    connect(BitBtn2, &QPushButton::clicked, this, &Tteam0frm::BitBtn2Click);

    BitBtn1 = platform::MakeGlyphButton(QStringLiteral("B&eenden"), platform::Glyph::Door, page);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(504, 304, 129, 33);
    connect(BitBtn1, &QPushButton::clicked, this, &Tteam0frm::BitBtn1Click);

    platform::MakeLogoLabel(QRect(496, 32, 137, 129), page);
    platform::MakeFooterLabel(QPoint(11, 420), 12, page);

    setTabOrder(Edit1, button1);
    setTabOrder(button1, button2);
    setTabOrder(button2, button3);
    setTabOrder(button3, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    new platform::KeyPreview(this, [this](QKeyEvent *event) { return FormKeyPress(event); });
    new platform::ActivationWatch(this, [this] { FormActivate(); });
    platform::FixAndCentre(this, kDesignSize);
    FormCreate();
}

Tteam0frm::~Tteam0frm() = default;

QPushButton *Tteam0frm::MemberButton(int member) const
{
    return m_memberButtons.at(std::size_t(member - 1));
}

void Tteam0frm::FormCreate() { firstActivation = true; }

void Tteam0frm::FormActivate()
{
    quitConfirmed = false;
    if (!firstActivation)
        return;
    firstActivation = false;
    ResetAnswers();
    if (!m_startFile.isEmpty()) {
        ContinueSurveyFrom(m_startFile);
        return;
    }

    switch (platform::ConfirmBox(this, QStringLiteral("Neue Quillon-Ermittlung?"),
                                 {Button::Yes, Button::No, Button::Cancel})) {
    case Button::Yes:
        return;  // the user now types the team size
    case Button::No:
        ContinueSavedSurvey();
        return;
    default:
        EndProgram();
        return;
    }
}

void Tteam0frm::ContinueSavedSurvey()
{
    platform::FileDialogSettings settings;
    settings.fileName = QStringLiteral("TEAM.dat");
    settings.initialFolder = team0::InitialFolder();
    settings.mustExist = true;
    const QString path = platform::OpenFileDialog(this, settings);
    if (path.isEmpty()) {
        EndProgram();
        return;
    }
    ContinueSurveyFrom(path);
}

void Tteam0frm::ContinueSurveyFrom(const QString &path)
{
    Edit1->setEnabled(false);
    // Another Quillon continuing the same file would save over this one's
    // answers, or this one over its: the first to open the file keeps it.
    LockResult locked = LockResult::Impossible;
    m_lock = LockDataFile(path, &locked);
    if (locked == LockResult::HeldElsewhere) {
        platform::InformationBox(this, QStringLiteral("Datei wird bereits bearbeitet"));
        EndProgram();
        return;
    }
    // A count above 12 or an answer outside the scale cannot come from this
    // program: such a file is as unusable as an unreadable one.
    if (!ReadTeamFile(path) || !RecordIsSound(teamData)) {
        m_lock.reset();
        platform::InformationBox(this, kCannotOpen);
        EndProgram();
        return;
    }
    Edit1->setText(QString::number(teamData.count));
    m_saveFileName = path;  // saving proposes the same file
    ShowMemberButtons();
    for (int member = 1; member <= teamData.count; ++member) {
        currentMember = std::uint8_t(member);
        MarkMemberDone();
    }
}

void Tteam0frm::ShowMemberButtons()
{
    if (teamData.count < 3)
        button3->hide();
    if (teamData.count < 2)
        button2->hide();
    button1->setEnabled(true);
    button2->setEnabled(teamData.count > 1);
    button3->setEnabled(teamData.count > 2);
    platform::FocusWithFrame(button1);
}

void Tteam0frm::MarkMemberDone()
{
    const int member = currentMember;
    if (member < 1 || member > 3 || teamData.member(member).done == 0)
        return;
    platform::SetOkLook(MemberButton(member), MemberCaption(member));
    MemberButton(member)->setAccessibleDescription(MemberState(true));
}

void Tteam0frm::Edit1Exit()
{
    int size = 0;
    if (ReadWholeNumber(Edit1->text(), &size) && size >= 1 && size <= 3) {
        teamData.count = std::uint8_t(size);
        Edit1->setEnabled(false);  // the size is fixed for the rest of the run
        ShowMemberButtons();
        return;
    }
    if (platform::ConfirmBox(this, QStringLiteral("Bitte eine Zahl zwischen 1 und 3 eingeben"),
                             {Button::Ok, Button::Cancel})
        == Button::Ok) {
        Edit1->clear();
        Edit1->setFocus();
    }
}

bool Tteam0frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Only a move to another control of this window leaves the field: not
        // a box or another window taking over, nor a popup such as a tooltip
        // or context menu. Disabling the field moves the focus on as well;
        // that is no leaving either.
        const bool leftForAnotherControl =
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (leftForAnotherControl && Edit1->isEnabled())
            RunEdit1Exit();
    }
    return QWidget::eventFilter(watched, event);
}

void Tteam0frm::RunEdit1Exit()
{
    if (m_inEdit1Exit)
        return;
    m_inEdit1Exit = true;
    Edit1Exit();
    m_inEdit1Exit = false;
}

// A size typed but not yet confirmed by leaving the field is checked now, as
// leaving the field would: a valid one is taken, an invalid one keeps the
// program from saving. A field still blank leaves the size unset.
bool Tteam0frm::TeamSizeSettled()
{
    if (!Edit1->isEnabled() || Edit1->text().trimmed().isEmpty())
        return true;
    RunEdit1Exit();
    return !Edit1->isEnabled();
}

// Saving onto a file that another running Quillon has continued would drop
// that one's answers when it saves in turn. The file this program continued
// is its own; any other is locked for as long as `writeLock` lives.
bool Tteam0frm::MaySaveTo(const QString &path, std::unique_ptr<QLockFile> *writeLock)
{
    if (m_lock && m_lock->fileName() == LockFileName(path))
        return true;
    LockResult locked = LockResult::Impossible;
    *writeLock = LockDataFile(path, &locked);
    return locked != LockResult::HeldElsewhere;
}

bool Tteam0frm::FormKeyPress(QKeyEvent *event)
{
    return platform::EnterMovesFocus(this, event);
}

void Tteam0frm::BitBtn1Click()
{
    if (!TeamSizeSettled())
        return;
    platform::FileDialogSettings settings;
    settings.fileName = m_saveFileName;
    settings.defaultSuffix = QStringLiteral("dat");
    const QString path = platform::SaveFileDialog(this, settings);
    if (path.isEmpty()) {
        // Not saving is a choice to be made, not a side effect of cancelling
        // the dialog: the quit question asks, and "&Nein" keeps the team.
        close();
        return;
    }
    m_saveFileName = path;
    // The team is still in memory after a refused or failed write: stay, so
    // that "B&eenden" can try another place instead of losing every answer.
    std::unique_ptr<QLockFile> writeLock;
    if (!MaySaveTo(path, &writeLock) || !WriteTeamFile(path)) {
        platform::InformationBox(this, kCannotWrite);
        return;
    }
    EndProgram();
}

void Tteam0frm::BitBtn2Click() { close(); }

bool Tteam0frm::FormCloseQuery()
{
    if (quitConfirmed)
        return true;
    // Enter and Escape keep the program: ending without saving is never the
    // answer to a key pressed without reading.
    return platform::ConfirmBox(this,
                                QStringLiteral("Programm beenden ohne zu speichern? "
                                               "Zum Speichern bitte Button \"Beenden\" benutzen"),
                                {Button::Yes, Button::No}, Button::No)
           == Button::Yes;
}

void Tteam0frm::closeEvent(QCloseEvent *event)
{
    event->setAccepted(FormCloseQuery());
}

void Tteam0frm::Button1Click() { OpenMember(1); }
void Tteam0frm::Button2Click() { OpenMember(2); }
void Tteam0frm::Button3Click() { OpenMember(3); }

void Tteam0frm::OpenMember(int member)
{
    auto team1frm = std::make_unique<Tteam1frm>(this);
    currentMember = std::uint8_t(member);
    platform::ShowModalAndFree(std::move(team1frm));
    MarkMemberDone();
}

void Tteam0frm::EndProgram()
{
    quitConfirmed = true;
    close();
}
