/*
 * Exercises how the settings object loads, bounds, applies and saves volume, bloom, depth of field
 * and quality level. The fixture opens a preference store in its folder, hangs a fresh profile on
 * the main camera, and builds settings objects whose start step has already run. A test either
 * seeds preferences before building the object, or changes it through the setters and sends an
 * application pause to make it write. Quality levels, listener volume and preferences are reached
 * through static calls, so the fixture puts them back afterwards.
 */
#include "QuelFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Type.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/QualitySettings.h"
#include "foundation/core/QuelSetting.h"

#include <nlohmann/json.hpp>

#include <fstream>

using namespace engine;
using Quel::QuelSetting;

namespace {
namespace prefs = engine::Preferences;
// The tests append a dot and a setting's name, as in ".volume". It must equal the prefix the
// component uses, or seeded values are never found.
const std::string kPrefix = "setting (Quel.QuelSetting)";
} // namespace

class QuelSettingTest : public QuelFixture {
protected:
    QuelSettingTest()
    {
        prefs::open(folder());
        // Taken before any settings object exists, because its pipeline entries replace the
        // contents of these levels.
        saved = {QualitySettings::level(), QualitySettings::settings(0), QualitySettings::settings(1),
                 QualitySettings::settings(2)};
        AudioListener::setVolume(1.0f);
        profile = new PostProcessProfile();
        Object* camera = Object::create("camera");
        camera->setTag("MainCamera");
        // The camera holds the same pointer as the fixture, so tests can look at an effect
        // directly instead of trusting the component's getters.
        camera->addComponent<Camera>()->postProcessing = profile;
    }
    ~QuelSettingTest() override
    {
        QualitySettings::settings(0) = saved.levels[0];
        QualitySettings::settings(1) = saved.levels[1];
        QualitySettings::settings(2) = saved.levels[2];
        // Selected only after the three levels are back, so the index points at restored contents.
        QualitySettings::setLevel(saved.level);
        AudioListener::setVolume(1.0f);
        prefs::deleteAll();
        destroyImmediate(profile);
    }

    // The settings object as the boot scene has it, its start step run.
    QuelSetting* makeSetting(int assets = 3)
    {
        Object* o = Object::create("setting");
        // Inactive while the list is filled, so the component does not wake up with a partial
        // list.
        o->setActive(false);
        auto* s = o->addComponent<QuelSetting>();
        for (int i = 0; i < assets; ++i) {
            s->leanPipelineAssets.push_back(
                QualityLevel{"Lean" + std::to_string(i), 1.0f, 512, 10.0f, false, 0});
        }
        o->setActive(true);
        step();
        return s;
    }

    // Indexes 0 to 2 match the largest list makeSetting builds by default.
    struct Saved {
        int level;
        QualityLevel levels[3];
    } saved;
    PostProcessProfile* profile = nullptr;
};

TEST_F(QuelSettingTest, FirstRunTakesTheDefaults)
{
    struct Case {
        int assets;
        int level;
    };
    // The default level is 2. It needs three entries; with two or none it is out of range and
    // becomes 0.
    for (Case c : {Case{3, 2}, Case{2, 0}, Case{0, 0}}) {
        // Differs from the 1.0 set by the fixture, so a start step that wrote a default volume
        // would show.
        AudioListener::setVolume(0.7f);
        QuelSetting* s = makeSetting(c.assets);
        EXPECT_FLOAT_EQ(s->volume(), 0.7f) << "nothing stored: the volume stays";
        EXPECT_FALSE(s->bloom());
        EXPECT_FALSE(s->depthOfField());
        EXPECT_EQ(s->qualityLevel(), c.level) << c.assets << " pipeline entries";
        destroyImmediate(&s->object());
    }
    // The last case brought no entries, yet the name from the earlier cases remains: an empty list
    // leaves the levels as they were.
    EXPECT_EQ(QualitySettings::current().name, "Lean0");
}

TEST_F(QuelSettingTest, StoredValuesAreAppliedAndBoundedAtStart)
{
    struct Case {
        int storedLevel;
        int bloomValue;
        int level;
        bool bloom;
    };
    // An index outside the three entries falls back to 0 and is not clamped to the nearest: 5
    // gives 0, not 2. For bloom, 1 means on, and the stored 2 reads as off.
    for (Case c : {Case{1, 1, 1, true}, Case{5, 2, 0, false}, Case{-3, 0, 0, false}}) {
        prefs::setFloat(kPrefix + ".volume", 0.25f);
        prefs::setInt(kPrefix + ".bloom", c.bloomValue);
        prefs::setInt(kPrefix + ".depthOfField", 1);
        prefs::setInt(kPrefix + ".qualityLevel", c.storedLevel);
        QuelSetting* s = makeSetting();
        EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
        EXPECT_EQ(s->bloom(), c.bloom) << "stored " << c.bloomValue;
        EXPECT_TRUE(profile->get<DepthOfField>()->active);
        EXPECT_EQ(QualitySettings::level(), c.level) << "stored " << c.storedLevel;
        EXPECT_EQ(s->qualityLevelName(), "Lean" + std::to_string(c.level));
        destroyImmediate(&s->object());
    }
}

TEST_F(QuelSettingTest, BloomSwitchesEveryEffectButDepthOfFieldAndOcclusion)
{
    QuelSetting* s = makeSetting();
    s->setDepthOfField(true);
    // Read after the start step, so the later comparison covers only the two bloom switches.
    const bool occlusion = profile->get<AmbientOcclusion>()->active;
    s->setBloom(true);
    EXPECT_TRUE(s->bloom());
    s->setBloom(false);
    EXPECT_FALSE(s->bloom());
    EXPECT_FALSE(profile->get<Bloom>()->active);
    EXPECT_TRUE(s->depthOfField()) << "unchanged";
    EXPECT_EQ(profile->get<AmbientOcclusion>()->active, occlusion);
    s->setDepthOfField(false);
    EXPECT_FALSE(profile->get<DepthOfField>()->active);
    EXPECT_FALSE(profile->get<Bloom>()->active);
}

TEST_F(QuelSettingTest, GoingToTheBackgroundWritesTheFourKeysAndFlushes)
{
    QuelSetting* s = makeSetting();
    s->setVolume(0.5f);
    s->setBloom(true);
    s->setQualityLevel(1);
    world.applicationPause(false);
    EXPECT_FALSE(prefs::hasKey(kPrefix + ".volume")) << "coming back writes nothing";
    world.applicationPause(true);

    std::ifstream file(folder() + "/prefs.json");
    ASSERT_TRUE(file.good()) << "flushed to disk";
    // Parsing the file itself proves the flush, since the getters below could answer from memory.
    const nlohmann::json stored = nlohmann::json::parse(file);
    const std::string text = stored.dump();
    for (const char* name : {".volume", ".bloom", ".depthOfField", ".qualityLevel"}) {
        EXPECT_NE(text.find(kPrefix + name), std::string::npos) << name;
    }
    EXPECT_FLOAT_EQ(prefs::getFloat(kPrefix + ".volume"), 0.5f);
    EXPECT_EQ(prefs::getInt(kPrefix + ".bloom"), 1);
    // Depth of field was not touched in this test, yet its key is written too.
    EXPECT_EQ(prefs::getInt(kPrefix + ".depthOfField"), 0);
    EXPECT_EQ(prefs::getInt(kPrefix + ".qualityLevel"), 1);
}

TEST_F(QuelSettingTest, NoProfileAndNoPipelineListStillSave)
{
    // Removed before makeSetting, so the start step already runs without a profile.
    Object::findActive("camera")->getComponent<Camera>()->postProcessing = nullptr;
    QuelSetting* s = makeSetting(0);
    s->setBloom(true);
    s->setDepthOfField(true);
    EXPECT_FALSE(s->bloom());
    EXPECT_FALSE(s->depthOfField());
    s->setQualityLevel(2);
    EXPECT_EQ(s->qualityLevel(), 0);
    world.applicationPause(true);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs::getInt(kPrefix + ".bloom", -1), 0);
    EXPECT_EQ(prefs::getInt(kPrefix + ".qualityLevel", -1), 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(QuelSettingTest, TheRunnerReadsTheFourSettingsByName)
{
    QuelSetting* s = makeSetting();
    s->setVolume(0.5f);
    s->setDepthOfField(true);
    const TypeInfo* type = s->type();
    ASSERT_EQ(type->name(), "Quel.QuelSetting");
    // Goes through the type's reflected fields, so renaming one of them breaks this lookup even if
    // the C++ getters still work.
    const auto read = [&](const char* name) { return type->field(name)->get(type->fromInstance(s)); };
    EXPECT_EQ(read("volume"), 0.5);
    EXPECT_EQ(read("bloom"), false);
    EXPECT_EQ(read("depthOfField"), true);
    EXPECT_EQ(read("qualityLevel"), 2);
    EXPECT_EQ(read("leanPipelineAssets")[1]["name"], "Lean1");
}
