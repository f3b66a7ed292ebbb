#include "foundation/data/PrintInfo.h"

#include "../Support.h"

#include <gtest/gtest.h>

using namespace quel_test;
using engine::LogLevel;

TEST(PrintInfo, LogsItsReportsAtCreationAndAllOfThemOnRequest)
{
    TestWorld world;
    LogCapture log;
    engine::Object::create("info")->addComponent<Quel::PrintInfo>();
    ASSERT_EQ(log.entries.size(), 2u); // no main camera: no camera report
    EXPECT_NE(log.entries[0].text.find("\nproductName=Handhold\n"), std::string::npos);
    EXPECT_NE(log.entries[0].text.find("\nisEditor=False\n"), std::string::npos);
    EXPECT_NE(log.entries[1].text.find("\nprocessorCount="), std::string::npos);
    log.entries.clear();
    Quel::PrintInfo::printAllInfo();
    ASSERT_EQ(log.entries.size(), 3u);
    EXPECT_EQ(log.entries[2].text, "int.MaxValue=2147483647");
}
