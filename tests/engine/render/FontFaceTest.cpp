/*
 * Looks up fonts by name and renders single glyphs from them, covering both the fonts shipped with
 * the game and files that cannot be read. A lookup goes through the resources folder, a setting
 * shared by the whole process, which one test points at a temporary folder and clears again at its
 * end. The glyph test compares the two image kinds for the same letter.
 */
#include "RenderFixture.h"

#include "engine/platform/Folders.h"
#include "engine/render/FontFace.h"
#include "engine/scene/Resources.h"

#include "../platform/TempFolder.h"

#include <filesystem>
#include <fstream>

using namespace engine;

TEST(FontFace, TheGameFontsComeFromItsOwnData)
{
    // Copied into the resources at build time: none is read from the system's font folders.
    for (const char* name : {"Comfortaa-Bold", "Comfortaa-Regular", "Quicksand-Bold", "Quicksand-Medium"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(std::filesystem::is_regular_file(Folders::dataPath() + "/resources/fonts/" + name + ".ttf"));
        FontFace* face = FontFace::named(name);
        ASSERT_NE(face, nullptr);
        // Glyph 0 is what a font gives for a character it lacks.
        EXPECT_NE(face->index(U'A'), 0u);
        EXPECT_GT(face->ascender(), 0.0f);
        EXPECT_LT(face->descender(), 0.0f);
        EXPECT_EQ(FontFace::named(name), face) << "one face a font, shared";
    }
}

TEST(FontFace, UnreadableFontsAreLoggedAndGiveNone)
{
    test::TempFolder folder;
    std::filesystem::create_directories(folder.path() + "/fonts");
    // A sound font under a name used nowhere else, so finding it shows that the new folder is
    // searched and not that a face loaded earlier was returned.
    std::filesystem::copy_file(Folders::dataPath() + "/resources/fonts/Quicksand-Bold.ttf",
                               folder.path() + "/fonts/Copied-Bold.ttf");
    std::ofstream(folder.path() + "/fonts/Broken-Bold.ttf") << "not a font at all";
    // Opening the stream and writing nothing leaves a file of zero bytes.
    std::ofstream(folder.path() + "/fonts/Empty-Bold.ttf");
    Resources::setFolder(folder.path());
    struct Case {
        const char* name;
        bool found;
    };
    const Case cases[] = {{"Copied-Bold", true},
                          {"Broken-Bold", false},
                          {"Empty-Bold", false},
                          {"NoSuchFace-Bold", false},
                          {"/no/such/folder/font.ttf", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(FontFace::named(c.name) != nullptr, c.found);
        EXPECT_EQ(log.errors() > 0, !c.found);
        // A second capture, so that only errors from the repeated lookup are counted.
        LogCapture again;
        FontFace::named(c.name);
        EXPECT_EQ(again.errors(), 0) << "a failed name is logged once";
    }
    // Otherwise later lookups would go to the temporary folder after it is gone.
    Resources::setFolder({});
}

TEST(FontFace, GlyphImagesOfBothKinds)
{
    FontFace* face = FontFace::named("Comfortaa-Bold");
    ASSERT_NE(face, nullptr);
    FontFace::Bitmap coverage;
    FontFace::Bitmap field;
    ASSERT_TRUE(face->render(face->index(U'H'), 32, FontFace::Image::Coverage, coverage));
    ASSERT_TRUE(face->render(face->index(U'H'), 32, FontFace::Image::DistanceField, field));
    EXPECT_GT(coverage.width, 10);
    // One byte for each pixel, with no padding at the ends of rows.
    EXPECT_EQ(coverage.pixels.size(), static_cast<std::size_t>(coverage.width * coverage.height));
    EXPECT_GT(field.width, coverage.width) << "a distance field spreads beyond the outline";
    EXPECT_NEAR(coverage.advance, field.advance, 1.0f);
    FontFace::Bitmap space;
    // A space renders successfully with no pixels at all. Callers have to use the advance and must
    // not take an empty image for a failure.
    EXPECT_TRUE(face->render(face->index(U' '), 32, FontFace::Image::Coverage, space));
    EXPECT_TRUE(space.pixels.empty());
    EXPECT_GT(space.advance, 0.0f);
    // A size of zero is refused with false.
    EXPECT_FALSE(face->render(face->index(U'H'), 0, FontFace::Image::Coverage, coverage));
}
