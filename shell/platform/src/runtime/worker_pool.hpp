#pragma once
// A few threads that run the services' long work (disk, network, hashing) off the main thread.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::runtime {

class WorkerPool {
public:
    WorkerPool(std::size_t threads, const std::string& thread_name);
    ~WorkerPool();  // finishes the queued work, then joins
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Thread-safe. A task that throws is dropped with a line on standard error; the worker carries on.
    void spawn(std::function<void()> task);
    std::size_t size() const { return threads_.size(); }

private:
    void loop();

    const std::string name_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace platform::runtime
