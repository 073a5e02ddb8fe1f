#include "engine/run_control.h"

namespace vellora {

void RunControl::pause() {
    std::lock_guard lock(m_mutex);
    m_paused = true;
}

void RunControl::resume() {
    {
        std::lock_guard lock(m_mutex);
        m_paused = false;
    }
    m_resumed.notify_all();
}

bool RunControl::isPaused() const {
    std::lock_guard lock(m_mutex);
    return m_paused;
}

bool RunControl::holdsAWorker() const {
    std::lock_guard lock(m_mutex);
    return m_held > 0;
}

void RunControl::requestStop() {
    m_stop.store(true, std::memory_order_relaxed);
}

bool RunControl::checkpoint() {
    std::unique_lock lock(m_mutex);
    ++m_held;  // seen by others only while the wait below lets go of the lock
    // A stop from a signal handler cannot notify; wake up now and then to see it.
    while (m_paused && !stopRequested()) {
        m_resumed.wait_for(lock, std::chrono::milliseconds(100));
    }
    --m_held;
    return !stopRequested();
}

}  // namespace vellora
