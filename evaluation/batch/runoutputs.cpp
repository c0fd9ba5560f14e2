#include "runoutputs.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace verrant {

namespace {

QString CleanPath(const QString &path) { return QFileInfo(path).absoluteFilePath(); }

QString AlreadyWritten(const QString &dataFile)
{
    return QStringLiteral("Diese Datei hat derselbe Aufruf schon für „%1“ geschrieben; sie wird nicht ersetzt.")
        .arg(dataFile);
}

}  // namespace

QString RunOutputs::Conflict(const QString &output) const
{
    if (const auto found = m_byPath.constFind(CleanPath(output)); found != m_byPath.cend())
        return AlreadyWritten(*found);
    // The file now at the name: one of ours when another name of this run
    // leads to the same place.
    struct stat atName { };
    if (::lstat(QFile::encodeName(output).constData(), &atName) != 0)
        return {};
    for (const WrittenFile &file : m_files)
        if (file.device == atName.st_dev && file.inode == atName.st_ino)
            return AlreadyWritten(file.dataFile);
    return {};
}

void RunOutputs::Written(const QString &output, const QString &dataFile)
{
    m_byPath.insert(CleanPath(output), dataFile);
    struct stat atName { };
    if (::lstat(QFile::encodeName(output).constData(), &atName) == 0)
        m_files.append({atName.st_dev, atName.st_ino, dataFile});
}

}  // namespace verrant
