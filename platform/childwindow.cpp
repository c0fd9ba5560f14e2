#include "childwindow.h"

#include <QDialog>
#include <QPixmapCache>

namespace platform {

void ShowModalAndFree(std::unique_ptr<QDialog> window)
{
    window->exec();
    window.reset();
    // The style caches the pixmaps it draws lists and buttons with, keyed by
    // the palette of the window they were drawn for; a closed window's
    // palette never comes back, so its pixmaps would only fill the cache (up
    // to 10 MiB over a long session). Drop them with the window.
    QPixmapCache::clear();
}

}  // namespace platform
