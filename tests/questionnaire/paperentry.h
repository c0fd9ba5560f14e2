// A paper questionnaire as a trainer types it in, and the data file it must
// give: worked out here from the catalogue's table, written out, so that the
// window's own mapping of statements to slots is checked, not repeated.
#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>

namespace paperentry {

// The catalogue's slot of each statement, by display number 1..32.
inline constexpr std::array<int, 32> kSlotOfStatement{
    6,  8,  30, 1,  32, 2,  7,  12, 5,  9,  3,  4,  10, 11, 13, 14,  // 1..16
    15, 20, 16, 17, 18, 31, 24, 19, 29, 21, 22, 23, 28, 25, 27, 26,  // 17..32
};

inline int SlotOf(int number) { return kSlotOfStatement[std::size_t(number - 1)]; }

// One digit per statement in the order on paper, the box's heading:
// 1 "eher nicht", 2 "teilweise", 3 "in hohem Maße"; statement 17 has no
// cross and is typed as 0.
inline const QString kPaperDigits = QStringLiteral("31213322131232130312231132312132");
inline constexpr int kLeftOpen = 17;

// The file's layout: a count byte and three bytes of no meaning, then 12
// members of 176 bytes each: the name's length and characters, three bytes,
// 32 answers of four bytes each (little-endian), the done byte, three bytes.
inline constexpr int kRecordSize = 2116;
inline constexpr int kMembers = 12;
inline constexpr int kMemberSize = 176;
inline constexpr int kFirstMember = 4;
inline constexpr int kAnswersInMember = 44;
inline constexpr int kDoneInMember = 172;

inline int MemberStart(int member) { return kFirstMember + (member - 1) * kMemberSize; }

inline void PutAnswer(QByteArray &record, int member, int slot, qint32 value)
{
    const int at = MemberStart(member) + kAnswersInMember + 4 * (slot - 1);
    for (int byte = 0; byte < 4; ++byte)
        record[at + byte] = char((quint32(value) >> (8 * byte)) & 0xff);
}

// The record of a new survey of one member once that member's paper was
// typed as kPaperDigits and named `cp1252Name`: everything else open, empty.
inline QByteArray ExpectedRecord(const QByteArray &cp1252Name)
{
    QByteArray record(kRecordSize, '\0');
    record[0] = 1;  // one member
    for (int member = 1; member <= kMembers; ++member)
        for (int slot = 1; slot <= 32; ++slot)
            PutAnswer(record, member, slot, -1);
    for (int number = 1; number <= 32; ++number) {
        const int digit = kPaperDigits[number - 1].digitValue();
        PutAnswer(record, 1, SlotOf(number), digit == 0 ? -1 : digit - 1);
    }
    record[MemberStart(1)] = char(cp1252Name.size());
    record.replace(MemberStart(1) + 1, int(cp1252Name.size()), cp1252Name);
    record[MemberStart(1) + kDoneInMember] = 1;
    return record;
}

// The offset of the first byte in which `stored` differs from `expected`,
// or -1; for failure messages that say where.
inline int FirstDifference(const QByteArray &stored, const QByteArray &expected)
{
    for (int at = 0; at < std::min(stored.size(), expected.size()); ++at)
        if (stored[at] != expected[at])
            return at;
    return stored.size() == expected.size() ? -1 : int(std::min(stored.size(), expected.size()));
}

}  // namespace paperentry
