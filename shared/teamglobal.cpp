#include "teamglobal.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace teamGLOBAL {

TTeamData teamData{};
QString teamFileName;
bool firstActivation = false;
std::uint8_t currentMember = 0;
bool saveGraphics = false;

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

void ResetAnswers()
{
    for (int i = 1; i <= kMaxMembers; ++i)
        for (int k = 1; k <= kSlots; ++k)
            teamData.member(i).answer(k) = kNotAnswered;
}

bool ReadTeamFile(const QString &path, QString *errorText)
{
    // Unbuffered: the record arrives in one read instead of through Qt's buffer.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    TTeamData record;
    const qint64 got = file.read(reinterpret_cast<char *>(&record), kRecordSize);
    if (got != kRecordSize) {
        if (errorText)
            *errorText = got < 0 ? file.errorString() : QStringLiteral("file shorter than one record");
        return false;
    }
    std::memcpy(&teamData, &record, sizeof record);
    return true;
}

bool WriteTeamFile(const QString &path, QString *errorText)
{
    QSaveFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
                    && file.write(reinterpret_cast<const char *>(&teamData), kRecordSize) == kRecordSize
                    && file.commit();
    if (!ok && errorText)
        *errorText = file.errorString();
    return ok;
}

bool CountIsWithinRecord(const TTeamData &data) { return data.count <= kMaxMembers; }

namespace {

// cp1252 is Latin-1 except for 0x80..0x9F. The five bytes that have no
// character there (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 control of
// the same number, as in the ICU and WHATWG tables. A table of our own keeps
// the conversion out of ICU, whose converter code and data would cost every
// program about 1 MiB of resident memory for these 32 characters.
constexpr std::array<char16_t, 32> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QChar FromCodePage(std::uint8_t byte)
{
    return byte >= 0x80 && byte < 0xA0 ? QChar(kHighHalf[byte - 0x80]) : QChar(byte);
}

// The cp1252 byte for `c`, or -1 when cp1252 has none.
int ToCodePage(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    const auto found = std::find(kHighHalf.cbegin(), kHighHalf.cend(), u);
    return found == kHighHalf.cend() ? -1 : 0x80 + int(found - kHighHalf.cbegin());
}

}  // namespace

QString MemberName(const TTeamMember &member)
{
    const int length = std::min<int>(member.nameLength, kNameCapacity);
    QString name;
    name.reserve(length);
    for (int i = 0; i < length; ++i)
        name.append(FromCodePage(std::uint8_t(member.nameChars[std::size_t(i)])));
    return name;
}

bool FitsCodePage(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return ToCodePage(c) >= 0; });
}

void SetMemberName(TTeamMember &member, const QString &name)
{
    int length = 0;
    for (const QChar c : name) {
        if (length == kNameCapacity)
            break;
        const int byte = ToCodePage(c);
        if (byte >= 0)
            member.nameChars[std::size_t(length++)] = char(byte);
    }
    member.nameLength = std::uint8_t(length);
}

bool CodePageAvailable()
{
    for (int byte = 0; byte <= 0xFF; ++byte)
        if (ToCodePage(FromCodePage(std::uint8_t(byte))) != byte)
            return false;
    return true;
}

}  // namespace teamGLOBAL
