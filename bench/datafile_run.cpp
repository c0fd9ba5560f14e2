// Writes one team record to the file given and reads it back, through the
// programs' own routines. The harness runs this under strace to count the
// system calls that touch the data file.
//
// With --bytewise it moves the record one byte per call instead: the
// regression the count is there to catch, so the harness can show that its
// count would notice it.
#include "teamglobal.h"

#include <QFile>

#include <cstdio>
#include <cstring>

namespace {

bool WriteBytewise(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const auto *bytes = reinterpret_cast<const char *>(&teamGLOBAL::teamData);
    for (qint64 i = 0; i < teamGLOBAL::kRecordSize; ++i)
        if (!file.putChar(bytes[i]))
            return false;
    return true;
}

bool ReadBytewise(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    auto *bytes = reinterpret_cast<char *>(&teamGLOBAL::teamData);
    for (qint64 i = 0; i < teamGLOBAL::kRecordSize; ++i)
        if (!file.getChar(&bytes[i]))
            return false;
    return true;
}

}  // namespace

int main(int argc, char *argv[])
{
    const bool bytewise = argc == 3 && std::strcmp(argv[1], "--bytewise") == 0;
    if (argc != 2 && !bytewise) {
        std::fputs("usage: bench_datafile [--bytewise] DATAFILE\n", stderr);
        return 2;
    }
    using namespace teamGLOBAL;
    const QString path = QString::fromLocal8Bit(argv[argc - 1]);

    teamData = TTeamData{};
    ResetAnswers();
    teamData.count = 2;
    SetMemberName(teamData.member(1), QStringLiteral("Anna"));
    SetMemberName(teamData.member(2), QStringLiteral("Jürgen"));
    for (int slot = 1; slot <= kSlots; ++slot) {
        teamData.member(1).answer(slot) = slot % 3;
        teamData.member(2).answer(slot) = (slot + 1) % 3;
    }
    const TTeamData written = teamData;

    QString error = QStringLiteral("bytewise");
    if (bytewise ? !WriteBytewise(path) : !WriteTeamFile(path, &error)) {
        std::fprintf(stderr, "write failed: %s\n", qPrintable(error));
        return 1;
    }
    teamData = TTeamData{};
    if (bytewise ? !ReadBytewise(path) : !ReadTeamFile(path, &error)) {
        std::fprintf(stderr, "read failed: %s\n", qPrintable(error));
        return 1;
    }
    if (std::memcmp(&written, &teamData, sizeof written) != 0) {
        std::fputs("the record read back differs from the one written\n", stderr);
        return 1;
    }
    return 0;
}
