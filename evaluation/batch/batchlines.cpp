/*
 * Formats the output lines of a run without a window. The failure helpers build on each other:
 * FileFailure joins message and reason, FileMessage adds the path through ShownPath, and
 * RunMessage puts the command in front.
 */
#include "batchlines.h"

#include "membername.h"
#include "messages.h"
#include "verrantcommandline.h"

#include <QList>

#include <algorithm>

namespace verrant {

namespace {

// The start of the shell's quoting, which a plain name must not look like.
const QString kQuoteStart = QStringLiteral("$'");
const QString kQuoteEnd = QStringLiteral("'");

bool NeedsQuoting(const QString &path)
{
    if (path.startsWith(kQuoteStart))
        return true;
    // Whole code points, not UTF-16 units, so a character beyond U+FFFF is judged and escaped as
    // one.
    const QList<uint> characters = path.toUcs4();
    return std::any_of(characters.cbegin(), characters.cend(),
                       [](uint character) { return teamGLOBAL::ActsOnText(character); });
}

// One character inside $'...'.
QString Escaped(uint character)
{
    constexpr uint kLastAscii = 0x7f;
    constexpr uint kLastBmp = 0xffff;
    // These come before the ActsOnText check because backslash and quote need an escape inside the
    // quoting even where they would show as themselves.
    switch (character) {
    case '\n':
        return QStringLiteral("\\n");
    case '\t':
        return QStringLiteral("\\t");
    case '\r':
        return QStringLiteral("\\r");
    case '\\':
        return QStringLiteral("\\\\");
    case '\'':
        return QStringLiteral("\\'");
    default:
        break;
    }
    if (!teamGLOBAL::ActsOnText(character))
        return QStringView(QChar::fromUcs4(char32_t(character))).toString();
    if (character <= kLastAscii)
        return QStringLiteral("\\x%1").arg(character, 2, 16, QLatin1Char('0'));
    if (character <= kLastBmp)
        return QStringLiteral("\\u%1").arg(character, 4, 16, QLatin1Char('0'));
    return QStringLiteral("\\U%1").arg(character, 8, 16, QLatin1Char('0'));
}

}  // namespace

QString ShownPath(const QString &path)
{
    if (!NeedsQuoting(path))
        return path;
    QString quoted = kQuoteStart;
    for (const uint character : path.toUcs4())
        quoted += Escaped(character);
    return quoted + kQuoteEnd;
}

QString WrittenLine(const QString &path) { return ShownPath(path); }

// Both texts go in with one arg call, so a "%1" inside a file name is not taken for a placeholder.
QString RunMessage(const QString &text) { return QStringLiteral("%1: %2").arg(kCommand, text); }

QString FileMessage(const QString &path, const QString &text)
{
    return RunMessage(QStringLiteral("%1: %2").arg(ShownPath(path), text));
}

QString FileFailure(const QString &path, const QString &message, const QString &reason)
{
    return FileMessage(path, messages::WithReasonOnOneLine(message, reason));
}

QString CannotMakeFolder(const QString &folder, const QString &reason)
{
    return FileFailure(folder, QStringLiteral("Der Ordner lässt sich nicht anlegen"), reason);
}

QString UnreadableFile(const QString &path, const QString &reason)
{
    return FileFailure(path, messages::CannotOpenFile(), reason);
}

}  // namespace verrant
