/*
 * Drives a modal chart window from within its own exec(), which blocks the caller until the window
 * closes. RunChart therefore arms a ChartCloser first; its handler waits, runs the callback and
 * closes the window, and the results are read after exec() returns.
 */
#include "chartrun.h"

#include "modal.h"
#include "verrant1.h"

#include <QApplication>
#include <QChartView>
#include <QLineSeries>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace verranttest {

// The description is the last thing the drawing sets.
bool ChartDrawn(const Tverrant1frm *window) { return !window->Chart1->accessibleDescription().isEmpty(); }

struct ChartCloser::Impl {
    std::unique_ptr<testsupport::ModalHandler> handler;
};

ChartCloser::ChartCloser(std::function<void(Tverrant1frm *)> whileOpen, CloseBy how) : m_impl(new Impl)
{
    m_impl->handler = std::make_unique<testsupport::ModalHandler>(
        testsupport::IsA<Tverrant1frm>(), [this, whileOpen, how](QWidget *modal) {
            auto *window = static_cast<Tverrant1frm *>(modal);
            m_activated = QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000);
            m_drawn = QTest::qWaitFor([window] { return ChartDrawn(window); }, 5000);
            // The callback only sees a finished chart. The closing below does not depend on that,
            // since exec() would go on blocking if a failed wait left the window open.
            if (m_drawn && whileOpen)
                whileOpen(window);
            if (how == CloseBy::Button)
                window->button_ende->click();
            else
                window->close();
        });
}

ChartCloser::~ChartCloser() { delete m_impl; }

bool ChartCloser::handled() const { return m_impl->handler->handled(); }

bool RunChart(QWidget *owner, int member, const std::function<void(Tverrant1frm *)> &whileOpen, CloseBy how)
{
    ChartCloser closer(whileOpen, how);
    {
        // The inner block destroys the window before closer, whose handler captures this and must
        // live through exec().
        Tverrant1frm window(owner);
        window.ShowView(member);
        window.exec();
    }
    return closer.handled() && closer.activated() && closer.drawn();
}

}  // namespace verranttest
