#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace vellora {

// Pause, resume and stop for the workers of a run. Workers call checkpoint() between library
// calls: it waits while the run is paused and tells whether the run has been stopped. The stop
// flag may be set from a signal handler (requestStop only stores to a lock-free atomic).
class RunControl {
  public:
    void pause();
    void resume();
    bool isPaused() const;
    // Whether a worker is waiting in checkpoint() for the run to resume: from then on it does
    // nothing until resume() or requestStop().
    bool holdsAWorker() const;
    void requestStop();
    bool stopRequested() const { return m_stop.load(std::memory_order_relaxed); }
    // Waits while paused; false once a stop was requested.
    bool checkpoint();

  private:
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_resumed;
    bool m_paused = false;
    int m_held = 0;  // workers waiting in checkpoint()
};

}  // namespace vellora
