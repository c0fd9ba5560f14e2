#include "windowfit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QSize>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace platform {

namespace {

// Once a window is on the screen its frame (title bar, borders) is known:
// the window then shrinks by whatever of the frame sticks out of the
// screen's available area, and is centred again.
class FrameFit : public QObject {
public:
    explicit FrameFit(QWidget *window) : QObject(window), m_window(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] { Fit(); });
        return false;
    }

private:
    void Fit()
    {
        const QScreen *screen = m_window->screen();
        if (!screen)
            return;
        const QRect available = screen->availableGeometry();
        const QRect frame = m_window->frameGeometry();
        const QSize decoration = frame.size() - m_window->size();
        const QSize fitting = m_window->size().boundedTo(available.size() - decoration).expandedTo(QSize(1, 1));
        if (fitting == m_window->size() && available.contains(frame))
            return;
        m_window->setFixedSize(fitting);
        QRect placed(QPoint(), fitting + decoration);
        placed.moveCenter(available.center());
        m_window->move(placed.topLeft());
    }

    QWidget *m_window;
};

}  // namespace

void FixAndCentre(QWidget *window, const QSize &size)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window->setFixedSize(size);
        return;
    }
    // Never larger than the screen leaves room for: on a small or scaled
    // screen the window takes what there is and its content scrolls.
    const QRect available = screen->availableGeometry();
    window->setFixedSize(size.boundedTo(available.size()));
    QRect frame(QPoint(), window->size());
    frame.moveCenter(available.center());
    window->move(frame.topLeft());
    constexpr const char *kFitted = "platformFrameFit";
    if (!window->property(kFitted).toBool()) {
        window->setProperty(kFitted, true);
        new FrameFit(window);
    }
}

QWidget *MakeDesignPage(QWidget *window, const QSize &designSize)
{
    auto *scrollArea = new QScrollArea(window);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setFocusPolicy(Qt::NoFocus);  // Tab goes from control to control
    scrollArea->setWidgetResizable(true);
    scrollArea->viewport()->setAutoFillBackground(false);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    page->setMinimumSize(designSize);
    scrollArea->setWidget(page);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea);
    return page;
}

}  // namespace platform
