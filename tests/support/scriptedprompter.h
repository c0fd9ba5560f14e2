// Test stand-in for every message box and file dialog: answers from a script
// and records what was asked, so no dialog ever waits for a person.
#pragma once

#include "prompts.h"

#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

namespace testsupport {

class ScriptedPrompter : public platform::Prompter {
public:
    enum class Kind { Confirm, Inform, Open, Save, Print, OpenFiles };

    struct Asked {
        Kind kind;
        QString text;                          // message text; empty for file dialogs
        QList<platform::Button> buttons;       // confirm, and information boxes with a choice
        platform::FileDialogSettings file;     // file dialogs; print: the file proposed to print to
        std::optional<platform::Button> safe;  // confirm: the answer Enter and Escape give, when set apart
    };

    // Installs itself for the lifetime of the object.
    ScriptedPrompter();
    ~ScriptedPrompter() override;

    // Script: the next question of that kind gets this answer.
    ScriptedPrompter &answer(platform::Button button);
    ScriptedPrompter &acknowledge();  // the next information box, with "OK"
    // The next information box is answered with this of its buttons.
    ScriptedPrompter &press(platform::Button button);
    ScriptedPrompter &chooseFile(const QString &path);  // empty path = cancel
    ScriptedPrompter &cancelFile() { return chooseFile(QString()); }
    // The next dialog for several files gives these; none = cancel.
    ScriptedPrompter &chooseFiles(const QStringList &paths);
    // The next print dialog prints to this PDF file, as a dialog that offers
    // a file would (the program's own offers paper only), on `paper` when
    // given; an empty path cancels it.
    ScriptedPrompter &printToFile(const QString &path, std::optional<QPageSize::PageSizeId> paper = std::nullopt);

    const QList<Asked> &asked() const { return m_asked; }
    QStringList texts() const;  // the texts of all boxes, in order
    bool scriptDone() const { return m_script.empty(); }
    // Questions that came without a scripted answer, or of another kind than
    // scripted; each was answered with "Abbrechen" or a cancelled dialog.
    const QStringList &surprises() const { return m_surprises; }

    platform::Button confirm(QWidget *parent, const QString &text, const QList<platform::Button> &buttons) override;
    platform::Button confirmSafely(QWidget *parent, const QString &text, const QList<platform::Button> &buttons,
                                   platform::Button safe) override;
    void inform(QWidget *parent, const QString &text) override;
    platform::Button informWithChoice(QWidget *parent, const QString &text,
                                      const QList<platform::Button> &buttons) override;
    QString openFile(QWidget *parent, const platform::FileDialogSettings &settings) override;
    QString saveFile(QWidget *parent, const platform::FileDialogSettings &settings) override;
    QStringList openFiles(QWidget *parent, const platform::FileDialogSettings &settings) override;
    bool choosePrinter(QWidget *parent, QPrinter *printer) override;

private:
    struct Step {
        Kind kind;
        platform::Button button = platform::Button::Ok;
        QString path;
        std::optional<QPageSize::PageSizeId> paper = std::nullopt;
        QStringList paths = {};  // a dialog for several files
    };
    bool take(Kind kind, const QString &what, Step *step);

    std::deque<Step> m_script;
    QList<Asked> m_asked;
    QStringList m_surprises;
};

}  // namespace testsupport
