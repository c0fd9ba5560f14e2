// The files one command-line run has written ("verrant --export",
// "--report"): no later output of the same run takes the place of an
// earlier one, whatever names lead there.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <sys/types.h>

namespace verrant {

// Makes `folder` for a run's outputs, with every folder above it that is
// missing. False with the German reason when that cannot be: a part of the
// path is there but no folder ("/dev/null" is a device), or the system
// refuses (no permission, a full disk).
bool MakeOutputFolder(const QString &folder, QString *reason);

class RunOutputs {
public:
    // Empty when `output` may be written for `dataFile`; otherwise the
    // German reason why not: this run has already written a file there,
    // under this name or another that leads to the same file (a folder given
    // twice, through a link, "a/./x").
    QString Conflict(const QString &output) const;

    // After `output` was written for `dataFile`.
    void Written(const QString &output, const QString &dataFile);

private:
    struct WrittenFile {
        dev_t device;
        ino_t inode;
        QString dataFile;
    };
    QHash<QString, QString> m_byPath;  // absolute, clean path -> data file
    QList<WrittenFile> m_files;
};

}  // namespace verrant
