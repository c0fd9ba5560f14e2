/*
 * Sets up a temporary folder with a generated team file and hands out paths and numbered copies
 * from it.
 */
#include "workspace.h"

#include "teamglobal.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace bench {

Workspace::Workspace()
{
    m_teamFile = m_dir.filePath(QStringLiteral("TEAM.dat"));
    // The && keeps WriteTeam from running when there is no folder to write to.
    m_ready = m_dir.isValid() && WriteTeam(m_teamFile);
}

QString Workspace::Program(const QString &name) { return QStringLiteral(BENCH_PROGRAM_DIR "/") + name; }

QStringList Workspace::TeamFileCopies(const QString &folder, int count) const
{
    const QDir copies(filePath(folder));
    copies.mkpath(QStringLiteral("."));
    QStringList files;
    for (int i = 1; i <= count; ++i) {
        const QString file = copies.filePath(QStringLiteral("TEAM%1.dat").arg(i, 3, 10, QLatin1Char('0')));
        // An existing copy is kept, so a repeated call does not copy again.
        if (!QFile::exists(file))
            QFile::copy(m_teamFile, file);
        files << file;
    }
    return files;
}

bool Workspace::WriteTeam(const QString &path)
{
    using namespace teamGLOBAL;
    constexpr int kMembers = 3;
    const QStringList names{QStringLiteral("Anna"), QStringLiteral("Bernd"), QStringLiteral("Jürgen")};
    // Builds the team in the global teamData, so whatever that held is lost.
    teamData = TTeamData{};
    ResetAnswers();
    teamData.count = kMembers;
    for (int member = 1; member <= kMembers; ++member) {
        SetMemberName(teamData.member(member), names[member - 1]);
        // Multiplying by the member makes the answers differ: in slot 5 members 1, 2 and 3 get 6 %
        // 3 = 0, 11 % 3 = 2 and 16 % 3 = 1.
        for (int slot = 1; slot <= kSlots; ++slot)
            teamData.member(member).answer(slot) = (slot * member + slot / 5) % 3;
        teamData.member(member).done = 1;
    }
    return WriteTeamFile(path);
}

}  // namespace bench
