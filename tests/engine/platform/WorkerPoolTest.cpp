/*
 * Checks which thread runs the queued work, what shutdown waits for, and how refused or throwing
 * items show up in the log. Items capture test locals by reference; that holds because the test
 * waits for them through shutdown or a future before the locals go away.
 */
#include "engine/platform/WorkerPool.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <set>
#include <stdexcept>

using namespace engine;
using engine::test::LogCapture;

TEST(WorkerPool, RunsEveryQueuedItemBeforeShutdownReturns)
{
    WorkerPool pool(3);
    EXPECT_EQ(pool.threadCount(), 3);
    std::atomic<int> done{0};
    std::mutex mutex;
    std::set<std::thread::id> threads;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(pool.queue([&] {
            ++done;
            // The counter is atomic, but the set is not and needs the lock.
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        }));
    }
    pool.shutdown();
    EXPECT_EQ(done, 1000);
    EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
}

TEST(WorkerPool, RefusesWorkOnceShutDown)
{
    LogCapture log;
    WorkerPool pool(2);
    pool.shutdown();
    bool ran = false;
    EXPECT_FALSE(pool.queue([&] { ran = true; }));
    // A second shutdown is allowed and must not add another refusal to the count.
    pool.shutdown();
    EXPECT_FALSE(ran);
    EXPECT_EQ(log.count(LogLevel::Error, "refused"), 1);
}

TEST(WorkerPool, AThrowingItemIsLoggedAndTheWorkerGoesOn)
{
    LogCapture log;
    Log::setMainThread();
    WorkerPool pool(2);
    std::atomic<int> done{0};
    // Twice as many throws as counted items on two threads: a worker that died on a throw would
    // leave counted items undone.
    for (int i = 0; i < 8; ++i) {
        pool.queue([] { throw std::runtime_error("rope snapped"); });
        pool.queue([] { throw 42; });
        pool.queue([&] { ++done; });
    }
    pool.shutdown();
    // Flushed after the workers have finished, so the counts below see their last entries.
    Log::flush();
    EXPECT_EQ(done, 8);
    EXPECT_EQ(log.count(LogLevel::Exception, "rope snapped"), 8);
    // Eight rounds with two throws each; the thrown int counts too, though it is no
    // std::exception.
    EXPECT_EQ(log.count(LogLevel::Exception), 16);
}

TEST(WorkerPool, SharedPoolIsOneAndRunsWork)
{
    WorkerPool& shared = WorkerPool::shared();
    EXPECT_EQ(&shared, &WorkerPool::shared());
    EXPECT_GE(shared.threadCount(), 2);
    std::promise<std::thread::id> ran;
    ASSERT_TRUE(shared.queue([&] { ran.set_value(std::this_thread::get_id()); }));
    EXPECT_NE(ran.get_future().get(), std::this_thread::get_id());
}
