/*
 * Builds a small web folder with a hidden file, a subfolder and a link leading out, then checks
 * which request targets WebFiles::Find turns into a file and which it refuses.
 */
#include "net/WebFiles.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace net {
namespace {

TEST(WebFilesTest, OnlyFilesInsideTheFolderAreServed) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folders.
    const fs::path root = fs::temp_directory_path() / ("web-files-test-" + std::to_string(::getpid()));
    const fs::path outside = root.parent_path() / (root.filename().string() + "-secret.txt");
    fs::create_directories(root / "sub");
    std::ofstream(root / "index.html") << "page";
    std::ofstream(root / "ludo.wasm") << "wasm";
    std::ofstream(root / ".hidden") << "no";
    std::ofstream(outside) << "secret";
    fs::create_symlink(outside, root / "leak.txt");

    // A null file name means that Find must return nothing. A query is dropped before the lookup,
    // "/" stands for index.html, and %2e%2e is ".." in percent-encoding.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"/", "index.html"},
        {"/?room=K7QX2M", "index.html"},
        {"/ludo.wasm", "ludo.wasm"},
        {"/../", nullptr},
        {"/sub/../../etc/passwd", nullptr},
        {"/%2e%2e/etc/passwd", nullptr},
        {"/.hidden", nullptr},
        {"/leak.txt", nullptr},  // a link that leads out
        {"/sub", nullptr},       // a folder
        {"/missing.js", nullptr},
        {"//etc/passwd", nullptr},
        {"relative", nullptr},
    };
    for (const auto& [target, file] : cases) {
        const auto found = WebFiles::Find(root, target);
        if (file) {
            ASSERT_TRUE(found) << target;
            EXPECT_EQ(found->filename(), file) << target;
        } else {
            EXPECT_FALSE(found) << target;
        }
    }
    EXPECT_EQ(WebFiles::ContentType("x/ludo.wasm"), "application/wasm");
    fs::remove_all(root);
    // remove_all deletes the link but does not follow it, so the file it pointed to needs its own
    // removal.
    fs::remove(outside);
}

}  // namespace
}  // namespace net
