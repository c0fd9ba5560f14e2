// The team record both programs work on, laid out as the data file holds it.
//
// The record is the data file byte for byte (little-endian, natural
// alignment, 2116 bytes), so it is read and written as one block. Members and
// answer slots are counted from 1 (members 1..12, slots 1..32), the way the
// windows and the file's users number them; the accessors below take those
// numbers and check them.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace teamGLOBAL {

inline constexpr int kMaxMembers = 12;    // room in the record
inline constexpr int kSlots = 32;         // answers per member
inline constexpr int kNameCapacity = 40;  // characters in a name field
inline constexpr int kMaxTeamSize = 3;    // the team sizes the programs offer: 1..3
inline constexpr std::int32_t kNotAnswered = -1;
inline constexpr std::int32_t kHighestAnswer = 2;  // "in hohem Maße"; the answers are 0..2

struct TTeamMember {
    std::uint8_t nameLength;                    // 0..40 in a sound file
    std::array<char, kNameCapacity> nameChars;  // cp1252, only nameLength count
    std::array<std::uint8_t, 3> alignment1;     // no meaning, kept as read
    std::array<std::int32_t, kSlots> answers;   // use answer(k), k = 1..32
    std::uint8_t done;                          // 1 once the answers were taken over
    std::array<std::uint8_t, 3> alignment2;     // no meaning, kept as read

    std::int32_t &answer(int slot);
    std::int32_t answer(int slot) const;
};

struct TTeamData {
    std::uint8_t count;                            // 1..kMaxTeamSize written; 0 = size not set yet
    std::array<std::uint8_t, 3> alignment;         // no meaning, kept as read
    std::array<TTeamMember, kMaxMembers> members;  // use member(i), i = 1..12

    TTeamMember &member(int i);
    const TTeamMember &member(int i) const;
};

// The file is the in-memory image, so the layout must never drift.
static_assert(std::endian::native == std::endian::little, "data file is little-endian");
static_assert(sizeof(TTeamMember) == 176);
static_assert(offsetof(TTeamMember, nameLength) == 0);
static_assert(offsetof(TTeamMember, nameChars) == 1);
static_assert(offsetof(TTeamMember, answers) == 44);
static_assert(offsetof(TTeamMember, done) == 172);
static_assert(sizeof(TTeamData) == 2116);
static_assert(offsetof(TTeamData, members) == 4);

inline constexpr qint64 kRecordSize = sizeof(TTeamData);

// Offsets of member i's fields from the start of the record (member 1..12).
constexpr std::size_t NameOffset(int i) { return std::size_t(176 * i - 172); }
constexpr std::size_t AnswerOffset(int i, int slot) { return std::size_t(176 * i - 128 + 4 * (slot - 1)); }
constexpr std::size_t DoneOffset(int i) { return std::size_t(176 * i); }
static_assert(DoneOffset(kMaxMembers) == 2112);

// Sets every answer of members 1..12 to "not answered"; names, done flags and
// count stay as they are.
void ResetAnswers(TTeamData &data);

// Takes the first record out of `bytes` (the contents of a data file) into
// `out`. Bytes after the record are ignored; fewer bytes than one record
// fail and leave `out` as it was.
bool DecodeTeamRecord(QByteArrayView bytes, TTeamData &out);

// The record holds room for 12 members but only 1..kMaxTeamSize are ever
// written; a count above 12 cannot come from either program and marks a
// damaged file.
bool CountIsWithinRecord(const TTeamData &data);

// The members every view of a team shows (windows, pictures, report, table)
// and the team's average takes in: 1..count, at most kMaxTeamSize. A count
// of 4..12 fits the record but comes from no Quillon; members the windows
// cannot show are left out everywhere rather than averaged unseen.
int ShownMembers(const TTeamData &data);

// Whether a record read from a file can be used at all: its count fits the
// record and every answer of members 1..count is "not answered" or one of
// the scale positions 0..kHighestAnswer. Anything else cannot come from the
// questionnaire and would turn into scores outside the chart. Members above
// count are never looked at, so their bytes do not matter.
bool RecordIsSound(const TTeamData &data);

}  // namespace teamGLOBAL
