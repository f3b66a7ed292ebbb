/*
 * Drives small textures of known colours through the encoding, file, render-target and blit
 * helpers and reads the pixels back to see what happened. Failure paths are judged by the returned
 * flag and by counting captured error lines, which mostly carry the path concerned. Where the
 * active render target matters, a second target is made active first and must still be active
 * afterwards. Temporary render textures are handed back and heap textures destroyed by the tests
 * themselves, once the last read is done.
 */
#include "foundation/helpers/GraphicsEx.h"
#include "foundation/helpers/RenderTarget.h"
#include "foundation/helpers/TextureEx.h"

#include "../engine/platform/TempFolder.h"
#include "../engine/render/RenderFixture.h"

#include "engine/core/Script.h"
#include "engine/platform/Files.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <fstream>
#include <thread>

// Mesa's software rasteriser and its LLVM JIT keep allocations until the process ends; the leak
// checker of the sanitize preset reads this hook. Only the GL driver's libraries are named, so a
// leak of ours still fails the tests.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions()
{
    // The adjacent literals join into one string; the newline after each entry matters, because
    // the leak checker reads one suppression per line.
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa.so\n";
}

using namespace engine;
using Quel::GraphicsEx;
using Quel::RenderTarget;
using Quel::TextureEx;
using engine::test::TempFolder;

namespace {

// Counts the entries of exactly this level whose text contains the given part, so a test can
// require one report without quoting the whole message. An empty part would match each entry of
// that level.
int countText(const LogCapture& log, LogLevel level, const std::string& part)
{
    int n = 0;
    for (const auto& e : log.entries) {
        // The whole condition is a bool, so a matching entry adds 1 and any other adds 0.
        n += e.level == level && e.text.find(part) != std::string::npos;
    }
    return n;
}

/// A 2 x 1 texture: red on the left, blue on the right, point-sampled and clamped.
Texture2D* redBlue()
{
    // The caller owns the result and has to pass it to destroyImmediate.
    auto* t = new Texture2D(2, 1);
    t->setFilterMode(FilterMode::Point);
    t->setWrapMode(TextureWrapMode::Clamp);
    t->setPixel32(0, 0, Color32(255, 0, 0, 255));
    t->setPixel32(1, 0, Color32(0, 0, 255, 255));
    t->apply();
    return t;
}

// An empty script that gives the save routine a component to run on, since startRoutine is called
// through one.
class Saver : public Script {};

} // namespace

using TextureExTest = RenderTest;

// A codec is chosen only by a lower-case ending with a name in front of it. The last ending wins,
// so "a.png.jpg" is a JPEG, while "shot.JPG" and a bare ".jpg" fall back to raw pixels.
TEST_F(TextureExTest, TheFileNameChoosesTheCodecWithItsCase)
{
    Texture2D t(3, 2);
    struct Case {
        const char* path;
        const char* codec;
    };
    for (const Case& c : {Case{"shot.jpg", "jpg"}, Case{"shot.jpeg", "jpg"}, Case{"a.png.jpg", "jpg"},
                          Case{"shot.png", "png"}, Case{"shot.JPG", "raw"}, Case{".jpg", "raw"}, Case{".png", "raw"},
                          Case{"shot.bin", "raw"}}) {
        std::vector<uint8_t> bytes = TextureEx::getData(&t, c.path, 75);
        // The output is recognised by its leading bytes, FF D8 for JPEG and 89 'P' for PNG, and
        // raw data by its size, 3 * 2 * 4 = 24 bytes. The size checks come first in each test so
        // that a short result is never indexed past its end.
        std::string codec = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8 ? "jpg"
                            : bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P'   ? "png"
                            : bytes.size() == 3 * 2 * 4                                    ? "raw"
                                                                                           : "?";
        EXPECT_EQ(codec, c.codec) << c.path;
    }
}

TEST_F(TextureExTest, SetDataChecksRawSizesAndDecodesImages)
{
    LogCapture log;
    Texture2D t(2, 2);
    // Four pixels of four bytes make 16, the exact size a 2 x 2 texture needs; with each byte 7,
    // any pixel reads back as (7, 7, 7, 7).
    std::vector<uint8_t> raw(2 * 2 * 4, 7);
    EXPECT_TRUE(TextureEx::setData(&t, "pixels.bin", raw));
    EXPECT_EQ(t.getPixel32(1, 1), Color32(7, 7, 7, 7));
    EXPECT_FALSE(TextureEx::setData(&t, "pixels.bin", std::vector<uint8_t>(15, 1))); // one byte short
    EXPECT_EQ(countText(log, LogLevel::Error, "data.Length < width * height * 4  data.Length=15  path=pixels.bin"), 1);
    // A refused buffer must leave the earlier pixels as they were.
    EXPECT_EQ(t.getPixel32(1, 1), Color32(7, 7, 7, 7));

    Texture2D big(5, 3);
    // An encoded image brings its own size, so the 2 x 2 texture becomes 5 x 3; raw data is
    // instead measured against the size the texture already has.
    EXPECT_TRUE(TextureEx::setData(&t, "big.png", big.encodeToPng()));
    EXPECT_EQ(t.width(), 5);
    // The same 16 bytes were accepted as raw pixels, but the ".png" ending sends them to the
    // decoder, which finds no image in them.
    EXPECT_FALSE(TextureEx::setData(&t, "junk.png", raw));
    EXPECT_EQ(countText(log, LogLevel::Error, "LoadImage fail!  path=junk.png"), 1);
}

TEST_F(TextureExTest, LoadAndSaveFiles)
{
    TempFolder folder;
    LogCapture log;
    Texture2D* source = redBlue();
    ASSERT_TRUE(TextureEx::save(source, folder / "rb.png", 75));
    // Starts at 1 x 1, so pixel (1, 0) exists only if loading resizes the texture.
    Texture2D back(1, 1);
    ASSERT_TRUE(TextureEx::load(&back, folder / "rb.png"));
    EXPECT_EQ(back.getPixel32(1, 0), Color32(0, 0, 255, 255));
    EXPECT_FALSE(TextureEx::load(&back, folder / "none.png"));
    EXPECT_EQ(countText(log, LogLevel::Error, "File is not exist!  path=" + (folder / "none.png")), 1);

    // The temporary stream closes at the end of this statement, so a plain file stands where the
    // next path needs a folder, and the save has to fail.
    std::ofstream(folder / "file") << "x";
    EXPECT_FALSE(TextureEx::save(source, folder / "file/rb.png", 75)); // a folder that is a file
    EXPECT_EQ(countText(log, LogLevel::Error, "path=" + (folder / "file/rb.png")), 1);

    RenderTexture* target = RenderTexture::getTemporary(4, 2);
    ASSERT_TRUE(TextureEx::load(target, folder / "rb.png"));
    std::vector<Color32> pixels = TextureEx::getPixels32(target); // scaled up, so blended in the middle
    // The 2 x 1 image is stretched over 4 columns, so only the dominant channel is compared: index
    // 0 is the left end of the first row and index 3 its right end.
    EXPECT_GT(pixels[0].r, pixels[0].b);
    EXPECT_GT(pixels[3].b, pixels[3].r);
    EXPECT_FALSE(TextureEx::load(target, folder / "none.png"));
    RenderTexture::releaseTemporary(target);
    destroyImmediate(source);
}

TEST_F(TextureExTest, RenderTexturesClearReadAndWriteAndTheActiveTargetComesBack)
{
    RenderTexture* other = RenderTexture::getTemporary(2, 2);
    // A non-null target is made active so that a helper which merely reset the active target to
    // null would be noticed.
    RenderTexture::setActive(other);
    RenderTexture* target = RenderTexture::getTemporary(4, 4);
    target->name = "canvas";

    TextureEx::clear(target, Color::green);
    EXPECT_EQ(RenderTexture::active(), other);
    for (const Color32& c : TextureEx::getPixels32(target)) {
        EXPECT_EQ(c, Color32(0, 255, 0, 255));
    }
    std::vector<Color> colours(16, Color::red);
    // Index 5 is column 1 of row 1 in the 4 x 4 grid. If only the write or only the read flipped
    // the rows, the blue pixel would turn up at index 9 instead.
    colours[5] = Color::blue;
    TextureEx::setPixels(target, colours);
    std::vector<Color> read = TextureEx::getPixels(target);
    EXPECT_EQ(read[0], Color::red);
    EXPECT_EQ(read[5], Color::blue);
    Texture2D* copy = TextureEx::getTexture2D(target);
    // The copy takes over the render texture's name as well as its size.
    EXPECT_EQ(copy->name, "canvas");
    EXPECT_EQ(copy->width(), 4);
    std::vector<uint8_t> jpg = TextureEx::encodeToJPG(target, 90);
    // Stops the test here if the result is too short, before jpg[0] is read.
    ASSERT_GE(jpg.size(), 2u);
    EXPECT_EQ(jpg[0], 0xFF);
    TextureEx::clearDepth(target);
    EXPECT_EQ(RenderTexture::active(), other);

    destroyImmediate(copy);
    // Cleared before the releases, so that no released texture is left as the active target.
    RenderTexture::setActive(nullptr);
    RenderTexture::releaseTemporary(target);
    RenderTexture::releaseTemporary(other);
}

TEST_F(TextureExTest, TheAsynchronousSaveWritesOnAWorkerAndPutsTheTargetBack)
{
    TempFolder folder;
    RenderTexture* target = RenderTexture::getTemporary(4, 4);
    TextureEx::clear(target, Color::blue);
    RenderTexture* other = RenderTexture::getTemporary(2, 2);
    RenderTexture::setActive(other);
    auto* saver = Object::create("saver")->addComponent<Saver>();
    // Frames until the routine ends: the write runs on a worker, so how many frames that takes
    // varies (the cap only stops a hang).
    auto runWhile = [this](RoutineHandle routine) {
        for (int i = 0; i < 2000000 && routine.isRunning(); ++i) {
            // Each step advances the routine by a frame, and the yield after it gives the worker a
            // chance to finish the write.
            step();
            std::this_thread::yield();
        }
    };
    RoutineHandle save = saver->startRoutine(TextureEx::save(target, folder / "shot.png", 75));
    runWhile(save);
    // Tells a routine that really ended from a loop that ran into its cap.
    EXPECT_FALSE(save.isRunning());
    EXPECT_EQ(RenderTexture::active(), other);
    Texture2D back(1, 1);
    ASSERT_TRUE(TextureEx::load(&back, folder / "shot.png"));
    // PNG is lossless, so the blue can be compared exactly.
    EXPECT_EQ(back.getPixel32(2, 2), Color32(0, 0, 255, 255));

    std::ofstream(folder / "file") << "x";
    LogCapture log;
    // A write that fails on the worker still lets the routine end, and it surfaces as a single
    // logged error rather than as a return value.
    save = saver->startRoutine(TextureEx::save(target, folder / "file/shot.png", 75));
    runWhile(save);
    EXPECT_EQ(countText(log, LogLevel::Error, "task.isFaulted  exception=can not write file  path=" +
                                                   (folder / "file/shot.png")),
              1);
    RenderTexture::setActive(nullptr);
    RenderTexture::releaseTemporary(target);
    RenderTexture::releaseTemporary(other);
}

TEST_F(TextureExTest, AspectFitScalesAndOffsetsTheTextureCoordinates)
{
    struct Case {
        int sw, sh, dw, dh;
        Vector2 scale, offset;
    };
    // The first row worked through: the source aspect is 100 / 200 = 0.5 and the target's is 200 /
    // 100 = 2, so the x scale is 2 / 0.5 = 4 and the offset (1 - 4) / 2 = -1.5. The coordinate
    // then runs from -1.5 to 2.5, and the image fills the middle quarter. In the second row the
    // scale is 0.25 / 0.5 = 0.5, so only the middle half of the source's width is shown.
    const Case cases[] = {
        {100, 200, 200, 100, {4.0f, 1.0f}, {-1.5f, 0.0f}},  // portrait into landscape: bands left and right
        {100, 200, 100, 400, {0.5f, 1.0f}, {0.25f, 0.0f}},  // portrait into a taller portrait: cut
        {200, 100, 100, 200, {1.0f, 4.0f}, {0.0f, -1.5f}},  // landscape into portrait
        {50, 50, 100, 300, {1.0f, 1.0f}, {0.0f, 0.0f}},     // square: stretched
    };
    for (const Case& c : cases) {
        Vector2 scale;
        Vector2 offset;
        GraphicsEx::fit(c.sw, c.sh, c.dw, c.dh, scale, offset);
        EXPECT_EQ(scale, c.scale) << c.sw << "x" << c.sh << " into " << c.dw << "x" << c.dh;
        EXPECT_EQ(offset, c.offset) << c.sw << "x" << c.sh << " into " << c.dw << "x" << c.dh;
    }
}

TEST_F(TextureExTest, BlitsFitMirrorAndFade)
{
    LogCapture log;
    Texture2D* source = redBlue();
    RenderTarget target(8, 4, Color::black);
    GraphicsEx::blit(source, target.renderTexture()); // landscape 2:1 into 2:1: fills it
    Texture2D* read = target.getTexture2D();
    // Of the 8 columns, 0 to 3 show the red texel and 4 to 7 the blue one, so columns 1 and 6 lie
    // well inside their halves.
    EXPECT_EQ(read->getPixel32(1, 2), Color32(255, 0, 0, 255));
    EXPECT_EQ(read->getPixel32(6, 2), Color32(0, 0, 255, 255));

    GraphicsEx::mirror(source, target.renderTexture(), true);
    // Refills the texture made earlier instead of creating another, which is why one destroy at
    // the end is enough.
    target.getTexture2D(read);
    EXPECT_EQ(read->getPixel32(1, 2), Color32(0, 0, 255, 255));

    GraphicsEx::mirror(target.renderTexture(), true); // back the right way round, in place
    target.getTexture2D(read);
    EXPECT_EQ(read->getPixel32(1, 2), Color32(255, 0, 0, 255));

    GraphicsEx::mirror(source, true); // a texture mirrored in place
    // The source itself has changed and is blue on the left from here on.
    EXPECT_EQ(source->getPixel32(0, 0), Color32(0, 0, 255, 255));

    auto* white = new Texture2D(1, 1);
    white->setPixel32(0, 0, Color32(255, 255, 255, 255));
    white->apply();
    target.clear(Color::black);
    target.blit(white, 0.5f);
    target.getTexture2D(read);
    // White at half strength over black gives 255 * 0.5 = 127.5 in each colour channel; the
    // tolerance of 3 absorbs rounding.
    EXPECT_TRUE(near(read->getPixel32(4, 2), Color32(128, 128, 128, 255), 3));
    // The fade value stays set on the shared blit material after the call.
    EXPECT_EQ(GraphicsEx::blitMaterial->getFloat("_alpha"), 0.5f);

    // Using one texture as both source and target is refused with a logged error in this overload,
    // whereas the in-place mirror above accepts it.
    GraphicsEx::blit(target.renderTexture(), 0.5f, target.renderTexture());
    EXPECT_EQ(countText(log, LogLevel::Error, "from == to"), 1);

    target.Dispose();
    EXPECT_EQ(target.renderTexture(), nullptr);
    // The read-back texture is separate from the target, so disposing of the target does not free
    // it.
    destroyImmediate(read);
    destroyImmediate(white);
    destroyImmediate(source);
}
