/*
 * Guards access to members and answer slots, copies a record out of raw bytes and judges whether
 * it can be used. DecodeTeamRecord checks the length alone, so RecordIsSound has to follow before
 * a count from a file may drive a loop over member(i).
 */
#include "teamdata.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>

namespace teamGLOBAL {

namespace {

// Member and slot numbers come from the program, never from a file, so a
// number out of range is a programming error: stop before touching memory.
template <typename Array>
auto &CheckedAt(Array &array, int oneBasedIndex, const char *what)
{
    if (oneBasedIndex < 1 || oneBasedIndex > int(array.size()))
        qFatal("%s: %d", what, oneBasedIndex);
    return array[std::size_t(oneBasedIndex - 1)];
}

}  // namespace

std::int32_t &TTeamMember::answer(int slot) { return CheckedAt(answers, slot, "answer slot outside 1..32"); }
std::int32_t TTeamMember::answer(int slot) const { return CheckedAt(answers, slot, "answer slot outside 1..32"); }
TTeamMember &TTeamData::member(int i) { return CheckedAt(members, i, "member outside 1..12"); }
const TTeamMember &TTeamData::member(int i) const { return CheckedAt(members, i, "member outside 1..12"); }

void ResetAnswers(TTeamData &data)
{
    for (int i = 1; i <= kMaxMembers; ++i)
        for (int k = 1; k <= kSlots; ++k)
            data.member(i).answer(k) = kNotAnswered;
}

bool DecodeTeamRecord(QByteArrayView bytes, TTeamData &out)
{
    if (bytes.size() < kRecordSize)
        return false;
    // The length check above covers this copy, since kRecordSize is sizeof(TTeamData); the struct
    // holds plain integers and arrays, so its bytes are its value.
    std::memcpy(&out, bytes.data(), sizeof out);
    return true;
}

bool CountIsWithinRecord(const TTeamData &data) { return data.count <= kMaxMembers; }

int ShownMembers(const TTeamData &data) { return std::min<int>(data.count, kMaxTeamSize); }

bool RecordIsSound(const TTeamData &data)
{
    // Has to come first: a count of 13 would send member(13) into qFatal and end the program over
    // a damaged file. A count of 0 skips the loop and passes.
    if (!CountIsWithinRecord(data))
        return false;
    for (int i = 1; i <= data.count; ++i)
        for (int k = 1; k <= kSlots; ++k) {
            const std::int32_t answer = data.member(i).answer(k);
            if (answer < kNotAnswered || answer > kHighestAnswer)
                return false;
        }
    return true;
}

}  // namespace teamGLOBAL
