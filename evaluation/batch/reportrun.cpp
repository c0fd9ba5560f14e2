#include "reportrun.h"

#include "batchlines.h"
#include "messages.h"
#include "report.h"
#include "reportoutput.h"
#include "runoutputs.h"
#include "teamglobal.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace verrant {

namespace {

// Where each file's report goes: beside it, or in `folder` under its own
// name unless another file of the run has the same name.
QStringList ReportPaths(const QStringList &files, const QString &folder)
{
    QStringList paths;
    for (const QString &file : files)
        paths << ReportFileName(file, folder);
    if (folder.isEmpty())
        return paths;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString canonical = QFileInfo(files[i]).absoluteFilePath();
        for (qsizetype j = 0; j < files.size(); ++j) {
            if (i == j || paths[i] != ReportFileName(files[j], folder)
                || QFileInfo(files[j]).absoluteFilePath() == canonical)
                continue;
            const QString parent = QFileInfo(canonical).absoluteDir().dirName();
            paths[i] = QDir(folder).filePath(parent + QLatin1Char('-') + QFileInfo(paths[i]).fileName());
            break;
        }
    }
    return paths;
}

}  // namespace

int WriteReports(const QStringList &files, const QString &folder, const LineSink &written, const LineSink &failed)
{
    const QStringList paths = ReportPaths(files, folder);
    // The folder is made for the first report that can be written, so that
    // a run with nothing to write leaves nothing behind.
    bool folderReady = folder.isEmpty();
    RunOutputs outputs;
    bool allWritten = true;
    for (qsizetype i = 0; i < files.size(); ++i) {
        QString unreadable;
        if (!teamGLOBAL::ReadUsableTeamFile(files[i], &unreadable)) {
            failed(UnreadableFile(files[i], unreadable));
            allWritten = false;
            continue;
        }
        QString reason = outputs.Conflict(paths[i]);
        if (!reason.isEmpty()) {
            failed(FileFailure(paths[i], messages::CannotSaveReport(), reason));
            allWritten = false;
            continue;
        }
        if (!folderReady && !MakeOutputFolder(folder, &reason)) {
            failed(CannotMakeFolder(folder, reason));
            return 1;
        }
        folderReady = true;
        if (WriteReport(MakeTeamReport(teamGLOBAL::teamData, files[i], QDate::currentDate()), paths[i], &reason)) {
            outputs.Written(paths[i], files[i]);
            written(paths[i]);
        } else {
            failed(FileFailure(paths[i], messages::CannotSaveReport(), reason));
            allWritten = false;
        }
    }
    return allWritten ? 0 : 1;
}

}  // namespace verrant
