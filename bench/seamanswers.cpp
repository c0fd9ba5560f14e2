/*
 * Stands in for the user while a program is benchmarked: the object registers itself as the
 * prompter and answers what the program asks. Dialogs that are really shown run modally, and a
 * watch declared after the dialog closes it from inside `exec()` once it is painted or seen.
 * Without that watch `exec()` would wait for a user. Since the watch is destroyed before its
 * dialog, the raw pointer in its lambdas stays valid.
 */
#include "seamanswers.h"

#include "paintwatch.h"
#include "seen.h"

#include <QFileDialog>
#include <QMessageBox>

#include <cstdio>

namespace bench {

namespace {

// The list must not be empty, as `constLast` needs an element.
platform::Button EscapeAnswer(const QList<platform::Button> &buttons)
{
    return buttons.contains(platform::Button::Cancel) ? platform::Button::Cancel : buttons.constLast();
}

}  // namespace

SeamAnswers::SeamAnswers(QString fileToOpen, std::function<void()> onFirstBoxPainted, OpenDialog openDialog)
    : m_fileToOpen(std::move(fileToOpen)), m_onFirstBoxPainted(std::move(onFirstBoxPainted)),
      m_openDialog(openDialog)
{
    platform::SetPrompter(this);
}

// Clears the prompter instead of restoring an earlier one, so only one of these objects should
// live at a time.
SeamAnswers::~SeamAnswers() { platform::SetPrompter(nullptr); }

platform::Button SeamAnswers::confirm(QWidget *parent, const QString &text, const QList<platform::Button> &buttons)
{
    if (!m_boxShown) {
        // Set before `exec()`, whose nested event loop could bring another question; that one is
        // then answered without a second box.
        m_boxShown = true;
        const auto box = platform::MakeConfirmBox(parent, text, buttons);
        QMessageBox *shown = box.get();
        const PaintWatch watch([shown](QWidget *widget) { return widget == shown; },
                               [this, shown](QWidget *) {
                                   if (m_onFirstBoxPainted)
                                       m_onFirstBoxPainted();
                                   // Comes after the callback, so the box is still open while that
                                   // runs. It ends `exec()`, whose result is not used: the answer
                                   // comes from EscapeAnswer.
                                   shown->reject();
                               });
        box->exec();
    }
    return EscapeAnswer(buttons);
}

void SeamAnswers::inform(QWidget *, const QString &text)
{
    // Only failures inform during the measured runs; say what went wrong.
    std::fprintf(stderr, "information box: %s\n", qPrintable(text));
}

QString SeamAnswers::openFile(QWidget *parent, const platform::FileDialogSettings &settings)
{
    if (m_openDialog == OpenDialog::Skipped)
        return m_fileToOpen;
    // The dialog as the program builds and shows it; the user picks the
    // file once the dialog is on the screen.
    const auto dialog = platform::MakeOpenDialog(parent, settings);
    QFileDialog *shown = dialog.get();
    // Any widget inside the dialog counts, hence the comparison with `window()`; the confirmation
    // box above waits for its own paint.
    const SeenWatch watch([shown](QWidget *painted) { return painted->window() == shown; },
                          [this, shown](QWidget *, std::int64_t) {
                              shown->selectFile(m_fileToOpen);
                              static_cast<QDialog *>(shown)->accept();  // QFileDialog hides it
                          });
    // An empty path stands for a cancelled dialog.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}
QString SeamAnswers::saveFile(QWidget *, const platform::FileDialogSettings &) { return {}; }

}  // namespace bench
