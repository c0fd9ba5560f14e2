// Message boxes and file dialogs of both programs, behind one small seam.
//
// Windows ask through the free functions below. The programs use the real
// Qt dialogs; tests install a Prompter that answers from a script, so no
// dialog ever waits for a person.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QMessageBox;
class QFileDialog;
class QPrintDialog;
class QPrinter;
class QWidget;

namespace platform {

// Print and Save lead on to the print dialog and the save dialog.
enum class Button { Yes, No, Ok, Cancel, Open, Print, Save };

struct FileDialogSettings {
    QString fileName;        // proposed file name, e.g. "TEAM.dat"
    QString initialFolder;   // empty: the dialog's own choice
    QString filter;          // name filters, ";;"-separated
    QString defaultSuffix;   // appended when the user types none
    bool mustExist = false;  // open: path and file must exist
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // Answers the button pressed; closing the box counts as its escape button.
    virtual Button confirm(QWidget *parent, const QString &text, const QList<Button> &buttons) = 0;
    // The same for a question whose careless answer would lose work: Enter,
    // Escape and the close box all give `safe`.
    virtual Button confirmSafely(QWidget *parent, const QString &text, const QList<Button> &buttons, Button safe)
    {
        Q_UNUSED(safe);
        return confirm(parent, text, buttons);
    }
    virtual void inform(QWidget *parent, const QString &text) = 0;
    // An information box that offers ways on besides "OK", which comes
    // last: the button pressed. Enter, Escape and the close box give "OK".
    // A prompter that offers no such ways shows the text and answers "OK".
    virtual Button informWithChoice(QWidget *parent, const QString &text, const QList<Button> &buttons)
    {
        inform(parent, text);
        return buttons.constLast();
    }
    // Both return the chosen path, or an empty string when cancelled.
    virtual QString openFile(QWidget *parent, const FileDialogSettings &settings) = 0;
    virtual QString saveFile(QWidget *parent, const FileDialogSettings &settings) = 0;
    // The open dialog choosing several existing files at once (the proposed
    // file already chosen): the chosen paths, none when cancelled. A
    // prompter without it asks for one file.
    virtual QStringList openFiles(QWidget *parent, const FileDialogSettings &settings)
    {
        const QString one = openFile(parent, settings);
        return one.isEmpty() ? QStringList() : QStringList{one};
    }
    // The print dialog: true when the user chose to print, with `printer`
    // set up as chosen (a printer or a file). A prompter that answers no
    // print dialog cancels it.
    virtual bool choosePrinter(QWidget *parent, QPrinter *printer)
    {
        Q_UNUSED(parent);
        Q_UNUSED(printer);
        return false;
    }
};

// Installs `prompter` for all later questions; nullptr restores the real
// dialogs. The caller keeps ownership.
void SetPrompter(Prompter *prompter);

// The caption of information boxes (the application title).
void SetApplicationTitle(const QString &title);
QString ApplicationTitle();

// Confirmation box: title "Bestätigung", question icon, the buttons named.
// Enter gives the first button, Escape the cancel button (else the last).
Button ConfirmBox(QWidget *parent, const QString &text, const QList<Button> &buttons);
// The same, but Enter and Escape both give `safe`.
Button ConfirmBox(QWidget *parent, const QString &text, const QList<Button> &buttons, Button safe);
// Information box: application title as caption, one "OK" button.
void InformationBox(QWidget *parent, const QString &text);
// The same with further buttons before "OK" (e.g. {Button::Open, Button::Ok}):
// the one pressed; Enter and Escape give the last.
Button InformationBox(QWidget *parent, const QString &text, const QList<Button> &buttons);
QString OpenFileDialog(QWidget *parent, const FileDialogSettings &settings);
QString SaveFileDialog(QWidget *parent, const FileDialogSettings &settings);
QStringList OpenFilesDialog(QWidget *parent, const FileDialogSettings &settings);
bool PrintDialog(QWidget *parent, QPrinter *printer);

// The real dialogs, built but not shown, so that their look can be checked.
std::unique_ptr<QMessageBox> MakeConfirmBox(QWidget *parent, const QString &text, const QList<Button> &buttons,
                                            std::optional<Button> safe = std::nullopt);
std::unique_ptr<QMessageBox> MakeInformationBox(QWidget *parent, const QString &text);
std::unique_ptr<QMessageBox> MakeInformationBox(QWidget *parent, const QString &text, const QList<Button> &buttons);
std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget *parent, const FileDialogSettings &settings);
std::unique_ptr<QFileDialog> MakeOpenFilesDialog(QWidget *parent, const FileDialogSettings &settings);
std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget *parent, const FileDialogSettings &settings);
std::unique_ptr<QPrintDialog> MakePrintDialog(QWidget *parent, QPrinter *printer);

}  // namespace platform
