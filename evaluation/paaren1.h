// paaren1: before a comparison is written, the members found in one survey
// only, so that the trainer can pair a member of the earlier survey with
// one of the later whose name is written otherwise ("Hans" and "Johannes").
// A pair is undone with "Lösen"; "Weiter" writes the comparison with the
// pairs made.
#pragma once

#include "comparison.h"
#include "ui_paaren1.h"

#include <QDialog>

#include <optional>

// The form's controls are the dialog's own members: Label1 the explanation,
// ListBox1 the earlier survey's members (label Label2 "&Früher:"), ListBox2
// the later one's (Label3 "&Später:"), b_paaren "&Paaren", b_loesen
// "&Lösen", ListBox3 the pairs made (Label4 "Gepaa&rt:"), b_ok "&Weiter"
// and b_abbrechen.
class Tpaaren1frm : public QDialog, public Ui::paaren1frm {
    Q_OBJECT
public:
    Tpaaren1frm(const QStringList &earlier, const QStringList &later, QWidget *parent = nullptr);

    // The pairs made, in the order made.
    QList<verrant::NamePair> Pairs() const;

    // Shows the dialog over `parent` and waits: the pairs made (none when
    // "Weiter" was pressed without pairing), or nothing when cancelled.
    static std::optional<QList<verrant::NamePair>> Ask(QWidget *parent, const QStringList &earlier,
                                                       const QStringList &later);

private:
    void b_paarenClick();
    void b_loesenClick();
    void UpdateButtons();
};
