/*
 * Checks what Application reports about the game and the machine, and how it opens URLs in both
 * modes: headless, where a URL is only recorded and logged, and normal, where an xdg-open process
 * is started. The headless flag and PATH belong to the whole process, so the test that changes
 * them puts them back for the tests that follow.
 */
#include "engine/platform/Application.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <regex>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;
using engine::test::LogCapture;

TEST(Application, NamesTheGameAndTheMachine)
{
    EXPECT_EQ(Application::productName(), "Handhold");
    EXPECT_EQ(Application::platformName(), "Linux");
    EXPECT_FALSE(Application::companyName().empty());
    EXPECT_TRUE(std::regex_match(Application::version(), std::regex(R"(\d+\.\d+\.\d+)")))
        << Application::version();
    EXPECT_TRUE(Application::isPlaying());

    Application::SystemInfo info = Application::systemInfo();
    EXPECT_EQ(info.osName, "Linux");
    EXPECT_FALSE(info.osVersion.empty());
    EXPECT_GE(info.cpuCount, 1);
    EXPECT_FALSE(info.cpuModel.empty());
    EXPECT_GT(info.memoryMB, 0);
    EXPECT_EQ(info.deviceModel, "desktop");
}

TEST(Application, HeadlessOpenUrlOnlyRecordsAndLogs)
{
    ASSERT_TRUE(Application::isHeadless());
    LogCapture log;
    // The list lasts as long as the process, so growth is measured from here. The two refused
    // calls log an error each and add nothing.
    const std::size_t before = Application::openedUrls().size();
    Application::openUrl("https://example.org/levels?id=3&x=a b");
    Application::openUrl("--help");
    Application::openUrl("");

    std::vector<std::string> opened = Application::openedUrls();
    ASSERT_EQ(opened.size(), before + 1);
    EXPECT_EQ(opened.back(), "https://example.org/levels?id=3&x=a b");
    EXPECT_EQ(log.count(LogLevel::Log, "url=https://example.org/levels?id=3&x=a b"), 1);
    EXPECT_EQ(log.count(LogLevel::Error), 2);
}

TEST(Application, OpenUrlHandsTheUrlToXdgOpenAsOneArgumentWithoutAShell)
{
    // A stand-in xdg-open, found first on PATH, reports its arguments through a FIFO.
    test::TempFolder dir;
    const std::string fifo = dir / "arguments";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    {
        std::ofstream script(dir / "xdg-open");
        // printf repeats its format for each argument, so the output is the argument count and
        // then the arguments, each closed by a bar.
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << fifo << "'\n";
    }
    ASSERT_EQ(::chmod((dir / "xdg-open").c_str(), 0755), 0);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    ::setenv("PATH", (dir.path() + ":" + oldPath).c_str(), 1);

    // A shell would run the touch, split at the semicolon and spaces and expand the star.
    const std::string url = "https://example.org/?q=$(touch " + (dir / "injected") + ");echo 'x' *";
    // A blocking open would wait here for a writer that is not started yet.
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    Application::setHeadless(false);
    Application::openUrl(url);
    Application::setHeadless(true);
    ::setenv("PATH", oldPath.c_str(), 1);

    // Read until the script closes its end; each wait is bounded so a missing script fails, not hangs.
    std::string received;
    for (int i = 0; i < 1000; ++i) {
        pollfd ready{reader, POLLIN, 0};
        if (::poll(&ready, 1, 10000) <= 0) {
            break;
        }
        char buffer[512];
        ssize_t got = ::read(reader, buffer, sizeof buffer);
        // Zero bytes mean the writer has closed its end; EAGAIN only means nothing is there yet.
        if (got == 0 || (got < 0 && errno != EAGAIN)) {
            break;
        }
        if (got > 0) {
            received.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(reader);

    EXPECT_EQ(received, "1|" + url + "|");
    EXPECT_FALSE(std::ifstream(dir / "injected").good());
}
