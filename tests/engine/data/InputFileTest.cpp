/*
 * Checks InputFile, which reads a whole file into memory or explains in one line why it did not.
 * The first test puts one kind of thing at a path, reads it and compares status, bytes and error
 * text. The others check the size caps, given as a Kind or as a number of bytes, and Printable,
 * which turns arbitrary bytes into text that can be shown on a terminal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "engine/data/InputFile.hpp"
#include "support/TestEngine.hpp"

using engine::InputFile;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// test reads it.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Whatever sits at the path, the read answers at once with a status and one sentence naming the path;
// it never blocks, never reads what is not a regular file, never takes more memory than the cap.
TEST(InputFileTest, EveryKindOfThingAtThePathGetsItsStatusWithoutBlocking) {
    struct Case {
        const char* name;
        // Builds the thing to be read at `at`; `outside` is a second folder, for what a link
        // points to.
        std::function<void(const fs::path& at, const fs::path& outside)> make;
        InputFile::Status status;
        const char* why;  // what the error says, after the path
        // Compared only when the expected status is Ok.
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"a regular file", [](const fs::path& at, const fs::path&) { WriteBytes(at, "wait 1\n"); },
         InputFile::Status::Ok, "", "wait 1\n"},
        {"nothing", [](const fs::path&, const fs::path&) {}, InputFile::Status::Missing, "No such file", ""},
        {"a named pipe without a writer",
         [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         InputFile::Status::NotAFile, "a named pipe, not a regular file", ""},
        {"an endless device", [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/zero", at); },
         InputFile::Status::NotAFile, "a device, not a regular file", ""},
        {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }, InputFile::Status::NotAFile,
         "a folder, not a regular file", ""},
        {"a socket",
         [](const fs::path& at, const fs::path&) {
             // bind leaves a socket file behind that outlives the descriptor. Opening such a file
             // by its path fails in the kernel, so this case expects the system's own message, not
             // a sentence about the kind of file.
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             // sun_path is a short fixed array, so a long temporary path might not fit. The strict
             // comparison leaves room for the closing NUL, which the zeroed addr supplies because
             // copy adds none.
             ASSERT_LT(at.string().size(), sizeof addr.sun_path);
             at.string().copy(addr.sun_path, sizeof addr.sun_path - 1);
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
             ::close(fd);
         },
         InputFile::Status::Unreadable, "No such device or address", ""},
        {"a link to a file elsewhere",
         [](const fs::path& at, const fs::path& outside) {
             WriteBytes(outside / "real", "dump\n");
             fs::create_symlink(outside / "real", at);
         },
         InputFile::Status::Ok, "", "dump\n"},
        {"a huge sparse file",
         [](const fs::path& at, const fs::path&) {
             WriteBytes(at, "");
             // Sets the length to 1 GiB without writing the data, far over the 8388608 bytes a
             // Script may have.
             fs::resize_file(at, uintmax_t{1} << 30);
         },
         InputFile::Status::TooLarge, "larger than 8388608 bytes", ""},
        {"an empty file", [](const fs::path& at, const fs::path&) { WriteBytes(at, ""); }, InputFile::Status::Ok, "",
         ""},
        {"bytes that are not UTF-8 and a NUL",
         [](const fs::path& at, const fs::path&) { WriteBytes(at, std::string("\xff\xfe\0tap\n", 7)); },
         InputFile::Status::Ok, "", std::string("\xff\xfe\0tap\n", 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh folders for each case, so every thing can be built under the same name, input.
        TempDir dir, outside;
        const fs::path at = dir.Path() / "input";
        c.make(at, outside.Path());
        const InputFile::Result r = InputFile::Read(at, InputFile::Kind::Script);
        EXPECT_EQ(r.status, c.status) << r.error;
        if (c.status == InputFile::Status::Ok) {
            ASSERT_TRUE(r.bytes);
            EXPECT_EQ(*r.bytes, c.bytes);
            continue;
        }
        EXPECT_FALSE(r.bytes);
        // A refusal carries no bytes, and its single line must name both the path and the reason.
        EXPECT_NE(r.error.find(at.string()), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line";
    }
}

TEST(InputFileTest, EachKindHasItsOwnCap) {
    TempDir dir;
    const fs::path file = dir.Path() / "two-mib";
    // 2u << 20 is 2097152 bytes: over the caps of Record and Prefs, within those of Template and
    // Script.
    WriteBytes(file, std::string(2u << 20, ' '));
    EXPECT_EQ(InputFile::Read(file, InputFile::Kind::Record).status, InputFile::Status::TooLarge);
    EXPECT_EQ(InputFile::Read(file, InputFile::Kind::Prefs).status, InputFile::Status::TooLarge);
    EXPECT_EQ(InputFile::Read(file, InputFile::Kind::Template).status, InputFile::Status::Ok);
    EXPECT_EQ(InputFile::Read(file, InputFile::Kind::Script).status, InputFile::Status::Ok);
    EXPECT_EQ(InputFile::Read(file, size_t{2u << 20}).status, InputFile::Status::Ok);  // exactly the cap
}

TEST(InputFileTest, PrintableEscapesWhatWouldDriveATerminal) {
    struct Case {
        const char* name;
        std::string in, out;
    };
    // Backslashes are doubled so that the output stays unambiguous: the typed characters \x41 come
    // out as \\x41 and cannot be taken for an escaped byte. Strings with a NUL give their length,
    // or they would end there. The CSI literal is split because a hex escape would swallow the 2
    // that follows it.
    const std::vector<Case> cases = {
        {"plain text", "tap StartBtn", "tap StartBtn"},
        {"an escape sequence and a bell", "\x1b[2J\a", "\\x1b[2J\\x07"},
        {"a NUL and a newline", std::string("a\0b\nc", 5), "a\\x00b\\x0ac"},
        {"delete", "x\x7f", "x\\x7f"},
        {"a backslash stays readable as one", "a\\x41", "a\\\\x41"},
        {"UTF-8 is kept", "Gr\xc3\xbcn \xe2\x98\x85", "Gr\xc3\xbcn \xe2\x98\x85"},
        {"bytes that are not UTF-8", "\xff\xfe", "\\xff\\xfe"},
        {"a cut sequence", "\xe2\x98", "\\xe2\\x98"},
        {"a C1 control written as UTF-8 (CSI)",
         "\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
    };
    for (const Case& c : cases) EXPECT_EQ(InputFile::Printable(c.in), c.out) << c.name;
    // The limit counts the text and not the dots: of 300 letters the first 10 are kept and three
    // dots are added.
    EXPECT_EQ(InputFile::Printable(std::string(300, 'a'), 10), "aaaaaaaaaa...");
}

}  // namespace
