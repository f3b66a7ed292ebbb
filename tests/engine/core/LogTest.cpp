/*
 * Checks how log entries travel from a writer to the subscribers. Entries written on the main
 * thread are delivered at once, while those from a worker wait until Log::flush() runs on the main
 * thread. The tests therefore join their worker first, then flush, and unsubscribe before
 * asserting, since the subscribers hold references to local vectors. Echo is switched off in the
 * tests that write entries.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace engine;

TEST(Log, SubscribersSeeEntriesUntilTheyUnsubscribe)
{
    Log::setEcho(false);
    std::vector<LogEntry> seen;
    auto id = Log::subscribe([&](const LogEntry& e) { seen.push_back(e); });
    Log::warning("value <= 0.00001f  value=0");
    Log::unsubscribe(id);
    Log::error("not seen");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].level, LogLevel::Warning);
    EXPECT_EQ(seen[0].text, "value <= 0.00001f  value=0");
    EXPECT_EQ(seen[0].context, "");
}

TEST(Log, WorkerEntriesArriveAtTheNextFlushOnTheMainThread)
{
    Log::setEcho(false);
    Log::setMainThread();
    std::vector<std::string> seen;
    auto id = Log::subscribe([&](const LogEntry& e) { seen.push_back(e.text); });
    std::thread worker([] { Log::error("from a worker"); });
    // After the join the entry has certainly been written, so an empty list proves that it waits
    // for the flush and is not merely late.
    worker.join();
    EXPECT_TRUE(seen.empty());
    Log::flush();
    Log::unsubscribe(id);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "from a worker");
}

TEST(Log, AContextGivenByItsIdIsNamedWhenTheEntryIsDelivered)
{
    Log::setEcho(false);
    Log::setMainThread();
    // The smallest object that has an id and a text form, which is all that naming a context needs
    // here.
    struct Named final : Instance {
        std::string textForm() const override { return "hand (VoHand)"; }
    };
    std::vector<LogEntry> seen;
    auto id = Log::subscribe([&](const LogEntry& e) { seen.push_back(e); });
    auto kept = std::make_unique<Named>();
    auto gone = std::make_unique<Named>();
    InstanceId keptId = kept->id();
    InstanceId goneId = gone->id();
    std::thread worker([&] {
        Log::write(LogLevel::Exception, "kept", keptId);
        Log::write(LogLevel::Exception, "gone", goneId);
    });
    worker.join();
    // Arrives ahead of the two worker entries written before it, because those are still queued.
    Log::write(LogLevel::Error, "on the main thread", keptId);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].context, "hand (VoHand)");
    seen.clear();
    gone.reset(); // deleted before the flush: its entry has no context
    Log::flush();
    Log::unsubscribe(id);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].context, "hand (VoHand)");
    EXPECT_EQ(seen[1].context, "");
}

TEST(Log, LevelsTravelAsTheUsualLogTypeNumbers)
{
    // The numbers leave out 1, so they are not a plain count from zero.
    EXPECT_EQ(logLevelNumber(LogLevel::Error), 0);
    EXPECT_EQ(logLevelNumber(LogLevel::Warning), 2);
    EXPECT_EQ(logLevelNumber(LogLevel::Log), 3);
    EXPECT_EQ(logLevelNumber(LogLevel::Exception), 4);
}

TEST(Log, AnExceptionIsDescribedByWhatItSays)
{
    EXPECT_EQ(describe(std::make_exception_ptr(std::runtime_error("rope snapped"))), "rope snapped");
    // A thrown int has no what() to ask, so it gets a fixed text. A null pointer gets its own, as
    // rethrowing one is not allowed.
    EXPECT_EQ(describe(std::make_exception_ptr(42)), "unknown exception");
    EXPECT_EQ(describe(nullptr), "no exception");
}

TEST(Log, ACaughtExceptionCarriesWhereAndTheStackAlsoFromAWorker)
{
    Log::setEcho(false);
    Log::setMainThread();
    std::vector<LogEntry> seen;
    auto id = Log::subscribe([&](const LogEntry& e) { seen.push_back(e); });
    std::thread worker(
        [] { Log::caught(std::make_exception_ptr(std::runtime_error("bad tile")), nullptr, "a work item"); });
    worker.join();
    // Written after the worker's entry but delivered first, hence seen[0]; the caught exception
    // follows at the flush as seen[1].
    Log::error("plain");
    Log::flush();
    Log::unsubscribe(id);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].stackTrace.empty()) << "only caught exceptions carry a trace";
    EXPECT_EQ(seen[1].level, LogLevel::Exception);
    EXPECT_EQ(seen[1].text, "bad tile");
    EXPECT_EQ(seen[1].stackTrace.rfind("in a work item\n#0 ", 0), 0u) << seen[1].stackTrace;
    EXPECT_NE(seen[1].stackTrace.find(" in "), std::string::npos);
}
