/*
 * Checks which paths Folders gives for each source it can take them from: a home folder set by
 * useHome, the XDG variables with HOME behind them, and the data folder. Both the chosen home and
 * the environment belong to the whole process, so a test has to undo what it sets. An empty
 * useHome hands the choice back to the environment, and ScopedEnvironment restores the variables.
 * The user folders are looked up anew on each call, which lets one test change a variable and ask
 * again.
 */
#include "engine/platform/Folders.h"

#include "engine/platform/Files.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

using namespace engine;
using engine::test::TempFolder;

namespace {

/// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    ~ScopedEnvironment()
    {
        // Newest first, so a variable set twice ends with its value from before the first set.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            const auto& [name, value] = *it;
            // A variable that was unset has to be removed again; setting it to an empty string
            // would leave it present.
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    // Pass a null value to unset the variable.
    void set(const std::string& name, const char* value)
    {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before the change, because the pointer from getenv may no longer
        // be valid after setenv or unsetenv.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            ::setenv(name.c_str(), value, 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Holds the function rather than its result, so the path is asked for only after the test has
// chosen a home.
struct Folder {
    const char* name;
    std::function<std::string()> path;
};

const Folder kUserFolders[] = {
    {"persistent data", Folders::persistentDataPath},
    {"application data", Folders::applicationDataPath},
    {"temporary cache", Folders::temporaryCachePath},
};

} // namespace

TEST(Folders, UseHomePutsTheUserFoldersUnderItAndCreatesThem)
{
    TempFolder home;
    // The trailing slash must not show up as a double slash in the paths below.
    Folders::useHome(home.path() + "/");
    const char* expected[] = {"data", "config", "cache"};
    for (std::size_t i = 0; i < std::size(kUserFolders); ++i) {
        SCOPED_TRACE(kUserFolders[i].name);
        EXPECT_EQ(kUserFolders[i].path(), home / expected[i]);
        EXPECT_TRUE(files::isDirectory(home / expected[i]));
    }
    // The home would otherwise stay set for later tests in the same process.
    Folders::useHome("");
}

TEST(Folders, XdgVariablesChooseTheFoldersAndRelativeOnesAreIgnored)
{
    TempFolder home;
    ScopedEnvironment env;
    env.set("HOME", home.path().c_str());
    Folders::useHome("");

    struct Case {
        const char* variable;
        std::function<std::string()> path;
        const char* fallback; ///< Under HOME when the variable is unset or relative.
        const char* product;  ///< Added to the variable's folder.
    };
    // The configuration folder is the odd one out: it gets no product name, neither under HOME nor
    // under the variable.
    const Case cases[] = {
        {"XDG_DATA_HOME", Folders::persistentDataPath, "/.local/share/Handhold", "/Handhold"},
        {"XDG_CONFIG_HOME", Folders::applicationDataPath, "/.config", ""},
        {"XDG_CACHE_HOME", Folders::temporaryCachePath, "/.cache/Handhold", "/Handhold"},
    };
    // Each variable goes through three states: unset, relative and absolute. Only the absolute one
    // replaces the fallback.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        env.set(c.variable, nullptr);
        EXPECT_EQ(c.path(), home.path() + c.fallback);
        env.set(c.variable, "relative/xdg");
        EXPECT_EQ(c.path(), home.path() + c.fallback);
        const std::string xdg = home / "xdg";
        env.set(c.variable, xdg.c_str());
        EXPECT_EQ(c.path(), xdg + c.product);
        // Nothing here made the folder, so asking for the path must have created it.
        EXPECT_TRUE(files::isDirectory(xdg + c.product));
    }
}

TEST(Folders, StreamingAssetsLiveInTheDataFolder)
{
    const std::string data = Folders::dataPath();
    EXPECT_TRUE(data.starts_with('/')) << data;
    EXPECT_TRUE(data.ends_with("/assets")) << data;
    EXPECT_EQ(Folders::streamingAssetsPath(), data + "/StreamingAssets");
}
