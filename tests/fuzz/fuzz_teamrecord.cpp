// Fuzz target: any bytes as the contents of a data file, decoded and
// interpreted the way the evaluation program does (team size, every name,
// every score). Everything happens in memory; the file routines around the
// decoder only add one read and one write.
#include "catalogue.h"
#include "scoring.h"
#include "teamglobal.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace teamGLOBAL;
    if (!DecodeTeamRecord(QByteArrayView(data, qsizetype(size)), teamData))
        return 0;
    // Names are read whatever the rest holds.
    for (int i = 1; i <= kMaxMembers; ++i)
        (void)MemberName(teamData.member(i)).size();
    // Both programs refuse a record they cannot use.
    if (!RecordIsSound(teamData))
        return 0;
    for (int member = 0; member <= teamData.count; ++member) {
        currentMember = std::uint8_t(member);
        verrant1::ComputeScores();
    }
    return 0;
}
