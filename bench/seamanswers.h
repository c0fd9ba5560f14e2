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
    // `fileToOpen`: what the open dialog returns (empty: cancelled).
    SeamAnswers(QString fileToOpen, std::function<void()> onFirstBoxPainted);
    ~SeamAnswers() override;

    platform::Button confirm(QWidget *parent, const QString &text, const QList<platform::Button> &buttons) override;
    void inform(QWidget *parent, const QString &text) override;
    QString openFile(QWidget *parent, const platform::FileDialogSettings &settings) override;
    QString saveFile(QWidget *parent, const platform::FileDialogSettings &settings) override;

private:
    QString m_fileToOpen;
    std::function<void()> m_onFirstBoxPainted;
    bool m_boxShown = false;
};

}  // namespace bench
