/*
 * Builds tiny GIFs in memory and checks how GifTexture and GifFrames decode, time and show them. A
 * test writes the bytes to a file that player() takes as its source, or hands them to
 * CreateGifFrames() or GifFrames::load() directly. It then steps the world and reads the result
 * from the frame index, the shown pixel or the log. The fixture polls web requests in the input
 * phase, so requests advance while the test steps.
 */
#include "QuelFixture.h"

#include "GifWriter.h"
#include "engine/platform/Folders.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resource.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "ui/images/GifTexture.h"

#include <set>
#include <thread>

using namespace engine;
using Quel::UI::GifFrames;
using Quel::UI::GifTexture;

namespace {

/// Three 2 x 1 frames, red, green, blue, each `delay` hundredths of a second.
std::vector<uint8_t> threeFrames(int delay = 10)
{
    std::vector<test::GifFrameSpec> frames;
    for (uint8_t colour : {0, 1, 2}) {
        test::GifFrameSpec f;
        f.width = 2;
        f.indices = {colour, colour};
        f.delayCentiseconds = delay;
        frames.push_back(f);
    }
    return test::writeGif(2, 1, frames, 0);
}

class GifTextureTest : public QuelFixture {
protected:
    GifTextureTest()
    {
        Folders::useHome(folder());
        world.addHook(
            FramePhase::Input, [] { WebRequest::pollAll(); }, -100);
    }
    ~GifTextureTest() override
    {
        // Time scale and home folder are global, and one test sets the clock to 0, which would
        // freeze the tests after it.
        Time::setTimeScale(1);
        Folders::useHome("");
    }

    /// A raw image playing `source`, synchronously decoded unless asked.
    GifTexture* player(const std::string& source, bool async = false)
    {
        Object* o = Object::create("gif");
        // The object stays inactive while it is built, so the component becomes active with its
        // source and loading mode already set.
        o->setActive(false);
        o->addComponent<RectTransform>()->setSizeDelta(Vector2(200, 100));
        o->addComponent<RawImage>();
        auto* gif = o->addComponent<GifTexture>();
        gif->m_GifFileNameOrUrl = source;
        gif->m_EnableAsyncLoading = async;
        o->setActive(true);
        return gif;
    }

    Color32 shown(GifTexture* gif)
    {
        auto* raw = gif->getComponent<RawImage>();
        auto* texture = dynamic_cast<Texture2D*>(raw->texture());
        if (!texture) {
            return Color32(0, 0, 0, 0);
        }
        // The frame may be one part of an atlas, so the pixel is found from the UV corner: uv.x =
        // 0.5 in a texture 4 wide gives pixel 2.
        const Rect uv = raw->uvRect();
        return texture->getPixel32(static_cast<int>(uv.x * texture->width()),
                                   static_cast<int>(uv.y * texture->height()));
    }
};

const Color32 kRed(255, 0, 0, 255);
const Color32 kGreen(0, 255, 0, 255);
const Color32 kBlue(0, 0, 255, 255);

} // namespace

TEST_F(GifTextureTest, FramesFollowTheirDelaysAtTheSpeedAndStopWithTheGameClock)
{
    // Frames last 1/64 s; a delay of 0.1 s at speed 2 is 0.05 s of game time: 3.2 frames.
    const auto bytes = threeFrames();
    GifTexture* gif = player(write("walk.gif", std::string(bytes.begin(), bytes.end())));
    gif->m_Speed = 2;
    step(); // start reads and decodes the file at once; the frame's update shows frame 0
    step();
    EXPECT_EQ(gif->m_CurrentFrameIndex, 0);
    EXPECT_EQ(shown(gif), kRed);
    // With the two steps above counted, the timer stands at 4/32 = 0.125 s on the second pass, so
    // frame 1 appears and 0.025 s is kept. Three more steps make 0.11875 s for frame 2, so the
    // changes fall on passes 2, 5, 8 and 11.
    std::vector<int> seen;
    for (int i = 0; i < 13; ++i) {
        step();
        seen.push_back(gif->m_CurrentFrameIndex);
    }
    // Each frame adds 1/32 s to the timer; what passes the delay carries over to the next frame.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 1, 2, 2, 2, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(shown(gif), kGreen);

    Time::setTimeScale(0);
    step(20);
    EXPECT_EQ(gif->m_CurrentFrameIndex, 1);
    EXPECT_TRUE(errors().empty());
}

TEST_F(GifTextureTest, TheSourceIsLookedForInEachPlaceInTurn)
{
    const auto bytes = threeFrames();
    const std::string text(bytes.begin(), bytes.end());
    write("data/saved.gif", text); // the persistent-data folder under this test's home
    GifTexture* fromPersistent = player("saved.gif");
    GifTexture* byUrl = player("file://" + write("by-url.gif", text));
    GifTexture* missing = player("nowhere.gif");
    // Four frames are 4/64 = 0.0625 s, which at speed 1 is less than the 0.1 s delay, so a source
    // that was found is still at frame 0.
    step(4);
    EXPECT_EQ(fromPersistent->m_CurrentFrameIndex, 0);
    EXPECT_EQ(byUrl->m_CurrentFrameIndex, 0);
    EXPECT_EQ(missing->gifFrames(), nullptr);
    EXPECT_TRUE(logged("Can't open Gif file \"nowhere.gif\" for object: gif"));
}

TEST_F(GifTextureTest, ABackgroundDecodeShowsItsFirstFrameOnceReady)
{
    GifTexture* gif = player("");
    gif->m_EnableAsyncLoading = true;
    // With async loading the frames object exists at once, but the index stays below 0 until the
    // first frame is applied. So the loop waits on the index, for a bounded number of steps.
    gif->CreateGifFrames(threeFrames());
    ASSERT_NE(gif->gifFrames(), nullptr);
    for (int i = 0; i < 200000 && gif->m_CurrentFrameIndex < 0; ++i) {
        step();
        if (gif->m_CurrentFrameIndex < 0) {
            std::this_thread::yield(); // the decode runs on a shared worker
        }
    }
    EXPECT_EQ(gif->m_CurrentFrameIndex, 0);
    EXPECT_EQ(gif->gifFrames()->frameCount(), 3);
}

TEST_F(GifTextureTest, ABrokenGifPlaysNothing)
{
    GifTexture* gif = player("");
    auto bytes = threeFrames();
    bytes.resize(bytes.size() / 2);
    gif->CreateGifFrames(bytes);
    step(2);
    EXPECT_EQ(gif->gifFrames(), nullptr);
    EXPECT_EQ(gif->m_CurrentFrameIndex, -1);
    EXPECT_FALSE(errors().empty()); // the decoder says why
}

TEST_F(GifTextureTest, FramesShareAnAtlasOrHaveTexturesOfTheirOwn)
{
    struct Case {
        bool atlas;
        bool excludeFirst;
        int maxTextureSize;
        int textures;
    };
    // Without an atlas each frame has its own texture. With one, all three share a texture, or the
    // first stands alone and two share. In the last case a 2 x 2 atlas holds two of the 2 x 1
    // frames and maxTextureCount = 1 allows no second atlas, so one frame gets its own texture.
    const Case cases[] = {
        {false, true, 2048, 3}, {true, false, 2048, 1}, {true, true, 2048, 2}, {true, false, 2, 2}};
    for (const Case& c : cases) {
        GifFrames::Settings settings;
        settings.enableAtlas = c.atlas;
        settings.excludeFirstFrameFromAtlas = c.excludeFirst;
        settings.maxTextureSize = c.maxTextureSize;
        settings.maxTextureCount = 1;
        GifFrames frames(settings, "test");
        frames.load(threeFrames(), false);
        ASSERT_EQ(frames.state(), GifFrames::State::Succeeded);
        std::set<Texture2D*> textures;
        for (int i = 0; i < frames.frameCount(); ++i) {
            const GifFrames::Frame* f = frames.frame(i);
            textures.insert(f->texture);
            const Color32 expected = i == 0 ? kRed : i == 1 ? kGreen : kBlue;
            EXPECT_EQ(f->texture->getPixel32(static_cast<int>(f->rect.x) + 1, static_cast<int>(f->rect.y)),
                      expected);
            EXPECT_FLOAT_EQ(f->delay, 0.1f);
        }
        EXPECT_EQ(static_cast<int>(textures.size()), c.textures)
            << c.atlas << c.excludeFirst << c.maxTextureSize;
        EXPECT_EQ(frames.frame(3), nullptr);
    }
}

TEST_F(GifTextureTest, TheBoxTakesTheFramesAspect)
{
    struct Case {
        Vector2 box;
        Vector2 fitted;
    };
    // The result is the largest size of the frame's aspect inside the box: for 200 x 100 and a 50
    // x 50 frame the scale is min(4, 2) = 2, giving 100 x 100. An empty box stays empty, and a
    // frame of zero width leaves the box as it is.
    const Case cases[] = {
        {{200, 100}, {100, 100}}, {{100, 200}, {100, 100}}, {{50, 50}, {50, 50}}, {{0, 0}, {0, 0}}};
    for (const Case& c : cases) {
        EXPECT_EQ(GifTexture::calculateSizeDelta(c.box, 50, 50), c.fitted);
    }
    EXPECT_EQ(GifTexture::calculateSizeDelta({200, 100}, 0, 50), Vector2(200, 100)); // nothing to fit

    // A UI image gets a sprite per frame; a renderer gets the frame's texture rectangle.
    Object* o = Object::create("both");
    o->setActive(false);
    o->addComponent<RectTransform>()->setSizeDelta(Vector2(100, 100));
    auto* image = o->addComponent<Image>();
    auto* gif = o->addComponent<GifTexture>();
    gif->m_EnableAsyncLoading = false;
    o->setActive(true);
    gif->CreateGifFrames(threeFrames());
    // A 2 x 1 frame in the 100 x 100 box scales by min(50, 100) = 50, so the box becomes 100 x 50.
    gif->ApplyFrame(2);
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->pivot(), Vector2(0.0f));
    EXPECT_EQ(image->rectTransform().sizeDelta(), Vector2(100, 50));
    Sprite* third = image->sprite();
    gif->ApplyFrame(0);
    gif->ApplyFrame(2);
    EXPECT_EQ(image->sprite(), third); // kept, not made again
}
