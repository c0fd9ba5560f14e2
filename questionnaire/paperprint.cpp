/*
 * Leads from one question box to either the print dialog or the save dialog; cancelling any of
 * them ends the matter without a message. A file is made the same way from both sides: the save
 * dialog's path and a file name chosen in the print dialog go to paper::WriteQuestionnaire and
 * share one failure box. Only a printer proper is painted on directly, after the file and the
 * missing printer have been ruled out in that order.
 */
#include "paperprint.h"

#include "messages.h"
#include "paperquestionnaire.h"
#include "prompts.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QUrl>

namespace paperprint {

namespace {

using platform::Button;

// Built from the inside out: the sentence on the questionnaire, then the file it concerns, then
// the writer's reason.
void TellCannotSave(QWidget *parent, const QString &path, const QString &reason)
{
    platform::InformationBox(parent, messages::WithReason(messages::AboutFile(paper::CannotSave(), path), reason));
}

// In the desktop's viewer for PDF files.
void OpenInViewer(QWidget *parent, const QString &path)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        platform::InformationBox(parent,
                                 QStringLiteral("Der Fragebogen lässt sich nicht öffnen:\n%1\n\n"
                                                "Für PDF-Dateien ist kein Programm eingerichtet.")
                                     .arg(QDir::toNativeSeparators(path)));
}

void SaveQuestionnaire(QWidget *parent, const QString &folder)
{
    platform::FileDialogSettings save;
    save.initialFolder = folder;
    save.fileName = paper::kFileName;
    save.filter = QStringLiteral("PDF-Dokumente (*.pdf)");
    save.defaultSuffix = QStringLiteral("pdf");
    const QString path = platform::SaveFileDialog(parent, save);
    if (path.isEmpty())
        return;
    QString reason;
    // No layout is passed, so a saved file gets FileLayout's A4 whatever paper a printer has.
    if (!paper::WriteQuestionnaire(path, &reason)) {
        TellCannotSave(parent, path, reason);
        return;
    }
    if (platform::InformationBox(parent, SavedText(path), {Button::Open, Button::Ok}) == Button::Open)
        OpenInViewer(parent, path);
}

void PrintQuestionnaire(QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(paper::kFileName);
    // Format and file name are reset before the dialog, so that a name found afterwards was chosen
    // there.
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setOutputFileName(QString());
    if (!platform::PrintDialog(parent, &printer))
        return;
    // Asked before the format: a name ending in .pdf also switches QPrinter to PDF, and the check
    // below would then report a missing printer.
    if (const QString path = printer.outputFileName(); !path.isEmpty()) {
        // A dialog that offers a file: painted in memory on the chosen paper
        // and written as "Speichern…" writes, never into what is at the name.
        QString reason;
        if (!paper::WriteQuestionnaire(path, &reason, paper::PrinterLayout(printer.pageLayout())))
            TellCannotSave(parent, path, reason);
        // Success stays silent here; the box offering to open the file belongs to the save
        // dialog's path.
        return;
    }
    // QPrinter falls back to PDF where the system has no printer. With no file name either, the
    // painting would have nowhere to go.
    if (printer.outputFormat() != QPrinter::NativeFormat) {
        platform::InformationBox(parent,
                                 QStringLiteral("Es ist kein Drucker eingerichtet.\n\nAls PDF-Datei "
                                                "speichert „Speichern…“ den Fragebogen."));
        return;
    }
    // A printer that refuses the margins prints with its own.
    printer.setPageLayout(paper::PrinterLayout(printer.pageLayout()));
    // Also false when the statements need more than kMostPages on the chosen paper, not only when
    // the printer cannot be painted on.
    if (!paper::PaintQuestionnaire(&printer))
        platform::InformationBox(parent, QStringLiteral("Der Fragebogen lässt sich nicht drucken."));
}

}  // namespace

QString ChoiceQuestion()
{
    return QStringLiteral("Den Fragebogen für Teammitglieder, die auf Papier antworten, gleich drucken oder als "
                          "PDF-Datei speichern?");
}

QString SavedText(const QString &path)
{
    return QStringLiteral("Der Fragebogen ist gespeichert:\n%1").arg(QDir::toNativeSeparators(path));
}

void OfferQuestionnaire(QWidget *parent, const QString &folder)
{
    switch (platform::ConfirmBox(parent, ChoiceQuestion(), {Button::Print, Button::Save, Button::Cancel})) {
    case Button::Print:
        PrintQuestionnaire(parent);
        return;
    case Button::Save:
        SaveQuestionnaire(parent, folder);
        return;
    default:
        return;
    }
}

}  // namespace paperprint
