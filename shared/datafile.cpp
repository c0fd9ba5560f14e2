#include "datafile.h"

#include "membername.h"
#include "messages.h"
#include "safefile.h"
#include "teamglobal.h"

#include <array>
#include <cerrno>

#include <unistd.h>

namespace teamGLOBAL {

namespace {

// How messages name the data file.
const QString kWhat = QStringLiteral("Die Datei");

bool Fail(QString *errorText, const QString &why)
{
    if (errorText)
        *errorText = why;
    return false;
}

// The first record of `path` into `out`; `out` is left as it was on failure.
bool ReadRecord(const QString &path, TTeamData &out, QString *errorText)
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
    if (!DecodeTeamRecord(QByteArrayView(buffer.data(), got), out))
        return Fail(errorText, messages::ShorterThanRecord(path));
    return true;
}

}  // namespace

bool ReadTeamFile(const QString &path, QString *errorText) { return ReadRecord(path, teamData, errorText); }

bool WriteTeamFile(const QString &path, QString *errorText)
{
    const QByteArrayView record(reinterpret_cast<const char *>(&teamData), kRecordSize);
    return safefile::ReplaceFile(path, record, {safefile::LinkAtName::WriteTarget, kWhat}, errorText);
}

bool ReadUsableTeamFile(const QString &path, QString *errorText)
{
    if (!ReadTeamFile(path, errorText))
        return false;
    if (!RecordIsSound(teamData))
        return Fail(errorText, messages::NotASurvey(path));
    if (NamesHidden())
        HideNames(teamData);
    return true;
}

bool ReadUsableTeamRecord(const QString &path, TTeamData &out, QString *errorText)
{
    TTeamData read{};
    if (!ReadRecord(path, read, errorText))
        return false;
    if (!RecordIsSound(read))
        return Fail(errorText, messages::NotASurvey(path));
    if (NamesHidden())
        HideNames(read);
    out = read;
    return true;
}

}  // namespace teamGLOBAL
