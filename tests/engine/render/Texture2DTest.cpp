/*
 * Checks textures from their bytes to the screen: encoding and decoding images, refusing bytes
 * that don't qualify, drawing on a quad, pooled render targets, blits and sprite rectangles.
 * Pixels are addressed from the bottom left throughout, in textures and in what is read back. A
 * refused load has to leave the old texture in place and log one error. Work on render targets
 * goes through the active target, which is set before reading and cleared before release.
 */
#include "RenderFixture.h"

#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {
constexpr int kLargestEdge = 4096; // the largest texture the game loads
}

TEST_F(RenderTest, PngRoundTripIsExact)
{
    Texture2D t(7, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Each channel follows its own formula, so swapped channels, rows or columns show up
            // as a difference. The largest x * y * 11 is 6 * 4 * 11 = 264, which the cast wraps to
            // 8.
            t.setPixel32(x, y,
                         Color32(static_cast<uint8_t>(x * 37), static_cast<uint8_t>(y * 51),
                                 static_cast<uint8_t>(x * y * 11), static_cast<uint8_t>(255 - x * 9)));
        }
    }
    std::vector<uint8_t> png = t.encodeToPng();
    // Starting at 1x1 shows that the size comes from the image and not from the texture it is
    // loaded into.
    Texture2D back(1, 1);
    ASSERT_TRUE(back.loadImage(png));
    EXPECT_EQ(back.width(), 7);
    EXPECT_EQ(back.height(), 5);
    EXPECT_EQ(back.getPixels32(), t.getPixels32());
}

TEST_F(RenderTest, PngFilesHaveTheTopRowFirst)
{
    Texture2D t(1, 2);
    t.setPixel32(0, 0, Color32(255, 0, 0, 255)); // bottom
    t.setPixel32(0, 1, Color32(0, 0, 255, 255)); // top
    std::vector<uint8_t> png = t.encodeToPng();
    Texture2D back(1, 1);
    ASSERT_TRUE(back.loadImage(png));
    EXPECT_EQ(back.getPixel32(0, 1), Color32(0, 0, 255, 255));
}

TEST_F(RenderTest, JpgRoundTripStaysClose)
{
    Texture2D t(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            t.setPixel32(x, y, Color32(static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), 128, 255));
        }
    }
    std::vector<uint8_t> jpg = t.encodeToJpg(90);
    Texture2D back(1, 1);
    ASSERT_TRUE(back.loadImage(jpg));
    ASSERT_EQ(back.width(), 32);
    double error = 0.0;
    for (std::size_t i = 0; i < t.getPixels32().size(); ++i) {
        Color32 a = t.getPixels32()[i];
        Color32 b = back.getPixels32()[i];
        // Alpha is left out because JPG doesn't store it.
        error += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    // The sum covers 32 * 32 * 3 = 3072 channel values, so the limit is a mean difference of 3
    // steps out of 255. A single pixel may be further off.
    EXPECT_LT(error / (32.0 * 32.0 * 3.0), 3.0);
}

TEST_F(RenderTest, BytesThatAreNoImageLeaveTheTextureAsItWas)
{
    LogCapture log;
    Texture2D t(3, 3);
    const uint8_t junk[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(t.loadImage(junk));
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(log.errors(), 1);
    // Five bytes can't fill nine pixels, so raw data of the wrong length is refused as well. The
    // log was counted before this call, so the count says nothing about it.
    EXPECT_FALSE(t.loadRawTextureData(junk));
}

TEST_F(RenderTest, OnlyPngAndJpgWithinTheLargestTextureAreTaken)
{
    // A 2x2 uncompressed true-colour TGA and a 1x1 BMP: formats the image library knows, the game not.
    std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 8};
    tga.resize(tga.size() + 16, 0x7F);
    std::vector<uint8_t> bmp = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0,
                                1,   0,   0,  0, 1, 0, 24, 0, 0, 0, 0,  0, 4, 0, 0, 0, 0, 0, 0, 0,
                                0,   0,   0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 9, 9, 9, 0};
    // A PNG whose header claims no pixels at all.
    std::vector<uint8_t> empty = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                  0,    0,   0,   0,   0,    0,    0,    0,    8, 6, 0, 0,  0,   0,   0,   0, 0};
    // One pixel over the limit and one exactly on it. Both encode, so the limit is applied when
    // loading.
    std::vector<uint8_t> wide = Texture2D(kLargestEdge + 1, 1).encodeToPng();
    std::vector<uint8_t> widest = Texture2D(kLargestEdge, 1).encodeToPng();
    struct Case {
        const char* what;
        // A reference, so the byte vectors above have to outlive the table.
        const std::vector<uint8_t>& bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"TGA", tga, "no PNG or JPG signature"},
        {"BMP", bmp, "no PNG or JPG signature"},
        {"0x0 PNG", empty, ""},
        {"too wide a PNG", wide, "is larger than"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so the count of 1 below belongs to this load alone.
        LogCapture log;
        Texture2D t(3, 3);
        EXPECT_FALSE(t.loadImage(c.bytes)) << c.what;
        EXPECT_EQ(t.width(), 3) << c.what;
        EXPECT_EQ(log.count(LogLevel::Error, c.reason), 1) << c.what;
    }
    // The limit is inclusive: 4096 loads where 4097 was refused.
    Texture2D t(3, 3);
    EXPECT_TRUE(t.loadImage(widest));
    EXPECT_EQ(t.width(), kLargestEdge);
}

TEST_F(RenderTest, TexturedQuadShowsItsPixels)
{
    orthoCamera();
    MeshRenderer* r = quad("q", 5.0f, Color::white);
    auto* t = new Texture2D(2, 2);
    t->setFilterMode(FilterMode::Point);
    // Rows run from the bottom up and each from left to right: red and green below, blue and white
    // above.
    t->setPixels32(
        std::vector<Color32>{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}});
    t->apply();
    r->sharedMaterial()->setMainTexture(t);
    draw();
    EXPECT_EQ(pixel(10, 10), Color32(255, 0, 0, 255));
    EXPECT_EQ(pixel(54, 10), Color32(0, 255, 0, 255));
    EXPECT_EQ(pixel(10, 54), Color32(0, 0, 255, 255));
    // Scale and offset move the texture: offset half a texture sideways swaps left and right.
    r->sharedMaterial()->setMainTextureOffset(Vector2(0.5f, 0.0f));
    draw();
    // The left half of the quad samples the left texel; half a texture further along lies the
    // green one.
    EXPECT_EQ(pixel(10, 10), Color32(0, 255, 0, 255));
}

TEST_F(RenderTest, TemporaryRenderTexturesAreReused)
{
    RenderTexture* a = RenderTexture::getTemporary(32, 16, 24);
    RenderTexture::releaseTemporary(a);
    RenderTexture* b = RenderTexture::getTemporary(32, 16, 24);
    // A released target goes back to the pool, and the next request with the same size and depth
    // gets that very object.
    EXPECT_EQ(a, b);
    RenderTexture* c = RenderTexture::getTemporary(32, 16, 24);
    EXPECT_NE(c, b) << "one in use is not handed out again";
    RenderTexture::releaseTemporary(b);
    RenderTexture::releaseTemporary(c);
}

TEST_F(RenderTest, BlitCopiesWithScaleAndOffsetAndClearsTargets)
{
    auto* source = new Texture2D(2, 1);
    source->setFilterMode(FilterMode::Point);
    source->setWrapMode(TextureWrapMode::Clamp);
    source->setPixel32(0, 0, Color32(255, 0, 0, 255));
    source->setPixel32(1, 0, Color32(0, 0, 255, 255));
    source->apply();
    RenderTexture* target = RenderTexture::getTemporary(8, 8);
    Graphics::blit(source, target);
    // readPixels and clear work on the active target. It is set once here, so the second blit must
    // leave it active for the reads that follow.
    RenderTexture::setActive(target);
    Texture2D read(8, 8);
    read.readPixels(Rect{0.0f, 0.0f, 8.0f, 8.0f}, 0, 0);
    // Two texels stretched over eight pixels give each four columns, so columns 1 and 6 lie well
    // inside their colours.
    EXPECT_EQ(read.getPixel32(1, 4), Color32(255, 0, 0, 255));
    EXPECT_EQ(read.getPixel32(6, 4), Color32(0, 0, 255, 255));
    // Mirrored left to right: scale -1, offset 1.
    Graphics::blit(source, target, nullptr, Vector2(-1.0f, 1.0f), Vector2(1.0f, 0.0f));
    read.readPixels(Rect{0.0f, 0.0f, 8.0f, 8.0f}, 0, 0);
    // The centre of column 1 is at 1.5 / 8 = 0.1875, which the mirroring turns into 1 - 0.1875 =
    // 0.8125, inside the blue texel.
    EXPECT_EQ(read.getPixel32(1, 4), Color32(0, 0, 255, 255));
    Graphics::clear(false, true, Color::green);
    read.readPixels(Rect{0.0f, 0.0f, 8.0f, 8.0f}, 0, 0);
    EXPECT_EQ(read.getPixel32(3, 3), Color32(0, 255, 0, 255));
    // The target is taken out of use before it goes back to the pool, where another caller may get
    // it.
    RenderTexture::setActive(nullptr);
    RenderTexture::releaseTemporary(target);
}

TEST_F(RenderTest, SpriteKeepsItsRectInsideItsTexture)
{
    Texture2D t(64, 32);
    Sprite s(&t, Rect{32.0f, 0.0f, 64.0f, 16.0f}, Vector2(0.0f), 16.0f);
    // The rectangle asks for columns 32 to 96 of a texture 64 wide, so its width is cut to 32.
    EXPECT_EQ(s.rect(), (Rect{32.0f, 0.0f, 32.0f, 16.0f}));
    // In fractions of the texture: 32 / 64 across and 16 / 32 up.
    EXPECT_EQ(s.textureRect(), (Rect{0.5f, 0.0f, 0.5f, 0.5f}));
    EXPECT_EQ(s.bounds().min(), Vector3(0.0f));
    // At 16 pixels per unit the cut rectangle is 32 / 16 = 2 by 16 / 16 = 1, and a pivot of zero
    // puts its lower left corner at the origin.
    EXPECT_EQ(s.bounds().max(), Vector3(2.0f, 1.0f, 0.0f));
}
