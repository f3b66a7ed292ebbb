/*
 * Checks the table of layer names, the mask bits and the matrix of which layers collide, first
 * with the shipped defaults and then with project settings read from JSON. Layers holds one state
 * for the whole program, so the fixture resets it before and after each test. Log messages are
 * collected as well, since refused or contradictory settings show up there and the tests count
 * them.
 */
#include "engine/physics/Layers.h"
#include "engine/physics/internal/LayersFile.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace engine;

namespace {

class LayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::setEcho(false);
        // Reset before subscribing, so that messages from this reset do not end up in the test's
        // count.
        Layers::resetToDefaults();
        id_ = Log::subscribe([this](const LogEntry& e) { logged.push_back(e.text); });
    }
    void TearDown() override
    {
        // The subscriber holds a pointer to this fixture, so it has to go before the fixture does.
        Log::unsubscribe(id_);
        Layers::resetToDefaults();
    }
    std::vector<std::string> logged;

private:
    Log::SubscriberId id_ = 0;
};

TEST_F(LayersTest, NamesAndIndicesOfTheGamesLayers)
{
    // Resets again, this time with the subscriber listening, to catch complaints about the
    // defaults themselves.
    Layers::resetToDefaults();
    EXPECT_TRUE(logged.empty()) << logged.front(); // the shipped matrix agrees with itself
    EXPECT_EQ(Layers::nameToLayer("Default"), 0);
    EXPECT_EQ(Layers::nameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::nameToLayer("actor"), 8);
    EXPECT_EQ(Layers::nameToLayer("actorIAC"), 9);
    EXPECT_EQ(Layers::nameToLayer("sceneObject"), 10);
    EXPECT_EQ(Layers::nameToLayer("sceneObjectIAC"), 11);
    EXPECT_EQ(Layers::nameToLayer("Ragrig"), 12);
    EXPECT_EQ(Layers::nameToLayer("trigger"), 13);
    EXPECT_EQ(Layers::nameToLayer("nothing"), -1);
    // Unnamed layers have an empty name, yet looking up an empty name must not find one of them.
    EXPECT_EQ(Layers::nameToLayer(""), -1);
    EXPECT_EQ(Layers::layerToName(12), "Ragrig");
    EXPECT_EQ(Layers::layerToName(1), "");
    EXPECT_EQ(Layers::layerToName(-1), "");
    EXPECT_EQ(Layers::layerToName(32), "");
}

TEST_F(LayersTest, MaskBitsNeverShiftOutOfRange)
{
    EXPECT_EQ(Layers::bit(0), 1);
    EXPECT_EQ(Layers::bit(10), 1024);
    // The index wraps round at 32: -1 becomes 31, 32 becomes 0 and 33 becomes 1. A plain shift by
    // such amounts is undefined in C++. The cast is there because bit 31 makes the int negative.
    EXPECT_EQ(static_cast<uint32_t>(Layers::bit(-1)), 1u << 31); // a missing layer
    EXPECT_EQ(static_cast<uint32_t>(Layers::bit(31)), 1u << 31);
    EXPECT_EQ(Layers::bit(32), 1);
    EXPECT_EQ(Layers::bit(33), 2);
    // Layers 8 and 9 give 256 + 512 = 768; below, layers 0, 8 and 10 give 1 + 256 + 1024 = 1281.
    EXPECT_EQ(Layers::mask({"actor", "actorIAC"}), 768);
    EXPECT_EQ(Layers::mask({"Default", "actor", "sceneObject"}), 1281);
    // An unknown name adds nothing to the mask, although its index -1 would give bit 31.
    EXPECT_EQ(Layers::mask({"nothing"}), 0);
}

struct Cell {
    const char* a;
    const char* b;
    bool collide;
};

class GameMatrix : public LayersTest, public ::testing::WithParamInterface<Cell> {};

TEST_P(GameMatrix, MatchesTheDecision)
{
    const Cell& c = GetParam();
    int a = Layers::nameToLayer(c.a);
    int b = Layers::nameToLayer(c.b);
    // Asked in both orders, because a cell must read the same from either side.
    EXPECT_EQ(Layers::collides(a, b), c.collide) << c.a << " / " << c.b;
    EXPECT_EQ(Layers::collides(b, a), c.collide) << c.b << " / " << c.a;
}

// Each test is named after its two layers, so a pair may appear only once and a layer with a space
// in its name cannot be used here.
INSTANTIATE_TEST_SUITE_P(
    Cells, GameMatrix,
    ::testing::Values(Cell{"Ragrig", "Default", true}, Cell{"Ragrig", "sceneObject", true},
                      Cell{"Ragrig", "Ragrig", true}, Cell{"Ragrig", "actorIAC", false},
                      Cell{"Ragrig", "sceneObjectIAC", false}, Cell{"Ragrig", "trigger", false},
                      Cell{"actorIAC", "Default", true}, Cell{"actorIAC", "sceneObject", true},
                      Cell{"actorIAC", "trigger", true}, Cell{"actorIAC", "actor", false},
                      Cell{"actorIAC", "actorIAC", false}, Cell{"actor", "actor", true},
                      Cell{"actor", "Default", true}, Cell{"actor", "Ragrig", true},
                      Cell{"actor", "UI", false}, Cell{"actor", "UIFadeCanvas", false},
                      Cell{"sceneObjectIAC", "Default", true}, Cell{"sceneObjectIAC", "sceneObject", true},
                      Cell{"sceneObjectIAC", "actor", false}, Cell{"trigger", "actor", true},
                      Cell{"trigger", "sceneObject", true}, Cell{"trigger", "Default", false},
                      Cell{"trigger", "trigger", false}, Cell{"UI", "UI", false},
                      Cell{"UIFadeIn", "Default", false}),
    [](const auto& info) { return std::string(info.param.a) + "_" + info.param.b; });

TEST_F(LayersTest, CellsSetBothWaysAndOutOfRangeIsRefused)
{
    uint32_t before = Layers::version();
    // The defaults let actor (8) and trigger (13) collide, so this is a real change, made in one
    // order and read in the other.
    Layers::setCollides(8, 13, false);
    EXPECT_FALSE(Layers::collides(13, 8));
    EXPECT_NE(Layers::version(), before);
    Layers::setCollides(-1, 3, true);
    Layers::setCollides(3, 32, true);
    EXPECT_FALSE(Layers::collides(-1, 3));
    EXPECT_EQ(Layers::collisionMask(-1), 0);
    // One message for each refused set; the reads with -1 just answer false or 0 and log nothing.
    EXPECT_EQ(logged.size(), 2u);
}

TEST_F(LayersTest, ProjectFileRowsCollideWhereBothAgree)
{
    // A name's place in the list is its layer: hero is 8, crate 9 and ghost 10.
    physics::loadLayers(nlohmann::json::parse(R"({
        "layers": ["Default", "", "", "", "", "", "", "", "hero", "crate", "ghost"],
        "collisionMatrix": {
            "hero": ["Default", "crate"],
            "crate": ["Default", "crate"],
            "ghost": []
        }
    })"));
    EXPECT_EQ(Layers::nameToLayer("hero"), 8);
    // The loaded names replace the defaults, they are not added to them.
    EXPECT_EQ(Layers::nameToLayer("actor"), -1);
    EXPECT_TRUE(Layers::collides(8, 0));  // Default has no row: it agrees with everyone
    EXPECT_FALSE(Layers::collides(8, 9)); // crate does not list hero
    EXPECT_FALSE(Layers::collides(8, 8)); // hero does not list itself
    EXPECT_TRUE(Layers::collides(9, 9));
    EXPECT_FALSE(Layers::collides(10, 0)); // ghost lists nothing
    EXPECT_TRUE(Layers::collides(3, 3));   // unnamed layers have no row either
    // Only hero and crate disagree with a row on both sides. Default has no row, so neither hero
    // listing it nor ghost leaving it out is reported.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("hero lists crate but crate does not list hero"), std::string::npos)
        << logged[0];
}

TEST_F(LayersTest, MalformedPartsAreLoggedAndLeftAsTheyWere)
{
    physics::loadLayers(nlohmann::json::parse(R"({"layers": "actor", "collisionMatrix": {"actor": 3}})"));
    EXPECT_EQ(Layers::nameToLayer("actor"), 8);
    EXPECT_TRUE(Layers::collides(8, 8));
    // One message for the names that are not a list and one for the row that is a number; the
    // defaults stay in force for both.
    EXPECT_EQ(logged.size(), 2u);
    physics::loadLayers(nlohmann::json::array());
    // A document that is not an object adds a single message and changes nothing.
    EXPECT_EQ(logged.size(), 3u);
    EXPECT_EQ(Layers::nameToLayer("Ragrig"), 12);
}

} // namespace
