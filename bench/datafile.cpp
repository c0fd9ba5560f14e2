// The data file: the system calls of saving and reading one record,
// counted with strace; a byte-wise writer is traced too, to show the count
// would notice one.
#include "measures.h"

#include "syscalls.h"
#include "teamglobal.h"
#include "workspace.h"

namespace bench {

namespace {

Row DataFileRow(const Workspace &workspace)
{
    Row row = InformationRow(QStringLiteral("Data file: calls per record (strace)"), QStringLiteral("-"), {});
    row.targetText = QStringLiteral("1 read, 1 write, 1 rename");
    const QString program = Workspace::Program(QStringLiteral("bench_datafile"));
    const QString path = workspace.filePath(QStringLiteral("TRACE.dat"));
    // Replace an existing file, the usual case of saving a survey again.
    const bool prepared = Workspace::WriteTeam(path);
    const DataFileCalls calls = TraceDataFile(program, QString(), path, workspace.path());
    const DataFileCalls bytewise = TraceDataFile(program, QStringLiteral("--bytewise"), path, workspace.path());

    row.programText = calls.traced ? calls.Summary() : calls.error;
    row.holds = prepared && calls.OneOfEach(teamGLOBAL::kRecordSize);
    if (!prepared)
        row.note = QStringLiteral("cannot write %1").arg(path);
    else if (!bytewise.traced)
        row.note = bytewise.error, row.holds = false;
    else if (bytewise.OneOfEach(teamGLOBAL::kRecordSize))
        row.note = QStringLiteral("the count missed byte-wise I/O"), row.holds = false;
    return row;
}

}  // namespace

MeasureSet DataFileMeasures(const Workspace &workspace)
{
    MeasureSet set;
    set.once = [&workspace] { return QList<Row>{DataFileRow(workspace)}; };
    return set;
}

}  // namespace bench
