#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace vellora::cli {

// Calls `work(i)` for every i from 0 to count - 1 on up to `jobs` threads (the calling thread is
// one of them); each i once. Returns when all are done.
template <typename Work>
void parallelFor(int count, int jobs, const Work& work) {
    std::atomic<int> next{0};
    auto drain = [&] {
        for (int i = next++; i < count; i = next++) work(i);
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < std::min(jobs, count); ++t) threads.emplace_back(drain);
    drain();
    for (std::thread& t : threads) t.join();
}

}  // namespace vellora::cli
