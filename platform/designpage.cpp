/*
 * Puts a scroll area into the window and a page of at least the design size into that; the window
 * must not have a layout yet, since it gets one here.
 */
#include "designpage.h"

#include <QScrollArea>
#include <QSize>
#include <QVBoxLayout>
#include <QWidget>

namespace platform {

QWidget *MakeDesignPage(QWidget *window, const QSize &designSize)
{
    auto *scrollArea = new QScrollArea(window);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setFocusPolicy(Qt::NoFocus);  // Tab goes from control to control
    // Lets the page grow with a larger window, while its minimum size stops it shrinking.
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
