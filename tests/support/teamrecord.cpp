/*
 * Keeps one team record as raw bytes in the data file's layout and edits it in place: setters
 * write at offsets taken from teamGLOBAL, and getters read the same offsets back. The bytes leave
 * through writeTo(), or through the program's own decoder in data() and load(). Members and slots
 * count from 1, while the answer lists built by the free functions are indexed from 0.
 */
#include "teamrecord.h"

#include "catalogue.h"
#include "files.h"
#include "teamglobal.h"

#include <QFile>
#include <QStringEncoder>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace testsupport {

namespace {

using teamGLOBAL::AnswerOffset;
using teamGLOBAL::DoneOffset;
using teamGLOBAL::NameOffset;

constexpr int kAlignmentBytes = 3;  // after the count, each name field and each done flag

qsizetype At(std::size_t offset) { return qsizetype(offset); }

}  // namespace

TeamRecord::TeamRecord() : m_bytes(int(teamGLOBAL::kRecordSize), '\0')
{
    // Zero bytes would read as the given answer 0, so each member's slots are overwritten with the
    // unanswered value.
    for (int i = 1; i <= teamGLOBAL::kMaxMembers; ++i)
        setAnswers(i, AllAnswers(teamGLOBAL::kNotAnswered));
}

TeamRecord::TeamRecord(QByteArray bytes) : m_bytes(std::move(bytes)) { }

TeamRecord &TeamRecord::setCount(int count)
{
    m_bytes[0] = char(count);
    return *this;
}

TeamRecord &TeamRecord::setAnswer(int member, int slot, qint32 value)
{
    qToLittleEndian(value, m_bytes.data() + AnswerOffset(member, slot));
    return *this;
}

TeamRecord &TeamRecord::setAnswers(int member, const QList<int> &answers)
{
    for (int k = 1; k <= answers.size(); ++k)
        setAnswer(member, k, answers.at(k - 1));
    return *this;
}

TeamRecord &TeamRecord::setDone(int member, int done)
{
    m_bytes[At(DoneOffset(member))] = char(done);
    return *this;
}

// The caller keeps the name within kNameCapacity bytes, as setNameFromText() checks. Bytes behind
// a shorter name stay: "Anna" followed by "Bo" leaves 2, B, o, n, a, and name() returns "Bo".
TeamRecord &TeamRecord::setName(int member, const QByteArray &cp1252)
{
    const qsizetype offset = At(NameOffset(member));
    m_bytes[offset] = char(cp1252.size());
    std::memcpy(m_bytes.data() + offset + 1, cp1252.constData(), size_t(cp1252.size()));
    return *this;
}

TeamRecord &TeamRecord::setNameFromText(int member, const QString &name)
{
    QStringEncoder toCodePage("windows-1252");
    const QByteArray bytes = toCodePage(name);
    if (toCodePage.hasError() || bytes.size() > teamGLOBAL::kNameCapacity)
        qFatal("TeamRecord::setNameFromText: no name field holds \"%s\"", qUtf8Printable(name));
    return setName(member, bytes);
}

TeamRecord &TeamRecord::fillAlignment(char value)
{
    for (int i = 1; i <= kAlignmentBytes; ++i)
        m_bytes[i] = value;
    for (int member = 1; member <= teamGLOBAL::kMaxMembers; ++member) {
        const qsizetype afterName = At(NameOffset(member)) + 1 + teamGLOBAL::kNameCapacity;
        const qsizetype afterDone = At(DoneOffset(member)) + 1;
        for (int i = 0; i < kAlignmentBytes; ++i) {
            m_bytes[afterName + i] = value;
            m_bytes[afterDone + i] = value;
        }
    }
    return *this;
}

int TeamRecord::count() const { return quint8(m_bytes[0]); }

qint32 TeamRecord::answer(int member, int slot) const
{
    return qFromLittleEndian<qint32>(m_bytes.constData() + AnswerOffset(member, slot));
}

int TeamRecord::done(int member) const { return quint8(m_bytes[At(DoneOffset(member))]); }

// The length byte decides how much is read, and mid() stops at the end of the data, so a damaged
// record can give fewer bytes than nameLength() says.
QByteArray TeamRecord::name(int member) const
{
    const qsizetype offset = At(NameOffset(member));
    return m_bytes.mid(offset + 1, quint8(m_bytes[offset]));
}

int TeamRecord::nameLength(int member) const { return quint8(m_bytes[At(NameOffset(member))]); }

bool TeamRecord::writeTo(const QString &path) const { return WriteFile(path, m_bytes); }

teamGLOBAL::TTeamData TeamRecord::data() const
{
    teamGLOBAL::TTeamData team{};
    if (!teamGLOBAL::DecodeTeamRecord(m_bytes, team))
        qFatal("TeamRecord::data: %lld bytes are no whole record", qlonglong(m_bytes.size()));
    return team;
}

void TeamRecord::load() const { teamGLOBAL::teamData = data(); }

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray PatternRecord()
{
    QByteArray bytes(teamGLOBAL::kRecordSize, Qt::Uninitialized);
    // Steps of 7 modulo 256: 3, 10, 17, up to 255 at index 36, then 6. As 7 is odd, values repeat
    // only after 256 bytes.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7 + 3) & 0xff);
    return bytes;
}

QByteArray TeamDataBytes()
{
    return QByteArray(reinterpret_cast<const char *>(&teamGLOBAL::teamData), teamGLOBAL::kRecordSize);
}

QList<int> AllAnswers(int value) { return QList<int>(teamGLOBAL::kSlots, value); }

// Fills each dimension greedily in slot order: with a highest answer of 2, a sum of 3 becomes 2,
// 1, then zeros. A sum above what the dimension's slots can hold is cut off without notice.
QList<int> AnswersWithSums(const std::array<int, 4> &sums)
{
    QList<int> answers(teamGLOBAL::kSlots, 0);
    std::array<int, 4> left = sums;
    for (int k = 1; k <= teamGLOBAL::kSlots; ++k) {
        int &rest = left[std::size_t(teamGLOBAL::DimensionOfSlot(k))];
        const int value = std::min(rest, int(teamGLOBAL::kHighestAnswer));
        answers[k - 1] = value;
        rest -= value;
    }
    return answers;
}

QList<int> AnswersAt(const QList<std::pair<int, int>> &slotValues)
{
    QList<int> answers = AllAnswers(teamGLOBAL::kNotAnswered);
    // Slots count from 1; for a slot given twice the later value stays.
    for (const auto &[slot, value] : slotValues)
        answers[slot - 1] = value;
    return answers;
}

}  // namespace testsupport
