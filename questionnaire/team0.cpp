#include "team0.h"

#include "accessibility.h"
#include "activation.h"
#include "branding.h"
#include "childwindow.h"
#include "glyphs.h"
#include "keyboard.h"
#include "memberstate.h"
#include "messages.h"
#include "palette.h"
#include "paperprint.h"
#include "prompts.h"
#include "restorequestion.h"
#include "team1.h"
#include "teamfiles.h"
#include "teamglobal.h"
#include "windowfit.h"
#include "x11.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

using namespace teamGLOBAL;
using platform::Button;

namespace team0 {

bool quitConfirmed = false;

}  // namespace team0

using team0::quitConfirmed;

namespace {

const QString kCannotKeepRecovery = QStringLiteral("Die Sicherungskopie lässt sich nicht schreiben");
constexpr int kFileLabelPixels = 13;
constexpr int kNamePixels = 13;
constexpr int kSizeHintPixels = 12;
// Between a member button and the name beside it, and before the column
// of "Abbrechen" and "B&eenden" where the names end.
constexpr int kNameGap = 8;
constexpr int kNamesEnd = 496;

const QString kSizeHint = QStringLiteral("Bitte 1 bis %1 eingeben – für größere Teams eine Datei je drei Personen, "
                                         "in Verrant zusammengefasst")
                              .arg(kMaxTeamSize);

// The logo and the footer are platform's own widgets, placed here.
constexpr QRect kLogoBox(496, 32, 137, 129);
constexpr QPoint kFooterPosition(11, 420);
constexpr int kFooterPixels = 12;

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

// A team size as typed: a whole number from 1 to the largest team.
bool ReadTeamSize(const QString &text, int *size)
{
    return ReadWholeNumber(text, size) && *size >= 1 && *size <= kMaxTeamSize;
}

// A doubtful lock is put to the user; "&Nein" keeps the file untouched.
bool UserTakesOverLock(QWidget *parent, const QString &question)
{
    return platform::ConfirmBox(parent, question, {Button::Yes, Button::No}, Button::No) == Button::Yes;
}

}  // namespace

Tteam0frm::Tteam0frm(QWidget *parent) : QWidget(parent)
{
    platform::ExposeAsMainWindow(this);
    setObjectName(QStringLiteral("team0frm"));
    setWindowTitle(QStringLiteral("Ermittlung des Quillons Orvane"));
    platform::UseDesignLook(this);
    // The form holds the page's controls and its design size.
    QWidget *page = platform::MakeDesignPage(this, QSize(0, 0));
    setupUi(page);
    FileLabel->setFont(platform::ArialFont(kFileLabelPixels));
    FileLabel->hide();  // until the survey has a file
    m_memberButtons = {button1, button2, button3};
    m_nameLabels = {NameLabel1, NameLabel2, NameLabel3};
    for (QLabel *name : m_nameLabels) {
        name->setFont(platform::ArialFont(kNamePixels));
        name->hide();  // until the member has a name or is done
    }
    SizeHintLabel->setFont(platform::ArialFont(kSizeHintPixels));
    SizeHintLabel->setText(kSizeHint);
    SizeHintLabel->setAccessibleName(platform::ForSpeech(kSizeHint));  // the dash as a pause
    SizeHintLabel->hide();                                             // until a size is typed that no button takes
    platform::ReadAsNotification(SizeHintLabel);
    m_designTip = button1->toolTip();
    m_designButtonWidth = button1->width();

    // Fonts in pixels, which a form cannot give.
    for (QWidget *text : std::initializer_list<QWidget *>{Label1, Label4, Label14, Label15, Label16, Label18, Edit1})
        text->setFont(platform::ArialFont(15));
    for (QLabel *scalePosition : {Label14, Label15, Label16})
        scalePosition->adjustSize();
    platform::FitLabelBeforeField(Label18);

    Edit1->setAccessibleName(Label18->text());
    // Where the survey begins, a screen reader reads the introduction too.
    Edit1->setAccessibleDescription(platform::ForSpeech(
        QStringList{Label1->text(), Label4->text(), Label14->text(), Label15->text(), Label16->text()}.join(
            QLatin1Char(' '))));
    Edit1->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, &Tteam0frm::OfferMemberButtons);
    for (int member = 1; member <= kMaxTeamSize; ++member) {
        // The name stays the member while the caption adds a count.
        MemberButton(member)->setAccessibleName(MemberCaption(member));
        MemberButton(member)->setAccessibleDescription(memberstate::NotStartedState());
    }
    connect(button1, &QPushButton::clicked, this, &Tteam0frm::Button1Click);
    connect(button2, &QPushButton::clicked, this, &Tteam0frm::Button2Click);
    connect(button3, &QPushButton::clicked, this, &Tteam0frm::Button3Click);

    platform::SetGlyph(BitBtn2, platform::Glyph::Cancel);
    connect(BitBtn2, &QPushButton::clicked, this, &Tteam0frm::BitBtn2Click);
    platform::SetGlyph(BitBtn1, platform::Glyph::Door);
    connect(BitBtn1, &QPushButton::clicked, this, &Tteam0frm::BitBtn1Click);
    connect(button_fragebogen, &QPushButton::clicked, this, &Tteam0frm::button_fragebogenClick);

    platform::MakeLogoLabel(kLogoBox, page);
    platform::MakeFooterLabel(kFooterPosition, kFooterPixels, page);

    new platform::KeyPreview(this, [this](QKeyEvent *event) { return FormKeyPress(event); });
    new platform::ActivationWatch(this, [this] { FormActivate(); });
    platform::FixAndCentre(this, page->minimumSize());
    FormCreate();
}

Tteam0frm::~Tteam0frm() = default;

QPushButton *Tteam0frm::MemberButton(int member) const { return m_memberButtons.at(std::size_t(member - 1)); }

void Tteam0frm::FormCreate() { firstActivation = true; }

void Tteam0frm::FormActivate()
{
    quitConfirmed = false;
    if (!firstActivation)
        return;
    firstActivation = false;
    ResetAnswers();
    // Before anything else: the answers a killed or crashed run left behind
    // are worth more than whatever this run was started for.
    if (OfferLeftRecovery())
        return;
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
        DropRecoveryCopy();
        EndProgram();
        return;
    }
}

// A copy left by a run that ended without saving is offered, newest first,
// each at most once. Only a deliberate "&Nein" drops one; Enter, Escape and
// the close box restore it. True when one was restored.
bool Tteam0frm::OfferLeftRecovery()
{
    recovery::LeftCopies copies;
    while (std::optional<recovery::LeftCopy> left = copies.Next()) {
        const QString question = restorequestion::RestoreQuestion(left->originalFile, left->written,
                                                                  restorequestion::CopiedTeam(left->file));
        if (platform::ConfirmBox(this, question, {Button::Yes, Button::No}, Button::Yes) == Button::Yes) {
            RestoreSurvey(std::move(*left));
            return true;
        }
        recovery::Discard(*left);
    }
    return false;
}

// Goes on from the copy as if it were the survey's file; saving proposes
// the survey's own file again, where it had one.
void Tteam0frm::RestoreSurvey(recovery::LeftCopy &&copy)
{
    Edit1->setEnabled(false);
    QString reason;
    if (!ReadUsableTeamFile(copy.file, &reason)) {
        platform::InformationBox(this, messages::WithReason(messages::CannotOpenFile(), reason));
        EndProgram();
        return;
    }
    m_saveFileName = copy.originalFile;
    if (!m_saveFileName.isEmpty()) {
        // Taken where it is free; where another program has it now, saving
        // says so.
        LockResult locked = LockResult::Impossible;
        m_lock = LockDataFile(m_saveFileName, &locked);
        ShowTeamFile(m_saveFileName);
    }
    m_recovery.Adopt(std::move(copy));
    ShowTeam();
}

void Tteam0frm::ContinueSavedSurvey()
{
    platform::FileDialogSettings settings =
        platform::TeamFileDialogSettings(QString::fromLatin1(platform::kUsualTeamFileName));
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
    if (!LockForContinuing(path)) {
        EndProgram();
        return;
    }
    QString reason;
    if (!ReadUsableTeamFile(path, &reason)) {
        m_lock.reset();
        platform::InformationBox(this, messages::WithReason(messages::CannotOpenFile(), reason));
        EndProgram();
        return;
    }
    m_saveFileName = path;  // saving proposes the same file
    platform::RememberTeamFile(path);
    ShowTeamFile(path);
    ShowTeam();
}

// The team just read: its size, its members' buttons and who is done.
void Tteam0frm::ShowTeam()
{
    Edit1->setText(QString::number(teamData.count));
    ShowMemberButtons();
    for (int member = 1; member <= teamData.count; ++member) {
        currentMember = std::uint8_t(member);
        MarkMemberDone();
    }
}

// Which file the survey is saved to, shown as soon as it is known: its name
// and its folder, a long folder shortened in the middle; the whole path in
// the tooltip and for screen readers.
void Tteam0frm::ShowTeamFile(const QString &path)
{
    // A name may hold characters that turn the text around them or hide
    // themselves; the label shows them as such, as every output does.
    const QFileInfo file(path);
    const QString name = ShownText(file.fileName());
    const QString folder = ShownText(QDir::toNativeSeparators(file.absolutePath()));
    const QFontMetrics metrics(FileLabel->font());
    const QString folderLine = QStringLiteral("Ordner: %1").arg(folder);
    FileLabel->setText(QStringLiteral("Datei: %1\n%2")
                           .arg(metrics.elidedText(name, Qt::ElideMiddle, FileLabel->width()),
                                metrics.elidedText(folderLine, Qt::ElideMiddle, FileLabel->width())));
    FileLabel->setToolTip(ShownText(QDir::toNativeSeparators(file.absoluteFilePath())));
    FileLabel->setAccessibleName(QStringLiteral("Datei der Ermittlung"));
    FileLabel->setAccessibleDescription(QStringLiteral("%1 im Ordner %2").arg(name, folder));
    FileLabel->show();
}

// After every member: the whole team as it stands now, for the next start
// should this run end without saving. A copy that cannot be written is told
// once, so that the trainer knows to save in time.
void Tteam0frm::KeepRecoveryCopy()
{
    QString reason;
    if (m_recovery.Write(teamData, m_saveFileName, &reason) || m_recoveryFailureTold)
        return;
    m_recoveryFailureTold = true;
    platform::InformationBox(this, messages::WithReason(kCannotKeepRecovery, reason));
}

// The survey is saved, or the user chose to end without saving it.
void Tteam0frm::DropRecoveryCopy() { m_recovery.Remove(); }

// Another running Quillon has the file: the user is told which and why, and
// once this program has ended, that one's window is in front. False when
// the file is not to be continued.
bool Tteam0frm::LockForContinuing(const QString &path)
{
    const LockDialogue user{[this](const QString &question) { return UserTakesOverLock(this, question); },
                            [this, path](qint64 holder) {
                                platform::InformationBox(this, messages::HeldElsewhere(path));
                                platform::RaiseWindowOf(holder);
                            }};
    return LockAskingUser(path, LockPurpose::Continuing, nullptr, &m_lock, user) == LockOutcome::GoOn;
}

// The same rule when saving onto a file this program did not continue; a
// refusal is told to the user here.
bool Tteam0frm::LockForSaving(const QString &path, std::unique_ptr<DataFileLock> *writeLock)
{
    const LockDialogue user{[this](const QString &question) { return UserTakesOverLock(this, question); },
                            [this, path](qint64) { platform::InformationBox(this, messages::HeldElsewhere(path)); }};
    const LockOutcome outcome = LockAskingUser(path, LockPurpose::Saving, m_lock.get(), writeLock, user);
    if (outcome == LockOutcome::Declined)
        platform::InformationBox(this, messages::CannotWriteFile());
    return outcome == LockOutcome::GoOn;
}

void Tteam0frm::ShowMemberButtons()
{
    // The first member's button is offered whatever the count, even 0 from a
    // file saved before the size was set; the others only within the team.
    button1->setEnabled(true);
    for (int member = 2; member <= kMaxTeamSize; ++member) {
        const bool inTeam = member <= teamData.count;
        if (!inTeam) {
            MemberButton(member)->hide();
            m_nameLabels.at(std::size_t(member - 1))->hide();
        }
        MemberButton(member)->setEnabled(inTeam);
    }
    ShowSizeHint(false);
    // A click that took the focus out of the size field keeps it: the
    // button clicked loses its press when the focus leaves it before the
    // pointer is released, and the click would be lost.
    if (m_sizeLeftByClick)
        return;
    // Also when the team size was taken as the focus left its field: the
    // focus lands after that move, on the button it belongs to.
    platform::FocusWithFrameLater(button1);
}

// While the size is still being typed, a valid one already offers its
// members' buttons, so that the mouse can take the size: a click on one
// leaves the field, which accepts the size, and then opens that member. A
// size that is not valid (yet) offers none.
void Tteam0frm::OfferMemberButtons()
{
    if (!Edit1->isEnabled())
        return;  // accepted or loaded: ShowMemberButtons has set them
    int size = 0;
    const bool valid = ReadTeamSize(Edit1->text(), &size);
    for (int member = 1; member <= kMaxTeamSize; ++member)
        MemberButton(member)->setEnabled(valid && member <= size);
    ShowSizeHint(!valid && !Edit1->text().trimmed().isEmpty());
}

// Said as soon as it shows, once per appearance: a screen reader hears it
// while the user types, as a sighted user sees it.
void Tteam0frm::ShowSizeHint(bool shown)
{
    if (SizeHintLabel->isVisibleTo(this) != shown)
        SizeHintLabel->setVisible(shown);
}

// The member's name beside the button, from where the button ends: the
// trainer sees who is who without opening anyone's answers.
void Tteam0frm::ShowMemberName(int member)
{
    QLabel *label = m_nameLabels.at(std::size_t(member - 1));
    const QPushButton *button = MemberButton(member);
    const int left = button->geometry().right() + 1 + kNameGap;
    label->setGeometry(left, button->y(), std::max(0, kNamesEnd - left), button->height());
    const QString name = memberstate::NameBesideButton(teamData.member(member));
    label->setText(label->fontMetrics().elidedText(name, Qt::ElideRight, label->width()));
    label->setToolTip(name);
    label->setVisible(button->isVisibleTo(this) && !name.isEmpty());
}

// The member button's tooltip keeps the design's hint on the check mark and
// adds how many statements the member answered; a screen reader hears the
// same count after the button's state.
void Tteam0frm::ShowAnsweredCount(int member)
{
    QPushButton *button = MemberButton(member);
    const TTeamMember &record = teamData.member(member);
    const int answered = AnsweredCount(record);
    const bool untouched = answered == 0 && record.done == 0;
    const QString tip = memberstate::MarkTip(record, m_designTip);
    button->setToolTip(untouched ? tip : tip + QLatin1Char('\n') + AnsweredText(answered));
    button->setAccessibleDescription(memberstate::SpokenState(record));
}

// Finished: the check mark. Handed in with statements open: a mark of its
// own and the count in the caption, so that a trainer sees it at a glance.
// The button grows into the free space beside it where the caption needs
// more than the design's width.
void Tteam0frm::MarkMemberDone()
{
    const int member = currentMember;
    if (member < 1 || member > kMaxTeamSize)
        return;
    ShowAnsweredCount(member);
    const TTeamMember &record = teamData.member(member);
    QPushButton *button = MemberButton(member);
    switch (memberstate::MarkOf(record)) {
    case memberstate::Mark::None:
        ShowMemberName(member);
        return;
    case memberstate::Mark::Finished:
        platform::SetOkLook(button, memberstate::ButtonCaption(member, record));
        break;
    case memberstate::Mark::Unfinished:
        platform::SetUnfinishedLook(button, memberstate::ButtonCaption(member, record));
        break;
    }
    button->resize(std::max(m_designButtonWidth, button->sizeHint().width()), button->height());
    ShowMemberName(member);
}

void Tteam0frm::Edit1Exit()
{
    int size = 0;
    if (ReadTeamSize(Edit1->text(), &size)) {
        teamData.count = std::uint8_t(size);
        Edit1->setEnabled(false);  // the size is fixed for the rest of the run
        ShowMemberButtons();
        return;
    }
    if (platform::ConfirmBox(this, QStringLiteral("Bitte eine Zahl zwischen 1 und %1 eingeben").arg(kMaxTeamSize),
                             {Button::Ok, Button::Cancel})
        == Button::Ok) {
        Edit1->clear();
        platform::FocusWithFrameLater(Edit1);  // after the move that left the field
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
        const bool leftForAnotherControl = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (leftForAnotherControl && Edit1->isEnabled()) {
            m_sizeLeftByClick = reason == Qt::MouseFocusReason;
            RunEdit1Exit();
            m_sizeLeftByClick = false;
        }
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

bool Tteam0frm::FormKeyPress(QKeyEvent *event) { return platform::EnterMovesFocus(this, event); }

// The save dialog starts beside the survey's file, once it has one.
void Tteam0frm::button_fragebogenClick()
{
    const QString folder =
        m_saveFileName.isEmpty() ? platform::TeamFileFolder() : QFileInfo(m_saveFileName).absolutePath();
    paperprint::OfferQuestionnaire(this, folder);
}

void Tteam0frm::BitBtn1Click()
{
    if (!TeamSizeSettled())
        return;
    // A new survey is proposed under a name no other team has in the folder
    // of the last team file; a survey with a file, in that file.
    platform::FileDialogSettings settings = platform::TeamFileDialogSettings(
        m_saveFileName.isEmpty() ? platform::NextFreeTeamFileName(platform::TeamFileFolder()) : m_saveFileName);
    if (!m_saveFileName.isEmpty())
        settings.initialFolder = QFileInfo(m_saveFileName).absolutePath();
    const QString path = platform::SaveFileDialog(this, settings);
    if (path.isEmpty()) {
        // Not saving is a choice to be made, not a side effect of cancelling
        // the dialog: the quit question asks, and "&Nein" keeps the team.
        close();
        return;
    }
    m_saveFileName = path;
    ShowTeamFile(path);
    // The team is still in memory after a refused or failed write: stay, so
    // that "B&eenden" can try another place instead of losing every answer.
    std::unique_ptr<DataFileLock> writeLock;
    if (!LockForSaving(path, &writeLock))
        return;
    QString reason;
    if (!WriteTeamFile(path, &reason)) {
        platform::InformationBox(this, messages::WithReason(messages::CannotWriteFile(), reason));
        return;
    }
    platform::RememberTeamFile(path);
    DropRecoveryCopy();
    EndAfterSaving(path);
}

namespace {
// Long enough for a screen reader to say a notification (it asks the window
// for it after the event) before the program and its window are gone.
constexpr int kSavedSpokenMs = 2000;
}  // namespace

// Saving ends the program, so a screen reader would meet only the window
// going away. With one listening, the saving is said first, as a
// notification in the file's line, and the program ends a moment later.
void Tteam0frm::EndAfterSaving(const QString &path)
{
    if (!QAccessible::isActive()) {
        EndProgram();
        return;
    }
    quitConfirmed = true;  // nothing more to ask in that moment
    auto *saved = new QLabel(FileLabel->parentWidget());
    saved->setObjectName(QStringLiteral("SavedLabel"));
    saved->setFont(FileLabel->font());
    saved->setGeometry(FileLabel->geometry());
    saved->setText(QStringLiteral("Die Ermittlung ist gespeichert: %1").arg(QFileInfo(path).fileName()));
    saved->setAccessibleName(platform::ForSpeech(saved->text()));
    platform::ReadAsNotification(saved);
    FileLabel->hide();
    saved->show();
    QTimer::singleShot(kSavedSpokenMs, this, &Tteam0frm::EndProgram);
}

void Tteam0frm::BitBtn2Click() { close(); }

bool Tteam0frm::FormCloseQuery()
{
    if (quitConfirmed)
        return true;
    // Enter and Escape keep the program: ending without saving is never the
    // answer to a key pressed without reading.
    const bool endUnsaved = platform::ConfirmBox(this,
                                                 QStringLiteral("Programm beenden ohne zu speichern? "
                                                                "Zum Speichern bitte Button \"Beenden\" benutzen"),
                                                 {Button::Yes, Button::No}, Button::No)
        == Button::Yes;
    if (endUnsaved)
        DropRecoveryCopy();
    return endUnsaved;
}

void Tteam0frm::closeEvent(QCloseEvent *event) { event->setAccepted(FormCloseQuery()); }

void Tteam0frm::Button1Click() { OpenMember(1); }
void Tteam0frm::Button2Click() { OpenMember(2); }
void Tteam0frm::Button3Click() { OpenMember(3); }

void Tteam0frm::OpenMember(int member)
{
    if (!SizeTakenForMember(member))
        return;
    // A finished member's answers are nobody else's business: whoever sits
    // at the computer is asked first, and "&Nein" (also Enter and Escape)
    // leaves everything as it was.
    const TTeamMember &stored = teamData.member(member);
    if (stored.done != 0
        && platform::ConfirmBox(this, memberstate::ReopenQuestion(member, stored), {Button::Yes, Button::No},
                                Button::No)
            != Button::Yes)
        return;
    auto team1frm = std::make_unique<Tteam1frm>(this);
    currentMember = std::uint8_t(member);
    const TTeamMember before = teamData.member(member);
    platform::ShowModalAndFree(std::move(team1frm));
    MarkMemberDone();
    // Answers taken over and named; a questionnaire dropped leaves the team
    // as the last copy has it.
    const TTeamMember &after = teamData.member(member);
    if (after.done != 0 && std::memcmp(&before, &after, sizeof after) != 0)
        KeepRecoveryCopy();
}

// A size typed but not yet taken is taken before a member's questionnaire
// opens, however the button was pressed: a click takes it as the focus
// leaves the field, but a key shortcut or a screen reader's press action
// moves no focus. The focus stays on the button pressed. False when the
// size was refused, or the member is not in the team it makes.
bool Tteam0frm::SizeTakenForMember(int member)
{
    if (!Edit1->isEnabled())
        return true;
    m_sizeLeftByClick = true;
    const bool settled = TeamSizeSettled();
    m_sizeLeftByClick = false;
    return settled && MemberButton(member)->isEnabled();
}

void Tteam0frm::EndProgram()
{
    quitConfirmed = true;
    close();
}
