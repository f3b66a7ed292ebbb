/*
 * Checks the life of a background task: created, running, then successful or faulted, with its
 * result or exception kept. Tasks run on the thread pool through start, or on two shared workers
 * through startInShareThread. Latches hold tasks at known points, so the order of events does not
 * depend on timing. Errors are read from both the task and the captured log.
 */
#include "foundation/core/Task.h"
#include "foundation/core/VyxException.h"

#include "../Support.h"

#include "engine/platform/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <stdexcept>
#include <thread>

using namespace quel_test;
using engine::LogLevel;
using Quel::Task;
using State = Task<>::State;

namespace {

// Spins until the worker has written a finished state: no sleeping, no clock.
void waitFor(const Task<>& task)
{
    // wait() does not block; it returns true until the task has finished. That includes a task
    // that was not started, for which this loop would never end.
    while (task.wait()) {
        std::this_thread::yield();
    }
}

// Returns the text of a logic_error, or "no error" if the call went through. Other exception types
// pass on to the test.
std::string errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "no error";
}

std::string textOf(const std::exception_ptr& e)
{
    try {
        // Rethrowing is the way to reach the message inside an exception_ptr. The pointer must not
        // be null, so callers assert that first.
        std::rethrow_exception(e);
    } catch (const std::exception& error) {
        return error.what();
    }
}

} // namespace

TEST(Task, AnActionThatThrowsIsLoggedKeptAndFaulted)
{
    TestWorld world;
    engine::Object* socket = engine::Object::create("socket");
    LogCapture log;
    for (bool shared : {false, true}) {
        auto task = std::make_shared<Task<>>([socket] { throw Quel::VyxException("isClient == true", socket); });
        // Both ways of starting must give the same outcome, which is why the log is expected to
        // hold two entries at the end.
        shared ? task->startInShareThread() : task->start();
        waitFor(*task);
        EXPECT_TRUE(task->isFaulted());
        EXPECT_TRUE(task->isCompleted());
        EXPECT_FALSE(task->wait());
        ASSERT_TRUE(task->exception);
        EXPECT_EQ(textOf(task->exception), "isClient == true");
    }
    // The entries were logged on worker threads, so they are flushed before being counted.
    engine::Log::flush();
    ASSERT_EQ(log.count(LogLevel::Exception, "isClient == true"), 2);
    EXPECT_EQ(log.entries.back().context, "socket");
}

TEST(Task, AResultTaskKeepsItsValue)
{
    auto task = std::make_shared<Task<int>>([] { return 7; });
    EXPECT_EQ(task->state(), State::Created);
    // True before the start as well: it means "not finished", not "running".
    EXPECT_TRUE(task->wait());
    task->start();
    waitFor(*task);
    EXPECT_TRUE(task->isSuccessful());
    EXPECT_EQ(task->result, 7);
    EXPECT_FALSE(task->exception);
}

TEST(Task, StartingTwiceOrAfterTheEndIsRefused)
{
    // Keeps the task in Running while both refused starts are tried. The task refers to this local
    // latch, so it must finish before the test returns.
    std::latch release(1);
    auto running = std::make_shared<Task<>>([&release] { release.wait(); });
    running->start();
    EXPECT_EQ(errorOf([&] { running->start(); }), "Invalid state transition; Running");
    EXPECT_EQ(errorOf([&] { running->startInShareThread(); }), "Invalid state transition; Running");
    release.count_down();
    waitFor(*running);
    EXPECT_TRUE(running->isSuccessful());
    // The text names the present state, then the one that was asked for.
    EXPECT_EQ(errorOf([&] { running->start(); }), "Invalid state transition; Successful=Running");

    auto failed = std::make_shared<Task<>>([] { throw std::runtime_error("disk full"); });
    LogCapture quiet;
    failed->start();
    waitFor(*failed);
    EXPECT_EQ(errorOf([&] { failed->start(); }), "Invalid state transition; Faulted=Running");
    ASSERT_TRUE(failed->exception); // the refused restart keeps the stored error
    EXPECT_EQ(textOf(failed->exception), "disk full");
    engine::Log::flush();
}

TEST(Task, ATaskNoSharedPointerOwnsIsRefused)
{
    // Lives on the stack without a shared_ptr; the start is refused before the state changes.
    Task<> loose([] {});
    EXPECT_THROW(loose.start(), std::logic_error);
    EXPECT_EQ(loose.state(), State::Created);
}

TEST(Task, AWorkItemThePoolRefusesFaultsTheTask)
{
    engine::WorkerPool pool(1);
    // Shut down before the start, so the refusal happens inside start() and no waiting is needed.
    pool.shutdown();
    LogCapture log;
    auto task = std::make_shared<Task<>>([] {});
    task->start(pool);
    EXPECT_TRUE(task->isFaulted());
    ASSERT_TRUE(task->exception);
    EXPECT_EQ(log.count(LogLevel::Error, "queuing the run step on the thread pool failed"), 1);
}

TEST(Task, TwoSharedTasksRunAtOnceAndTheThirdWaitsForOneOfThem)
{
    std::latch bothRunning(2);
    // One latch per task, so the test can free one worker while the other stays busy.
    std::latch releaseFirst(1);
    std::latch releaseSecond(1);
    std::atomic<bool> thirdRan{false};
    auto first = std::make_shared<Task<>>([&] {
        bothRunning.count_down();
        releaseFirst.wait();
    });
    auto second = std::make_shared<Task<>>([&] {
        bothRunning.count_down();
        releaseSecond.wait();
    });
    auto third = std::make_shared<Task<>>([&] { thirdRan = true; });
    first->startInShareThread();
    second->startInShareThread();
    third->startInShareThread();
    bothRunning.wait(); // both run at the same time, or this never returns
    EXPECT_FALSE(thirdRan);
    // A queued task already counts as Running, so this state does not prove that its action has
    // begun.
    EXPECT_EQ(third->state(), State::Running);
    releaseFirst.count_down();
    waitFor(*third);
    EXPECT_TRUE(thirdRan);
    // The second task is still held, so the third must have run on the worker the first one freed.
    EXPECT_TRUE(second->wait());
    releaseSecond.count_down();
    waitFor(*second);
    EXPECT_TRUE(first->isSuccessful());
    EXPECT_TRUE(second->isSuccessful());
    EXPECT_TRUE(third->isSuccessful());
}

namespace {
std::latch& exitGate()
{
    // Static, so a handler without captures can reach it, as std::atexit takes a plain function
    // pointer.
    static std::latch gate(1);
    return gate;
}
} // namespace

TEST(TaskDeathTest, AtExitTheSharedWorkersFinishTheirQueueAndAreJoined)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, with no workers made before
    // Runs the block in a child process and checks its exit code and error output. Exit handlers
    // run in reverse order of registration, so the gate opens first and the shared workers are
    // stopped afterwards. If they dropped their queue, the third task's text would be missing.
    EXPECT_EXIT(
        {
            engine::Log::setEcho(true);
            // Both workers wait at the gate; the third task is still queued when the process exits.
            auto first = std::make_shared<Task<>>([] { exitGate().wait(); });
            auto second = std::make_shared<Task<>>([] { exitGate().wait(); });
            auto third = std::make_shared<Task<>>([] { std::fputs("queued task ran at exit\n", stderr); });
            first->startInShareThread();
            second->startInShareThread();
            third->startInShareThread();
            // Registered after the workers were made, so it runs before they are stopped.
            std::atexit([] { exitGate().count_down(); });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "queued task ran at exit");
}
