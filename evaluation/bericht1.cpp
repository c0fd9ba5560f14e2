#include "bericht1.h"

#include "accessibility.h"
#include "branding.h"
#include "keyboard.h"
#include "palette.h"
#include "windowfit.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

Tbericht1frm::Tbericht1frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("bericht1frm"));
    setWindowTitle(QStringLiteral("Bericht"));
    platform::UseDesignLook(this);
    setFont(platform::ArialFont(13));
    setupUi(platform::MakeFormPage(this));

    Label1->setFont(platform::ArialFont(15));
    for (QPushButton *button : {b_ok, b_abbrechen})
        button->setFont(platform::SansSerifFont(11));

    // A screen reader names the dialog by its question and says what each
    // choice leads to.
    setAccessibleName(platform::ForSpeech(Label1->text()));
    RadioButton1->setAccessibleDescription(QStringLiteral("Bericht über das geöffnete Team"));
    RadioButton2->setAccessibleDescription(platform::ForSpeech(
        QStringLiteral("Die Teammitglieder mehrerer Teamdateien bilden ein Team; danach werden die Dateien "
                       "gewählt, die geöffnete ist schon gewählt")));
    RadioButton3->setAccessibleDescription(platform::ForSpeech(
        QStringLiteral("Das geöffnete Team neben einer früheren Ermittlung; danach wird deren Datei gewählt")));
    RadioButton4->setAccessibleDescription(platform::ForSpeech(
        QStringLiteral("Für jedes Teammitglied eine eigene PDF-Datei mit nur seinem Ergebnis und einer Erklärung "
                       "der vier Werte; danach wird der Ordner gewählt")));
    b_ok->setAccessibleDescription(QStringLiteral("Weiter zum gewählten Bericht"));

    connect(b_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // Enter goes on with the choice made ("Weiter" is the default button),
    // or presses the push button that has the focus, as in every dialog.
    platform::FixAndCentre(this, sizeHint());
    // The choice the keys start from, its focus frame shown once the
    // dialog is up (a frame asked for before it is shown does not stay).
    RadioButton1->setFocus();
    platform::FocusWithFrameLater(RadioButton1);
}

ReportKind Tbericht1frm::Chosen() const
{
    if (RadioButton2->isChecked())
        return ReportKind::SeveralFiles;
    if (RadioButton3->isChecked())
        return ReportKind::Comparison;
    if (RadioButton4->isChecked())
        return ReportKind::Handouts;
    return ReportKind::ThisTeam;
}

std::optional<ReportKind> Tbericht1frm::Ask(QWidget *parent)
{
    Tbericht1frm bericht1frm(parent);
    if (bericht1frm.exec() != QDialog::Accepted)
        return std::nullopt;
    return bericht1frm.Chosen();
}
