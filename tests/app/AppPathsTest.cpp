/*
 * Checks how AppPaths picks the asset folder, the data folder and the folder of the running
 * binary. The asset tests build a small tree in a temporary folder, alter it or the AssetSearch
 * that describes it, and look at the folder, error or warnings that FindAssets returns. The data
 * folder test passes the flag and environment values as plain arguments, so it needs no files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AppPaths.hpp"
#include "support/TestEngine.hpp"

using app::AppPaths;
namespace fs = std::filesystem;

namespace {

// An installed layout: <prefix>/bin/ludo with <prefix>/share/ludo, plus a source tree and a loose folder.
class AssetSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* d : {"prefix/bin", "prefix/share/ludo", "src/assets", "other"})
            fs::create_directories(tmp.Path() / d);
    }
    // Filled by position: flag, environment, folder of the binary, data folder relative to it,
    // source tree. An empty flag or environment entry means that none was given.
    AppPaths::AssetSearch Search() const {
        return {"", "", tmp.Path() / "prefix/bin", "../share/ludo", tmp.Path() / "src/assets"};
    }
    // Expected folders are in canonical form: prefix/bin/../share/ludo has to come back as
    // prefix/share/ludo, with links in the temporary path resolved.
    fs::path At(const char* p) const { return fs::weakly_canonical(tmp.Path() / p); }
    testing_support::TempDir tmp;
};

TEST_F(AssetSearchTest, FollowsTheOrderFlagEnvironmentBesideInstallSource) {
    AppPaths::AssetSearch s = Search();
    EXPECT_EQ(AppPaths::FindAssets(s).folder, At("prefix/share/ludo")) << "an install finds its data folder";

    // Each step from here adds a candidate of higher rank and leaves the lower ones in place, so
    // the new one must win by order and not for want of others.
    fs::create_directories(tmp.Path() / "prefix/bin/assets");
    EXPECT_EQ(AppPaths::FindAssets(s).folder, At("prefix/bin/assets")) << "a folder beside the binary comes first";

    s.environment = (tmp.Path() / "other").string();
    EXPECT_EQ(AppPaths::FindAssets(s).folder, At("other"));

    // The source tree ranks last when found by itself, so getting it here can only be the flag's
    // doing.
    s.flag = tmp.Path() / "src/assets";
    EXPECT_EQ(AppPaths::FindAssets(s).folder, At("src/assets"));
}

TEST_F(AssetSearchTest, AMovedInstallStillFindsItsData) {
    fs::rename(tmp.Path() / "prefix", tmp.Path() / "moved");
    AppPaths::AssetSearch s = Search();
    s.exeDir = tmp.Path() / "moved/bin";
    s.sourceTree.clear();
    EXPECT_EQ(AppPaths::FindAssets(s).folder, At("moved/share/ludo"));
}

TEST_F(AssetSearchTest, FallsBackToTheSourceTree) {
    fs::remove_all(tmp.Path() / "prefix/share");
    EXPECT_EQ(AppPaths::FindAssets(Search()).folder, At("src/assets"));
}

TEST_F(AssetSearchTest, AFlagThatPointsNowhereIsAnError) {
    AppPaths::AssetSearch s = Search();
    s.flag = tmp.Path() / "missing";
    const auto found = AppPaths::FindAssets(s);
    EXPECT_FALSE(found.folder) << "never silently uses other assets than the ones asked for";
    EXPECT_NE(found.error.find("missing"), std::string::npos);
}

TEST_F(AssetSearchTest, AnEnvironmentValueThatPointsNowhereIsSkippedWithAWarning) {
    AppPaths::AssetSearch s = Search();
    s.environment = (tmp.Path() / "missing").string();
    const auto found = AppPaths::FindAssets(s);
    EXPECT_EQ(found.folder, At("prefix/share/ludo"));
    ASSERT_EQ(found.warnings.size(), 1u);
    EXPECT_NE(found.warnings[0].find("LUDO_ASSETS"), std::string::npos);
}

TEST_F(AssetSearchTest, NothingFoundNamesWhatWasTried) {
    AppPaths::AssetSearch s = Search();
    s.exeDir = tmp.Path() / "nowhere";
    s.sourceTree = tmp.Path() / "gone";
    const auto found = AppPaths::FindAssets(s);
    EXPECT_FALSE(found.folder);
    EXPECT_NE(found.error.find("gone"), std::string::npos);
    EXPECT_NE(found.error.find("--assets"), std::string::npos);
}

TEST(DataDirTest, FollowsTheOrderFlagEnvironmentXdgHome) {
    struct Case {
        const char* name;
        fs::path flag;
        std::string env, xdg, home;
        fs::path expected;
    };
    // A flag or LUDO_DATA_DIR value is taken as it stands, while the shared bases get a subfolder:
    // /x becomes /x/ludo and /h becomes /h/.local/share/ludo.
    const std::vector<Case> cases = {
        {"flag first", "/f", "/e", "/x", "/h", "/f"},
        {"then LUDO_DATA_DIR", "", "/e", "/x", "/h", "/e"},
        {"then XDG_DATA_HOME", "", "", "/x", "/h", "/x/ludo"},
        {"a relative XDG_DATA_HOME is ignored", "", "", "rel", "/h", "/h/.local/share/ludo"},
        {"then the home folder", "", "", "", "/h", "/h/.local/share/ludo"},
    };
    for (const auto& c : cases) EXPECT_EQ(AppPaths::DataDir(c.flag, c.env, c.xdg, c.home), c.expected) << c.name;
}

TEST(ExecutableDirTest, IsTheFolderOfThisTestBinary) {
    const fs::path dir = AppPaths::ExecutableDir();
    // An empty folder would turn the next check into a lookup in the working directory.
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::exists(dir / "ludo_app_tests"));
}

}  // namespace
