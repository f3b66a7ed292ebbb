#include "foundation/data/DirectoryEx.h"

#include "../Support.h"

#include "engine/platform/Files.h"

#include <gtest/gtest.h>

using namespace quel_test;
using Quel::DirectoryEx;

TEST(DirectoryEx, AutoCreatePathMakesTheFolderWithItsParents)
{
    TempFolder folder;
    EXPECT_EQ(DirectoryEx::autoCreatePath(folder / "a/b/c"), folder / "a/b/c");
    EXPECT_TRUE(engine::files::isDirectory(folder / "a/b/c"));
    EXPECT_EQ(DirectoryEx::autoCreatePath(folder / "a/b/c"), folder / "a/b/c");
}

TEST(DirectoryEx, DirectoryCopyCopiesTheTreeAndReplacesFiles)
{
    TempFolder folder;
    writeFile(folder / "seed", "");
    DirectoryEx::autoCreatePath(folder / "src/sub/deeper");
    writeFile(folder / "src/a.txt", "new a");
    writeFile(folder / "src/noext", "n");
    writeFile(folder / "src/sub/b.json", "b");
    writeFile(folder / "src/sub/deeper/c", "c");
    DirectoryEx::autoCreatePath(folder / "dst");
    writeFile(folder / "dst/a.txt", "old a");
    writeFile(folder / "dst/kept", "k");

    DirectoryEx::directoryCopy(folder / "src", folder / "dst");
    EXPECT_EQ(engine::files::readText(folder / "dst/a.txt"), "new a");
    EXPECT_EQ(engine::files::readText(folder / "dst/noext"), "n");
    EXPECT_EQ(engine::files::readText(folder / "dst/kept"), "k");
    EXPECT_EQ(engine::files::readText(folder / "dst/sub/deeper/c"), "c");

    DirectoryEx::directoryCopy(folder / "src", folder / "flat", false);
    EXPECT_EQ(folder.names("flat"), (std::vector<std::string>{"a.txt", "noext"}));
}

TEST(DirectoryEx, DirectoryCopyOfAMissingFolderRaises)
{
    TempFolder folder;
    try {
        DirectoryEx::directoryCopy(folder / "nope", folder / "dst");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Source directory does not exist or could not be found: " + (folder / "nope"));
    }
    EXPECT_FALSE(engine::files::exists(folder / "dst"));
}
