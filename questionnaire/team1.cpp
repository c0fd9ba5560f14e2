#include "team1.h"

#include "accessibility.h"
#include "activation.h"
#include "answerlist.h"
#include "anwender1.h"
#include "branding.h"
#include "catalogue.h"
#include "glyphs.h"
#include "keyboard.h"
#include "memberstate.h"
#include "palette.h"
#include "prompts.h"
#include "teamglobal.h"
#include "windowfit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <utility>

using namespace teamGLOBAL;

namespace team1 {
bool answersHandled = false;
}  // namespace team1

namespace {

constexpr QSize kWindowSize(919, 836);
constexpr int kContentHeight = 935;

// Top of each statement's row, by display number 1..32; the gaps leave room
// for the second line of the two-line statements.
constexpr std::array<int, kStatements> kRowTop{
    16,  40,  64,  88,  112, 136, 160, 184,  // 1..8
    218, 242,                                // 9, 10
    280, 304, 328, 352, 376, 400, 424,       // 11..17
    466, 490, 514, 538, 562, 586, 610,       // 18..24
    652, 676, 718, 758, 798, 822, 862, 886,  // 25..32
};

int ListLeft(int number) { return number <= 10 ? 640 : 776; }

bool IsKeyboardWalk(Qt::FocusReason reason) { return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason; }

// What a screen reader says for a statement and its list, whatever answer
// the list holds: the whole statement with its number ("5. Unabhängigkeit
// ..."), without the blank that aligns the number or the line break.
QString SpokenStatement(int number)
{
    return platform::ForSpeech(QStringLiteral("%1. %2").arg(number).arg(StatementText(number)));
}

// The second line of a two-line statement starts under the first line's
// text, clear of its number.
constexpr int kContinuationIndent = 18;

// The logo and the footer are platform's own widgets, placed here.
constexpr QRect kLogoBox(760, 24, 129, 129);
constexpr QPoint kFooterPosition(16, 916);
constexpr int kFooterPixels = 12;

// The blanks that put a second line's text under the first line's (the
// design's 18 pixels), in the label's font.
QString ContinuationIndent(const QFont &font)
{
    const QFontMetricsF metrics(font);
    return QString(qRound(kContinuationIndent / metrics.horizontalAdvance(QLatin1Char(' '))), QLatin1Char(' '));
}

// One label for the whole statement, both lines of a two-line one, so that
// it is all that labels the list: a second label of its own would be a
// fragment labelling nothing. Plain text: a rich-text label per statement
// would cost the window's opening a text document each.
QLabel *MakeStatementLabel(int number, QWidget *parent)
{
    const Statement &statement = StatementByNumber(number);
    const QFont font = platform::SansSerifFont(13);
    QString text = StatementLabel(number);
    if (statement.lines == 2)
        text += QLatin1Char('\n') + ContinuationIndent(font) + QString::fromUtf16(statement.continuation);
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setObjectName(QStringLiteral("Statement%1").arg(number));
    // Said as one sentence, without the blanks that align the lines.
    label->setAccessibleName(SpokenStatement(number));
    label->setText(text);
    label->move(16, kRowTop[std::size_t(number - 1)]);
    label->adjustSize();
    return label;
}

// The list beside a statement. It gets its entries in FormCreate, once.
QComboBox *MakeAnswerList(int number, QWidget *parent)
{
    auto *list = new platform::AnswerList(parent);
    list->setObjectName(QStringLiteral("ComboBox%1").arg(SlotOfStatement(number)));
    list->setFont(platform::SansSerifFont(12));
    // With a placeholder the list does not choose its first entry by itself
    // when it is filled, so that it is set only once, to the stored answer.
    // An editable list never shows it.
    list->setPlaceholderText(platform::AnswerList::NoAnswer());
    // The wheel scrolls the page; a list that took the focus from the
    // pointer passing over it would be left with typed text unchecked.
    list->setFocusPolicy(Qt::StrongFocus);
    // A screen reader announces the statement, not the answer chosen; the
    // answer is the list's value. Its text field is named for when it is
    // empty, the only time a screen reader reads that name.
    list->setAccessibleName(SpokenStatement(number));
    list->lineEdit()->setAccessibleName(platform::AnswerList::NoAnswer());
    list->move(ListLeft(number), kRowTop[std::size_t(number - 1)]);
    return list;
}

}  // namespace

Tteam1frm::Tteam1frm(QWidget *parent) : QDialog(parent)
{
    platform::QuietUntilShown(this);
    setObjectName(QStringLiteral("team1frm"));
    setWindowTitle(QStringLiteral("Ermittlung des Quillons"));
    platform::UseDesignLook(this);

    // The whole form scrolls, buttons and logo included, as one page: down
    // always, as designed, and sideways too where the screen is narrower
    // than the design.
    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea->setWidgetResizable(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("content"));
    platform::PaintWhite(content);
    scrollArea->setWidget(content);

    for (int number = 1; number <= kStatements; ++number) {
        QLabel *label = MakeStatementLabel(number, content);
        QComboBox *list = MakeAnswerList(number, content);
        list->installEventFilter(this);
        list->lineEdit()->installEventFilter(this);
        label->setBuddy(list);
        m_lists[std::size_t(SlotOfStatement(number) - 1)] = list;
    }
    FormCreate();
    SizeLists();

    // The form's controls come after the logo and before the footer, the
    // order in which screen readers and the focus chain meet them.
    platform::MakeLogoLabel(kLogoBox, content);
    setupUi(content);
    SetUpButtons();
    SetUpCompletenessPanel();

    QLabel *footer = platform::MakeFooterLabel(kFooterPosition, kFooterPixels, content);
    // The window opens with whose questionnaire it is, not the publisher.
    platform::ReadAsParagraph(footer);
    // Sideways the page needs room for everything on it, with the design's
    // left margin also on the right.
    const int contentWidth = std::max(content->childrenRect().right() + 1, footer->geometry().right() + 1) + 16;
    content->setMinimumSize(contentWidth, kContentHeight);

    // Statement order, not slot order: Enter walks down the page.
    QWidget *previous = nullptr;
    for (int number = 1; number <= kStatements; ++number) {
        QWidget *list = ComboBox(SlotOfStatement(number));
        if (previous)
            setTabOrder(previous, list);
        previous = list;
    }
    setTabOrder(previous, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    new platform::KeyPreview(this, [this](QKeyEvent *event) { return FormKeyPress(event); });
    // The stored answers are shown again within the activation itself: a
    // member's first key must not be undone by them arriving after it.
    new platform::ActivationWatch(
        this, [this] { FormActivate(); }, platform::ActivationWatch::Run::WithinActivation);
    // The design's width, or more if the page and the scroll bar beside it
    // need it: a page one pixel too wide would bring a sideways scroll bar
    // on any screen.
    const int scrollBarWidth = scrollArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollArea);
    platform::FixAndCentre(this,
                           QSize(std::max(kWindowSize.width(), contentWidth + scrollBarWidth), kWindowSize.height()));
}

// The design's 98 pixels cut "in hohem Maße" off in this toolkit's editable
// list; the lists get the width their entries need.
void Tteam1frm::SizeLists()
{
    // All lists hold the same three answers in the same font: one size hint
    // serves them all.
    const int width = std::max(98, m_lists.front()->sizeHint().width());
    for (QComboBox *list : m_lists)
        list->resize(width, 21);
}

bool Tteam1frm::eventFilter(QObject *watched, QEvent *event)
{
    auto *list = qobject_cast<QComboBox *>(watched);
    if (!list && watched->parent())
        list = qobject_cast<QComboBox *>(watched->parent());  // the list's text field
    if (!list)
        return QDialog::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::FocusIn:
        // Walking on by keys (Tab, Enter, an answer's digit) shows the whole
        // list: the scroll area itself would bring only its text field into
        // view, cutting off its button on a narrow screen.
        if (IsKeyboardWalk(static_cast<QFocusEvent *>(event)->reason()))
            ScrollIntoView(list);
        break;
    case QEvent::Wheel:
        // A closed list never changes its answer under the wheel: the page
        // scrolls instead. An open list is a popup of its own and gets its
        // wheel events directly.
        QCoreApplication::sendEvent(scrollArea->viewport(), event);
        return true;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

QComboBox *Tteam1frm::ComboBox(int slot) const { return m_lists.at(std::size_t(slot - 1)); }

int Tteam1frm::AnswerOf(const QComboBox *list) { return static_cast<const platform::AnswerList *>(list)->Answer(); }

bool Tteam1frm::ChoicesChanged() const { return ShownAnswers() != m_answersAtOpening; }

void Tteam1frm::FormCreate()
{
    // This opening's answers are not handled yet, from the very start: a
    // close before the first activation still takes them over.
    team1::answersHandled = false;
    QStringList entries;
    for (int position = 1; position <= answerText.size; ++position)
        entries << answerText[position];
    for (QComboBox *list : m_lists)
        list->addItems(entries);  // chooses none: a list starts with no answer
}

void Tteam1frm::FormActivate()
{
    // Back from this window's own question: the lists hold the member's
    // choices of this opening, which the stored answers must not replace.
    const Back back = std::exchange(m_backFromQuestion, Back::NotAsked);
    if (back == Back::ToFirstOpen)
        GoToFirstOpen();
    if (back != Back::NotAsked)
        return;
    ShowStoredAnswers();
    ComboBox(SlotOfStatement(1))->setFocus();
}

void Tteam1frm::ShowStoredAnswers()
{
    const TTeamMember &member = teamData.member(currentMember);
    {
        // Counted once when all are in (below), not once per list.
        const QScopedValueRollback filling(m_fillingLists, true);
        for (int k = 1; k <= kSlots; ++k) {
            const int answer = member.answer(k);
            // Only 0..2 name an entry; anything else shows an empty list.
            ComboBox(k)->setCurrentIndex(answer >= 0 && answer < answerText.size ? answer : -1);
        }
    }
    m_answersAtOpening = ShownAnswers();
    ShowWhoseQuestionnaire();
    ShowCompleteness();
}

// The lists' answers in a member record, the way closing the window stores
// them, so that the shared rules can count them.
TTeamMember Tteam1frm::ShownRecord() const
{
    TTeamMember shown{};
    const QList<int> answers = ShownAnswers();
    for (int k = 1; k <= kSlots; ++k)
        shown.answer(k) = answers[k - 1];
    return shown;
}

void Tteam1frm::SetUpButtons()
{
    platform::SetGlyph(BitBtn2, platform::Glyph::Cancel);
    connect(BitBtn2, &QPushButton::clicked, this, &Tteam1frm::BitBtn2Click);
    platform::SetGlyph(BitBtn1, platform::Glyph::Check);
    connect(BitBtn1, &QPushButton::clicked, this, &Tteam1frm::BitBtn1Click);
}

void Tteam1frm::SetUpCompletenessPanel()
{
    // Fonts in pixels, which a form cannot give.
    const QFont text = platform::SansSerifFont(12);
    memberLabel->setFont(platform::SansSerifFont(13, true));
    for (QLabel *label : {answeredLabel, openLabel, noticeLabel, typedLabel})
        label->setFont(text);
    // The window's and the buttons' descriptions say all of it when it
    // matters: on opening, and on reaching "Alles beantwortet".
    for (QLabel *label : {memberLabel, answeredLabel, openLabel})
        platform::ReadAsParagraph(label);
    // In the open statements' place, which is empty when it shows.
    noticeLabel->hide();
    platform::ReadAsNotification(noticeLabel);
    // Typed text a list did not keep is said where the member looks next.
    typedLabel->hide();
    platform::ReadAsNotification(typedLabel);
    // So is what a digit, 0 or Delete left in a list: the focus leaves it at
    // once, or the list says nothing of a text it emptied.
    for (int number = 1; number <= kStatements; ++number) {
        auto *list = static_cast<platform::AnswerList *>(ComboBox(SlotOfStatement(number)));
        connect(list, &platform::AnswerList::TypedTextDropped, this, &Tteam1frm::ShowTypingNotice);
        connect(list, &platform::AnswerList::ChosenByKey, this, [this, number] { ShowChosenByKey(number); });
    }

    nextOpenButton->setFont(text);
    nextOpenButton->resize(nextOpenButton->sizeHint().width(), nextOpenButton->height());
    connect(nextOpenButton, &QPushButton::clicked, this, &Tteam1frm::GoToNextOpen);

    // Live: every change of a list's text, chosen or typed, counts again.
    for (QComboBox *list : m_lists)
        connect(list, &QComboBox::currentTextChanged, this, &Tteam1frm::ShowCompleteness);
    ShowWhoseQuestionnaire();
    ShowCompleteness();
}

QList<int> Tteam1frm::ShownAnswers() const
{
    QList<int> answers;
    for (const QComboBox *list : m_lists)
        answers << AnswerOf(list);
    return answers;
}

// Shown anew each time, to be said each time.
void Tteam1frm::ShowTypingNotice(const QString &notice)
{
    typedLabel->hide();
    typedLabel->setText(notice);
    typedLabel->setAccessibleName(platform::ForSpeech(notice));
    typedLabel->show();
}

// "Aussage 7: in hohem Maße", "Aussage 8: keine Antwort"
void Tteam1frm::ShowChosenByKey(int number)
{
    const QString shown = ComboBox(SlotOfStatement(number))->currentText();
    ShowTypingNotice(
        QStringLiteral("Aussage %1: %2").arg(number).arg(shown.isEmpty() ? platform::AnswerList::NoAnswer() : shown));
}

// "Teammitglied 2" and, when one is stored, the member's name below it.
void Tteam1frm::ShowWhoseQuestionnaire()
{
    if (currentMember < 1 || currentMember > kMaxMembers)
        return;
    const QString title = MemberCaption(currentMember);
    const QString name = MemberName(teamData.member(currentMember));
    const QString shownName = memberLabel->fontMetrics().elidedText(name, Qt::ElideRight, memberLabel->width());
    memberLabel->setText(name.isEmpty() ? title : title + QLatin1Char('\n') + shownName);
    memberLabel->setAccessibleName(platform::ForSpeech(name.isEmpty() ? title : title + QStringLiteral(", ") + name));
    memberLabel->setToolTip(name);
}

void Tteam1frm::ShowCompleteness()
{
    if (m_fillingLists)
        return;
    const TTeamMember shown = ShownRecord();
    answeredLabel->setText(AnsweredText(AnsweredCount(shown)));
    const QList<int> open = OpenStatements(shown);
    openLabel->setText(open.isEmpty() ? QString() : QStringLiteral("Offen: ") + NumberRuns(open));
    openLabel->setVisible(!open.isEmpty());
    noticeLabel->hide();
    typedLabel->hide();
    // Said on opening after the caption: "Teammitglied 2, Cora, 0 von 32
    // beantwortet"; and on reaching the button that hands it in, what is
    // still open ("Offen, 7, 20").
    const QString whose = memberLabel->accessibleName();
    const QString answered = answeredLabel->text();
    setAccessibleDescription(platform::ForSpeech(whose.isEmpty() ? answered : whose + QStringLiteral(": ") + answered));
    BitBtn1->setAccessibleDescription(
        platform::ForSpeech(open.isEmpty() ? QStringLiteral("Alle Aussagen beantwortet") : openLabel->text()));
    // The button stays enabled with nothing open: a disabled one would leave
    // Alt+O to the list with the focus, which would take the "o" as typed
    // text and lose its answer.
}

// The whole list with a margin around it; ensureWidgetVisible would bring
// only the list's text cursor into view, leaving the rest of a list at the
// right edge cut off on a narrow screen.
void Tteam1frm::ScrollIntoView(QWidget *list)
{
    constexpr int kMargin = 24;
    const QRect place(list->mapTo(scrollArea->widget(), QPoint()), list->size());
    scrollArea->ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + kMargin,
                              place.height() / 2 + kMargin);
}

void Tteam1frm::GoToNextOpen()
{
    if (OpenStatements(ShownRecord()).isEmpty()) {
        // Nothing to go to: said and shown, so that the key is not met with
        // silence. Shown anew each time, to be said each time.
        noticeLabel->hide();
        noticeLabel->show();
        return;
    }
    int from = 0;  // statement number with the focus; 0 when no list has it
    for (int number = 1; number <= kStatements; ++number) {
        QComboBox *list = ComboBox(SlotOfStatement(number));
        if (list->hasFocus() || list->isAncestorOf(QApplication::focusWidget()))
            from = number;
    }
    GoToOpenAfter(from);
}

void Tteam1frm::GoToFirstOpen() { GoToOpenAfter(0); }

// The first list without an answer after statement `from` (0: from the
// top), wrapping round, gets the focus and is scrolled into view.
void Tteam1frm::GoToOpenAfter(int from)
{
    for (int step = 1; step <= kStatements; ++step) {
        const int number = (from + step - 1) % kStatements + 1;
        QComboBox *list = ComboBox(SlotOfStatement(number));
        if (AnswerOf(list) < 0) {
            list->setFocus(Qt::ShortcutFocusReason);
            ScrollIntoView(list);
            return;
        }
    }
}

void Tteam1frm::showEvent(QShowEvent *event)
{
    // The lists hold the stored answers from the moment the window can be
    // seen (and closed), not only from its first activation on.
    if (!event->spontaneous() && currentMember >= 1 && currentMember <= kMaxMembers)
        ShowStoredAnswers();
    QDialog::showEvent(event);
}

void Tteam1frm::FormClose()
{
    if (team1::answersHandled)
        return;
    TTeamMember &member = teamData.member(currentMember);
    member.done = 1;
    for (int k = 1; k <= kSlots; ++k)
        member.answer(k) = AnswerOf(ComboBox(k));

    auto anwender1frm = std::make_unique<Tanwender1frm>(this);
    anwender1frm->Edit1->setText(MemberName(member));
    anwender1frm->exec();
    // The field holds only what the file can; the record cuts all the same.
    SetMemberName(member, anwender1frm->Edit1->text());
    anwender1frm.reset();

    team1::answersHandled = true;
}

bool Tteam1frm::FormKeyPress(QKeyEvent *event) { return platform::EnterMovesFocus(this, event); }

void Tteam1frm::BitBtn1Click() { close(); }

void Tteam1frm::BitBtn2Click()
{
    if (!MayDiscard())
        return;
    team1::answersHandled = true;
    close();
}

// Nothing changed in this opening: nothing to lose, the window goes at
// once. Otherwise "&Nein" (also Enter and Escape, so that a second Escape
// after closing a list loses nothing) goes back to the list last used.
bool Tteam1frm::MayDiscard()
{
    if (!ChoicesChanged())
        return true;
    // Marked before asking, as in MayTakeOver.
    m_backFromQuestion = Back::WhereItWas;
    if (platform::ConfirmBox(this, QStringLiteral("Die Änderungen verwerfen?"),
                             {platform::Button::Yes, platform::Button::No}, platform::Button::No)
        == platform::Button::Yes) {
        m_backFromQuestion = Back::NotAsked;
        return true;
    }
    return false;
}

void Tteam1frm::reject() { BitBtn2Click(); }

// Handing in with statements open is asked about, whether with "Alles
// beantwortet" or with the close box, since both take the answers over
// and the open ones then count like "eher nicht". "&Nein" (also Enter and
// Escape) goes back to the first open statement.
bool Tteam1frm::MayTakeOver()
{
    const QList<int> open = OpenStatements(ShownRecord());
    if (open.isEmpty())
        return true;
    // Marked before asking: the window may be active again before the
    // box's answer is back here, and that activation must keep the choices.
    m_backFromQuestion = Back::ToFirstOpen;
    if (platform::ConfirmBox(this, memberstate::FinishAnywayQuestion(open),
                             {platform::Button::Yes, platform::Button::No}, platform::Button::No)
        == platform::Button::Yes) {
        m_backFromQuestion = Back::NotAsked;
        return true;
    }
    GoToFirstOpen();
    return false;
}

void Tteam1frm::closeEvent(QCloseEvent *event)
{
    // Not QDialog's own handling, which would treat the close box as
    // "Abbrechen": the close box takes the answers over.
    if (!team1::answersHandled && !MayTakeOver()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}
