// bericht1: what "Bericht…" makes. A small dialog with four choices: the
// report of the team shown, one report of several team files as one team,
// the team compared with an earlier survey of it, or a handout for each of
// its members.
#pragma once

#include "ui_bericht1.h"

#include <QDialog>

#include <optional>

enum class ReportKind { ThisTeam, SeveralFiles, Comparison, Handouts };

// The form's controls are the dialog's own members: Label1 the question,
// RadioButton1 "&Dieses Team", RadioButton2 "&Mehrere Teamdateien als ein
// Team", RadioButton3 "&Vergleich mit einer früheren Ermittlung", b_ok
// "&Weiter" and b_abbrechen.
class Tbericht1frm : public QDialog, public Ui::bericht1frm {
    Q_OBJECT
public:
    explicit Tbericht1frm(QWidget *parent = nullptr);

    ReportKind Chosen() const;

    // Shows the dialog over `parent` and waits: the choice, or nothing when
    // it was cancelled.
    static std::optional<ReportKind> Ask(QWidget *parent);
};
