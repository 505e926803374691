#include "runtime/worker_pool.hpp"

#include <pthread.h>

#include <cstdio>
#include <exception>

namespace platform::runtime {

WorkerPool::WorkerPool(std::size_t threads, const std::string& thread_name) : name_(thread_name) {
    const std::string name = thread_name.substr(0, 15);  // the system keeps 15 characters
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { loop(); });
        if (!name.empty()) pthread_setname_np(threads_.back().native_handle(), name.c_str());
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::spawn(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
}

void WorkerPool::loop() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty()) return;  // stopping, and nothing left
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // A failing task must not take the pool down. It is dropped with what it held, so a page
        // call it carried is still answered (with an error); the line says what went wrong.
        try {
            task();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: a task failed: %s\n", name_.c_str(), e.what());
        } catch (...) {
            std::fprintf(stderr, "%s: a task failed\n", name_.c_str());
        }
    }
}

}  // namespace platform::runtime
