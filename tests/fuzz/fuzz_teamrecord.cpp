// Fuzz target: any bytes as the contents of a data file, decoded and
// interpreted the way the evaluation program does (team size, every name,
// every score). Everything happens in memory; the file routines around the
// decoder only add one read and one write. Besides crashes it reports a
// sound record whose profile leaves the chart: a score above the highest a
// dimension can reach.
#include "catalogue.h"
#include "scoring.h"
#include "teamglobal.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace teamGLOBAL;

// Each dimension has eight statements, each worth at most the highest answer.
constexpr int kHighestScore = kStatements / kDimensions * kHighestAnswer;
static_assert(kHighestScore == 16);

void CheckScoresOnTheChart(const chart::Scores &scores, int member)
{
    for (int d = 0; d < kDimensions; ++d) {
        const int score = scores[std::size_t(d)];
        if (score > kHighestScore) {
            std::fprintf(stderr, "view %d: score %d of dimension %d above %d\n", member, score, d, kHighestScore);
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TTeamData team{};
    if (!DecodeTeamRecord(QByteArrayView(data, qsizetype(size)), team))
        return 0;
    // Names are read whatever the rest holds.
    for (int i = 1; i <= kMaxMembers; ++i)
        (void)MemberName(team.member(i)).size();
    // Both programs refuse a record they cannot use.
    if (!RecordIsSound(team))
        return 0;
    for (int member = 0; member <= team.count; ++member)
        CheckScoresOnTheChart(chart::ScoresOf(team, member), member);
    return 0;
}
