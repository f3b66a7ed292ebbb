// The playtest runner: the game on a virtual clock, driven by text commands (docs/testing.md).

#include "Playtest.h"

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/platform/GraphicsApi.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <unistd.h>

// Every heap allocation is counted, so `stats` can show what a frame allocates.
void* operator new(std::size_t size)
{
    playtest::Playtest::countAllocation();
    // malloc(0) may return null, so a request for zero bytes asks for one; a null result then
    // means the memory ran out.
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
// Forwards to the single-object form, which does the counting, so an array counts once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Counts as the throwing form does, but a failed malloc comes back as null because this form
    // must not throw.
    playtest::Playtest::countAllocation();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Both forms of new take their memory from malloc, so these deletes must give it back with free;
// change the two sides together.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

void usage()
{
    std::fprintf(stderr, "usage: playtest [--home DIR] [--fps N] [--size WxH] [--seed N] [--boot SCENE_FILE] "
                         "[--project PROJECT_FILE] [--gles] [SCRIPT]\n");
}

// Accepts a decimal number only if nothing follows it and it lies in min to max, both included.
// "12x" fails because strtol stops at the x. On failure `out` keeps its old value.
bool parseInt(const char* text, long min, long max, long& out)
{
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || v < min || v > max) {
        return false;
    }
    out = v;
    return true;
}

} // namespace

// Exits with 0 when all went well, 1 when the boot or a command failed, and 2 for bad arguments or
// a setup step that failed.
int main(int argc, char** argv)
{
    engine::RuntimeOptions options;
    std::string script;
    // Set only when the home folder is made here, so a folder given with --home is never deleted
    // at the end.
    bool ownHome = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop doesn't
        // read it again as an option. Call it once per option.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "playtest: %s needs a value\n", name);
                std::exit(2);
            }
            return argv[++i];
        };
        long n = 0;
        if (arg == "--home") {
            options.home = value("--home");
        } else if (arg == "--fps") {
            if (!parseInt(value("--fps"), 1, 1000, n)) {
                std::fprintf(stderr, "playtest: --fps takes 1 to 1000\n");
                return 2;
            }
            options.fps = static_cast<int>(n);
        } else if (arg == "--size") {
            std::string size = value("--size");
            // Splits at the first x: 1280x720 gives 1280 and 720, while 1280x720x2 fails because
            // "720x2" isn't a whole number.
            std::size_t x = size.find('x');
            long w = 0, h = 0;
            if (x == std::string::npos || !parseInt(size.substr(0, x).c_str(), 1, 16384, w) ||
                !parseInt(size.substr(x + 1).c_str(), 1, 16384, h)) {
                std::fprintf(stderr, "playtest: --size takes WxH, such as 1280x720\n");
                return 2;
            }
            options.width = static_cast<int>(w);
            options.height = static_cast<int>(h);
        } else if (arg == "--seed") {
            if (!parseInt(value("--seed"), 0, 4294967295L, n)) {
                std::fprintf(stderr, "playtest: --seed takes 0 to 4294967295\n");
                return 2;
            }
            options.seed = static_cast<uint32_t>(n);
        } else if (arg == "--boot") {
            options.bootScene = value("--boot");
        } else if (arg == "--project") {
            options.project = value("--project"); // its scene paths are read from the assets folder
        } else if (arg == "--gles") {
            engine::setGlDialect(engine::GlDialect::Es); // the phone's renderer, through EGL's ES API
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "playtest: unknown option %s\n", arg.c_str());
            usage();
            return 2;
        } else if (script.empty()) {
            script = arg;
        } else {
            usage();
            return 2;
        }
    }
    if (options.home.empty()) {
        // mkdtemp writes the final name over the X's, so this must be a writable array, not a
        // pointer to a literal.
        char tmpl[] = "/tmp/playtest-home-XXXXXX";
        if (!mkdtemp(tmpl)) {
            std::fprintf(stderr, "playtest: cannot make a temporary home folder\n");
            return 2;
        }
        options.home = tmpl;
        ownHome = true;
    }

    std::ifstream file;
    if (!script.empty()) {
        file.open(script);
        if (!file) {
            std::fprintf(stderr, "playtest: cannot read %s\n", script.c_str());
            return 2;
        }
    }
    std::istream& in = script.empty() ? std::cin : file;

    // Standard output carries the answers alone.
    engine::Log::setEcho(false);
    int status = 0;
    {
        // The playtest holds a reference to the runtime, so the runtime is declared first and
        // destroyed last. The enclosing block ends both before the home folder is removed.
        engine::Runtime runtime(options);
        playtest::Playtest playtest(runtime);
        if (!runtime.boot()) {
            std::fprintf(stderr, "playtest: the boot scene did not load\n%s\n", runtime.bootError().c_str());
            std::cout << nlohmann::ordered_json{{"ok", false}, {"error", "the boot scene did not load"}}.dump() << std::endl;
            status = 1;
        } else {
            std::string line;
            int lineNumber = 0;
            while (std::getline(in, line)) {
                // Blank and comment lines count too, so the number in an error matches the line in
                // the script.
                ++lineNumber;
                auto answer = playtest.run(line);
                if (!answer) {
                    continue;
                }
                if (!(*answer)["ok"].get<bool>() && !script.empty()) {
                    (*answer)["error"] = script + ":" + std::to_string(lineNumber) + ": " +
                                         (*answer)["error"].get<std::string>();
                }
                // endl flushes, so a program driving the runner through a pipe can read each
                // answer before it sends the next command.
                std::cout << answer->dump() << std::endl;
                if (!(*answer)["ok"].get<bool>()) {
                    // A later success doesn't clear this. A script stops at its first failure,
                    // while commands from standard input go on.
                    status = 1;
                    if (!script.empty()) {
                        break;
                    }
                }
            }
        }
    }
    if (ownHome) {
        // With an error code, remove_all reports a failed cleanup there instead of throwing, and
        // the exit status stays that of the run.
        std::error_code ignored;
        std::filesystem::remove_all(options.home, ignored);
    }
    return status;
}
