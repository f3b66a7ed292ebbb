/*
 * Boots the game with its real screen templates and plays it by pressing buttons: title, menu,
 * running level, pause, settings, game over and leaderboard. click() presses a button by its path,
 * and current() then waits for the fades and names the screen that came up. ScreensTest redirects
 * the home folder and restores the process-wide settings it touches. GameOverTest adds running the
 * clock out, and the two fixtures built on it place a leaderboard file before the boot, because
 * the board is read at the start.
 */
#include "game/GameFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/platform/Files.h"
#include "engine/platform/Folders.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/core/QuelSetting.h"
#include "game/app/SceneChecker.h"
#include "game/screens/Screens.h"
#include "game/screens/VoGameoverPanel.h"
#include "game/screens/VoLeaderboardPanel.h"
#include "game/screens/VoMenuPanel.h"
#include "game/screens/VoSettingPanel.h"
#include "ui/panels/UIManager.h"
#include "ui/panels/UIPanel.h"

#include <filesystem>

using namespace engine;
using Quel::UI::UIPanel;

namespace {
// Matches the object name and component type placed in screenObjects(). A field's key adds a dot
// and its name, as in ".volume".
const std::string kSettingKey = "setting (Quel.QuelSetting)";

// The boot scene's screens, placed by their templates as the game's boot scene does.
std::string screenObjects()
{
    std::string out = R"({"name": "EventSystem", "components": ["EventSystem"]},
        {"name": "setting", "components": [{"type": "Quel.QuelSetting", "fields": {"leanPipelineAssets": [
            {"name": "Low"}, {"name": "Medium"}, {"name": "High"}]}}]},
        {"template": "ui/root", "name": "UI"})";
    // These are also the object names, and so the strings that current() returns.
    for (const char* s : {"first", "menu", "main", "pause", "settings", "gameover", "leaderboard"}) {
        out += std::string(R"(, {"template": "ui/screens/)") + s + R"(", "name": ")" + s + "\"";
        // Only the title screen is shown from the start; the others wait for a button or a game
        // event.
        if (std::string(s) == "first") {
            out +=
                R"(, "overrides": [{"component": "Quel.UI.UIPanel", "fields": {"visibleStateInAwake": "Show"}}])";
        }
        out += "}";
    }
    return out;
}
} // namespace

// The whole game with its real screens: levels 1 to 3 (2 the tutorial), the loop over 3 alone.
class ScreensTest : public GameFixture {
protected:
    /// `board`: the leaderboard file found at start, if any.
    explicit ScreensTest(const char* board = nullptr)
    {
        // Has to come before boot(), as does writing the board file below, or the game would start
        // from another folder's data.
        Folders::useHome(folder() + "/home");
        savedLevel = QualitySettings::level();
        for (int i = 0; i < 3; ++i) {
            savedLevels[i] = QualitySettings::settings(i);
        }
        AudioListener::setVolume(1.0f);
        if (board) {
            write("home/data/scoreInfos.json", board);
        }
        // Scene 0 is the boot scene, so the levels count from 1. The one built with true is the
        // tutorial, level 2.
        boot({level(false), level(true), level(false)}, screenObjects());
        app->sceneBeginIndex = 3;
        // The rig's camera is the main one; bloom and depth of field are its effects.
        profile = new PostProcessProfile();
        if (Camera* camera = Camera::main()) {
            camera->postProcessing = profile;
        }
        step(kSecond);
    }
    ~ScreensTest() override
    {
        // A test that ends while paused leaves the time scale at 0, which would freeze the tests
        // after it.
        Time::setTimeScale(1.0f);
        for (int i = 0; i < 3; ++i) {
            QualitySettings::settings(i) = savedLevels[i];
        }
        QualitySettings::setLevel(savedLevel);
        AudioListener::setVolume(1.0f);
        Folders::useHome("");
        destroyImmediate(profile);
    }

    std::string boardPath() { return folder() + "/home/data/scoreInfos.json"; }
    static bool shown(const char* screen)
    {
        // A screen that does not exist counts as not shown, so a false result does not prove that
        // it is there.
        UIPanel* p = gameScreen(screen);
        return p && p->visible();
    }
    /// The screen shown on channel 0 once the fades are over.
    std::string current()
    {
        // Between two screens the channel may have no panel, so that state is waited out too. If
        // the wait runs out, whatever is on the channel then is named.
        runUntil([] {
            Quel::UI::UIManager* m = Quel::UI::UIManager::singleton();
            UIPanel* p = m ? m->getCurPanel(0) : nullptr;
            return p && !p->fading();
        });
        Quel::UI::UIManager* m = Quel::UI::UIManager::singleton();
        UIPanel* p = m ? m->getCurPanel(0) : nullptr;
        return p ? p->object().name() : "(none)";
    }
    /// An object of the screen by its path, the screen's own object for an empty one.
    static Object* control(const char* screen, const std::string& path)
    {
        UIPanel* p = gameScreen(screen);
        // An unknown screen gives null here, which callers that use the result at once do not
        // expect.
        return !p ? nullptr : path.empty() ? &p->object() : p->object().find(path);
    }
    /// A click on a button of the screen's view, through its handler as a finger's would go.
    void click(const char* screen, const std::string& path)
    {
        // Paths here are relative to "view", while control() takes them from the screen's own
        // object.
        Object* o = control(screen, "view/" + path);
        // Ends only this helper on failure, so a test that depends on the click checks current()
        // next.
        ASSERT_NE(o, nullptr) << path;
        o->getComponent<Button>()->press();
        step();
    }
    Toggle* toggle(const std::string& name)
    {
        return control("VoSettingPanel", "view/" + name)->getComponent<Toggle>();
    }
    std::string quality()
    {
        return control("VoSettingPanel", "view/_quality/icon")->getComponent<Text>()->text();
    }
    /// From the first screen through the menu into a running game at the level the menu chooses.
    void playFromTitle()
    {
        click("VoFirstPanel", "_next");
        ASSERT_EQ(current(), "menu");
        click("VoMenuPanel", "_playB");
        ASSERT_TRUE(runUntil([&] { return app->gaming() && levelIn() && !app->inTransition(); }));
        ASSERT_EQ(current(), "main");
    }
    /// Out of the tutorial into the counted level, past the countdown's grace.
    void playCountedLevel()
    {
        playFromTitle();
        // The tutorial is level 2, so the next scene is level 3, where the loop starts.
        app->loadNextScene();
        ASSERT_TRUE(runUntil([&] { return loadedLevel() == 3 && levelIn() && !app->inTransition(); }));
        step(5 * kSecond);
    }
    void pause()
    {
        click("VoMainPanel", "_paused");
        ASSERT_EQ(current(), "pause");
    }

    PostProcessProfile* profile = nullptr;
    // The quality levels are the process's; the settings screen rewrites them.
    int savedLevel = 0;
    // Copies of the values, since the settings are changed in place and the destructor writes
    // these back.
    QualityLevel savedLevels[3];
};

TEST_F(ScreensTest, EveryScreenIsABootScreenOnChannelZeroWithItsControls)
{
    struct Screen {
        const char* panelClass;
        std::vector<std::string> controls;
    };
    const std::vector<Screen> screens{
        {"VoFirstPanel", {"view/_next"}},
        {"VoMenuPanel", {"view/_playB", "view/_setting"}},
        {"VoMainPanel",
         {"view/score", "view/time", "view/test_time", "view/test_teleport", "view/_paused",
          "view_input/camera", "view_input/move/bg", "view_input/move/bg/jumpB", "view_input/leftHand",
          "view_input/rightHand", "view_input/twoHand", "view_input/jumpA"}},
        {"VoPausedPanel", {"view/_resume", "view/_restart", "view/_setting", "view/_exit"}},
        {"VoSettingPanel",
         {"view/_volume", "view/_bloom", "view/_depthOfField", "view/_quality/icon", "view/_back"}},
        {"VoGameoverPanel",
         {"view/nameField", "view/score", "view/_leaderboard", "view/_restart", "view/_exit"}},
        {"VoLeaderboardPanel", {"view/window/center", "view/_exit"}},
    };
    for (const Screen& s : screens) {
        UIPanel* p = gameScreen(s.panelClass);
        ASSERT_NE(p, nullptr) << s.panelClass;
        EXPECT_EQ(p->object().parent(), &Quel::UI::UIManager::singleton()->object()) << s.panelClass;
        EXPECT_EQ(p->channel, 0) << s.panelClass;
        EXPECT_FALSE(p->autoDestroy) << s.panelClass;
        // A hidden screen is still an active object, so activeSelf() cannot tell which one is
        // shown; visible() does.
        EXPECT_TRUE(p->object().activeSelf()) << s.panelClass;
        EXPECT_EQ(p->visible(), std::string(s.panelClass) == "VoFirstPanel") << s.panelClass;
        for (const std::string& c : s.controls) {
            EXPECT_NE(p->object().find(c), nullptr) << s.panelClass << " " << c;
        }
    }
    EXPECT_EQ(gameErrors(), std::vector<std::string>{});
}

TEST_F(ScreensTest, TheCheckerFindsTheScreensCompleteAndARowTemplateInsideTheRowsReported)
{
    const auto aboutScreens = [] {
        std::vector<std::string> out;
        // The checker may have other things to say about this small boot scene, so only findings
        // that name a panel or a control are kept.
        for (const std::string& f : SceneChecker::checkBoot(*SceneManager::sceneAt(0))) {
            if (f.find("Panel") != std::string::npos || f.find("control") != std::string::npos) {
                out.push_back(f);
            }
        }
        return out;
    };
    EXPECT_EQ(aboutScreens(), std::vector<std::string>{});
    Object* center = control("VoLeaderboardPanel", "view/window/center");
    // Rows are built as children of the center object, so the template must not be one of them.
    // After this move "view/row" no longer finds it.
    control("VoLeaderboardPanel", "view/row")->setParent(center, false);
    EXPECT_EQ(aboutScreens(), std::vector<std::string>{
                                  "VoLeaderboardPanel: the row template must be kept outside window/center"});
}

TEST_F(ScreensTest, TheFirstPlayRunsFromTheTitleThroughTheMenuIntoTheTutorial)
{
    EXPECT_EQ(current(), "first");
    playFromTitle();
    // The first play goes to the tutorial although sceneBeginIndex is 3.
    EXPECT_EQ(app->curSceneIndex, 2);
    EXPECT_EQ(control("VoMainPanel", "view/score")->getComponent<Text>()->text(), "0");
    EXPECT_EQ(gameErrors(), std::vector<std::string>{});
}

TEST_F(ScreensTest, SettingsOpenFromTheMenuAndGoBackThere)
{
    click("VoFirstPanel", "_next");
    ASSERT_EQ(current(), "menu");
    click("VoMenuPanel", "_setting");
    EXPECT_EQ(current(), "settings");
    click("VoSettingPanel", "_back");
    EXPECT_EQ(current(), "menu");
}

TEST_F(ScreensTest, APlayThatCannotLoadItsLevelReturnsToTheMenu)
{
    // The first play takes its level from this index, so the menu's play button now asks for a
    // scene that cannot be loaded.
    app->tutorialSceneIndex = 9; // no scene of the project
    click("VoFirstPanel", "_next");
    ASSERT_EQ(current(), "menu");
    click("VoMenuPanel", "_playB");
    step(2 * kSecond);
    EXPECT_EQ(current(), "menu");
    EXPECT_FALSE(app->gaming());
    EXPECT_TRUE(logged("curSceneIndex is no level  curSceneIndex=9"));
}

TEST_F(ScreensTest, ALevelForcedFromTheMenuLoadsNowAndOnEveryLaterPlay)
{
    click("VoFirstPanel", "_next");
    ASSERT_EQ(current(), "menu");
    auto* menu = control("VoMenuPanel", "")->getComponent<VoMenuPanel>();
    // Levels 1 to 3 are valid: 0 is the boot scene and 4 is the first index past the end. A
    // loadedLevel() of -1 means that none is loaded.
    for (int refused : {0, -1, 4, 99}) {
        menu->testLoadScene(refused);
        step(kSecond);
        EXPECT_EQ(current(), "menu") << refused;
        EXPECT_EQ(loadedLevel(), -1) << refused;
        EXPECT_TRUE(logged("sceneIndex is no level, refused  sceneIndex=" + std::to_string(refused)));
    }

    menu->testLoadScene(1);
    ASSERT_TRUE(runUntil([&] { return app->gaming() && levelIn(); }));
    EXPECT_EQ(loadedLevel(), 1);
    EXPECT_EQ(current(), "main");
    // Level 3 exists, so what stops it here is the running game and not the index.
    menu->testLoadScene(3);
    step(kSecond);
    EXPECT_EQ(loadedLevel(), 1) << "only from the menu";

    pause();
    click("VoPausedPanel", "_exit");
    ASSERT_EQ(current(), "menu");
    click("VoMenuPanel", "_playB");
    ASSERT_TRUE(runUntil([&] { return app->gaming() && levelIn(); }));
    EXPECT_EQ(loadedLevel(), 1) << "the forced level stays in force";
}

TEST_F(ScreensTest, PauseFreezesTheGameUntilResumed)
{
    playCountedLevel();
    // Uses click() and not pause(), which waits for the pause screen and would miss that the clock
    // stops at once.
    click("VoMainPanel", "_paused");
    EXPECT_EQ(Time::timeScale(), 0.0f) << "at the tap, before the display has faded out";
    ASSERT_EQ(current(), "pause");
    const float left = app->time();
    // Frames still run while the time scale is 0, so an unchanged clock shows that it follows
    // scaled time.
    step(5 * kSecond);
    EXPECT_EQ(app->time(), left);
    click("VoPausedPanel", "_resume");
    EXPECT_EQ(current(), "main");
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(ScreensTest, TheClockStaysFrozenWhileSettingsAreOpenFromPause)
{
    playCountedLevel();
    pause();
    // With 2 seconds left and 5 stepped below, a clock that still ran would end the game.
    app->setTime(2.0f);
    click("VoPausedPanel", "_setting");
    EXPECT_EQ(current(), "settings");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    step(5 * kSecond);
    EXPECT_EQ(app->time(), 2.0f) << "no time out under the settings screen";
    EXPECT_TRUE(app->gaming());
    click("VoSettingPanel", "_back");
    EXPECT_EQ(current(), "pause");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    click("VoPausedPanel", "_resume");
    EXPECT_EQ(current(), "main");
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(ScreensTest, ExitFromPauseReachesTheMenuAfterTheUnloadAndEntersNoScore)
{
    playFromTitle();
    // A score above 0 would be worth entering, so the missing board file below shows that exit
    // skips it.
    app->setScore(40);
    pause();
    click("VoPausedPanel", "_exit");
    step(kSecond);
    // Has to be checked before current(), which would wait until the menu had come up.
    EXPECT_FALSE(shown("VoMenuPanel")) << "the menu comes after the unload";
    EXPECT_EQ(current(), "menu");
    EXPECT_FALSE(app->gaming());
    EXPECT_FALSE(levelIn());
    EXPECT_FALSE(std::filesystem::exists(boardPath()));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(ScreensTest, RestartFromPausePlaysTheSameLevelAnew)
{
    playFromTitle();
    app->setScore(15);
    pause();
    click("VoPausedPanel", "_restart");
    // The old game must be seen to end first. Otherwise the next wait would be met at once by the
    // game still running, and the checks would look at that one.
    ASSERT_TRUE(runUntil([&] { return !app->gaming(); }));
    ASSERT_TRUE(runUntil([&] { return app->gaming() && levelIn() && !app->inTransition(); }));
    EXPECT_EQ(loadedLevel(), 2);
    EXPECT_EQ(app->score(), 0);
    EXPECT_EQ(app->time(), 120.0f);
    EXPECT_EQ(current(), "main");
    EXPECT_FALSE(std::filesystem::exists(boardPath()));
}

// A restart asked for in the game's last second must not also end it in the game-over screen
// while the level is going.
TEST_F(ScreensTest, RestartInTheLastSecondDoesNotTimeOutDuringTheUnload)
{
    playCountedLevel();
    // Half a second is less than the unload takes, so a clock running again during the unload
    // would time out.
    app->setTime(0.5f);
    pause();
    click("VoPausedPanel", "_restart");
    ASSERT_TRUE(runUntil([&] { return !app->gaming(); }));
    ASSERT_TRUE(runUntil([&] { return app->gaming() && levelIn() && !app->inTransition(); }));
    EXPECT_EQ(app->time(), 120.0f);
    // One more second gives a late game-over screen the chance to show itself.
    step(kSecond);
    EXPECT_FALSE(shown("VoGameoverPanel"));
    EXPECT_EQ(current(), "main");
    EXPECT_FALSE(std::filesystem::exists(boardPath()));
}

TEST_F(ScreensTest, SettingsShowAndStoreTheUsersChoices)
{
    Quel::QuelSetting* s = Quel::QuelSetting::singleton();
    ASSERT_NE(s, nullptr);
    // A value between 0 and 1 shows whether opening the screen writes the toggle's state back.
    s->setVolume(0.4f);
    click("VoFirstPanel", "_next");
    ASSERT_EQ(current(), "menu");
    click("VoMenuPanel", "_setting");
    ASSERT_EQ(current(), "settings");
    EXPECT_TRUE(toggle("_volume")->isOn()) << "a volume of 0.4 is sound on";
    EXPECT_EQ(s->volume(), 0.4f) << "showing it changes nothing";
    EXPECT_FALSE(toggle("_bloom")->isOn());
    EXPECT_FALSE(toggle("_depthOfField")->isOn());
    EXPECT_EQ(quality(), "HIGH");

    toggle("_volume")->setIsOn(false);
    EXPECT_EQ(s->volume(), 0.0f);
    // On always means full volume: the 0.4 from before is not brought back.
    toggle("_volume")->setIsOn(true);
    EXPECT_EQ(s->volume(), 1.0f);
    toggle("_volume")->setIsOn(false);
    toggle("_bloom")->setIsOn(true);
    EXPECT_TRUE(s->bloom());
    toggle("_depthOfField")->setIsOn(true);
    EXPECT_TRUE(s->depthOfField());

    // The button steps through the levels, from the last back to the first.
    for (const char* name : {"LOW", "MEDIUM", "HIGH", "LOW"}) {
        // The screen starts at HIGH, index 2, so the first press wraps round to LOW, index 0. Four
        // presses go once through all three and end at LOW again.
        click("VoSettingPanel", "_quality");
        EXPECT_EQ(quality(), name);
    }
    EXPECT_EQ(s->qualityLevel(), 0);

    EXPECT_FALSE(Preferences::hasKey(kSettingKey + ".bloom")) << "stored when the screen closes";
    click("VoSettingPanel", "_back");
    ASSERT_EQ(current(), "menu");
    // The fallback -1 differs from the stored values, so a missing key is not mistaken for a
    // stored 0.
    EXPECT_EQ(Preferences::getFloat(kSettingKey + ".volume", -1.0f), 0.0f);
    EXPECT_EQ(Preferences::getInt(kSettingKey + ".bloom", -1), 1);
    EXPECT_EQ(Preferences::getInt(kSettingKey + ".depthOfField", -1), 1);
    EXPECT_EQ(Preferences::getInt(kSettingKey + ".qualityLevel", -1), 0);

    // What was stored is what the screen shows the next time, through the store.
    s->setVolume(1.0f);
    s->setBloom(false);
    // Reading replaces the two values just changed in memory with the stored ones, a volume of 0
    // and bloom on. Without it the screen would show the opposite of both.
    s->read();
    click("VoMenuPanel", "_setting");
    ASSERT_EQ(current(), "settings");
    EXPECT_FALSE(toggle("_volume")->isOn());
    EXPECT_TRUE(toggle("_bloom")->isOn());
    EXPECT_EQ(quality(), "LOW");
}

// Adds playing until the clock runs out, and access to the board, the name field and the rows
// shown. It takes over the constructor of ScreensTest, so a derived fixture can hand in the text
// of a board file.
class GameOverTest : public ScreensTest {
protected:
    using ScreensTest::ScreensTest;
    /// Plays into the counted level and lets the clock run out.
    void timeOut(int score)
    {
        playCountedLevel();
        // Set only once the level is running, because a newly started game begins with a score of
        // 0 and a full clock of 120.
        app->setScore(score);
        app->setTime(0.1f);
        ASSERT_TRUE(runUntil([&] { return !app->gaming(); }));
        ASSERT_EQ(current(), "gameover");
    }
    std::vector<VoLeaderboardPanel::ScoreInfo> board()
    {
        return control("VoLeaderboardPanel", "")->getComponent<VoLeaderboardPanel>()->scores();
    }
    InputField* nameField()
    {
        return control("VoGameoverPanel", "view/nameField")->getComponent<InputField>();
    }
    std::vector<std::pair<std::string, std::string>> rows()
    {
        std::vector<std::pair<std::string, std::string>> out;
        Object* center = control("VoLeaderboardPanel", "view/window/center");
        // The template lies outside the center object, so its children are just the copied rows,
        // in the order shown.
        for (Object* row : center->children()) {
            out.emplace_back(row->find("name")->getComponent<Text>()->text(),
                             row->find("score")->getComponent<Text>()->text());
            EXPECT_TRUE(row->activeSelf()) << "a copy of the inactive template is switched on";
        }
        return out;
    }
};

TEST_F(GameOverTest, TheTypedNameAndScoreGoToTheBoardWhicheverWayTheScreenIsLeft)
{
    timeOut(35);
    EXPECT_EQ(control("VoGameoverPanel", "view/score")->getComponent<Text>()->text(), "35");
    EXPECT_EQ(nameField()->characterLimit, 16);
    // The spaces and the tab are typed on purpose: the file below must hold the cleaned name.
    nameField()->setText("  Ann\t ");
    click("VoGameoverPanel", "_leaderboard");
    EXPECT_EQ(current(), "leaderboard");
    EXPECT_EQ(files::readText(boardPath()).value_or(""), R"({"scores":[{"name":"Ann","score":35}]})");
    EXPECT_EQ(rows(), (std::vector<std::pair<std::string, std::string>>{{"Ann", "35"}}))
        << "the board already shows the new entry";
    EXPECT_FALSE(control("VoLeaderboardPanel", "view/row")->activeSelf()) << "the template stays as it is";

    click("VoLeaderboardPanel", "_exit");
    EXPECT_EQ(current(), "menu");
    // Going on from the leaderboard to the menu leaves the game-over screen behind for good, and
    // must not enter the score a second time.
    EXPECT_EQ(board().size(), 1u) << "one entry a game over";
    EXPECT_EQ(gameErrors(), std::vector<std::string>{});
}

TEST_F(GameOverTest, RestartAndMenuEnterTheScoreToo)
{
    timeOut(10);
    nameField()->setText("");
    click("VoGameoverPanel", "_restart");
    ASSERT_TRUE(runUntil([&] { return app->gaming() && levelIn() && !app->inTransition(); }));
    EXPECT_EQ(board(), (std::vector<VoLeaderboardPanel::ScoreInfo>{{"player", 10}})) << "a blank name";
    EXPECT_EQ(loadedLevel(), 3) << "the same level";
    EXPECT_EQ(current(), "main");

    // timeOut() starts from the title screen, so this second game is run out by hand, again after
    // its countdown.
    step(5 * kSecond);
    app->setScore(20);
    app->setTime(0.1f);
    ASSERT_TRUE(runUntil([&] { return !app->gaming(); }));
    ASSERT_EQ(current(), "gameover");
    click("VoGameoverPanel", "_exit");
    EXPECT_EQ(current(), "menu");
    // Both games count, and the later 20 goes above the earlier 10.
    EXPECT_EQ(board(), (std::vector<VoLeaderboardPanel::ScoreInfo>{{"player", 20}, {"player", 10}}));
}

// Starts from a stored board that is unsorted, has two entries too many and holds a name with an
// escaped quote and backslash.
class SeededBoardTest : public GameOverTest {
protected:
    SeededBoardTest()
        : GameOverTest(
              R"({"scores":[{"name":"c","score":30},{"name":"a\"b\\c","score":50},{"name":"d","score":20},)"
              R"({"name":"e","score":10},{"name":"b","score":40},{"name":"f","score":5},{"name":"g","score":1}]})")
    {
    }
};

TEST_F(SeededBoardTest, TheStoredBoardIsReadAtStartAndShownInOrder)
{
    EXPECT_EQ(board(), (std::vector<VoLeaderboardPanel::ScoreInfo>{
                           {"a\"b\\c", 50}, {"b", 40}, {"c", 30}, {"d", 20}, {"e", 10}}))
        << "seven entries in the file: sorted, five kept";
    // An entry made before the board was ever shown joins the stored ones; a tie goes after the older.
    timeOut(20);
    // The new 20 goes after the stored "d" with 20 and pushes out "e" with 10.
    nameField()->setText("new");
    click("VoGameoverPanel", "_leaderboard");
    ASSERT_EQ(current(), "leaderboard");
    EXPECT_EQ(rows(), (std::vector<std::pair<std::string, std::string>>{
                          {"a\"b\\c", "50"}, {"b", "40"}, {"c", "30"}, {"d", "20"}, {"new", "20"}}));
    // Shown again: the rows are rebuilt, not added to.
    click("VoLeaderboardPanel", "_exit");
    ASSERT_EQ(current(), "menu");
    // The panel is opened directly, without a game over, so no score is entered and five rows must
    // come out again. Rows added to the old ones would make ten.
    gameScreen("VoLeaderboardPanel")->startIn();
    ASSERT_EQ(current(), "leaderboard");
    step(2);
    EXPECT_EQ(rows().size(), 5u);
}

// The text breaks off in the middle of a record, so it is not valid JSON when the game reads it at
// boot.
class BrokenBoardTest : public GameOverTest {
protected:
    BrokenBoardTest() : GameOverTest(R"({"scores":[{"name":"a","score":)") {}
};

TEST_F(BrokenBoardTest, ABrokenFileGivesAnEmptyBoardAndIsKeptAside)
{
    EXPECT_TRUE(board().empty());
    EXPECT_TRUE(std::filesystem::exists(boardPath() + ".bad"));
    // Exactly one error is allowed, which also means that the rest of the boot went on without
    // one.
    ASSERT_EQ(gameErrors().size(), 1u);
    EXPECT_NE(gameErrors()[0].find("Leaderboard file is unusable (not valid JSON)"), std::string::npos);
}
