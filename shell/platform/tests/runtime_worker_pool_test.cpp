/*
 * Checks that WorkerPool runs its tasks on its own threads, outlives tasks that throw and takes
 * work from several threads at once. Each test keeps the pool in an inner block and reads its
 * counters after it, since the pool's destructor finishes the queue and joins. The counters are
 * declared outside that block because the tasks refer to them until then.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "runtime/worker_pool.hpp"

using platform::runtime::WorkerPool;

TEST(WorkerPool, RunsEveryTaskOffTheCallingThreadAcrossSeveralWorkers) {
    std::mutex m;
    std::set<std::thread::id> threads;
    std::atomic<int> done{0};
    {
        WorkerPool pool(4, "test-worker");
        EXPECT_EQ(pool.size(), 4u);
        // Tasks that wait for each other can only finish when several workers run at once.
        std::atomic<int> arrived{0};
        for (int i = 0; i < 4; ++i)
            pool.spawn([&] {
                ++arrived;
                while (arrived.load() < 4) std::this_thread::yield();
                // The set is shared by the four workers and needs the lock; the counters are
                // atomic and do not.
                std::lock_guard lock(m);
                threads.insert(std::this_thread::get_id());
                ++done;
            });
        for (int i = 0; i < 200; ++i) pool.spawn([&] { ++done; });
    }  // the destructor finishes the queue before joining
    // 4 waiting tasks plus 200 short ones.
    EXPECT_EQ(done.load(), 204);
    // The four tasks were all running at the same moment, so each must have had a thread of its
    // own.
    EXPECT_EQ(threads.size(), 4u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(WorkerPool, ThrowingTaskDoesNotStopThePoolAndIsLogged) {
    std::atomic<int> done{0};
    // What the task held is released: a page call it carried gets its answer from there.
    auto held = std::make_shared<int>(0);
    // Watches without owning: once the pointer is moved into the task, the weak one expires only
    // when the task itself is destroyed.
    std::weak_ptr<int> watch = held;
    ::testing::internal::CaptureStderr();
    {
        // With a single worker, the counting task can run only if that same thread got past both
        // exceptions.
        WorkerPool pool(1, "test-worker");
        pool.spawn([held = std::move(held)] { throw std::runtime_error("boom"); });
        pool.spawn([] { throw 42; });
        pool.spawn([&] { ++done; });
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(done.load(), 1);
    EXPECT_TRUE(watch.expired());
    EXPECT_NE(err.find("test-worker: a task failed: boom\n"), std::string::npos) << err;
    EXPECT_NE(err.find("test-worker: a task failed\n"), std::string::npos) << err;
}

TEST(WorkerPool, SpawnFromManyThreads) {
    std::atomic<int> done{0};
    {
        WorkerPool pool(3, "test-worker");
        std::vector<std::thread> producers;
        for (int t = 0; t < 4; ++t)
            producers.emplace_back([&] {
                for (int i = 0; i < 250; ++i) pool.spawn([&] { ++done; });
            });
        // Producers must be joined before the block ends, or they could call spawn on a pool that
        // is being destroyed.
        for (auto& p : producers) p.join();
    }
    // 4 producers with 250 tasks each; a lower count would mean a lost task.
    EXPECT_EQ(done.load(), 1000);
}
