/*
 * Checks how AppInfo picks its data and assets folders when several sources could name them.
 * DataFolder works only from strings handed in, so its cases never touch the real environment.
 * AssetsFolder looks its variable up in the process environment, so that test sets one and unsets
 * it again. An empty string counts as a source that was not given, and the next one is tried.
 */
#include "engine/base/AppInfo.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using engine::AppInfo;

namespace {

TEST(AppInfoTest, TheDataFolderFollowsTheOrderOfItsSources) {
    struct Case {
        const char* name;
        std::string folderName, envData, xdg, home;
        std::filesystem::path expected;
    };
    // The environment's value is the folder itself; the other sources get the application's name
    // appended, so /xdg and sample give /xdg/sample.
    const Case cases[] = {
        {"the environment wins", "sample", "/env/data", "/xdg", "/home/u", "/env/data"},
        {"then an absolute XDG data home", "sample", "", "/xdg", "/home/u", "/xdg/sample"},
        {"a relative XDG data home is ignored", "sample", "", "rel/xdg", "/home/u", "/home/u/.local/share/sample"},
        {"then the home folder", "sample", "", "", "/home/u", "/home/u/.local/share/sample"},
        {"then the working folder", "sample", "", "", "", ".sample"},
        {"an unnamed application still gets its own folder", "", "", "/xdg", "", "/xdg/app"},
    };
    for (const Case& c : cases) {
        AppInfo info;
        info.folderName = c.folderName;
        EXPECT_EQ(info.DataFolder(c.envData, c.xdg, c.home), c.expected) << c.name;
    }
}

TEST(AppInfoTest, TheAssetsFolderComesFromTheNamedVariableThenTheSourceTree) {
    AppInfo info;
    EXPECT_EQ(info.AssetsFolder(), "assets") << "nothing named: the working folder's";
    info.sourceAssets = "/src/assets";
    EXPECT_EQ(info.AssetsFolder(), "/src/assets");
    info.assetsEnv = "SAMPLE_APP_ASSETS_FOR_TEST";
    ::setenv(info.assetsEnv.c_str(), "/from/env", 1);
    EXPECT_EQ(info.AssetsFolder(), "/from/env");
    ::setenv(info.assetsEnv.c_str(), "", 1);
    EXPECT_EQ(info.AssetsFolder(), "/src/assets") << "an empty value counts as unset";
    ::unsetenv(info.assetsEnv.c_str());
}

}  // namespace
