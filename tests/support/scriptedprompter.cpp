#include "scriptedprompter.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

// Every test process that answers the programs' questions keeps their state
// (recovery copies, remembered folders, the file dialogs' settings) in
// folders of its own, removed when it ends: a recovery copy one test leaves
// would come up as a question in the next, and no test changes the state of
// the person who runs the tests. Programs the test starts inherit them.
void UsePrivateStateFolders()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        return;
    qputenv("XDG_STATE_HOME", QFile::encodeName(folder.filePath(QStringLiteral("state"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(UsePrivateStateFolders)

namespace testsupport {

using platform::Button;

ScriptedPrompter::ScriptedPrompter() { platform::SetPrompter(this); }
ScriptedPrompter::~ScriptedPrompter() { platform::SetPrompter(nullptr); }

ScriptedPrompter &ScriptedPrompter::answer(Button button)
{
    m_script.push_back({Kind::Confirm, button, {}});
    return *this;
}

ScriptedPrompter &ScriptedPrompter::acknowledge()
{
    m_script.push_back({Kind::Inform, Button::Ok, {}});
    return *this;
}

ScriptedPrompter &ScriptedPrompter::press(Button button)
{
    m_script.push_back({Kind::Inform, button, {}});
    return *this;
}

ScriptedPrompter &ScriptedPrompter::chooseFile(const QString &path)
{
    // Open and save dialogs share one kind of step; the dialog asked decides.
    m_script.push_back({Kind::Open, Button::Ok, path});
    return *this;
}

ScriptedPrompter &ScriptedPrompter::chooseFiles(const QStringList &paths)
{
    m_script.push_back({Kind::OpenFiles, Button::Ok, QString(), std::nullopt, paths});
    return *this;
}

ScriptedPrompter &ScriptedPrompter::printToFile(const QString &path, std::optional<QPageSize::PageSizeId> paper)
{
    m_script.push_back({Kind::Print, Button::Ok, path, paper});
    return *this;
}

QStringList ScriptedPrompter::texts() const
{
    QStringList result;
    for (const Asked &asked : m_asked)
        if (asked.kind == Kind::Confirm || asked.kind == Kind::Inform)
            result << asked.text;
    return result;
}

bool ScriptedPrompter::take(Kind kind, const QString &what, Step *step)
{
    const bool fileKind = kind == Kind::Open || kind == Kind::Save;
    if (!m_script.empty()) {
        const Kind scripted = m_script.front().kind;
        if (scripted == kind || (fileKind && scripted == Kind::Open)) {
            *step = m_script.front();
            m_script.pop_front();
            return true;
        }
    }
    m_surprises << what;
    return false;
}

Button ScriptedPrompter::confirm(QWidget *, const QString &text, const QList<Button> &buttons)
{
    m_asked.append({Kind::Confirm, text, buttons, {}, std::nullopt});
    Step step;
    if (!take(Kind::Confirm, text, &step))
        return buttons.contains(Button::Cancel) ? Button::Cancel : buttons.constLast();
    return step.button;
}

Button ScriptedPrompter::confirmSafely(QWidget *, const QString &text, const QList<Button> &buttons, Button safe)
{
    m_asked.append({Kind::Confirm, text, buttons, {}, safe});
    Step step;
    return take(Kind::Confirm, text, &step) ? step.button : safe;
}

void ScriptedPrompter::inform(QWidget *, const QString &text)
{
    m_asked.append({Kind::Inform, text, {}, {}, std::nullopt});
    Step step;
    if (take(Kind::Inform, text, &step) && step.button != Button::Ok)
        m_surprises << text;  // scripted to press a button a plain box does not have
}

Button ScriptedPrompter::informWithChoice(QWidget *, const QString &text, const QList<Button> &buttons)
{
    m_asked.append({Kind::Inform, text, buttons, {}, std::nullopt});
    Step step;
    // Unscripted, the box is closed: "OK".
    if (!take(Kind::Inform, text, &step))
        return buttons.constLast();
    if (!buttons.contains(step.button)) {
        m_surprises << text;  // scripted to press a button the box does not have
        return buttons.constLast();
    }
    return step.button;
}

QString ScriptedPrompter::openFile(QWidget *, const platform::FileDialogSettings &settings)
{
    m_asked.append({Kind::Open, {}, {}, settings, std::nullopt});
    Step step;
    return take(Kind::Open, QStringLiteral("<open dialog>"), &step) ? step.path : QString();
}

QString ScriptedPrompter::saveFile(QWidget *, const platform::FileDialogSettings &settings)
{
    m_asked.append({Kind::Save, {}, {}, settings, std::nullopt});
    Step step;
    return take(Kind::Save, QStringLiteral("<save dialog>"), &step) ? step.path : QString();
}

QStringList ScriptedPrompter::openFiles(QWidget *, const platform::FileDialogSettings &settings)
{
    m_asked.append({Kind::OpenFiles, {}, {}, settings, std::nullopt});
    Step step;
    return take(Kind::OpenFiles, QStringLiteral("<open dialog for several files>"), &step) ? step.paths : QStringList();
}

bool ScriptedPrompter::choosePrinter(QWidget *, QPrinter *printer)
{
    platform::FileDialogSettings proposed;
    proposed.fileName = printer->outputFileName();
    m_asked.append({Kind::Print, {}, {}, proposed, std::nullopt});
    Step step;
    if (!take(Kind::Print, QStringLiteral("<print dialog>"), &step) || step.path.isEmpty())
        return false;
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(step.path);
    if (step.paper)
        printer->setPageSize(QPageSize(*step.paper));
    return true;
}

}  // namespace testsupport
