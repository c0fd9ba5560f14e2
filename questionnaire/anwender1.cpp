#include "anwender1.h"

#include "activation.h"
#include "branding.h"
#include "glyphs.h"
#include "keyboard.h"
#include "prompts.h"
#include "teamglobal.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace {

// The data file stores names in cp1252; refuse at the keyboard what it cannot
// hold, instead of dropping characters silently when the name is stored.
class CodePageValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        return teamGLOBAL::FitsCodePage(input) ? Acceptable : Invalid;
    }
};

}  // namespace

Tanwender1frm::Tanwender1frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("anwender1frm"));
    // The title bar looks empty and offers only the close box.
    setWindowTitle(QString(19, u' '));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(platform::ArialFont(13));

    Label3 = new QLabel(QStringLiteral("Name des Teammitglieds"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(platform::ArialFont(15));
    Label3->setGeometry(48, 16, 505, 24);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFont(platform::ArialFont(15));
    Edit1->setGeometry(48, 48, 441, 24);
    Edit1->setMaxLength(kMaxTyped);
    Edit1->setValidator(new CodePageValidator(Edit1));
    Edit1->setAccessibleName(Label3->text());
    Label3->setBuddy(Edit1);

    b_ok = platform::MakeGlyphButton(QStringLiteral("&OK"), platform::Glyph::Check, this);
    b_ok->setObjectName(QStringLiteral("b_ok"));
    b_ok->setFont(platform::SansSerifFont(11));
    b_ok->setGeometry(224, 96, 113, 33);
    connect(b_ok, &QPushButton::clicked, this, &Tanwender1frm::b_okClick);

    setTabOrder(Edit1, b_ok);
    new platform::KeyPreview(this, [this](QKeyEvent *event) { return FormKeyPress(event); });
    new platform::ActivationWatch(this);  // focus back after the message box
    platform::FixAndCentre(this, QSize(602, 183));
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
    return platform::EnterMovesFocus(this, event);
}
