/*
 * Counts inotify events for one folder. The constructor opens a non-blocking descriptor that
 * watches opens and renames into the folder. Each query first drains every pending event into
 * counters kept per file name, so the counts cover everything since construction.
 */
#include "ui/support/folder_events.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

namespace vellora::test {

// If inotify_init1 fails, m_fd stays negative, reads fail at once, and every count stays zero.
FolderEvents::FolderEvents(const QString& folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (m_fd >= 0)
        inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_MOVED_TO);
}

FolderEvents::~FolderEvents() {
    if (m_fd >= 0) ::close(m_fd);
}

void FolderEvents::drain() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        // The descriptor is non-blocking, so read returns -1 once the queue is empty, which ends
        // the drain.
        if (got <= 0) return;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events on the watched folder itself carry no name and are counted under the empty
            // key.
            const QString name = event->len ? QFile::decodeName(event->name) : QString();
            if (event->mask & IN_OPEN) ++m_opened[name];
            if (event->mask & IN_MOVED_TO) ++m_replaced[name];
            // Each record is its fixed header followed by len bytes of name, padding included.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}

int FolderEvents::opened(const QString& name) {
    drain();
    if (!name.isEmpty()) return m_opened.value(name);
    int all = 0;
    for (auto it = m_opened.cbegin(); it != m_opened.cend(); ++it)
        if (!it.key().isEmpty()) all += it.value();  // the folder itself is not one of its files
    return all;
}

int FolderEvents::replaced(const QString& name) {
    drain();
    return m_replaced.value(name);
}

}  // namespace vellora::test
