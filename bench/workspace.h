// The folder a benchmark run works in, the team file all measures read, and
// where the programs it starts are.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace bench {

class Workspace {
public:
    Workspace();

    // False when the folder or the team file could not be made.
    bool ready() const { return m_ready; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // A team of three, every member done, with different answers, so that
    // every chart has a diamond and every questionnaire stored answers.
    QString teamFile() const { return m_teamFile; }
    // The programs' state (XDG_STATE_HOME), where Quillon keeps recovery
    // copies of answers not yet saved.
    QString stateFolder() const { return filePath(QStringLiteral("state")); }

    // A program built beside the harness.
    static QString Program(const QString &name);

    // `count` copies of the team file in the folder `folder` of the
    // workspace ("TEAM001.dat", ...), made when missing.
    QStringList TeamFileCopies(const QString &folder, int count) const;

    // Writes the team of three to `path`.
    static bool WriteTeam(const QString &path);

private:
    QTemporaryDir m_dir;
    QString m_teamFile;
    bool m_ready = false;
};

}  // namespace bench
