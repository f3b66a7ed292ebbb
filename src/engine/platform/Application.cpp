/*
 * Reports on the running process and its machine, and hands URLs to the desktop. The headless
 * flag, the quit flag and the list of opened URLs live in one process-wide state object. The two
 * flags are atomics, so any thread may read or set them without a lock, while the list is touched
 * only under the mutex. A URL passes a check, is recorded, and reaches a child process only when
 * the headless flag is off.
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"

#include <atomic>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine::Application {
namespace {

struct State {
    std::atomic<bool> headless{true};
    std::atomic<bool> quit{false};
    std::mutex mutex; // guards `opened`
    std::vector<std::string> opened;
};

State& state()
{
    // Built on the first call, and only once even if threads race to it.
    static State s;
    return s;
}

void spawnOpener(const std::string& url)
{
    // The argument array takes pointers to writable characters, so both texts are copied into
    // local strings.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value here; errno is not used.
    int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::error("Cannot start xdg-open: " + std::generic_category().message(error) + " url=" + url);
        return;
    }
    // The opener may outlive its window (some hand over to a running browser, some stay): reap it
    // whenever it ends so it does not linger as a zombie.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
}

std::string cpuModel()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (!line.starts_with("model name")) {
            continue;
        }
        // "model name : Foo 3000" yields "Foo 3000". A line with no colon, or only blanks after
        // it, leaves start at npos and the search goes on.
        std::size_t colon = line.find(':');
        std::size_t start = colon == std::string::npos ? colon : line.find_first_not_of(" \t", colon + 1);
        if (start != std::string::npos) {
            return line.substr(start);
        }
    }
    return "unknown";
}

} // namespace

std::string productName()
{
    return "Handhold";
}

std::string companyName()
{
    return "Quel Studio";
}

std::string version()
{
    return HANDHOLD_VERSION;
}

std::string platformName()
{
    return "Linux";
}

bool isPlaying()
{
    return true;
}

bool isHeadless()
{
    return state().headless;
}

void setHeadless(bool headless)
{
    state().headless = headless;
}

void quit()
{
    state().quit = true;
}

bool quitRequested()
{
    return state().quit;
}

void resetQuit()
{
    state().quit = false;
}

void openUrl(const std::string& url)
{
    if (url.empty() || url.starts_with('-')) {
        Log::error("Cannot open a URL that is empty or starts with '-' url=" + url);
        return;
    }
    State& s = state();
    {
        // Recording comes before the headless test, so both cases appear in the list. The block
        // releases the lock before any logging or process start.
        std::lock_guard lock(s.mutex);
        s.opened.push_back(url);
    }
    if (s.headless) {
        Log::log("Open URL (headless, not opened) url=" + url);
        return;
    }
    spawnOpener(url);
}

std::vector<std::string> openedUrls()
{
    State& s = state();
    // The returned copy is made before the lock is released.
    std::lock_guard lock(s.mutex);
    return s.opened;
}

SystemInfo systemInfo()
{
    SystemInfo info;
    utsname names{};
    if (::uname(&names) == 0) {
        info.osName = names.sysname;
        info.osVersion = names.release;
    } else {
        info.osName = "Linux";
        info.osVersion = "unknown";
    }
    long cpus = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 when it cannot tell, so the count falls back to 1.
    info.cpuCount = cpus > 0 ? static_cast<int>(cpus) : 1;
    info.cpuModel = cpuModel();
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        // Multiplied as long long before dividing: 4194304 pages of 4096 bytes give 16384. If
        // either query fails, the field keeps its 0.
        info.memoryMB = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    }
    return info;
}

} // namespace engine::Application
