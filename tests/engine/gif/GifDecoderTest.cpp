/*
 * Decodes small GIFs built in memory by `writeGif` and compares the result pixel by pixel. The
 * tests cover frame composition with its disposals, interlacing, damaged or oversized input, and
 * decoding on several threads at once. `fourFrames` supplies the picture that three of the tests
 * share, and `at` lets them address pixels from the top-left corner. Failures are expected as an
 * empty result together with a log entry.
 */
#include "engine/gif/GifDecoder.h"

#include "../platform/TempFolder.h"
#include "GifWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace engine;
using engine::test::GifFrameSpec;
using engine::test::LogCapture;
using engine::test::writeGif;

namespace {

// Red, green and blue are the colours of indices 0, 1 and 2 in the written files.
const Color32 kRed(255, 0, 0, 255);
const Color32 kGreen(0, 255, 0, 255);
const Color32 kBlue(0, 0, 255, 255);
const Color32 kClear(0, 0, 0, 0);

// The pixel at x, y counted from the top-left corner, as the file counts them.
Color32 at(const GifImage& image, std::size_t frame, int x, int y)
{
    // The decoded rows are stored bottom first. In a picture 2 rows high, the file's row 0 is
    // stored row 1, so its pixels start at index 1 * width.
    return image.frames[frame].pixels[static_cast<std::size_t>(image.height - 1 - y) * image.width + x];
}

// Four frames on a 4x2 picture, each disposal once: a red ground kept, a green pixel beside a
// see-through one cleared afterwards, a blue pixel taken back afterwards, a green pixel.
std::vector<uint8_t> fourFrames()
{
    // Each frame gives left, top, width, height, colour indices, delay in hundredths of a second,
    // disposal and, where used, the see-through index. The final 0 is the loop count.
    return writeGif(4, 2,
                    {
                        {0, 0, 4, 2, std::vector<uint8_t>(8, 0), 10, DISPOSE_DO_NOT},
                        {1, 0, 2, 1, {1, 3}, 20, DISPOSE_BACKGROUND, 3},
                        {0, 1, 1, 1, {2}, 5, DISPOSE_PREVIOUS},
                        {3, 1, 1, 1, {1}, 0, DISPOSAL_UNSPECIFIED},
                    },
                    0);
}

} // namespace

TEST(GifDecoder, FramesComposeWithTheirDelaysDisposalsAndLoop)
{
    LogCapture log;
    auto image = decodeGif(fourFrames(), "four.gif");
    ASSERT_TRUE(image);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->loopCount, 0) << "loops forever";
    ASSERT_EQ(image->frames.size(), 4u);

    // Each picture shows the canvas before that frame's own disposal. Frame 1 covers x 1 and 2 of
    // the top row, and its clearing is first seen in frame 2. Frame 2's blue pixel likewise
    // disappears in frame 3.
    const std::vector<Color32> expected[4] = {
        {kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed},
        {kRed, kGreen, kRed, kRed, kRed, kRed, kRed, kRed},       // the see-through pixel leaves red
        {kRed, kClear, kClear, kRed, kBlue, kRed, kRed, kRed},    // the cleared rectangle shows through
        {kRed, kClear, kClear, kRed, kRed, kRed, kRed, kGreen},   // the blue pixel was taken back
    };
    for (std::size_t f = 0; f < 4; ++f) {
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(at(*image, f, i % 4, i / 4), expected[f][static_cast<std::size_t>(i)])
                << "frame " << f << " pixel " << i % 4 << "," << i / 4;
        }
    }
    const float delays[] = {0.1f, 0.2f, 0.05f, 0.0f};
    const GifDisposal disposals[] = {GifDisposal::Keep, GifDisposal::Background, GifDisposal::Previous,
                                     GifDisposal::Unspecified};
    for (std::size_t f = 0; f < 4; ++f) {
        EXPECT_FLOAT_EQ(image->frames[f].delay, delays[f]) << f;
        EXPECT_EQ(image->frames[f].disposal, disposals[f]) << f;
    }
    EXPECT_EQ(image->frames[1].transparentIndex, 3);
    // -1 means that the frame has no see-through colour; 0 could not say so, being a valid index.
    EXPECT_EQ(image->frames[0].transparentIndex, -1);
    EXPECT_EQ(image->frames[1].left, 1);
    EXPECT_EQ(image->frames[1].width, 2);
}

TEST(GifDecoder, InterlacedRowsLandInPlaceAndNoLoopBlockPlaysOnce)
{
    std::vector<uint8_t> rows;
    for (int y = 0; y < 11; ++y) {
        // Eleven rows give each of the four interlace passes something to store: rows 0 and 8,
        // then 4, then 2, 6, 10, then the odd ones. If the stored order were kept, row 8 (blue)
        // would land in row 1, where green is expected.
        rows.push_back(static_cast<uint8_t>(y % 3));
    }
    GifFrameSpec frame{0, 0, 1, 11, rows};
    frame.interlace = true;
    auto image = decodeGif(writeGif(1, 11, {frame}), "interlaced.gif");
    ASSERT_TRUE(image);
    // -1 marks a file without a loop block, as distinct from 0, which loops forever.
    EXPECT_EQ(image->loopCount, -1);
    const Color32 colours[] = {kRed, kGreen, kBlue};
    for (int y = 0; y < 11; ++y) {
        EXPECT_EQ(at(*image, 0, 0, y), colours[y % 3]) << "row " << y;
    }
}

TEST(GifDecoder, BrokenOrTooLargeFilesFailWithALogEntry)
{
    std::vector<uint8_t> good = fourFrames();
    auto cut = [&](std::size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)); };
    std::vector<uint8_t> zeroScreen = writeGif(1, 1, {{0, 0, 1, 1, {0}}});
    // The six-byte signature fills bytes 0 to 5, and the width follows as two bytes.
    zeroScreen[6] = zeroScreen[7] = 0; // the picture's width
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        GifLimits limits;
        const char* reason;
    };
    // The limits are set just below what the files need. `good` has 4 frames against 3 allowed,
    // and its whole pictures add up to 4 * 8 = 32 pixels against 20. The frames' own rectangles
    // total 12 and would pass, so full pictures are what counts.
    const Case cases[] = {
        {"no bytes", {}, {}, ""},
        {"no GIF", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, ""},
        {"signature only", cut(6), {}, ""},
        {"cut in the first frame's data", cut(good.size() / 2), {}, ""},
        {"cut before the end mark", cut(good.size() - 1), {}, ""},
        {"no pixels", zeroScreen, {}, "an empty picture"},
        {"too wide", writeGif(300, 1, {{0, 0, 1, 1, {0}}}), {.maxEdge = 256}, "300x1 is larger than 256x256"},
        {"too many frames", good, {.maxFrames = 3}, "more than 3 frames"},
        {"too many pixels", good, {.maxTotalPixels = 20}, "more than 20 pixels"},
    };
    for (const Case& c : cases) {
        // Created anew for each case, so that the expected count of one covers this file alone.
        LogCapture log;
        EXPECT_FALSE(decodeGif(c.bytes, "broken.gif", c.limits)) << c.what;
        EXPECT_EQ(log.count(LogLevel::Error, std::string("GIF cannot be read  file=broken.gif  reason=") + c.reason), 1)
            << c.what;
    }
}

TEST(GifDecoder, DecodesOnWorkerThreadsAsOnTheMainOne)
{
    std::vector<uint8_t> bytes = fourFrames();
    auto here = decodeGif(bytes, "four.gif");
    ASSERT_TRUE(here);
    // Sized before the threads start, so the references they hold stay valid. Each thread writes
    // its own element and reads the shared bytes, which needs no lock.
    std::vector<std::optional<GifImage>> results(4);
    std::vector<std::thread> workers;
    for (auto& result : results) {
        workers.emplace_back([&bytes, &result] { result = decodeGif(bytes, "four.gif"); });
    }
    // Joining comes before the results are read; it also orders the workers' writes before those
    // reads.
    for (auto& w : workers) {
        w.join();
    }
    for (const auto& result : results) {
        ASSERT_TRUE(result);
        ASSERT_EQ(result->frames.size(), here->frames.size());
        for (std::size_t f = 0; f < here->frames.size(); ++f) {
            EXPECT_EQ(result->frames[f].pixels, here->frames[f].pixels);
        }
    }
}
