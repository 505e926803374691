#pragma once
// One thread that waits for the stores' save deadlines. A store waiting for its quiet time holds
// no worker of the pool: the timer only runs a short check when the time has come, and the write
// itself goes to the pool then.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace platform::services {

class SaveTimer {
public:
    using Clock = std::chrono::steady_clock;

    SaveTimer() = default;
    ~SaveTimer();  // stop()
    SaveTimer(const SaveTimer&) = delete;
    SaveTimer& operator=(const SaveTimer&) = delete;

    // Runs `task` on the timer's thread once `when` has come; tasks must be short and must not
    // throw. Thread-safe; the thread starts with the first task. After stop() it does nothing.
    void at(Clock::time_point when, std::function<void()> task);
    // Ends the thread; tasks not yet due are dropped (their stores write what is pending when
    // they are flushed or released).
    void stop();

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<Clock::time_point, std::function<void()>> due_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform::services
