// Shows a chart window modally, the way the main window does, and closes it
// once it is drawn.
#pragma once

#include <QWidget>

#include <functional>

class Tverrant1frm;

namespace verranttest {

enum class CloseBy { Button, CloseBox };

// True once FormActivate has drawn the chart.
bool ChartDrawn(const Tverrant1frm *window);

// Arms a handler for the next chart window that opens modally: it waits
// until the chart is drawn and the window is the active window, runs
// `whileOpen` and closes the window by `how`.
class ChartCloser {
public:
    ChartCloser(std::function<void(Tverrant1frm *)> whileOpen, CloseBy how = CloseBy::Button);
    ~ChartCloser();
    bool handled() const;
    bool drawn() const { return m_drawn; }
    bool activated() const { return m_activated; }

private:
    struct Impl;
    Impl *m_impl;
    bool m_drawn = false;
    bool m_activated = false;
};

// Creates a chart window owned by `owner`, asks it for `member`'s view (0 =
// the team) of teamGLOBAL::teamData and runs it modally (exec), with a ChartCloser doing `whileOpen` and the closing. Returns
// whether the window was activated, drawn and closed that way.
bool RunChart(QWidget *owner, int member, const std::function<void(Tverrant1frm *)> &whileOpen,
              CloseBy how = CloseBy::Button);

}  // namespace verranttest
