// What "Bericht…" writes: the choice in the dialog bericht1 and the files it
// needs, asked through the prompt seam, made into a report ready to be
// saved wherever the save dialog says. Unusable files are told in a box.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace verrant {

struct PendingReport {
    QString proposedPath;  // what the save dialog proposes
    // Writes the report at the path chosen; on failure the reason.
    std::function<bool(const QString &path, QString *reason)> write;
    // The files `write` makes for the path chosen: that path, or for the
    // handouts every member's own file in its folder.
    std::function<QStringList(const QString &path)> filesWritten = [](const QString &path) {
        return QStringList{path};
    };
};

// Asks which report, then for the files it needs; nothing when the user
// cancels or no report can be made of the files chosen (said in a box).
std::optional<PendingReport> ChooseReport(QWidget *parent);

}  // namespace verrant
