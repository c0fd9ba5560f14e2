#include "teamglobal.h"

#include "catalogue.h"
#include "messages.h"
#include "safefile.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <unistd.h>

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

bool Fail(QString *errorText, const QString &why)
{
    if (errorText)
        *errorText = why;
    return false;
}

// How messages name the data file.
const QString kWhat = QStringLiteral("Die Datei");

// One converter each way for the whole program: opening a converter costs
// far more than converting a name with it. cp1252 is one byte per
// character, so no state carries from one use to the next; the converters'
// error counts do, and are therefore never asked. (resetState() would close
// the underlying converter rather than reset it.) thread_local keeps this
// right should a tool ever convert from more than one thread.
QStringDecoder &Decoder()
{
    thread_local QStringDecoder decoder(kCodePage);
    return decoder;
}

QStringEncoder &Encoder()
{
    thread_local QStringEncoder encoder(kCodePage);
    return encoder;
}

// The length in UTF-16 units of the character starting at `i`.
qsizetype CharacterLength(const QString &text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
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

bool DecodeTeamRecord(QByteArrayView bytes, TTeamData &out)
{
    if (bytes.size() < kRecordSize)
        return false;
    std::memcpy(&out, bytes.data(), sizeof out);
    return true;
}

bool ReadTeamFile(const QString &path, QString *errorText)
{
    const safefile::Descriptor fd(safefile::OpenRegularFile(path, kWhat, errorText));
    if (!fd.valid())
        return false;
    std::array<char, kRecordSize> buffer;
    qint64 got = 0;
    // One read brings the whole record from a regular file; the loop is for
    // a read the kernel cuts short.
    while (got < kRecordSize) {
        const ssize_t part = ::read(fd.get(), buffer.data() + got, std::size_t(kRecordSize - got));
        if (part < 0 && errno == EINTR)
            continue;
        if (part < 0)
            return Fail(errorText, messages::SystemReason(errno));
        if (part == 0)
            break;
        got += part;
    }
    if (!DecodeTeamRecord(QByteArrayView(buffer.data(), got), teamData))
        return Fail(errorText, messages::ShorterThanRecord(path));
    return true;
}

bool WriteTeamFile(const QString &path, QString *errorText)
{
    const QByteArrayView record(reinterpret_cast<const char *>(&teamData), kRecordSize);
    return safefile::ReplaceFile(path, record, {safefile::LinkAtName::WriteTarget, kWhat}, errorText);
}

bool CountIsWithinRecord(const TTeamData &data) { return data.count <= kMaxMembers; }

bool RecordIsSound(const TTeamData &data)
{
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

bool ReadUsableTeamFile(const QString &path, QString *errorText)
{
    if (!ReadTeamFile(path, errorText))
        return false;
    return RecordIsSound(teamData) || Fail(errorText, messages::NotASurvey(path));
}

QString MemberName(const TTeamMember &member)
{
    const int length = std::min<int>(member.nameLength, kNameCapacity);
    return Decoder()(QByteArrayView(member.nameChars.data(), length));
}

bool FitsCodePage(const QString &text)
{
    // A character belongs to cp1252 when it survives the trip there and back;
    // the converter substitutes everything else.
    const QByteArray bytes = Encoder()(text);
    return bytes.size() == text.size() && QString(Decoder()(bytes)) == text;
}

QString FirstCharacterOutsideCodePage(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); i += CharacterLength(text, i)) {
        const QString character = text.mid(i, CharacterLength(text, i));
        if (!FitsCodePage(character))
            return character;
    }
    return {};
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
    const QByteArray bytes = Encoder()(kept);
    member.nameLength = std::uint8_t(bytes.size());
    std::copy(bytes.cbegin(), bytes.cend(), member.nameChars.begin());
}

bool CodePageAvailable() { return QStringDecoder(kCodePage).isValid() && QStringEncoder(kCodePage).isValid(); }

QString CodePageProblem()
{
    if (CodePageAvailable())
        return {};
    return QStringLiteral("Qt kann die Zeichenkodierung %1 nicht umwandeln (Qt ohne ICU?).")
        .arg(QLatin1String(kCodePage));
}

namespace {
bool IsAnswer(std::int32_t answer) { return answer >= 0 && answer <= kHighestAnswer; }
}  // namespace

int AnsweredCount(const TTeamMember &member)
{
    int answered = 0;
    for (int slot = 1; slot <= kSlots; ++slot)
        answered += IsAnswer(member.answer(slot)) ? 1 : 0;
    return answered;
}

QString AnsweredText(int answered) { return QStringLiteral("%1 von %2 beantwortet").arg(answered).arg(kSlots); }

QList<int> OpenStatements(const TTeamMember &member)
{
    QList<int> open;
    for (int number = 1; number <= kStatements; ++number)
        if (!IsAnswer(member.answer(SlotOfStatement(number))))
            open.append(number);
    return open;
}

}  // namespace teamGLOBAL
