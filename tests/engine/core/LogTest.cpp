#include "engine/core/Log.h"

#include <gtest/gtest.h>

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
