/*
 * Checks QuelGame's pausing, time scale, scene loading and unloading, and its parking object for
 * temporary objects. The fixture loads a boot scene that holds the controller, and a Driver
 * component runs the controller's load and unload routines. Listener scripts write each
 * notification with scene index and frame number into one shared list, so a single comparison
 * covers who was told, in what order and when. The frame numbers depend on the exact steps a test
 * takes, so an added step changes the expected texts.
 */
#include "QuelFixture.h"

#include "engine/core/Scene.h"
#include "engine/core/Type.h"
#include "engine/scene/SceneManager.h"
#include "foundation/core/QuelGame.h"

using namespace engine;
using Quel::QuelGame;

namespace Quel::Test {

// The list is one static shared by all scripts and tests in this file, so the fixture clears it
// before each test.
std::vector<std::string>& heard()
{
    static std::vector<std::string> list;
    return list;
}

// Hears the controller's notifications, with the scene index and the frame.
class Listener : public Script {
public:
    void note(const char* what, int index)
    {
        heard().push_back(object().name() + " " + what + " " + std::to_string(index) + " @" +
                          std::to_string(Time::frameCount()));
    }
    void onGamePause(int i) { note("pause", i); }
    void onGameResume(int i) { note("resume", i); }
    void onSceneLoadPrepare(int i) { note("prepare", i); }
    void onScenelLoadComplete(int i)
    {
        note("complete", i);
        // Taken inside the notification, this shows whether the new scene was already active when
        // its scripts were told.
        activeAtComplete = SceneManager::activeScene()->buildIndex();
    }
    void onSceneUnloaded() { note("unloaded", -1); }
    int activeAtComplete = -1;

    static void reflect(Type<Listener>& type)
    {
        // Messages find their handler by these strings, so the spelling, onScenelLoadComplete
        // included, has to match what the controller sends.
        type.method("onGamePause", &Listener::onGamePause)
            .method("onGameResume", &Listener::onGameResume)
            .method("onSceneLoadPrepare", &Listener::onSceneLoadPrepare)
            .method("onScenelLoadComplete", &Listener::onScenelLoadComplete)
            .method("onSceneUnloaded", &Listener::onSceneUnloaded);
    }
};

// Runs the controller's routines the way the application object does: on its own component.
class Driver : public Script {};

// Sees its object as the moment it is switched off leaves it.
class Parked : public Script {
protected:
    void onDisable() override
    {
        // The name, active flag and parent at this moment reveal which clean-up steps came before
        // the switch-off and which come after it.
        heard().push_back(object().name() + (object().activeSelf() ? " active" : " inactive") +
                          (object().parent() ? " parented" : " root"));
    }
};

} // namespace Quel::Test

REGISTER_TYPE(Quel::Test::Listener);
REGISTER_TYPE(Quel::Test::Driver);
REGISTER_TYPE(Quel::Test::Parked);

using namespace Quel::Test;

class QuelGameTest : public QuelFixture {
protected:
    QuelGameTest()
    {
        heard().clear();
        // Build indices follow this order: boot is 0, menu 1 and level 2. The inactive object in
        // level shows that notices pass over sleeping scripts.
        SceneManager::setScenes({
            write("boot.json", R"({"objects": [
                {"name": "game", "components": ["Quel.QuelGame", "Quel.Test.Driver"]},
                {"name": "boot", "components": ["Quel.Test.Listener"]}]})"),
            write("menu.json", R"({"objects": []})"),
            write("level.json", R"({"objects": [{"name": "level", "components": ["Quel.Test.Listener"]},
                {"name": "asleep", "active": false, "components": ["Quel.Test.Listener"]}]})"),
        });
        SceneManager::loadScene(0);
        game = QuelGame::singleton();
        driver = game->getComponent<Driver>();
    }
    // The scene list is static and would otherwise carry over into the next test.
    ~QuelGameTest() override { SceneManager::setScenes({}); }

    QuelGame* game = nullptr;
    Driver* driver = nullptr;
};

TEST_F(QuelGameTest, CreationFindsOrMakesTheParkingObject)
{
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->temp);
    EXPECT_EQ(game->temp->name(), "__temp__");
    EXPECT_EQ(game->temp->scene(), SceneManager::sceneAt(0));
    EXPECT_TRUE(errors().empty());

    Object* second = Object::create("second");
    // A second controller is reported but does not replace the first one.
    second->addComponent<QuelGame>();
    EXPECT_EQ(QuelGame::singleton(), game);
    EXPECT_EQ(errors(), std::vector<std::string>{"_singleton != null  _singleton=game (Quel.QuelGame)  "
                                                 "this=second (Quel.QuelGame)"});
}

TEST_F(QuelGameTest, PauseAndResumeAreEachRefusedTwice)
{
    game->pause();
    game->pause();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(game->isPause());
    game->resume();
    game->resume();
    // The repeated calls add an error each but no second notice, so listeners see strictly paired
    // events.
    EXPECT_EQ(heard(), (std::vector<std::string>{"boot pause 0 @0", "boot resume 0 @0"}));
    EXPECT_EQ(errors(), (std::vector<std::string>{"isPause == true", "isPlaying == true"}));
    EXPECT_EQ(logs[0].context, "game (Quel.QuelGame)");
}

TEST_F(QuelGameTest, TimeScaleSurvivesAPauseAndNeverGoesBelowZero)
{
    game->setTimeScale(0.5f);
    game->pause();
    // Resuming restores the scale from before the pause, 0.5, rather than 1.
    game->resume();
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_TRUE(errors().empty());

    struct Case {
        float value;
        float applied;
        const char* log;
    };
    // Values up to 0.00001 are logged, but only negative ones are changed: -1 becomes 0, while
    // 0.000001 is applied as given. Even a scale of 0 does not count as paused.
    for (Case c :
         {Case{0.0f, 0.0f, "value <= 0.00001f  value=0"}, Case{-1.0f, 0.0f, "value <= 0.00001f  value=-1"},
          Case{0.000001f, 0.000001f, "value <= 0.00001f  value=1e-06"}}) {
        logs.clear();
        game->setTimeScale(c.value);
        EXPECT_EQ(Time::timeScale(), c.applied) << c.value;
        EXPECT_EQ(errors(), std::vector<std::string>{c.log});
        EXPECT_TRUE(game->isPlaying());
    }
}

TEST_F(QuelGameTest, LoadReportsProgressOncePerFrameNeverCompleteThenActivates)
{
    std::vector<std::string> progress;
    // The first step of the routine runs inside startRoutine, hence the entries for frame 0.
    // Cutting the text to three characters turns 0.900000 into 0.9.
    driver->startRoutine(game->loadSceneE(2, [&](float p) {
        progress.push_back(std::to_string(p).substr(0, 3) + " @" + std::to_string(Time::frameCount()));
    }));
    step(4);
    EXPECT_EQ(progress, (std::vector<std::string>{"0.0 @0", "0.0 @1", "0.9 @2"}))
        << "routines run before the load";
    // Prepare reaches only boot, as level does not exist yet; complete reaches both in frame 3,
    // without a progress call for the finished load.
    EXPECT_EQ(heard(),
              (std::vector<std::string>{"boot prepare 2 @0", "boot complete 2 @3", "level complete 2 @3"}));
    EXPECT_EQ(SceneManager::activeScene()->buildIndex(), 2);
    EXPECT_EQ(game->vCurSceneIndex, 2);
    Scene* level = SceneManager::sceneByBuildIndex(2);
    EXPECT_EQ(level->rootObjects()[0]->getComponent<Listener>()->activeAtComplete, 2);

    // Already loaded: everything in the first step, with no progress call and no wait.
    heard().clear();
    progress.clear();
    // Making boot active again lets the later check prove that a scene already loaded is still
    // activated.
    SceneManager::setActiveScene(SceneManager::sceneAt(0));
    driver->startRoutine(game->loadSceneE(2, [&](float p) { progress.push_back("called"); }));
    EXPECT_EQ(heard(), (std::vector<std::string>{"boot prepare 2 @4", "level prepare 2 @4",
                                                 "boot complete 2 @4", "level complete 2 @4"}));
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(SceneManager::activeScene(), level);
    EXPECT_TRUE(errors().empty());
}

TEST_F(QuelGameTest, ALevelOutsideTheListIsRefusedWithNoNotice)
{
    // With three scenes the valid indices are 0 to 2, so 3 and -1 lie just outside either end. The
    // steps give a wrongly started load time to show itself.
    for (int index : {3, -1}) {
        driver->startRoutine(game->loadSceneE(index, {}));
        step(3);
    }
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(game->vCurSceneIndex, 0);
    EXPECT_EQ(SceneManager::activeScene()->buildIndex(), 0);
    EXPECT_EQ(errors(), (std::vector<std::string>{"sceneIndex not in the scene list  sceneIndex=3",
                                                  "sceneIndex not in the scene list  sceneIndex=-1"}));
}

TEST_F(QuelGameTest, UnloadTellsEveryoneThenUnloadsThenCleansTheParkingObject)
{
    driver->startRoutine(game->loadSceneE(2, {}));
    step(4);
    // Objects left under the parking object count as leaks, which the clean-up has to report and
    // destroy.
    Object* a = Object::create("a", game->temp.get());
    Object* b = Object::create("b", game->temp.get());
    a->addComponent<Parked>();
    b->addComponent<Parked>();
    Ref<Object> refA(a), refB(b);
    heard().clear();

    driver->startRoutine(game->unloadSceneE());
    // The notice goes out in the first step, while level is still loaded and can hear it. The -1
    // is only the listener's filler, because this message carries no index.
    EXPECT_EQ(heard(), (std::vector<std::string>{"boot unloaded -1 @4", "level unloaded -1 @4"}));
    EXPECT_TRUE(warnings().empty()) << "the temp objects wait for the unload";
    heard().clear();
    step(2);
    EXPECT_EQ(SceneManager::sceneByBuildIndex(2), nullptr);
    EXPECT_EQ(warnings(), (std::vector<std::string>{"leak temp entity g=a", "leak temp entity g=b"}));
    EXPECT_EQ(heard(),
              (std::vector<std::string>{"a(destroy) inactive parented", "b(destroy) inactive parented"}))
        << "renamed, then deactivated, then detached";
    // Detaching comes at once but destruction waits for the end of the frame, so the handles are
    // checked after the steps.
    EXPECT_FALSE(refA) << "gone at the end of the frame";
    EXPECT_FALSE(refB);
    // Unloading leaves the current index at 2, which is why a second unload below is not refused
    // as the boot scene.
    EXPECT_EQ(game->vCurSceneIndex, 2);

    // Not loaded any more: the notice still goes out and the parking object is cleaned at once.
    Object::create("c", game->temp.get());
    heard().clear();
    driver->startRoutine(game->unloadSceneE());
    EXPECT_EQ(heard(), (std::vector<std::string>{"boot unloaded -1 @6"}));
    EXPECT_EQ(warnings().size(), 3u);
    // The child is already detached when startRoutine returns, with no step in between.
    EXPECT_EQ(game->temp->childCount(), 0u);
}

TEST_F(QuelGameTest, TheBootSceneIsNeverUnloaded)
{
    // The current index is still 0 here, and that alone makes the request fail before any notice
    // is sent.
    driver->startRoutine(game->unloadSceneE());
    step(2);
    EXPECT_NE(SceneManager::sceneByBuildIndex(0), nullptr);
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(errors(), std::vector<std::string>{"vCurSceneIndex == 0"});
}

TEST_F(QuelGameTest, SmallAccessorsAndTheSceneListing)
{
    game->playerName = "ada";
    // The id is joined from the two fields as they stand; 3 is not in the scene list and is still
    // accepted.
    game->vCurSceneIndex = 3;
    EXPECT_EQ(game->prefSceneId(), "ada:3");
    game->playScene("anything");
    game->printAllScene();
    // Three entries describe the scenes in the build list and one the loaded scenes, so playScene
    // itself logs nothing.
    ASSERT_EQ(logs.size(), 4u);
    // The root count of 3 is game, boot and the __temp__ object that the controller made.
    EXPECT_EQ(logs[0].text,
              "SceneByBuild:\nscene.name=boot\nscene.path=" + SceneManager::scenePath(0) +
                  "\nscene.isLoaded=true\nscene.buildIndex=0\nscene.isDirty=false\nscene.rootCount=3");
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(logs[3].text.rfind("loaded Scenes:\nscene.name=boot\n", 0), 0u);
}
