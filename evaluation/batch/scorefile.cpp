#include "scorefile.h"

#include "batchlines.h"
#include "safefile.h"

#include <QFile>

#include <sys/stat.h>

namespace verrant {

namespace {

// The table's role in the careful writer's messages.
const QString kWhat = QStringLiteral("Die Tabelle");
const QString kCannotSave = QStringLiteral("Die Tabelle lässt sich nicht speichern");

// Whether `path` is one of `files` under any name: a slip such as
// "-o TEAM.dat" would otherwise replace a survey with its own table.
bool IsOneOfTheDataFiles(const QString &path, const QStringList &files)
{
    struct stat output { };
    if (::stat(QFile::encodeName(path).constData(), &output) != 0)
        return false;
    for (const QString &file : files) {
        struct stat data { };
        if (::stat(QFile::encodeName(file).constData(), &data) == 0 && safefile::SameFile(output, data))
            return true;
    }
    return false;
}

}  // namespace

int WriteScoresFile(const QStringList &files, const QString &path, const LineSink &written, const LineSink &failed,
                    const ScoresTableMaker &makeTable)
{
    if (IsOneOfTheDataFiles(path, files)) {
        failed(FileMessage(path,
                           QStringLiteral("Die Tabelle würde eine der gelesenen Dateien ersetzen; bitte "
                                          "einen anderen Namen angeben, z. B. punkte.csv")));
        return 1;
    }
    QString table;
    const int status = makeTable(
        files, [&table](const QString &text) { table += text; }, failed);
    QString reason;
    if (!safefile::ReplaceFile(path, table.toUtf8(), {safefile::LinkAtName::WriteTarget, kWhat}, &reason)) {
        failed(FileFailure(path, kCannotSave, reason));
        return 1;
    }
    written(path);
    return status;
}

}  // namespace verrant
