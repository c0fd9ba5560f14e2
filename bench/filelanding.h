// Notices the moment a file is complete at its path: renamed into place, or
// closed after writing when it was written at its own name.
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <thread>

namespace bench {

// Watches the folder of `path` (inotify) from a thread of its own, so the
// moment is taken when the kernel reports it and not when the event loop
// gets round to it. Only the file's own name counts; a temporary file beside
// it does not. The first event at the name is the landing: a temporary
// renamed into place and closed only afterwards reports its close under the
// new name too, after the rename, and that later close must not move the
// moment (writers differ in when they close, not in when the file is there).
class FileLanding {
public:
    explicit FileLanding(const QString &path);
    ~FileLanding();
    FileLanding(const FileLanding &) = delete;
    FileLanding &operator=(const FileLanding &) = delete;

    bool watching() const { return m_inotify >= 0; }
    // When the file landed (NowNs), or 0 when it has not.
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
