/*
 * Blocks a second thread on two descriptors, folder events and a stop signal, and keeps the first
 * matching event's time in an atomic. The constructor opens both before starting the thread. The
 * destructor signals, joins and only then closes them, so the thread never polls a closed
 * descriptor.
 */
#include "filelanding.h"

#include "moment.h"

#include <QFileInfo>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace bench {

FileLanding::FileLanding(const QString &path) : m_name(QFileInfo(path).fileName().toLocal8Bit())
{
    m_inotify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    m_stop = eventfd(0, EFD_CLOEXEC);
    const QByteArray folder = QFileInfo(path).absolutePath().toLocal8Bit();
    if (m_inotify < 0 || m_stop < 0
        || inotify_add_watch(m_inotify, folder.constData(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        if (m_inotify >= 0)
            close(m_inotify);
        // Makes watching() false; no thread starts, so landedAt() stays 0.
        m_inotify = -1;
        return;
    }
    m_thread = std::thread([this] { Watch(); });
}

FileLanding::~FileLanding()
{
    if (m_thread.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(m_stop, &one, sizeof one);
        m_thread.join();
    }
    if (m_inotify >= 0)
        close(m_inotify);
    if (m_stop >= 0)
        close(m_stop);
}

void FileLanding::Watch()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{m_inotify, POLLIN, 0}, {m_stop, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
            continue;
        // Taken before the read, so all events of one batch share the wake-up time.
        const std::int64_t now = NowNs();
        if (fds[1].revents)
            return;
        const ssize_t got = read(m_inotify, buffer, sizeof buffer);
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Must be 0 for each event: the exchange succeeds only while nothing is stored, and
            // overwrites notYet when it fails.
            std::int64_t notYet = 0;
            if (event->len > 0 && std::strcmp(event->name, m_name.constData()) == 0)
                m_landedAt.compare_exchange_strong(notYet, now);
            at += ssize_t(sizeof(inotify_event)) + ssize_t(event->len);
        }
    }
}

}  // namespace bench
