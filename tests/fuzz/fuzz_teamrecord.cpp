// Fuzz target: any bytes as a data file, read and interpreted the way the
// evaluation program does (team size, every name, every score).
#include "catalogue.h"
#include "scoring.h"
#include "teamglobal.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {

QString InputPath()
{
    static const QString path = QDir::temp().filePath(QStringLiteral("fuzz_teamrecord_%1.dat").arg(getpid()));
    return path;
}

bool StoreInput(const std::uint8_t *data, std::size_t size)
{
    QFile file(InputPath());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace teamGLOBAL;
    if (!StoreInput(data, size) || !ReadTeamFile(InputPath()))
        return 0;
    // Both programs refuse a team size the record cannot hold.
    if (!CountIsWithinRecord(teamData))
        return 0;
    for (int i = 1; i <= kMaxMembers; ++i)
        (void)MemberName(teamData.member(i)).size();
    for (int member = 0; member <= teamData.count; ++member) {
        currentMember = std::uint8_t(member);
        verrant1::ComputeScores();
    }
    return 0;
}
