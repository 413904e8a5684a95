#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/ServerHost.hpp"
#include "support/TestEngine.hpp"

// Where the game looks for the room server it hosts: beside itself (installed) or in its build tree, and only a
// file that may be run.

namespace {

void Program(const std::filesystem::path& p, bool runnable) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/sh\n";
    chmod(p.c_str(), runnable ? 0755 : 0644);
}

TEST(ServerHost, TheServerIsFoundBesideTheGameOrInItsBuildTreeOnly) {
    struct Case {
        const char* what;
        const char* placed;  // relative to the folder, or null
        bool runnable;
        bool found;
    };
    const Case cases[] = {
        {"installed beside the game", "bin/ludo-server", true, true},
        {"the build tree's server folder", "server/ludo-server", true, true},
        {"a file that may not be run", "bin/ludo-server", false, false},
        {"none at all", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        if (c.placed) Program(dir.Path() / c.placed, c.runnable);
        const std::filesystem::path game = dir.Path() / "bin" / "ludo";
        const std::filesystem::path found = app::ServerHost::BesideExecutable(game);
        EXPECT_EQ(!found.empty(), c.found) << found;
        if (c.found) {
            EXPECT_EQ(found, dir.Path() / c.placed);
        }
    }
}

TEST(ServerHost, TheLocalNetworksAddressIsAnIpv4Address) {
    const std::string a = app::ServerHost::LocalNetworkAddress();
    int parts = 0;
    for (char ch : a) parts += ch == '.';
    EXPECT_EQ(parts, 3) << a;
}

}  // namespace
