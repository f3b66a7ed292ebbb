#pragma once

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include "engine/physics/DebugLine.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Component;
class Object;
} // namespace engine

namespace playtest {

class CommandLine;

/// Answers the runner's commands against one running game (see docs/testing.md).
class Playtest {
public:
    explicit Playtest(engine::Runtime& runtime);
    ~Playtest();

    /// Runs one command line; the answer is {"ok":true,"value":...} or {"ok":false,"error":"..."}.
    /// Blank and comment lines answer nothing (nullopt).
    std::optional<nlohmann::ordered_json> run(const std::string& line);

    /// Counts heap allocations (the runner's operator new calls this).
    static void countAllocation();

private:
    // The value of an answer, keys in the order written; errors are thrown as std::runtime_error.
    using Answer = nlohmann::ordered_json;

    Answer frames(int64_t count);
    Answer get(const CommandLine& c);
    Answer set(const CommandLine& c);
    Answer call(const CommandLine& c);
    Answer expect(const CommandLine& c, bool waiting);
    Answer stats();
    Answer log();
    Answer pref(const CommandLine& c);
    Answer prefValue(const std::string& key) const;
    Answer file(const CommandLine& c);
    Answer fileText(const std::string& path) const;
    Answer ray(const CommandLine& c);
    Answer option(const CommandLine& c);
    Answer tap(const CommandLine& c);
    Answer hold(const CommandLine& c);
    Answer release(const CommandLine& c);
    Answer teleport(const CommandLine& c);

    std::vector<engine::Object*> matches(const std::string& spec, bool preferActive) const;
    engine::Object& object(const std::string& spec) const;
    engine::Component& component(engine::Object& object, const std::string& className) const;
    /// "Class.member" on an object: the component of that class and the member's name.
    std::pair<engine::Component&, std::string> member(engine::Object& object, const std::string& text,
                                                      const char* form) const;
    Answer query(const std::string& objectSpec, const std::string& member) const;
    Answer summary(engine::Object& object) const;
    void step();
    void addDebugLines();

    engine::Runtime& runtime_;
    engine::Log::SubscriberId logId_ = 0;
    std::vector<engine::LogEntry> logs_;

    struct FrameSample {
        double frame, scripts, physics, draw;
        uint64_t allocations;
    };
    std::vector<FrameSample> samples_;
    bool debugLines_ = false;
    std::vector<engine::DebugLine> debugScratch_;

    // The runner's own fingers for tap, hold and release: ids from 100 up, so they never meet the
    // script's `down` fingers; a held one per object path.
    std::map<std::string, int> heldFingers_;
    /// Moves that wait for the frame after a finger went down (so a press is seen where it began).
    std::vector<std::pair<int, engine::Vector2>> pendingMoves_;
    int freeFinger() const;
};

} // namespace playtest
