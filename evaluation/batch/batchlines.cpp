#include "batchlines.h"

#include "messages.h"
#include "verrantcommandline.h"

namespace verrant {

QString RunMessage(const QString &text) { return QStringLiteral("%1: %2").arg(kCommand, text); }

QString FileMessage(const QString &path, const QString &text)
{
    return RunMessage(QStringLiteral("%1: %2").arg(path, text));
}

QString FileFailure(const QString &path, const QString &message, const QString &reason)
{
    return FileMessage(path, messages::WithReasonOnOneLine(message, reason));
}

QString CannotMakeFolder(const QString &folder)
{
    return FileMessage(folder, QStringLiteral("Der Ordner lässt sich nicht anlegen"));
}

QString UnreadableFile(const QString &path, const QString &reason)
{
    return FileFailure(path, messages::CannotOpenFile(), reason);
}

}  // namespace verrant
