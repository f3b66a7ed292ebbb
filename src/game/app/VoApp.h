#pragma once

#include "engine/core/Math.h"
#include "foundation/core/Singleton.h"

#include <cstdint>

namespace engine {
class AudioSource;
template <class T>
class Type;
} // namespace engine

class VoActor;

/// The game's application object, on the boot scene: it chooses the level, loads and unloads it
/// through `QuelGame`, runs the game (score, countdown, game over), keeps the cloud over the view
/// while no level is in, and stores the level that play resumes from ("saveSceneIndex").
///
/// One game phase (idle, running, ending) and one level transition at a time: once the time has run
/// out the game only ends, whatever else the player touches, and a load or unload asked for while
/// another runs is refused.
class VoApp : public Quel::Singleton<VoApp> {
public:
    enum class Phase { Idle, Running, Ending };

    static constexpr const char* kSaveSceneKey = "saveSceneIndex";

    bool testMode = false;          ///< The in-game display's test buttons work.
    Ref<VoActor> mainActor;         ///< The player's actor, at "mainActor/actor".
    float cloudTime = 0.0f;         ///< Seconds of cloud still to show.
    int curSceneIndex = -1;         ///< Build index of the current level; -1 before the first play.
    int tutorialSceneIndex = 2;
    int sceneBeginIndex = 3;        ///< First level of the loop, and the stored level's default.
    int sceneEndIndex = 12;         ///< Last level of the loop.
    int testSceneIndex = -1;        ///< A level forced for testing; -1 for none.
    float gameBeginTime = 120.0f;   ///< Seconds a game starts with.
    Ref<engine::AudioSource> backgroundMusic; ///< "scene_backgroundMusic", found at creation.

    int score() const { return _score; }
    /// Ignored once the game is ending: the final score stands. The in-game display shows it.
    void setScore(int value);
    float time() const { return _time; }
    /// Ignored once the game is ending; the in-game display shows it.
    void setTime(float value);
    /// The same without the display's refresh and pop (the display's own routine picks it up).
    void setTimeWithoutRefresh(float value);
    bool gaming() const { return phase_ != Phase::Idle; }
    Phase phase() const { return phase_; }
    /// A level load or unload is under way.
    bool inTransition() const { return transitioning_; }
    /// The pause button works: a game runs in a loaded level and no transition is under way.
    bool canPause() const;

    void playCloud(float time);
    Routine loadSceneInUI();
    Routine loadSceneE(float wait = 0.5f);
    Routine unloadSceneE(bool _endGame);
    /// The level exit: ignored unless a game runs, and while a transition is under way.
    void loadNextScene();
    void nextScene();
    /// The stored level, always one of the loop's.
    int lastScene() const;
    void saveScene();
    Routine beginGame();
    void endGame();

    /// A build index that can be played: a scene of the project other than the boot scene.
    static bool isLevelIndex(int sceneIndex);

    // Kept for binding from scene data.
    void beginScene();
    void onBeginGame();
    void onEndGame();
    void scoreTest();
    void timeTest();

    static void reflect(engine::Type<VoApp>& type);

protected:
    void awake() override;
    void start() override;

private:
    friend struct VoAppTransition;

    /// The level choice of `loadSceneInUI`.
    void chooseLevel();
    Routine playCloudE();
    Routine loadNextSceneE();
    Routine loadLevelE(float wait);
    Routine unloadLevelE(bool _endGame);

    int _score = 0;
    float _time = 30.0f;
    Phase phase_ = Phase::Idle;
    uint32_t game_ = 0; ///< Counts the games begun, so the routine of an ended game never runs on.
    /// Where the climber waits while no level is in: its place in the boot scene, on ground of its own.
    engine::Vector3 home_{0.0f};
    bool transitioning_ = false;
};
