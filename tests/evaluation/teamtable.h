// Teams for the report and score table tests: one, two and three members,
// unanswered questions, a member who answered nothing, an empty name, names
// with umlauts, quotes and semicolons. Each member's expected figures are
// given with it, worked out by hand from the answers.
#pragma once

#include "teamrecord.h"

#include <QList>
#include <QString>

#include <array>

namespace verranttest {

struct TableMember {
    QString name;
    std::array<int, 4> sums;  // Dauer, Nähe, Wechsel, Distanz
    int unanswered;           // questions left open (they score nothing)
};

struct TableTeam {
    const char *row;  // the data row's name
    QString fileName;
    QList<TableMember> members;

    int answered(int member) const;         // of 32
    std::array<int, 4> teamScores() const;  // the sums over all members, divided by the team size
};

const QList<TableTeam> &TeamTable();

// The team as the record of its data file.
testsupport::TeamRecord TableRecord(const TableTeam &team);
// Writes the team as a data file at `path`.
bool SaveTableTeam(const TableTeam &team, const QString &path);

}  // namespace verranttest
