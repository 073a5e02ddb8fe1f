#pragma once

// What the window benches share: their options, how long the event loop went without answering,
// the memory the process holds, and the "name value unit" lines their scripts read.
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <unistd.h>
#include <algorithm>
#include <cstdio>

namespace vellora::bench {

// A timer asks every few milliseconds and the longest gap between two answers, less the
// interval, is the delay a user would have felt.
class LoopDelayProbe : public QObject {
  public:
    LoopDelayProbe() {
        m_timer.setInterval(kIntervalMs);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last - kIntervalMs);
            m_last = now;
        });
    }
    void start() {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // The longest delay since start(), counting the time since the last answer too.
    qint64 stop() {
        m_timer.stop();
        return std::max(m_longest, m_clock.elapsed() - m_last - kIntervalMs);
    }

  private:
    static constexpr int kIntervalMs = 5;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

inline long residentKb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// The value after the option `name`, or the fallback.
inline QString argument(const QStringList& args, const QString& name,
                        const QString& fallback = {}) {
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

inline void report(const char* name, double value, const char* unit) {
    std::printf("%s %.1f %s\n", name, value, unit);
    std::fflush(stdout);
}

}  // namespace vellora::bench
