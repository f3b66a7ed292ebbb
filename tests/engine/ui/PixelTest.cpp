#include "UITest.h"

#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdlib>

using namespace engine;

// Drawn on EGL: a button's sliced sprite and its label, at two canvas scales.
class UIPixels : public UITest {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 200;

    void SetUp() override
    {
        UITest::SetUp();
        Screen::setSize(kWidth, kHeight);
        saved_ = QualitySettings::settings(0);
        QualitySettings::settings(0).resolutionScale = 1.0f;
        QualitySettings::settings(0).antiAliasing = 0;
        QualitySettings::setLevel(0);
    }
    void TearDown() override { QualitySettings::settings(0) = saved_; }

    /// A 32 x 32 texture: a red frame 4 pixels wide round white.
    Sprite* framedSprite()
    {
        auto* t = new Texture2D(32, 32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                bool edge = x < 4 || y < 4 || x >= 28 || y >= 28;
                t->setPixel32(x, y, edge ? Color32(255, 0, 0, 255) : Color32(255, 255, 255, 255));
            }
        }
        t->apply();
        auto* s = new Sprite(t, Rect{0, 0, 32, 32});
        s->setBorder(Vector4(4.0f));
        return s;
    }

    struct Frame {
        std::vector<uint8_t> rgba;
        Color32 at(int x, int y) const
        {
            const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
            return Color32(p[0], p[1], p[2], p[3]);
        }
    };

    Frame draw(float scale)
    {
        Object* canvas = makeCanvas();
        canvas->getComponent<Canvas>()->setScaleFactor(scale);
        Object* button = makeRect(canvas, "button", Vector2(120.0f, 60.0f));
        auto* image = button->addComponent<Image>();
        image->setSprite(framedSprite());
        image->setType(Image::Type::Sliced);
        Object* label = makeRect(button, "label", Vector2(120.0f, 60.0f));
        auto* text = label->addComponent<Text>();
        text->setText("OK");
        text->setFontSize(30);
        text->setColor(Color::black);
        text->setAlignment(TextAnchor::MiddleCenter);
        Renderer& r = w.world.service<Renderer>();
        r.requestFrame();
        w.step();
        Frame f{r.readPixels()};
        if (const char* keep = std::getenv("UI_PIXELS_PNG")) {
            r.savePng(std::string(keep) + std::to_string(static_cast<int>(scale)) + ".png");
        }
        destroyImmediate(canvas);
        return f;
    }

    QualityLevel saved_;
};

TEST_F(UIPixels, SlicedBordersKeepTheirSizeAndLabelsStaySharpWhenScaled)
{
    struct Measure {
        int darkRows = 0;
        int dark = 0;
        int grey = 0;
    };
    auto measure = [](const Frame& f, int x0, int y0, int x1, int y1) {
        Measure m;
        for (int y = y0; y < y1; ++y) {
            bool row = false;
            for (int x = x0; x < x1; ++x) {
                Color32 c = f.at(x, y);
                if (c.g < 128) {
                    ++m.dark;
                    row = true;
                }
                if (c.g > 40 && c.g < 215) {
                    ++m.grey;
                }
            }
            m.darkRows += row ? 1 : 0;
        }
        return m;
    };

    Frame small = draw(1.0f);
    if (small.rgba.empty()) {
        GTEST_SKIP() << "no GL context";
    }
    // Button 120 x 60 in the middle: 140..260 by 70..130; its frame is 4 pixels.
    EXPECT_EQ(small.at(141, 100), Color32(255, 0, 0, 255));
    EXPECT_EQ(small.at(143, 100), Color32(255, 0, 0, 255));
    EXPECT_EQ(small.at(150, 100), Color32(255, 255, 255, 255)); // the stretched middle, away from the label
    EXPECT_EQ(small.at(139, 100), Color32(0, 0, 0, 255));       // the clear colour around it
    Measure s = measure(small, 170, 86, 230, 114);              // the label's middle

    Frame big = draw(2.0f);
    // Twice the size: 80..320 by 40..160, and a frame of 8 pixels.
    EXPECT_EQ(big.at(81, 100), Color32(255, 0, 0, 255));
    EXPECT_EQ(big.at(86, 100), Color32(255, 0, 0, 255));
    EXPECT_EQ(big.at(100, 100), Color32(255, 255, 255, 255));
    Measure b = measure(big, 140, 72, 260, 128);

    ASSERT_GT(s.dark, 50);
    EXPECT_NEAR(static_cast<float>(b.darkRows) / static_cast<float>(s.darkRows), 2.0f, 0.25f);
    EXPECT_NEAR(static_cast<float>(b.dark) / static_cast<float>(s.dark), 4.0f, 0.8f);
    // Rendered at the pixel size it is shown at, the label's soft edge stays about one pixel wide, so
    // it is a smaller share of the bigger glyphs; a stretched image would keep the share.
    float edgeSmall = static_cast<float>(s.grey) / static_cast<float>(s.dark);
    float edgeBig = static_cast<float>(b.grey) / static_cast<float>(b.dark);
    EXPECT_LT(edgeBig, edgeSmall * 0.75f);
}
