// Notices the moment a file is complete at its path: closed after writing,
// or renamed into place.
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <thread>

namespace bench {

// Watches the folder of `path` (inotify) from a thread of its own, so the
// moment is taken when the kernel reports it and not when the event loop
// gets round to it. Only the file's own name counts; a temporary file beside
// it does not.
class FileLanding {
public:
    explicit FileLanding(const QString &path);
    ~FileLanding();
    FileLanding(const FileLanding &) = delete;
    FileLanding &operator=(const FileLanding &) = delete;

    bool watching() const { return m_inotify >= 0; }
    // When the file last landed (NowNs), or 0 when it has not.
    std::int64_t landedAt() const { return m_landedAt.load(); }

private:
    void Watch();

    QByteArray m_name;
    int m_inotify = -1;
    int m_stop = -1;  // eventfd that ends the thread
    std::atomic<std::int64_t> m_landedAt{0};
    std::thread m_thread;
};

}  // namespace bench
