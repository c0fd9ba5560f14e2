#include "help.h"

#include "branding.h"
#include "windowfit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace platform {

namespace {

const QString kGuideName = QStringLiteral("Kurzanleitung.md");
const QSize kHelpSize(720, 760);

QStringList &GuideLocationsOverride()
{
    static QStringList paths;
    return paths;
}

QString ReadGuide()
{
    for (const QString &path : GuideLocations()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return QString::fromUtf8(file.readAll());
    }
    return {};
}

QString MissingGuideText()
{
    QStringList places;
    for (const QString &path : GuideLocations())
        places << QStringLiteral("- `%1`").arg(QDir::toNativeSeparators(path));
    return QStringLiteral("# Kurzanleitung nicht gefunden\n\n"
                          "Die Kurzanleitung ist nicht installiert. Gesucht wurde hier:\n\n")
        + places.join(QLatin1Char('\n'));
}

// The window the help belongs to: a modal window blocks every other one, so
// the help must be its child to be usable while it is open.
QWidget *HelpOwner(QWidget *fallback)
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow(); active && !IsHelpWindow(active))
        return active;
    return fallback ? fallback->window() : nullptr;
}

QPointer<HelpWindow> &OpenHelpWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

class HelpKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || IsHelpWindow(widget->window()))
            return false;
        ShowHelp(widget);
        return true;
    }
};

}  // namespace

QStringList GuideLocations()
{
    if (!GuideLocationsOverride().isEmpty())
        return GuideLocationsOverride();
    return {
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quillon/") + kGuideName)};
}

void SetGuideLocations(const QStringList &paths) { GuideLocationsOverride() = paths; }

QString HelpMarkdown()
{
    QString guide = ReadGuide();
    if (guide.trimmed().isEmpty())
        guide = MissingGuideText();
    return guide
        + QStringLiteral("\n\n---\n\nQuillon, Version %1  \n%2\n").arg(QStringLiteral(QUILLON_VERSION), FooterText());
}

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Kurzanleitung – Quillon"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpText"));
    m_browser->setOpenExternalLinks(true);
    // The guide's pictures lie beside it.
    QStringList guideFolders;
    for (const QString &path : GuideLocations())
        guideFolders << QFileInfo(path).absolutePath();
    m_browser->setSearchPaths(guideFolders);
    m_browser->setMarkdown(HelpMarkdown());

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);

    // Over the window it was asked from, its frame within that window's screen.
    FitResizableWindow(this, kHelpSize, parent);
    m_browser->setFocus();
}

void HelpWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Back to the window the help was asked from; without a window manager
    // nobody else hands the keyboard back.
    if (QWidget *owner = parentWidget(); owner && owner->isVisible())
        owner->window()->activateWindow();
}

HelpWindow *ShowHelp(QWidget *over)
{
    QWidget *owner = HelpOwner(over);
    QPointer<HelpWindow> &window = OpenHelpWindow();
    // One open at a time; one that belongs to another window could be
    // blocked by the window now in front, so it makes way.
    if (window && window->parentWidget() != owner)
        delete window.data();
    if (!window)
        window = new HelpWindow(owner);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void InstallHelpKey()
{
    static HelpKey *key = nullptr;
    if (!key)
        key = new HelpKey(qApp);
    qApp->installEventFilter(key);
}

bool IsHelpWindow(const QWidget *window) { return qobject_cast<const HelpWindow *>(window) != nullptr; }

}  // namespace platform
