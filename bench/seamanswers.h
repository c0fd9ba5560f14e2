// The answers a benchmarked program gets through the prompt seam.
#pragma once

#include "prompts.h"

#include <functional>

namespace bench {

// Answers every question at once, as a user who knows what to press. The
// first confirmation box is the real one, shown modally as the program
// shows it; once it has been painted, `onFirstBoxPainted` runs (it may end
// the process) and the box is closed with its escape button ("Abbrechen",
// or the last button when there is none), which becomes the answer. Later
// boxes are not shown and get the same kind of answer.
class SeamAnswers : public platform::Prompter {
public:
    enum class OpenDialog {
        Skipped,  // the open dialog is not shown; `fileToOpen` is the answer
        Shown,    // the program's real open dialog is shown; once it is on
                  // the screen, `fileToOpen` is chosen in it
    };
    // `fileToOpen`: what the open dialog returns (empty: cancelled).
    SeamAnswers(QString fileToOpen, std::function<void()> onFirstBoxPainted,
                OpenDialog openDialog = OpenDialog::Skipped);
    ~SeamAnswers() override;

    platform::Button confirm(QWidget *parent, const QString &text, const QList<platform::Button> &buttons) override;
    void inform(QWidget *parent, const QString &text) override;
    QString openFile(QWidget *parent, const platform::FileDialogSettings &settings) override;
    QString saveFile(QWidget *parent, const platform::FileDialogSettings &settings) override;

private:
    QString m_fileToOpen;
    std::function<void()> m_onFirstBoxPainted;
    OpenDialog m_openDialog;
    bool m_boxShown = false;
};

}  // namespace bench
