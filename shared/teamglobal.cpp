#include "teamglobal.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace teamGLOBAL {

TTeamData teamData{};
QString teamFileName;
bool firstActivation = false;
std::uint8_t currentMember = 0;
bool saveGraphics = false;

namespace {

constexpr const char *kCodePage = "windows-1252";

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

QString MemberName(const TTeamMember &member)
{
    const int length = std::min<int>(member.nameLength, kNameCapacity);
    QStringDecoder decode(kCodePage);
    return decode(QByteArrayView(member.nameChars.data(), length));
}

bool FitsCodePage(const QString &text)
{
    // A character belongs to cp1252 when it survives the trip there and back;
    // the converter substitutes everything else.
    QStringEncoder encode(kCodePage);
    const QByteArray bytes = encode(text);
    if (encode.hasError() || bytes.size() != text.size())
        return false;
    QStringDecoder decode(kCodePage);
    return QString(decode(bytes)) == text;
}

void SetMemberName(TTeamMember &member, const QString &name)
{
    QString kept;
    for (const QChar c : name) {
        if (kept.size() == kNameCapacity)
            break;
        if (FitsCodePage(QString(c)))
            kept.append(c);
    }
    QStringEncoder encode(kCodePage);
    const QByteArray bytes = encode(kept);
    member.nameLength = std::uint8_t(bytes.size());
    std::copy(bytes.cbegin(), bytes.cend(), member.nameChars.begin());
}

bool CodePageAvailable()
{
    return QStringDecoder(kCodePage).isValid() && QStringEncoder(kCodePage).isValid();
}

}  // namespace teamGLOBAL
