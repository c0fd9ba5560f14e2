// The harness's command line.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QCoreApplication;

namespace bench {

struct Options {
    int repetitions = 150;
    int warmUps = 1;
    int exportRounds = 2;
    int countedRuns = 4;  // under callgrind, per side and step; 0: none
    QString samplesFile;
    QStringList measures;  // empty: all

    bool wants(const QString &measure) const { return measures.isEmpty() || measures.contains(measure); }
};

// The names --measures accepts.
QStringList MeasureNames();

// Reads the options; prints the help or what is wrong and gives nothing
// when the run is not to go ahead.
std::optional<Options> ParseOptions(const QCoreApplication &app);

}  // namespace bench
