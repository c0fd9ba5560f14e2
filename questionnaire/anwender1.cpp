#include "anwender1.h"

#include "accessibility.h"

#include "activation.h"
#include "branding.h"
#include "glyphs.h"
#include "keyboard.h"
#include "prompts.h"
#include "teamglobal.h"
#include "windowfit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace {

// The data file stores at most kNameCapacity characters of cp1252. Keys are
// dealt with before they reach the field (FormKeyPress); this catches what
// arrives otherwise, such as pasted text: a character the file cannot hold
// becomes its plain letters or is left out, and a name the file cannot hold
// whole is refused. Each change is reported.
class NameValidator : public QValidator {
public:
    explicit NameValidator(Tanwender1frm *dialog) : QValidator(dialog), m_dialog(dialog) { }
    State validate(QString &input, int &position) const override
    {
        const nameinput::FittedName fitted = nameinput::FitToCodePage(input);
        if (fitted.text.size() > teamGLOBAL::kNameCapacity) {
            m_dialog->NoteLimitReached();
            return Invalid;
        }
        if (fitted.text != input) {
            position = int(nameinput::FitToCodePage(input.left(position)).text.size());
            input = fitted.text;
            m_dialog->NoteChanges(fitted.changes);
        }
        return Acceptable;
    }

private:
    Tanwender1frm *m_dialog;
};

// "Name von Teammitglied 2"; without a member, what the design says.
QString NameQuestion(int member)
{
    if (member < 1 || member > teamGLOBAL::kMaxMembers)
        return QStringLiteral("Name des Teammitglieds");
    return QStringLiteral("Name von %1").arg(teamGLOBAL::MemberCaption(member));
}

}  // namespace

Tanwender1frm::Tanwender1frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("anwender1frm"));
    // The title bar looks empty and offers only the close box.
    setWindowTitle(QString(19, u' '));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(platform::ArialFont(13));
    // The form holds the page's controls and its design size.
    QWidget *page = platform::MakeDesignPage(this, QSize(0, 0));
    setupUi(page);
    // Whose name it asks: the caption is blank by design, so the label says
    // it, and a screen reader hears it as the dialog's and the field's name.
    Label3->setText(NameQuestion(teamGLOBAL::currentMember));
    setAccessibleName(Label3->text());

    // Fonts in pixels, which a form cannot give.
    Label3->setFont(platform::ArialFont(15));
    Edit1->setFont(platform::ArialFont(15));
    hintLabel->setFont(platform::ArialFont(12));
    // Said each time it is shown, wherever the focus is (the field's
    // changed description alone reaches a reader's event listener, but
    // this Qt sends it in a form Orca cannot speak).
    platform::ReadAsNotification(hintLabel);
    b_ok->setFont(platform::SansSerifFont(11));

    // The field takes what the file can hold, and nothing is changed
    // silently: the lines below the button say what was replaced, left out
    // or refused for its length, and a screen reader says it too, until the
    // dialog closes.
    Edit1->setMaxLength(teamGLOBAL::kNameCapacity);
    Edit1->setValidator(new NameValidator(this));
    connect(Edit1, &QLineEdit::inputRejected, this, [this] {
        if (Edit1->text().size() >= Edit1->maxLength())
            NoteLimitReached();
    });
    Edit1->setAccessibleName(Label3->text());

    platform::SetGlyph(b_ok, platform::Glyph::Check);
    connect(b_ok, &QPushButton::clicked, this, &Tanwender1frm::b_okClick);

    new platform::KeyPreview(this, [this](QKeyEvent *event) { return FormKeyPress(event); });
    new platform::ActivationWatch(this);  // focus back after the message box
    platform::FixAndCentre(this, page->minimumSize());
}

void Tanwender1frm::NoteChanges(const QList<nameinput::Change> &changes) { ShowNotes(m_notes.add(changes)); }

void Tanwender1frm::NoteLimitReached() { ShowNotes(m_notes.addLimitReached()); }

void Tanwender1frm::ShowNotes(bool somethingNew)
{
    const QString hint = m_notes.text();
    hintLabel->setText(hint);
    // Quoted letters are said without the quotes' names.
    const QString said = platform::ForSpeech(hint);
    hintLabel->setAccessibleName(said);
    // Shown anew, so that a screen reader says it again.
    hintLabel->hide();
    hintLabel->setVisible(!hint.isEmpty());
    // A screen reader says the field's description when it changes; a
    // change made again is said again, so the user knows why the key did
    // not show as typed.
    if (!somethingNew && Edit1->accessibleDescription() == said)
        Edit1->setAccessibleDescription(QString());
    Edit1->setAccessibleDescription(said);
}

bool Tanwender1frm::ReplaceUnstorableKey(const QKeyEvent *event)
{
    if (focusWidget() != Edit1 || event->text().isEmpty() || teamGLOBAL::FitsCodePage(event->text()))
        return false;
    const nameinput::FittedName fitted = nameinput::FitToCodePage(event->text());
    const qsizetype room = Edit1->maxLength() - Edit1->text().size() + Edit1->selectedText().size();
    if (fitted.text.size() > room) {
        NoteLimitReached();
        return true;
    }
    NoteChanges(fitted.changes);
    if (!fitted.text.isEmpty())
        Edit1->insert(fitted.text);
    return true;
}

void Tanwender1frm::b_okClick()
{
    if (!Edit1->text().isEmpty()) {
        close();
        return;
    }
    platform::InformationBox(this, QStringLiteral("Bitte geben Sie Ihren Namen an"));
    Edit1->setFocus();
}

bool Tanwender1frm::FormKeyPress(QKeyEvent *event)
{
    return ReplaceUnstorableKey(event) || platform::EnterMovesFocus(this, event);
}
