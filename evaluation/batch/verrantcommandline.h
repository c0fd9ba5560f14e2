// Verrant's command line: the chart window with one file, or a run without
// a window (--export, --report, --scores, --handouts, --answers, with
// --combine, --compare, --label, --pair and -o).
#pragma once

#include "commandline.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace verrant {

// The command as the user types it, in messages and the help.
inline const QString kCommand = QStringLiteral("verrant");

// What Verrant's command line asks for once --help and --version are dealt
// with.
struct StartRequest {
    enum class Batch { None, Export, Report, Scores, Handouts, Answers };
    Batch batch = Batch::None;
    QStringList files;  // at most one without a batch mode; absolute in that case
    // -o: the folder of --report and --handouts or the file of --scores and
    // --answers; empty when not given
    QString output;
    // --combine: all files' members as one team; --compare: two surveys.
    enum class Grouping { EachFile, Combine, Compare };
    Grouping grouping = Grouping::EachFile;
    QString labels;     // --label: the compared surveys' names, as given
    QStringList pairs;  // --pair: "FRÜHER=SPÄTER", each as given
    // --anonym: every output names the members "Teammitglied 1..n" only.
    bool anonymous = false;
};

// The options after which Verrant shows no window.
QStringList WindowlessOptions();

// Reads the command line (Qt's own options already taken out by
// QApplication). Puts the help, the version or what is wrong into `out` and
// `err` and returns the exit status when the program is to end here;
// otherwise fills `request` and returns nothing.
std::optional<int> ReadCommandLine(const QStringList &arguments, StartRequest *request, QString *out, QString *err);

// Runs the batch the request asks for and returns its exit status; the
// lines go to the terminal.
int RunBatch(const StartRequest &request);

// The command line as the program entry takes it.
platform::StartPlan PlanStart(const QStringList &arguments);

}  // namespace verrant
