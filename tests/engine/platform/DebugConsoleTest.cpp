/*
 * Uses DebugConsole as a remote client would: entries are registered with callbacks over a plain
 * Settings struct, listed as JSON by describe and changed by name through apply. The fixture
 * registers the same five entries before each test, and the tests depend on their order and
 * starting values.
 */
#include "engine/platform/DebugConsole.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;
using nlohmann::json;

namespace {

// A game's settings as a console would reach them.
struct Settings {
    bool godMode = false;
    float gravity = -9.8f;
    int quality = 1;
    int presses = 0;
};

class DebugConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DebugConsole::addLabel("fps", [] { return std::string("60"); });
        DebugConsole::addButton("respawn", [this] { ++s.presses; });
        DebugConsole::addToggle(
            "godMode", [this] { return s.godMode; }, [this](bool on) { s.godMode = on; });
        DebugConsole::addNumber(
            "gravity", -20.0f, 0.0f, [this] { return s.gravity; }, [this](float g) { s.gravity = g; });
        DebugConsole::addChoice(
            "quality", {"low", "medium", "high"}, [this] { return s.quality; },
            [this](int q) { s.quality = q; });
    }

    // Built before SetUp runs, because entries are registered in the current world's console.
    World world;
    Settings s;
};

} // namespace

TEST_F(DebugConsoleTest, EntriesAreListedInOrderWithTheirValues)
{
    // The setting is a float, so its nearest value to -9.8 shows all its digits once widened to a
    // double.
    json want = json::parse(R"([
        {"name": "fps", "kind": "label", "value": "60"},
        {"name": "respawn", "kind": "button"},
        {"name": "godMode", "kind": "toggle", "value": false},
        {"name": "gravity", "kind": "number", "value": -9.800000190734863, "min": -20.0, "max": 0.0},
        {"name": "quality", "kind": "choice", "value": 1, "choices": ["low", "medium", "high"]}
    ])");
    EXPECT_EQ(DebugConsole::describe(), want);
}

TEST_F(DebugConsoleTest, ApplyPressesAndSetsAndRefusesWhatDoesNotFit)
{
    struct Case {
        const char* name;
        const char* value; // nullptr: none
        const char* error; // empty: done
    };
    // The cases share one Settings and run in order: quality goes to 2 by name, then to 0 by
    // index, and the refused values after that must leave it there.
    const Case cases[] = {
        {"respawn", nullptr, ""},
        {"godMode", "true", ""},
        {"gravity", "-3.5", ""},
        {"quality", "\"high\"", ""},
        {"quality", "0", ""},
        {"nothing", nullptr, "no console entry named nothing"},
        {"fps", "1", "fps is a label: nothing to set"},
        {"respawn", "1", "respawn is a button: it takes no value"},
        {"godMode", "1", "godMode is a toggle: it takes true or false"},
        {"gravity", "5", "gravity takes -20.0 to 0.0, got 5"},
        {"gravity", "\"low\"", "gravity is a number: it takes a number"},
        {"quality", "3",
         "quality is a choice: it takes one of [\"low\",\"medium\",\"high\"] or its index, got 3"},
        {"quality", "\"ultra\"", "quality is a choice"},
    };
    for (const Case& c : cases) {
        json value = c.value ? json::parse(c.value) : json();
        // A null pointer means no value was given, which is what a button needs.
        std::string error = DebugConsole::apply(c.name, c.value ? &value : nullptr);
        if (std::string(c.error).empty()) {
            EXPECT_EQ(error, "") << c.name;
        } else {
            // Tests that the message starts with the expected text, so a case may give only its
            // beginning.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
        }
    }
    // Still 1, so the press refused for carrying a value never ran the callback.
    EXPECT_EQ(s.presses, 1);
    EXPECT_TRUE(s.godMode);
    EXPECT_FLOAT_EQ(s.gravity, -3.5f);
    EXPECT_EQ(s.quality, 0);
}

TEST_F(DebugConsoleTest, ANameRegisteredAgainKeepsItsPlaceAndOwnedEntriesGoWithTheirOwner)
{
    DebugConsole::addLabel("respawn", [] { return std::string("replaced"); });
    Object* hud = Object::create("hud");
    // Passing hud as the owner ties the entry's life to that object.
    DebugConsole::addButton(
        "hudOnly", [] {}, hud);
    ASSERT_EQ(DebugConsole::entries().size(), 6u);
    // Index 1 is where the button of that name stood; the label took over its place.
    EXPECT_EQ(DebugConsole::entries()[1].kind, ConsoleEntryKind::Label);
    destroyImmediate(hud);
    EXPECT_EQ(DebugConsole::entries().size(), 5u);
    DebugConsole::remove("fps");
    EXPECT_EQ(DebugConsole::entries().front().name, "respawn");
    World other;
    EXPECT_TRUE(DebugConsole::entries().empty()) << "each world has its own console";
}
