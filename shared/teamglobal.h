// teamGLOBAL: the team record both programs work on, its data file and the
// program-wide state around it.
//
// The record is the data file byte for byte (little-endian, natural
// alignment, 2116 bytes), so it is read and written as one block. Members and
// answer slots are counted from 1 (members 1..12, slots 1..32), the way the
// windows and the file's users number them; the accessors below take those
// numbers and check them.
#pragma once

#include "datafilelock.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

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

// Program-wide state; everything is zero, empty or false at program start.
extern TTeamData teamData;
extern QString teamFileName;        // data file opened at start (Verrant)
extern bool firstActivation;        // set by FormCreate, cleared by the first FormActivate
extern std::uint8_t currentMember;  // 1..kMaxTeamSize; in Verrant 0 stands for the whole team
extern bool saveGraphics;           // Verrant: chart windows save a JPEG when closed

// Sets every answer of members 1..12 to "not answered"; names, done flags and
// count stay as they are.
void ResetAnswers();

// Takes the first record out of `bytes` (the contents of a data file) into
// `out`. Bytes after the record are ignored; fewer bytes than one record
// fail and leave `out` as it was.
bool DecodeTeamRecord(QByteArrayView bytes, TTeamData &out);

// Reads the first record of `path` into teamData. Bytes after the record are
// ignored; a shorter or missing file fails, and so does anything that is no
// regular file (a FIFO, a device, a folder, a link to one), at once, without
// waiting for a writer and without opening it. On failure teamData is left
// as it was and `errorText` (if given) says why in German.
bool ReadTeamFile(const QString &path, QString *errorText = nullptr);

// Writes teamData as one record to `path`, replacing an existing file. The
// new file is written beside the old one and renamed over it, so a write
// that fails half-way leaves the previous file as it was. A link to a
// regular file stays a link and the file it leads to is replaced, as people
// who link their data file expect. Anything else at the name or behind a
// link (a FIFO, a device, a folder, nothing at all) is refused, and so is a
// file without write permission; `errorText` says why in German.
bool WriteTeamFile(const QString &path, QString *errorText = nullptr);

// The record holds room for 12 members but only 1..kMaxTeamSize are ever
// written; a count above 12 cannot come from either program and marks a
// damaged file.
bool CountIsWithinRecord(const TTeamData &data);

// Whether a record read from a file can be used at all: its count fits the
// record and every answer of members 1..count is "not answered" or one of
// the scale positions 0..kHighestAnswer. Anything else cannot come from the
// questionnaire and would turn into scores outside the chart. Members above
// count are never looked at, so their bytes do not matter.
bool RecordIsSound(const TTeamData &data);

// Reads `path` into teamData and checks that the record is one the programs
// can use: a file that cannot be read and one that is not sound are refused
// alike. On failure teamData may hold the unsound record.
bool ReadUsableTeamFile(const QString &path, QString *errorText = nullptr);

// Member names are cp1252 in the file and Unicode on screen.
//
// Reading: a length byte above 40 (damaged file) shows the first 40
// characters; nothing outside the name field is read.
QString MemberName(const TTeamMember &member);
// Writing: the name is cut to its first 40 characters. Characters cp1252
// cannot hold are left out rather than stored as a stand-in byte; the name
// field of the questionnaire refuses them before they get here.
void SetMemberName(TTeamMember &member, const QString &name);
// True when every character of `text` has a place in cp1252.
bool FitsCodePage(const QString &text);
// The first character of `text` that cp1252 cannot hold (a whole character,
// also where it takes two UTF-16 units, as an emoji does), or an empty
// string when every one fits.
QString FirstCharacterOutsideCodePage(const QString &text);
// Fails loudly (returns false) when this Qt cannot convert cp1252 at all.
bool CodePageAvailable();
// The programs' start-up check of the above: empty when the code page is
// available, otherwise the one line that tells the user why they cannot run.
QString CodePageProblem();

// How complete a member's questionnaire is. An answer counts once it is one
// of the scale positions 0..kHighestAnswer; "not answered" does not. A member
// whose count is 0 has given no answer at all, whatever the done byte says.
int AnsweredCount(const TTeamMember &member);
// "28 von 32 beantwortet": the count as both programs show it.
QString AnsweredText(int answered);
// The display numbers (1..32, in display order) of the statements a member
// left open.
QList<int> OpenStatements(const TTeamMember &member);

}  // namespace teamGLOBAL
