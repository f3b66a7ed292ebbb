#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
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
