#include "game/app/VoApp.h"

#include "character/actor/GameLinks.h"
#include "character/actor/VoActor.h"
#include "character/camera/ThirdCamera2.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Preferences.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "foundation/core/QuelGame.h"
#include "foundation/helpers/AudioSourceEx.h"
#include "foundation/helpers/EntityEx.h"
#include "game/app/SceneChecker.h"
#include "game/app/VoSceneRoot.h"
#include "game/screens/DbgOptions.h"
#include "game/screens/Screens.h"
#include "game/screens/VoMainPanel.h"
#include "ui/panels/MiniLoading.h"

REGISTER_TYPE(VoApp);

namespace {
constexpr float kCountdownGrace = 4.0f;   ///< Seconds after a game begins before the clock runs.
constexpr float kUnloadWait = 1.5f;       ///< Seconds between the cause of an unload and the unload.
constexpr float kAfterUnloadWait = 0.5f;
constexpr float kCloudStep = 0.1f;        ///< Seconds between two puffs of cloud.
constexpr float kMusicFade = 0.5f;
constexpr float kCloudFadeIn = 0.5f;
constexpr float kCloudFadeOut = 5.0f;
constexpr int kCloudPuff = 2;             ///< Particles a puff.
/// Where the climber waits when a level was opened beside the boot scene for editing.
const engine::Vector3 kBesideLevelStart(0.0f, -5.0f, 0.0f);
} // namespace

/// Holds the application object's one level transition for as long as it lives, so a routine that
/// is stopped half-way frees it too.
struct VoAppTransition {
    explicit VoAppTransition(VoApp& app) : app_(&app) { app.transitioning_ = true; }
    ~VoAppTransition()
    {
        if (app_) {
            app_->transitioning_ = false;
        }
    }
    VoAppTransition(const VoAppTransition&) = delete;
    VoAppTransition& operator=(const VoAppTransition&) = delete;

private:
    engine::Ref<VoApp> app_;
};

void VoApp::reflect(engine::Type<VoApp>& type)
{
    type.field("testMode", &VoApp::testMode)
        .field("mainActor", &VoApp::mainActor)
        .field("cloudTime", &VoApp::cloudTime)
        .field("curSceneIndex", &VoApp::curSceneIndex)
        .field("tutorialSceneIndex", &VoApp::tutorialSceneIndex)
        .field("sceneBeginIndex", &VoApp::sceneBeginIndex)
        .field("sceneEndIndex", &VoApp::sceneEndIndex)
        .field("testSceneIndex", &VoApp::testSceneIndex)
        .field("gameBeginTime", &VoApp::gameBeginTime)
        .field("backgroundMusic", &VoApp::backgroundMusic)
        .property("score", &VoApp::score, &VoApp::setScore)
        .property("time", &VoApp::time, &VoApp::setTime)
        .property("gaming", &VoApp::gaming)
        .property("inTransition", &VoApp::inTransition)
        .property("canPause", &VoApp::canPause)
        .method("playCloud", &VoApp::playCloud)
        .method("loadSceneInUI", &VoApp::loadSceneInUI)
        .method("loadSceneE", &VoApp::loadSceneE)
        .method("unloadSceneE", &VoApp::unloadSceneE)
        .method("loadNextScene", &VoApp::loadNextScene)
        .method("nextScene", &VoApp::nextScene)
        .method("lastScene", &VoApp::lastScene)
        .method("saveScene", &VoApp::saveScene)
        .method("beginGame", &VoApp::beginGame)
        .method("endGame", &VoApp::endGame)
        .method("beginScene", &VoApp::beginScene)
        .method("onBeginGame", &VoApp::onBeginGame)
        .method("onEndGame", &VoApp::onEndGame)
        .method("scoreTest", &VoApp::scoreTest)
        .method("timeTest", &VoApp::timeTest)
        .method("setTimeWithoutRefresh", &VoApp::setTimeWithoutRefresh);
}

void VoApp::awake()
{
    Singleton::awake();
    mainActor = Quel::EntityEx::find<VoActor>(&transform(), "mainActor/actor");
    if (!mainActor) {
        engine::Log::error("mainActor == null", this);
    } else {
        home_ = mainActor->transform().position();
        mainActor->initThirdCamera();
    }
    // Without an application object (the climber's own test grounds) the character's own answer stands.
    static const std::function<VoActor*()> withoutApp = Character::GameLinks::mainActor;
    Character::GameLinks::mainActor = [] {
        VoApp* app = VoApp::singleton();
        return app ? app->mainActor.get() : (withoutApp ? withoutApp() : nullptr);
    };
    if (!backgroundMusic) {
        backgroundMusic = Quel::EntityEx::find<engine::AudioSource>(&transform(), "scene_backgroundMusic");
    }
    VoSceneRoot::initSkyBox();
    SceneChecker::install();
    DbgOptions::addToConsole(this);
}

void VoApp::start()
{
    if (engine::SceneManager::sceneCount() == 2 && mainActor) {
        mainActor->teleport(kBesideLevelStart);
    }
    playCloud(1.0f);
}

void VoApp::setScore(int value)
{
    if (phase_ == Phase::Ending) {
        return;
    }
    _score = value;
    if (VoMainPanel* hud = VoMainPanel::singleton()) {
        hud->score_updateUI();
    }
}

void VoApp::setTime(float value)
{
    if (phase_ == Phase::Ending) {
        return;
    }
    _time = value;
    if (VoMainPanel* hud = VoMainPanel::singleton()) {
        hud->time_updateUI();
    }
}

void VoApp::setTimeWithoutRefresh(float value)
{
    if (phase_ != Phase::Ending) {
        _time = value;
    }
}

bool VoApp::canPause() const
{
    return phase_ == Phase::Running && !transitioning_ && VoSceneRoot::singleton();
}

bool VoApp::isLevelIndex(int sceneIndex)
{
    return sceneIndex >= 1 && sceneIndex < engine::SceneManager::sceneCountInBuild();
}

// --- the cloud ---

void VoApp::playCloud(float time)
{
    if (cloudTime > 0.0f) {
        cloudTime += time;
        return;
    }
    cloudTime = time;
    startRoutine(playCloudE());
}

// Counts down only while a level root exists, so the cloud never runs out while no level is in. The
// wind's fades are one a source, so a cloud asked for while the last one's wind still fades out takes
// the sound over instead of being silenced when that fade ends.
engine::Routine VoApp::playCloudE()
{
    engine::Object* rig = ThirdCamera2::singletonEnt();
    engine::Object* cloud = rig ? rig->find("cloud") : nullptr;
    engine::Ref<engine::ParticleSystem> fx = cloud ? cloud->getComponent<engine::ParticleSystem>() : nullptr;
    engine::Ref<engine::AudioSource> wind = cloud ? cloud->getComponent<engine::AudioSource>() : nullptr;
    if (wind) {
        startRoutine(Quel::AudioSourceEx::fadeIn(wind.get(), kCloudFadeIn));
    }
    while (cloudTime > 0.0f) {
        if (fx) {
            fx->emit(kCloudPuff);
        }
        co_await engine::seconds(kCloudStep);
        if (VoSceneRoot::singleton()) {
            cloudTime -= kCloudStep;
        }
    }
    cloudTime = 0.0f;
    if (wind) {
        co_await Quel::AudioSourceEx::fadeOut(wind.get(), kCloudFadeOut);
    }
}

// --- levels ---

void VoApp::chooseLevel()
{
    if (testSceneIndex != -1 && !isLevelIndex(testSceneIndex)) {
        engine::Log::error("testSceneIndex is no level, ignored  testSceneIndex=" + std::to_string(testSceneIndex),
                           this);
        testSceneIndex = -1;
    }
    if (testSceneIndex != -1) {
        curSceneIndex = testSceneIndex;
    } else {
        curSceneIndex = curSceneIndex == -1 ? tutorialSceneIndex : lastScene();
    }
    const int loaded = engine::SceneManager::sceneCount();
    if (loaded == 2) {
        curSceneIndex = engine::SceneManager::sceneAt(1)->buildIndex();
        testMode = true;
    } else if (loaded > 2) {
        engine::Log::error("SceneManager.sceneCount > 2  sceneCount=" + std::to_string(loaded));
    }
}

void VoApp::beginScene()
{
    chooseLevel();
}

engine::Routine VoApp::loadSceneInUI()
{
    chooseLevel();
    co_await loadSceneE(0.5f);
}

engine::Routine VoApp::loadSceneE(float wait)
{
    if (transitioning_) {
        engine::Log::warning("a level transition is under way, load refused  curSceneIndex=" +
                                 std::to_string(curSceneIndex),
                             this);
        co_return;
    }
    if (!isLevelIndex(curSceneIndex)) {
        engine::Log::error("curSceneIndex is no level  curSceneIndex=" + std::to_string(curSceneIndex), this);
        co_return;
    }
    {
        VoAppTransition transition(*this);
        co_await loadLevelE(wait);
    }
    startRoutine(beginGame());
}

engine::Routine VoApp::loadLevelE(float wait)
{
    Quel::QuelGame* game = Quel::QuelGame::singleton();
    if (!game) {
        engine::Log::error("QuelGame.singleton == null", this);
        co_return;
    }
    if (wait <= 0.0f) {
        co_await game->loadSceneE(curSceneIndex, {});
        co_return;
    }
    // The overlay's token goes with this routine's frame, also when the routine is stopped.
    Quel::UI::MiniLoading::Using busy({}, true);
    co_await engine::seconds(wait);
    co_await game->loadSceneE(curSceneIndex, [&busy](float progress) { busy.setProgress(progress); });
    busy.Dispose();
}

engine::Routine VoApp::unloadSceneE(bool _endGame)
{
    if (transitioning_) {
        engine::Log::warning("a level transition is under way, unload refused", this);
        co_return;
    }
    VoAppTransition transition(*this);
    if (_endGame && phase_ == Phase::Running) {
        // A game ended from outside (the pause screen's restart or exit) stops counting now, so it
        // cannot also time out into the game-over screen during the unload.
        ++game_;
    }
    co_await unloadLevelE(_endGame);
}

engine::Routine VoApp::unloadLevelE(bool _endGame)
{
    co_await engine::seconds(kUnloadWait);
    if (Quel::QuelGame* game = Quel::QuelGame::singleton()) {
        co_await game->unloadSceneE();
    }
    // With the level gone nothing holds the climber: it waits at home instead of falling for as long
    // as the menus are up. The next level drops it at its own spawn.
    if (mainActor) {
        mainActor->teleport(home_);
    }
    co_await engine::seconds(kAfterUnloadWait);
    if (_endGame) {
        endGame();
    }
}

void VoApp::loadNextScene()
{
    if (phase_ != Phase::Running || transitioning_) {
        return;
    }
    startRoutine(loadNextSceneE());
}

engine::Routine VoApp::loadNextSceneE()
{
    nextScene();
    if (!VoSceneRoot::singleton()) {
        engine::Log::warning("VoSceneRoot.singleton == null", this);
        co_return;
    }
    {
        VoAppTransition transition(*this);
        co_await unloadLevelE(false);
        co_await loadLevelE(0.0f);
    }
    startRoutine(beginGame());
}

void VoApp::nextScene()
{
    curSceneIndex = curSceneIndex == tutorialSceneIndex ? lastScene() : curSceneIndex + 1;
    // The loop also closes early where the project's scene list ends, so that a project holding fewer
    // levels than the loop's loops over those it has instead of storing one it cannot load.
    if (curSceneIndex > sceneEndIndex || !isLevelIndex(curSceneIndex)) {
        curSceneIndex = sceneBeginIndex;
    }
    saveScene();
}

int VoApp::lastScene() const
{
    const int stored = engine::Preferences::getInt(kSaveSceneKey, sceneBeginIndex);
    const int level = engine::math::clamp(stored, sceneBeginIndex, sceneEndIndex);
    if (level != stored) {
        engine::Log::warning(std::string(kSaveSceneKey) + " is no level of the loop, read as " +
                                 std::to_string(level) + "  " + kSaveSceneKey + "=" + std::to_string(stored),
                             this);
    }
    return level;
}

// Only the loop's levels are stored: the tutorial and test levels are never where play resumes.
void VoApp::saveScene()
{
    if (curSceneIndex < sceneBeginIndex || curSceneIndex > sceneEndIndex) {
        return;
    }
    engine::Preferences::setInt(kSaveSceneKey, curSceneIndex);
    engine::Preferences::save();
}

// --- the game ---

engine::Routine VoApp::beginGame()
{
    if (phase_ != Phase::Idle) {
        co_return;
    }
    phase_ = Phase::Running;
    const uint32_t game = ++game_;
    if (backgroundMusic) {
        backgroundMusic->stop();
        startRoutine(Quel::AudioSourceEx::fadeIn(backgroundMusic.get(), 0.0f));
    }
    setScore(0);
    _time = gameBeginTime;
    co_await engine::seconds(kCountdownGrace);

    while (phase_ == Phase::Running && game_ == game) {
        VoSceneRoot* root = VoSceneRoot::singleton();
        if (root && !root->tutorial) {
            _time -= engine::Time::deltaTime();
        }
        if (_time < 0.0f) {
            phase_ = Phase::Ending;
            if (transitioning_) {
                co_await engine::until([this] { return !transitioning_; });
            }
            co_await unloadSceneE(true);
            if (VoMainPanel* hud = VoMainPanel::singleton()) {
                co_await hud->Out();
            }
            if (Quel::UI::UIPanel* over = gameScreen("VoGameoverPanel")) {
                co_await over->In();
            }
            co_return;
        }
        co_await engine::nextFrame();
    }
}

void VoApp::endGame()
{
    if (backgroundMusic) {
        startRoutine(Quel::AudioSourceEx::fadeOut(backgroundMusic.get(), kMusicFade));
    }
    phase_ = Phase::Idle;
}

void VoApp::onBeginGame()
{
    startRoutine(beginGame());
}

void VoApp::onEndGame()
{
    endGame();
}

void VoApp::scoreTest()
{
    setScore(score() + 10);
}

void VoApp::timeTest()
{
    setTime(time() + 10.0f);
}
