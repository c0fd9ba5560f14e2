#include "runoutputs.h"

#include "messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

namespace verrant {

namespace {

// A new folder's permissions before the umask, as QDir::mkpath gives them.
constexpr mode_t kFolderMode = 0777;

QString CleanPath(const QString &path) { return QFileInfo(path).absoluteFilePath(); }

QString AlreadyWritten(const QString &dataFile)
{
    return QStringLiteral("Diese Datei hat derselbe Aufruf schon für „%1“ geschrieben; sie wird nicht ersetzt.")
        .arg(dataFile);
}

// "„/dev/null“ ist eine Gerätedatei, kein Ordner."
QString NoFolder(const QString &path, mode_t mode)
{
    const QString kind = S_ISREG(mode) ? QStringLiteral("eine Datei") : messages::KindOfFile(mode);
    return QStringLiteral("„%1“ ist %2, kein Ordner.").arg(path, kind);
}

}  // namespace

bool MakeOutputFolder(const QString &folder, QString *reason)
{
    // Part by part, as QDir::mkpath does, to learn which part fails and why.
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path;
    for (const QString &part : parts) {
        const QString parent = path.isEmpty() ? QStringLiteral("/") : path;
        path += QLatin1Char('/') + part;
        const QByteArray name = QFile::encodeName(path);
        struct stat found { };
        if (::stat(name.constData(), &found) == 0) {
            if (S_ISDIR(found.st_mode))
                continue;
            *reason = NoFolder(path, found.st_mode);
            return false;
        }
        if (::mkdir(name.constData(), kFolderMode) != 0 && errno != EEXIST) {
            *reason = messages::FolderReason(errno, parent);
            return false;
        }
    }
    return true;
}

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
