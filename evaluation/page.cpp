/*
 * Puts a fixed-size page into a scroll area and stretches that over the window with a margin-free
 * layout.
 */
#include "page.h"

#include "branding.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace verrant1 {

QWidget *MakeScrollablePage(QWidget *window, const QSize &designSize)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    page->setFixedSize(designSize);
    platform::PaintWhite(page);
    auto *scroll = new QScrollArea(window);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);  // no tab stop of its own
    // The scroll area takes ownership here, so the page, made without a parent, goes with the
    // window.
    scroll->setWidget(page);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return page;
}

}  // namespace verrant1
