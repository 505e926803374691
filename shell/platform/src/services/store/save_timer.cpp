/*
 * Keeps tasks sorted by due time and runs them one after another on a single thread, which the
 * first at() starts. The loop sleeps until the earliest task is due, takes it out under the mutex
 * and runs it with the mutex released, so a task may call at() to queue a follow-up. stop() sets a
 * flag that the loop checks between tasks, joins the thread and drops what is left.
 */
#include "services/store/save_timer.hpp"

#include <cstdio>
#include <exception>

namespace platform::services {

SaveTimer::~SaveTimer() { stop(); }

void SaveTimer::at(Clock::time_point when, std::function<void()> task) {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) return;
        due_.emplace(when, std::move(task));
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    }
    wake_.notify_one();
}

void SaveTimer::stop() {
    std::thread thread;
    std::multimap<Clock::time_point, std::function<void()>> dropped;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        thread.swap(thread_);
    }
    wake_.notify_one();
    // Joined without the mutex, since the loop needs it to see the flag and leave.
    if (thread.joinable()) thread.join();
    {
        const std::lock_guard lock(mutex_);
        dropped.swap(due_);
    }
    // Released outside the lock: a dropped task may hold the last reference to a store, whose
    // release writes its pending changes.
}

void SaveTimer::loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (due_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const auto first = due_.begin();
        if (Clock::now() < first->first) {
            wake_.wait_until(lock, first->first);
            // Looks at the front again: the wake-up may mean an earlier task or a stop.
            continue;
        }
        auto task = std::move(first->second);
        due_.erase(first);
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "store timer: a task failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "store timer: a task failed\n");
        }
        task = nullptr;  // released before the lock is taken again
        lock.lock();
    }
}

}  // namespace platform::services
