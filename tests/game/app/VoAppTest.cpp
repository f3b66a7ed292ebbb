#include "game/GameFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "foundation/core/QuelGame.h"

using namespace engine;

REGISTER_TYPE(GameTest::Screen);

// Levels 1 to 4 (1 without a floor, 2 the tutorial); the level loop runs from 3 to 4.
class VoAppTest : public GameFixture {
protected:
    VoAppTest() { boot({level(false, false), level(true), level(false), level(false)}); }

    void play() { screen->startRoutine(app->loadSceneInUI()); }
};

TEST_F(VoAppTest, TheFirstPlayOpensTheTutorialWhoseExitLeadsToTheStoredLevelThenTheLoop)
{
    Preferences::setInt(VoApp::kSaveSceneKey, 4);
    play();
    ASSERT_TRUE(runUntil([&] { return app->gaming(); }));
    EXPECT_EQ(app->curSceneIndex, 2);
    EXPECT_EQ(loadedLevel(), 2);
    EXPECT_EQ(app->score(), 0);

    step(10 * kSecond);
    EXPECT_EQ(app->time(), 120.0f) << "no countdown in the tutorial";

    struct Leg {
        int next;
        int stored;
    };
    for (Leg leg : {Leg{4, 4}, Leg{3, 3}, Leg{4, 4}}) {
        app->loadNextScene();
        EXPECT_EQ(app->curSceneIndex, leg.next);
        EXPECT_EQ(Preferences::getInt(VoApp::kSaveSceneKey), leg.stored);
        step(kSecond);
        EXPECT_TRUE(levelIn()) << "the level stays 1.5 s";
        ASSERT_TRUE(runUntil([&] { return loadedLevel() == leg.next && levelIn() && !app->inTransition(); }));
        EXPECT_TRUE(app->gaming()) << "score and time carry over";
    }
    EXPECT_TRUE(gameErrors().empty());
}

TEST_F(VoAppTest, TheCountdownWaitsItsGraceRunsOnlyWithALevelAndEndsTheGame)
{
    app->curSceneIndex = 3;
    screen->startRoutine(app->loadSceneE(0.0f));
    ASSERT_TRUE(runUntil([&] { return app->gaming(); }));
    const double begun = Time::time();
    runUntil([&] { return Time::time() - begun >= 3.9; });
    EXPECT_EQ(app->time(), 120.0f) << "the 4 s grace";
    runUntil([&] { return Time::time() - begun >= 6.0; });
    EXPECT_NEAR(app->time(), 118.0f, 0.05f);

    app->setTime(0.5f);
    ASSERT_TRUE(runUntil([&] { return app->phase() == VoApp::Phase::Ending; }, 1.0));
    EXPECT_LT(app->time(), 0.0f);
    EXPECT_TRUE(levelIn()) << "1.5 s before the unload";
    ASSERT_TRUE(runUntil([&] { return !app->gaming(); }, 3.0));
    EXPECT_FALSE(levelIn());
    EXPECT_EQ(loadedLevel(), -1);
    EXPECT_TRUE(gameErrors().empty());
}

TEST_F(VoAppTest, OnceTimeHasRunOutTheExitPickUpsAndPauseAreIgnored)
{
    app->curSceneIndex = 3;
    screen->startRoutine(app->loadSceneE(0.0f));
    ASSERT_TRUE(runUntil([&] { return app->gaming(); }));
    step(5 * kSecond);
    app->setScore(15);
    app->setTime(0.01f);
    ASSERT_TRUE(runUntil([&] { return app->phase() == VoApp::Phase::Ending; }, 1.0));

    app->loadNextScene();
    app->setScore(app->score() + 5);
    app->setTime(app->time() + 120.0f);
    EXPECT_FALSE(app->canPause());
    EXPECT_EQ(app->curSceneIndex, 3) << "the exit did not move on";
    EXPECT_EQ(app->score(), 15);
    EXPECT_LT(app->time(), 0.0f);

    step(8 * kSecond);
    EXPECT_FALSE(app->gaming());
    EXPECT_FALSE(levelIn()) << "no level loads behind the game over";
    EXPECT_EQ(Preferences::getInt(VoApp::kSaveSceneKey, -1), -1);
    EXPECT_TRUE(gameErrors().empty());
}

TEST_F(VoAppTest, OneLevelTransitionAtATime)
{
    app->curSceneIndex = 3;
    screen->startRoutine(app->loadSceneE(0.0f));
    ASSERT_TRUE(runUntil([&] { return app->gaming() && levelIn() && !app->inTransition(); }));
    EXPECT_TRUE(app->canPause());

    app->loadNextScene();
    EXPECT_TRUE(app->inTransition());
    EXPECT_FALSE(app->canPause());
    logs.clear();
    screen->startRoutine(app->unloadSceneE(true)); // a pause restart in the exit's window
    screen->startRoutine(app->loadSceneE(0.5f));
    app->loadNextScene();
    EXPECT_EQ(warnings().size(), 2u);

    ASSERT_TRUE(runUntil([&] { return !app->inTransition(); }));
    step(3 * kSecond);
    EXPECT_EQ(app->curSceneIndex, 4);
    EXPECT_EQ(loadedLevel(), 4);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_TRUE(app->gaming());
    EXPECT_TRUE(app->canPause());
}

TEST_F(VoAppTest, ARestartRunsOneCountdownNotTwo)
{
    app->curSceneIndex = 3;
    screen->startRoutine(app->loadSceneE(0.0f));
    ASSERT_TRUE(runUntil([&] { return app->gaming(); }));
    step(6 * kSecond);

    // The pause screen's restart: the game ends without a game over and the level loads anew.
    screen->startRoutine([](VoApp* a, GameTest::Screen* s) -> Routine {
        co_await a->unloadSceneE(true);
        co_await a->loadSceneE(0.5f);
    }(app, screen));
    ASSERT_TRUE(runUntil([&] { return !app->gaming(); }));
    ASSERT_TRUE(runUntil([&] { return app->gaming(); }));
    EXPECT_EQ(app->score(), 0);
    EXPECT_EQ(app->time(), 120.0f);
    EXPECT_EQ(app->curSceneIndex, 3);
    step(10 * kSecond);
    EXPECT_NEAR(app->time(), 114.0f, 0.05f) << "one second a second, after the 4 s grace";
    EXPECT_TRUE(gameErrors().empty());
}

TEST_F(VoAppTest, MusicOfAGameBegunRightAfterTheLastEndedKeepsPlaying)
{
    // Twenty seconds of quiet at 100 Hz, looping.
    auto clip = AudioClip::fromSamples("music", std::vector<float>(2000, 0.0f), 1, 100);
    ASSERT_TRUE(app->backgroundMusic);
    app->backgroundMusic->clip = clip.get();
    app->curSceneIndex = 3;
    screen->startRoutine(app->loadSceneE(0.0f));
    ASSERT_TRUE(runUntil([&] { return app->gaming() && !app->inTransition(); }));
    EXPECT_TRUE(app->backgroundMusic->isPlaying());

    // Ended, and a new game 0.2 s later, while the old music still fades out over 0.5 s.
    app->endGame();
    step(kSecond / 5);
    screen->startRoutine(app->loadSceneE(0.0f));
    ASSERT_TRUE(runUntil([&] { return app->gaming(); }));
    step(kSecond);
    EXPECT_TRUE(app->backgroundMusic->isPlaying()) << "the old fade-out did not stop the new game's music";
    EXPECT_FLOAT_EQ(app->backgroundMusic->volume(), 1.0f);
    app->backgroundMusic->clip = nullptr;
}

TEST_F(VoAppTest, TheStoredLevelIsAlwaysOneOfTheLoop)
{
    struct Case {
        int stored;
        int read;
        bool warned;
    };
    for (Case c : {Case{3, 3, false}, Case{4, 4, false}, Case{0, 3, true}, Case{1, 3, true}, Case{2, 3, true},
                   Case{99, 4, true}, Case{-7, 3, true}}) {
        logs.clear();
        Preferences::setInt(VoApp::kSaveSceneKey, c.stored);
        EXPECT_EQ(app->lastScene(), c.read) << c.stored;
        EXPECT_EQ(warnings().size(), c.warned ? 1u : 0u) << c.stored;
    }
    Preferences::deleteKey(VoApp::kSaveSceneKey);
    EXPECT_EQ(app->lastScene(), 3) << "nothing stored";

    // Only the loop's levels are stored: a test level's exit leaves the stored one alone.
    Preferences::setInt(VoApp::kSaveSceneKey, 4);
    app->curSceneIndex = 1;
    app->nextScene();
    EXPECT_EQ(app->curSceneIndex, 2);
    EXPECT_EQ(Preferences::getInt(VoApp::kSaveSceneKey), 4);

    // A loop longer than the project's list closes where the list ends.
    app->sceneEndIndex = 12;
    app->curSceneIndex = 4;
    app->nextScene();
    EXPECT_EQ(app->curSceneIndex, 3) << "scene 5 is not in the project";
    EXPECT_EQ(Preferences::getInt(VoApp::kSaveSceneKey), 3);
}

TEST_F(VoAppTest, AForcedLevelMustBeAPlayableScene)
{
    struct Case {
        int forced;
        int loads;
        bool refused;
    };
    for (Case c : {Case{0, 2, true}, Case{5, 2, true}, Case{-3, 2, true}, Case{1, 1, false}, Case{4, 4, false}}) {
        logs.clear();
        app->curSceneIndex = -1;
        app->testSceneIndex = c.forced;
        play();
        ASSERT_TRUE(runUntil([&] { return app->gaming() && levelIn(); })) << c.forced;
        EXPECT_EQ(loadedLevel(), c.loads) << c.forced;
        EXPECT_EQ(gameErrors().size(), c.refused ? 1u : 0u) << c.forced;
        EXPECT_EQ(app->testSceneIndex, c.refused ? -1 : c.forced);

        screen->startRoutine(app->unloadSceneE(true));
        ASSERT_TRUE(runUntil([&] { return !app->gaming() && !app->inTransition(); }));
    }
}

TEST_F(VoAppTest, TheClimberIsDroppedAboveTheSpawnAndPutBackWhenItFallsOut)
{
    ASSERT_TRUE(app->mainActor);
    EXPECT_TRUE(gameErrors().empty());
    app->curSceneIndex = 3;
    screen->startRoutine(app->loadSceneE(0.0f));
    ASSERT_TRUE(runUntil([&] { return levelIn(); }));
    step(2);
    EXPECT_NEAR(app->mainActor->transform().position().y, 23.0f, 0.5f) << "20 m above the marker";
    ASSERT_TRUE(runUntil([&] { return app->mainActor->transform().position().y < 4.0f; }, 6.0))
        << "it lands on the level's floor";
    step(3 * kSecond);
    EXPECT_GT(app->mainActor->transform().position().y, 2.0f) << "and stays there";

    // Level 1 has no floor: below 3 - 10 = -7 the cloud comes, and the climber is back 20 m up.
    screen->startRoutine([](VoApp* a) -> Routine {
        co_await a->unloadSceneE(false);
        a->curSceneIndex = 1;
        co_await a->loadSceneE(0.0f);
    }(app));
    ASSERT_TRUE(runUntil([&] { return loadedLevel() == 1 && levelIn(); }));
    ASSERT_TRUE(runUntil([&] { return app->mainActor->transform().position().y < -7.0f; }, 8.0));
    const float cloudBefore = app->cloudTime;
    ASSERT_TRUE(runUntil([&] { return app->mainActor->transform().position().y > 20.0f; }, 2.7));
    EXPECT_GT(app->cloudTime + 1.5f, cloudBefore) << "the respawn asked for more cloud";
    EXPECT_TRUE(gameErrors().empty());
}

TEST_F(VoAppTest, TheCloudAddsUpAndCountsDownOnlyWhileALevelIsIn)
{
    // 1 s asked for at start, and no level yet: it keeps waiting.
    step(5 * kSecond);
    EXPECT_FLOAT_EQ(app->cloudTime, 1.0f);
    app->playCloud(0.5f);
    EXPECT_FLOAT_EQ(app->cloudTime, 1.5f);

    app->curSceneIndex = 3;
    screen->startRoutine(app->loadSceneE(0.0f));
    ASSERT_TRUE(runUntil([&] { return levelIn(); }));
    step(2); // the level's start drops the player in under 1 s more of cloud
    const float left = app->cloudTime;
    step(kSecond / 2);
    EXPECT_NEAR(app->cloudTime, left - 0.5f, 0.11f);
    ASSERT_TRUE(runUntil([&] { return app->cloudTime <= 0.0f; }, 4.0));
}

TEST_F(VoAppTest, WithTheLevelGoneTheClimberWaitsAtItsPlaceInTheBootScene)
{
    const Vector3 home = app->mainActor->transform().position();
    app->curSceneIndex = 3;
    screen->startRoutine(app->loadSceneE(0.0f));
    ASSERT_TRUE(runUntil([&] { return app->gaming() && levelIn(); }));
    step(3 * kSecond);
    ASSERT_GT(std::abs(app->mainActor->transform().position().y - home.y), 1.0f) << "standing in the level";
    app->setTime(-1.0f);
    ASSERT_TRUE(runUntil([&] { return !levelIn(); }, 5.0));
    step(2);
    EXPECT_LT(glm::distance(app->mainActor->transform().position(), home), 0.3f)
        << "put back at once, not left falling where the level was";
}
