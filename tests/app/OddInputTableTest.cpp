// Every entry point that reads a file from outside, over the same odd inputs: each is refused or used at once
// (never a hang on a pipe, never a read of an endless device or a huge file), with the documented exit status and
// one line that says what was wrong, written in a form safe for a terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "RunLudo.hpp"
#include "support/TestEngine.hpp"

namespace fs = std::filesystem;
using app_test::RunLudo;
using app_test::WriteAll;
using testing_support::TempDir;

namespace {

// The values index InputNames and each entry's expect array, so a new input needs a name and an
// expectation at the same position in both. InputCount must stay last, as it gives their number.
enum Input { Fifo, Device, Folder, LinkOutside, Sparse, Empty, NotUtf8, NulInLine, InputCount };
// The array takes its size from this list, so the compiler does not notice a missing name.
constexpr const char* InputNames[] = {"Fifo",   "DevZero", "Folder",  "LinkOutside",
                                      "Sparse", "Empty",   "NotUtf8", "NulInLine"};

// One way for a file to get into the game: where the file lies, how the game is started to read
// it, and what must follow for each odd input.
struct Entry {
    const char* name;
    // Where the odd input goes, under the run's work folder.
    fs::path (*place)(const fs::path& work);
    // May also write helper files, as GameArgs does, so it is called for its effect as well as its
    // result.
    std::vector<std::string> (*args)(const fs::path& work);
    // Called once to fill the link's target and again after the run to compare, so it must give
    // the same text each time.
    std::string (*sound)();  // good content, which the link outside points at
    // Indexed by Input, so the rows stand in the enum's order. All of them must be given: a row
    // left out would hold null pointers, and the test reads the first character of both patterns.
    struct Expect {
        int status;
        const char* line;  // a regular expression that one line of stderr matches ("" : none needed)
        const char* out;   // a regular expression stdout matches, or ""
    } expect[InputCount];
    // True demands exactly one matching line, false at least one.
    bool oneLine;  // the line is said once (a template's failure is also in the log of the scene load)
};

const std::string DumpScript = "wait 4\ndump\n";
// Read through the link, this gives 4321 in the dump; the rows with unusable preferences look for
// 5000 instead, so the two outcomes cannot be confused.
constexpr const char* KeptPrefs = "{\"version\": 1, \"ints\": {\"GoldKey\": 4321}}\n";

// Shared by the entries whose odd file lies in the data folder. The game finds that file by
// itself, so the arguments name only the folder and a sound script; a bad file there must not stop
// the run, hence status 0 throughout.
std::vector<std::string> GameArgs(const fs::path& work) {
    WriteAll(work / "dump.script", DumpScript);
    return {"--headless", "--data-dir", (work / "data").string(), "--script", (work / "dump.script").string()};
}

// Built at the first call and then shared by the test body and the name generator. The number of
// entries is repeated as the range 0 to 5 where the tests are instantiated, so the two must change
// together.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {"Script",
         [](const fs::path& w) { return w / "in.script"; },
         [](const fs::path& w) {
             return std::vector<std::string>{"--headless", "--data-dir", (w / "data").string(), "--script",
                                             (w / "in.script").string()};
         },
         [] { return std::string("wait 0.1\ndump\n"); },
         {{2, "^ludo: cannot read the script '.*in.script': a named pipe, not a regular file$", ""},
          {2, "^ludo: cannot read the script '.*in.script': a device, not a regular file$", ""},
          {2, "^ludo: the script '.*in.script' is a folder, not a file$", ""},
          {0, "", "\"scene\""},
          {2, "^ludo: cannot read the script '.*in.script': larger than 8388608 bytes$", ""},
          {0, "", ""},
          {2, "^ludo: .*in.script:1: unknown command '\\\\xff\\\\xfe\\\\x1b\\[2J\\\\x07' ", ""},
          {2, "^ludo: .*in.script:2: a NUL byte in the line$", ""}},
         true},
        {"Replay",
         [](const fs::path& w) { return w / "in.json"; },
         [](const fs::path& w) {
             // Here the link is followed and its 40 moves are replayed. An empty file has a
             // message of its own, apart from the one for text that is not JSON.
             return std::vector<std::string>{"--headless", "--data-dir", (w / "data").string(), "--replay",
                                             (w / "in.json").string()};
         },
         [] { return app_test::ReadAll(fs::path(LUDO_APP_FIXTURES) / "records" / "forty-turns.json"); },
         {{2, "^ludo: cannot replay: .*in.json cannot be read \\(.*a named pipe, not a regular file\\)$", ""},
          {2, "^ludo: cannot replay: .*in.json cannot be read \\(.*a device, not a regular file\\)$", ""},
          {2, "^ludo: cannot replay: .*in.json cannot be read \\(.*a folder, not a regular file\\)$", ""},
          {0, "", "replayed 40 moves"},
          {2, "^ludo: cannot replay: .*in.json cannot be read \\(.*larger than 1048576 bytes\\)$", ""},
          {2, "^ludo: cannot replay: .*in.json is empty$", ""},
          {2, "^ludo: cannot replay: .*in.json is not JSON \\(damaged or cut short\\)$", ""},
          {2, "^ludo: cannot replay: .*in.json is not JSON \\(damaged or cut short\\)$", ""}},
         true},
        // The record in the data folder: a bad one is kept aside and said on home; the game goes on.
        {"Record",
         [](const fs::path& w) { return w / "data" / "match.json"; },
         GameArgs,
         [] { return app_test::ReadAll(fs::path(LUDO_APP_FIXTURES) / "records" / "forty-turns.json"); },
         {{0, "^\\[warning\\] Saved match .*match.json cannot be read \\(.*a named pipe.*\\); kept as", "set aside"},
          {0, "^\\[warning\\] Saved match .*match.json cannot be read \\(.*a device.*\\); kept as", "set aside"},
          {0, "^\\[warning\\] Saved match .*match.json cannot be read \\(.*a folder.*\\); kept as", "set aside"},
          {0, "", "\"home\":\\{\"continue\":true"},
          {0, "^\\[warning\\] Saved match .*match.json cannot be read \\(.*larger than 1048576 bytes\\); kept as",
           "set aside"},
          {0, "^\\[warning\\] Saved match .*match.json is empty; kept as", "set aside"},
          {0, "^\\[warning\\] Saved match .*match.json is not JSON \\(damaged or cut short\\); kept as", "set aside"},
          {0, "^\\[warning\\] Saved match .*match.json is not JSON \\(damaged or cut short\\); kept as", "set aside"}},
         true},
        {"Prefs",
         [](const fs::path& w) { return w / "data" / "prefs.json"; },
         GameArgs,
         [] { return std::string(KeptPrefs); },
         {{0, "^\\[warning\\] Preferences file .*prefs.json cannot be read \\(.*a named pipe.*\\); kept as", "5000"},
          {0, "^\\[warning\\] Preferences file .*prefs.json cannot be read \\(.*a device.*\\); kept as", "5000"},
          {0, "^\\[warning\\] Preferences file .*prefs.json cannot be read \\(.*a folder.*\\); kept as", "5000"},
          {0, "", "\"gold\":4321"},
          {0, "^\\[warning\\] Preferences file .*prefs.json cannot be read \\(.*larger than 1048576 bytes\\); kept as",
           "5000"},
          {0, "^\\[warning\\] Preferences file .*prefs.json is corrupt \\(empty file\\); kept as", "5000"},
          {0, "^\\[warning\\] Preferences file .*prefs.json is corrupt \\(not valid JSON\\); kept as", "5000"},
          {0, "^\\[warning\\] Preferences file .*prefs.json is corrupt \\(not valid JSON\\); kept as", "5000"}},
         true},
        // The start scene's template in a copy of the assets: the game cannot start, status 1.
        {"Template",
         [](const fs::path& w) { return w / "assets" / "Scenes" / "Loading.json"; },
         [](const fs::path& w) {
             // Five frames bound a run that does start. Device and LinkOutside share one message,
             // because both are made as links that lead out of the assets; good content behind the
             // link does not help, unlike in the other entries.
             return std::vector<std::string>{
                 "--headless", "--assets", (w / "assets").string(), "--data-dir", (w / "data").string(),
                 "--frames",   "5"};
         },
         [] { return app_test::ReadAll(fs::path(LUDO_APP_FIXTURES) / "assets" / "Scenes" / "Loading.json"); },
         {{1, "^ludo: cannot start the scene \"Scenes/Loading\": resource \"Scenes/Loading.json\" is not a regular",
           ""},
          // A link out of the assets is refused whatever it points at.
          {1, "^ludo: cannot start the scene \"Scenes/Loading\": resource \"Scenes/Loading.json\" resolves outside",
           ""},
          {1, "^ludo: cannot start the scene \"Scenes/Loading\": resource \"Scenes/Loading.json\" is not a regular",
           ""},
          {1, "^ludo: cannot start the scene \"Scenes/Loading\": resource \"Scenes/Loading.json\" resolves outside",
           ""},
          {1, "^ludo: cannot start the scene .*Scenes/Loading.json: cannot be read \\(larger than 4194304 bytes\\)$",
           ""},
          {1, "^ludo: cannot start the scene .*Scenes/Loading.json: line 1, column 1: .*unexpected end of input", ""},
          {1, "^ludo: cannot start the scene .*Scenes/Loading.json: line 1, column 1: .*'\\\\xff'$", ""},
          {1, "^ludo: cannot start the scene .*Scenes/Loading.json: line 1, column 1: .*invalid literal", ""}},
         false},
    };
    return entries;
}

// Puts the chosen odd input at the given path. It returns void because ASSERT_EQ can be used only
// in such functions.
void Make(Input input, const fs::path& at, const fs::path& outside, const std::string& sound) {
    fs::create_directories(at.parent_path());
    std::error_code ec;
    // The name must be free: for the template a real file is already there, and mkfifo,
    // create_symlink and create_directory do not replace it.
    fs::remove_all(at, ec);
    switch (input) {
        case Fifo:
            // Nobody writes to this pipe, so a plain blocking open for reading would wait for
            // ever.
            ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
            break;
        case Device:
            // A link stands in for a device node, which an ordinary user may not create. Reading
            // /dev/zero never reaches an end.
            fs::create_symlink("/dev/zero", at);
            break;
        case Folder:
            fs::create_directory(at);
            break;
        case LinkOutside:
            // The target lies in a second temporary folder, outside both the data and the assets.
            WriteAll(outside / "kept", sound);
            fs::create_symlink(outside / "kept", at);
            break;
        case Sparse:
            WriteAll(at, "");
            // 1 << 30 is 1 GiB, far beyond the limits of 1, 4 and 8 MiB in the expected messages.
            // Growing the file by size alone writes no content, so it costs little disk where the
            // file system supports holes.
            fs::resize_file(at, uintmax_t{1} << 30);
            break;
        case Empty:
            WriteAll(at, "");
            break;
        case NotUtf8:
            // The byte 0xff cannot occur in UTF-8. The escape sequence after it clears a terminal
            // and \a rings its bell, so printing the line raw would have a visible effect.
            WriteAll(at, "\xff\xfe\x1b[2J\a tap\n");
            break;
        case NulInLine:
            // The length is given because the constructor would otherwise stop at the NUL: 9 bytes
            // for the first line, 2 for "wa", 1 for the NUL and 5 for the rest make 17.
            WriteAll(at, std::string("wait 0.1\nwa\0it 1\n", 17));
            break;
        // Not an input; listed so that the switch names every enumerator.
        case InputCount:
            break;
    }
}

// Splits at line breaks so that ^ and $ in the expectations hold for a single line. Text after the
// last break is kept, and a final break adds no empty line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

// The pair is an entry's index and an Input value; five entries by eight inputs make 40 tests.
class OddInputTableTest : public testing::TestWithParam<std::tuple<size_t, int>> {};

// Prepares one odd input, runs the game on it and holds status, messages and output against the
// entry's row. Whatever the row says, stderr must be free of raw control bytes.
TEST_P(OddInputTableTest, IsRefusedOrUsedAtOnceWithItsStatusAndOneLine) {
    const Entry& entry = Entries()[std::get<0>(GetParam())];
    const auto input = static_cast<Input>(std::get<1>(GetParam()));
    const Entry::Expect& expect = entry.expect[input];
    TempDir work, outside;
    // Only this entry needs its own assets, and the copy has to come before Make, which replaces
    // one file in it.
    if (std::string(entry.name) == "Template")
        fs::copy(fs::path(LUDO_APP_FIXTURES) / "assets", work.Path() / "assets", fs::copy_options::recursive);
    Make(input, entry.place(work.Path()), outside.Path(), entry.sound());
    const app_test::Outcome r = RunLudo(work.Path(), entry.args(work.Path()), 60);
    const std::string report = "stdout:\n" + r.out.substr(0, 1500) + "\nstderr:\n" + r.err.substr(0, 3000);
    EXPECT_EQ(r.status, expect.status) << report;
    if (*expect.line) {
        const std::regex line(expect.line);
        size_t matching = 0;
        // Each line adds 1 if the pattern occurs in it, so a message said twice is counted twice.
        for (const std::string& l : Lines(r.err)) matching += std::regex_search(l, line);
        if (entry.oneLine)
            EXPECT_EQ(matching, 1u) << report;
        else
            EXPECT_GE(matching, 1u) << report;
    }
    if (*expect.out) {
        EXPECT_TRUE(std::regex_search(r.out, std::regex(expect.out))) << report;
    }
    // Unsigned matters: where plain char is signed, 0xff would be negative and compare as below
    // 0x20. Line breaks are allowed, and so are the high bytes of ordinary UTF-8 text. One failure
    // per run is enough, hence the break.
    for (unsigned char c : r.err)
        if ((c < 0x20 && c != '\n') || c == 0x7f || c == 0xff) {
            ADD_FAILURE() << "a control or non-UTF-8 byte reached the terminal: " << static_cast<int>(c);
            break;
        }
    // Nothing is ever written through the link into the file it points at.
    if (input == LinkOutside) {
        // Applies even where the link is refused: the target must still equal a fresh copy of the
        // sound content.
        EXPECT_EQ(app_test::ReadAll(outside.Path() / "kept"), entry.sound());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEntryPoint, OddInputTableTest,
                         testing::Combine(testing::Range<size_t>(0, 5), testing::Range(0, int(InputCount))),
                         [](const auto& info) {
                             // The entry and input names are joined, as in ScriptFifo or
                             // PrefsEmpty, so each pair must give a different name.
                             return std::string(Entries()[std::get<0>(info.param)].name) +
                                    InputNames[std::get<1>(info.param)];
                         });

}  // namespace
