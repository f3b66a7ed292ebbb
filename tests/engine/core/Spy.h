#pragma once

#include "engine/core/Object.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <string>
#include <vector>

// Records every life-cycle step it sees, with the frame, in one shared journal.
struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    void clear() { lines.clear(); }
};

inline Journal& journal()
{
    static Journal j;
    return j;
}

// The name the next spy takes: set before `addComponent`, whose creation step runs at once.
inline std::string& nextSpyName()
{
    static std::string name = "spy";
    return name;
}

class Spy : public engine::Script {
public:
    std::string tagName = nextSpyName();

protected:
    void note(const char* step) { journal().add(tagName + "." + step + "@" + std::to_string(engine::Time::frameCount())); }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

// Drives a world frame by frame at 60 frames a second.
struct TestWorld {
    engine::World world;
    int64_t frames = 0;
    void step(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            ++frames;
            world.frame(static_cast<double>(frames) / 60.0);
        }
    }
};

template <class S = Spy>
S* addSpy(engine::Object* o, std::string name)
{
    nextSpyName() = std::move(name);
    return o->addComponent<S>();
}
