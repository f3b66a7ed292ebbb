/*
 * Downloads small bundle archives from temporary files through AssetBundleManager and follows
 * their shared records from request to unload. Requests for one URL share a record that counts its
 * users; a record becomes done on success and on failure alike, and only its bundle tells the two
 * apart. Transfers move on as the world is stepped, so the tests request first, run frames until a
 * condition holds, and then look at the record, the manager's table and the log.
 */
#include "foundation/data/AssetBundleManager.h"

#include "../Support.h"

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebRequest.h"
#include "engine/scene/Resource.h"

#include <gtest/gtest.h>

using namespace quel_test;
using engine::LogLevel;
using Quel::AssetBundleManager;
using Info = AssetBundleManager::AssetBundleInfo;

namespace {

// Awaits one record in a routine, as the image loaders do.
class BundleUser : public engine::Script {
public:
    std::shared_ptr<Info> info;
    bool resumed = false;

    // The URL is taken by value because a coroutine keeps its own copy of such a parameter; a
    // reference could dangle once the routine is suspended.
    engine::Routine load(std::string url)
    {
        info = AssetBundleManager::singleton()->loadAsync(url);
        // The member info keeps the record alive while the routine waits on it.
        co_await *info;
        resumed = true;
    }
};

class AssetBundleManagerTest : public ::testing::Test {
protected:
    AssetBundleManagerTest()
    {
        // Polls the web requests in every frame's input phase, so that the world.step() in
        // runUntil() also carries the downloads forward.
        world.world.addHook(engine::FramePhase::Input, [] { engine::WebRequest::pollAll(); }, -100);
        manager = engine::Object::create("bundles")->addComponent<AssetBundleManager>();
    }

    /// A bundle archive holding one text asset "tip"; its file URL.
    std::string makeBundle(const std::string& name, const std::string& text)
    {
        // The same path serves twice: as the folder that gets packed and, with .hhb added, as the
        // archive beside it. Names must therefore differ within a test.
        const std::string dir = folder / name;
        engine::files::createDirectories(dir);
        // The name goes into the JSON unescaped, so it must not contain quotes or backslashes.
        writeFile(dir + "/bundle.json", R"({"name":")" + name + R"(","assets":[{"name":"tip","file":"tip.txt"}]})");
        writeFile(dir + "/tip.txt", text);
        std::vector<uint8_t> archive = engine::AssetBundle::pack(dir);
        engine::files::writeBytesAtomic(dir + ".hhb", archive);
        return "file://" + dir + ".hhb";
    }

    /// Frames until `done` holds: each waits for the transfers to have something to do, never a clock.
    void runUntil(const std::function<bool()>& done)
    {
        // The limit of 1000 frames turns a load that never ends into a failed test instead of a
        // hang. The condition is evaluated again afterwards, so it must have no side effects.
        for (int i = 0; i < 1000 && !done(); ++i) {
            engine::WebRequest::waitAll(20);
            world.step();
        }
        ASSERT_TRUE(done());
    }

    TestWorld world;
    TempFolder folder;
    AssetBundleManager* manager = nullptr;
};

} // namespace

TEST_F(AssetBundleManagerTest, TwoRequestsForOneUrlShareOneRecordAndDownload)
{
    const std::string url = makeBundle("tips", "Hold on!");
    std::shared_ptr<Info> a = manager->loadAsync(url);
    std::shared_ptr<Info> b = manager->loadAsync(url);
    EXPECT_EQ(a, b);
    EXPECT_EQ(manager->vAssetBundleInfos.size(), 1u);
    // Users are counted per loadAsync() call, not per download: two calls make 2, and the call
    // after the load below makes 3.
    EXPECT_EQ(a->users(), 2);
    EXPECT_TRUE(a->keepWaiting());
    runUntil([&] { return a->done; });
    ASSERT_TRUE(a->assetBundle);
    auto* tip = a->assetBundle->loadAsset<engine::TextAsset>("tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(), "Hold on!");
    EXPECT_EQ(manager->get(url), a);
    // Asked again after the load: the same record, at once.
    EXPECT_EQ(manager->loadAsync(url), a);
    EXPECT_EQ(a->users(), 3);
}

TEST_F(AssetBundleManagerTest, AFailedUrlIsLoggedEndsWithoutABundleAndDownloadsAfresh)
{
    LogCapture log;
    const std::string missing = "file://" + (folder / "none.hhb");
    struct Case {
        std::string url;
        std::string error;
    };
    for (const Case& c : {Case{missing, "www.error="}, Case{"ftp://example.org/b.hhb", "www.error="},
                          Case{"/not/a/url.hhb", "www.error="}}) {
        // Each case must end as done without a bundle, whether the file is missing, the scheme is
        // not supported or the text is no URL. The manager then forgets the record.
        std::shared_ptr<Info> info = manager->loadAsync(c.url);
        runUntil([&] { return info->done; });
        EXPECT_FALSE(info->assetBundle) << c.url;
        EXPECT_EQ(manager->get(c.url), nullptr) << c.url;
        EXPECT_EQ(log.count(LogLevel::Error, "\nabInfo.name=" + c.url), 1) << c.url;
        // This comes after the log count because it starts another attempt at the same URL. Since
        // info still holds the old record, a new one cannot share its address, and the pointer
        // comparison is reliable.
        EXPECT_NE(manager->loadAsync(c.url), info) << c.url; // a fresh record and download
    }

    // Here the transfer itself succeeds and only the unpacking fails, which is logged with a
    // different message.
    writeFile(folder / "junk.hhb", "not a bundle");
    std::shared_ptr<Info> junk = manager->loadAsync("file://" + (folder / "junk.hhb"));
    runUntil([&] { return junk->done; });
    EXPECT_EQ(log.count(LogLevel::Error, "abInfo.assetBundle == null\nabInfo.name=file://"), 1);
}

TEST_F(AssetBundleManagerTest, ProgressHearsTheFractionsThenOneAndIsCleared)
{
    const std::string url = makeBundle("p", "x");
    std::vector<float> heard;
    int64_t startFrame = engine::Time::frameCount();
    std::vector<int64_t> frames;
    manager->progress = [&](float f) {
        heard.push_back(f);
        frames.push_back(engine::Time::frameCount());
    };
    std::shared_ptr<Info> info = manager->loadAsync(url);
    // Nothing may be reported from inside loadAsync(); the first call comes in a later frame, as
    // the frame numbers below confirm.
    EXPECT_TRUE(heard.empty());
    runUntil([&] { return info->done; });
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard.back(), 1.0f);
    EXPECT_GT(frames.front(), startFrame);
    for (float f : heard) {
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
    // The manager drops the callback once the load is over. A later load would need it to be set
    // again.
    EXPECT_FALSE(manager->progress);
}

TEST_F(AssetBundleManagerTest, ARoutineAwaitingTheRecordResumesOnceItIsDone)
{
    const std::string url = makeBundle("r", "x");
    auto* user = engine::Object::create("user")->addComponent<BundleUser>();
    user->startRoutine(user->load(url));
    // The routine has run at most as far as its co_await, since the download needs frames to
    // finish.
    EXPECT_FALSE(user->resumed);
    runUntil([&] { return user->resumed; });
    EXPECT_TRUE(user->info->done);
    EXPECT_TRUE(user->info->assetBundle);
}

TEST_F(AssetBundleManagerTest, OnlyTheLastUserUnloadsAndTakenAssetsStay)
{
    const std::string url = makeBundle("u", "kept");
    // first and second point to the same record. The two unload() calls count its users down from
    // 2 to 1 to 0, and only the last one frees the bundle.
    std::shared_ptr<Info> first = manager->loadAsync(url);
    std::shared_ptr<Info> second = manager->loadAsync(url);
    runUntil([&] { return first->done; });
    engine::Ref<engine::TextAsset> tip = first->assetBundle->loadAsset<engine::TextAsset>("tip");
    // These references read as empty once their object is destroyed, which makes the unloading
    // visible from outside.
    engine::Ref<engine::AssetBundle> bundle = first->assetBundle;

    first->unload(false); // the second caller still holds it
    EXPECT_TRUE(bundle);
    EXPECT_EQ(manager->get(url), second);

    second->unload(false);
    EXPECT_FALSE(bundle);
    EXPECT_FALSE(second->assetBundle);
    EXPECT_EQ(manager->get(url), nullptr);
    ASSERT_TRUE(tip); // unload(false) leaves what was taken from the bundle
    EXPECT_EQ(tip->text(), "kept");
}

TEST_F(AssetBundleManagerTest, UnloadingEverythingAlsoDeletesTakenAssets)
{
    const std::string url = makeBundle("all", "x");
    std::shared_ptr<Info> info = manager->loadAsync(url);
    runUntil([&] { return info->done; });
    engine::Ref<engine::TextAsset> tip = info->assetBundle->loadAsset<engine::TextAsset>("tip");
    // With true, the text asset goes together with the bundle, although a reference to it is still
    // held here.
    info->unload(true);
    EXPECT_FALSE(tip);
}

TEST_F(AssetBundleManagerTest, ABundleWhoseCallersAllLeftBeforeItArrivedIsDropped)
{
    const std::string url = makeBundle("gone", "x");
    std::shared_ptr<Info> info = manager->loadAsync(url);
    // The only user leaves while the transfer is running. The URL is forgotten at once, but the
    // record must still become done, or anyone awaiting it would wait for ever.
    info->unload(false);
    EXPECT_EQ(manager->get(url), nullptr);
    runUntil([&] { return info->done; });
    EXPECT_FALSE(info->assetBundle);
}

TEST_F(AssetBundleManagerTest, LoadsABundleFromALocalFile)
{
    const std::string url = makeBundle("local", "x");
    auto record = std::make_shared<Info>();
    record->name = url.substr(7); // the path
    manager->startRoutine(manager->assetBundle_FromFileE(record));
    runUntil([&] { return record->done; });
    EXPECT_TRUE(record->assetBundle);

    LogCapture log;
    auto missing = std::make_shared<Info>();
    missing->name = folder / "missing.hhb";
    manager->startRoutine(manager->assetBundle_FromFileE(missing));
    // A missing file also ends the wait; the failure shows only in the empty bundle and the log.
    runUntil([&] { return missing->done; });
    EXPECT_FALSE(missing->assetBundle);
    EXPECT_EQ(log.count(LogLevel::Error, "AssetBundleManager.assetBundle_FromFileE  async.assetBundle=\nabInfo.name=" +
                                             (folder / "missing.hhb")),
              1);
}

TEST_F(AssetBundleManagerTest, UnloadingAtQuitSkipsTheGoneManager)
{
    const std::string url = makeBundle("quit", "x");
    std::shared_ptr<Info> info = manager->loadAsync(url);
    runUntil([&] { return info->done; });
    // After quitting, the singleton is null while the record lives on through info. unload() must
    // then let go of the bundle without a manager to tell.
    world.world.applicationQuit();
    EXPECT_EQ(AssetBundleManager::singleton(), nullptr);
    info->unload(false);
    EXPECT_FALSE(info->assetBundle);
}
