// The system calls that writing and reading one team record makes, counted
// with strace: the record must go out in one write and come back in one
// read, with one rename (or link) putting the new file in place.
#pragma once

#include <QString>

namespace bench {

struct DataFileCalls {
    bool traced = false;
    QString error;  // why the trace could not be taken
    int reads = 0;  // read calls on the data file
    qint64 readBytes = 0;
    int writes = 0;  // write calls on the data file or its temporary file
    qint64 writeBytes = 0;
    int placements = 0;  // renames and links that put the new file at its path

    bool OneOfEach(qint64 recordSize) const;
    QString Summary() const;
};

// Runs `datafileProgram` (bench_datafile) under strace on `path`, which must
// already exist so that the write replaces it, and counts its calls.
// `extraArgument` goes before the path when not empty.
DataFileCalls TraceDataFile(const QString &datafileProgram, const QString &extraArgument, const QString &path,
                            const QString &workDir);

// The counting alone, on the text strace wrote (strace -f -o), so that it can
// be checked apart from strace.
DataFileCalls CountDataFileCalls(const QString &straceLog, const QString &path);

}  // namespace bench
