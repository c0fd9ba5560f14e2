#include "anwender1.h"

#include "activation.h"
#include "branding.h"
#include "glyphs.h"
#include "keyboard.h"
#include "prompts.h"
#include "teamglobal.h"
#include "ui_anwender1.h"
#include "windowfit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include <functional>

namespace {

// The data file stores names in cp1252; what it cannot hold is refused
// instead of being dropped silently when the name is stored. Keys are
// refused before they reach the field (FormKeyPress); this catches what
// arrives otherwise, such as pasted text, and reports the character it
// refused.
class CodePageValidator : public QValidator {
public:
    CodePageValidator(std::function<void(const QString &)> report, QObject *parent)
        : QValidator(parent), m_report(std::move(report))
    { }
    State validate(QString &input, int &) const override
    {
        const QString refused = teamGLOBAL::FirstCharacterOutsideCodePage(input);
        if (refused.isEmpty())
            return Acceptable;
        m_report(refused);
        return Invalid;
    }

private:
    std::function<void(const QString &)> m_report;
};

}  // namespace

Tanwender1frm::Tanwender1frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("anwender1frm"));
    // The title bar looks empty and offers only the close box.
    setWindowTitle(QString(19, u' '));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(platform::ArialFont(13));
    // The caption is blank by design; a screen reader still says what this is.
    setAccessibleName(QStringLiteral("Name des Teammitglieds"));
    // The form holds the page's controls and its design size.
    QWidget *page = platform::MakeDesignPage(this, QSize(0, 0));
    Ui::anwender1frm form;
    form.setupUi(page);
    Label3 = form.Label3;
    Edit1 = form.Edit1;
    b_ok = form.b_ok;
    hintLabel = form.hintLabel;

    // Fonts in pixels, which a form cannot give.
    Label3->setFont(platform::ArialFont(15));
    Edit1->setFont(platform::ArialFont(15));
    hintLabel->setFont(platform::ArialFont(12));
    b_ok->setFont(platform::SansSerifFont(11));

    // A character the data file cannot hold is refused, but not silently:
    // the line below the field names it, and a screen reader says it, until
    // the user changes the name.
    Edit1->setValidator(new CodePageValidator([this](const QString &refused) { ShowRefused(refused); }, Edit1));
    connect(Edit1, &QLineEdit::textEdited, this, [this] { ShowRefused(QString()); });
    Edit1->setAccessibleName(Label3->text());

    platform::SetGlyph(b_ok, platform::Glyph::Check);
    connect(b_ok, &QPushButton::clicked, this, &Tanwender1frm::b_okClick);

    new platform::KeyPreview(this, [this](QKeyEvent *event) { return FormKeyPress(event); });
    new platform::ActivationWatch(this);  // focus back after the message box
    platform::FixAndCentre(this, page->minimumSize());
}

void Tanwender1frm::ShowRefused(const QString &character)
{
    const QString hint = character.isEmpty() ? QString() : RefusedHint(character);
    hintLabel->setText(hint);
    hintLabel->setVisible(!hint.isEmpty());
    // A screen reader says the field's description when it changes; the
    // same character refused again is said again.
    if (!hint.isEmpty() && Edit1->accessibleDescription() == hint)
        Edit1->setAccessibleDescription(QString());
    Edit1->setAccessibleDescription(hint);
}

bool Tanwender1frm::RefuseUnstorableKey(const QKeyEvent *event)
{
    if (focusWidget() != Edit1 || event->text().isEmpty())
        return false;
    const QString refused = teamGLOBAL::FirstCharacterOutsideCodePage(event->text());
    if (refused.isEmpty())
        return false;
    ShowRefused(refused);
    return true;
}

QString Tanwender1frm::RefusedHint(const QString &character)
{
    return QStringLiteral("Das Zeichen „%1“ lässt sich in der Datei nicht speichern.").arg(character);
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
    return RefuseUnstorableKey(event) || platform::EnterMovesFocus(this, event);
}
