// bericht1: what "Bericht…" makes. A small dialog with three choices: the
// report of the team shown, one report of several team files as one team,
// or the team compared with an earlier survey of it.
#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;

enum class ReportKind { ThisTeam, SeveralFiles, Comparison };

class Tbericht1frm : public QDialog {
    Q_OBJECT
public:
    explicit Tbericht1frm(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QRadioButton *RadioButton1 = nullptr;  // "&Dieses Team"
    QRadioButton *RadioButton2 = nullptr;  // "&Mehrere Teamdateien als ein Team"
    QRadioButton *RadioButton3 = nullptr;  // "&Vergleich mit einer früheren Ermittlung"
    QPushButton *b_ok = nullptr;           // "&Weiter"
    QPushButton *b_abbrechen = nullptr;

    ReportKind Chosen() const;

    // Shows the dialog over `parent` and waits: the choice, or nothing when
    // it was cancelled.
    static std::optional<ReportKind> Ask(QWidget *parent);
};
