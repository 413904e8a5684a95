/*
 * Stores small named texts in a folder on disk and checks their round trip, their permission bits
 * and their removal. Each test points SessionSecrets at a subfolder of its own temporary folder,
 * which lets it look at the disk beside and inside that subfolder.
 */
#include "engine/platform/SessionSecrets.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/TestEngine.hpp"

namespace engine {
namespace {

// A secret is readable by this user alone: its folder 0700, its file 0600.
TEST(SessionSecretsTest, KeptForThisUserAloneAndRemoved) {
    testing_support::TempDir dir;
    SessionSecrets secrets(dir.Path() / "online");
    std::string error;
    ASSERT_TRUE(secrets.Save("online-seat", "a\nb\nc", error)) << error;
    EXPECT_EQ(secrets.Load("online-seat"), std::optional<std::string>("a\nb\nc"));
    // The word struct is needed because stat also names the function called below.
    struct stat file {
    }, folder{};
    ASSERT_EQ(stat((dir.Path() / "online" / "online-seat").c_str(), &file), 0);
    ASSERT_EQ(stat((dir.Path() / "online").c_str(), &folder), 0);
    // The mask drops the file type bits that st_mode carries beside the permissions.
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    secrets.Remove("online-seat");
    EXPECT_FALSE(secrets.Load("online-seat").has_value());
}

// A name cannot lead outside the folder.
TEST(SessionSecretsTest, NamesThatCouldLeaveTheFolderAreRefused) {
    testing_support::TempDir dir;
    SessionSecrets secrets(dir.Path() / "inner");
    const std::vector<std::string> names = {"", "../outside", "a/b", ".", "..", "seat.txt", std::string(65, 'a')};
    for (const std::string& name : names) {
        std::string error;
        EXPECT_FALSE(secrets.Save(name, "x", error)) << name;
        // A refusal has to give a reason as well as fail, so each name starts with an empty error
        // text.
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_FALSE(secrets.Load(name).has_value()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "outside"));
}

}  // namespace
}  // namespace engine
