/*
 * Runs tables of edits against TextEdit and checks text and cursor after each step, counting in
 * characters where the strings hold multi-byte UTF-8. Apply turns a step's operation name into a
 * call, and one editor carries its state through all steps of a case. Further tests cover the
 * drawn caret, the finished name with its fallback, and agreement with the name cleaning in
 * online::PlayerName.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "online/PlayerName.hpp"
#include "ui/TextEdit.hpp"

namespace {

using ui::TextEdit;

// One step of editing: the key or the text, then the text and cursor that must follow.
struct Step {
    const char* op;  // "type", "bs", "del", "left", "right", "home", "end", "replace"
    std::string arg;
    std::string text;
    size_t cursor;
};

// An operation name that matches none of these changes nothing. The text argument matters to
// "type" and "replace"; the other operations ignore it.
void Apply(TextEdit& e, const Step& s) {
    const std::string op = s.op;
    if (op == "type") e.Insert(s.arg);
    if (op == "bs") e.Backspace();
    if (op == "del") e.Delete();
    if (op == "left") e.Left();
    if (op == "right") e.Right();
    if (op == "home") e.Home();
    if (op == "end") e.End();
    // Replace is given cursor 2 whatever the text, so the table expects 1 for "a", where 2 would
    // lie past the end.
    if (op == "replace") e.Replace(s.arg, 2);
}

TEST(TextEditTest, EditingMovesTheCursorByCharactersNotBytes) {
    struct Case {
        const char* name;
        std::string start;
        std::vector<Step> steps;
    };
    // In the limit case, Z is refused because sixteen characters are already there, even with the
    // cursor at the start. Deleting one leaves room for one, so of "éé" just the first goes in and
    // the cursor moves to 1.
    const std::vector<Case> cases = {
        {"typing appends at the end", "", {{"type", "An", "An", 2}, {"type", "a", "Ana", 3}}},
        {"left then typing inserts before the cursor",
         "Aa",
         {{"left", "", "Aa", 1}, {"type", "n", "Ana", 2}, {"home", "", "Ana", 0}, {"type", "J", "JAna", 1}}},
        {"backspace and delete take one whole character",
         "Zoë李",
         {{"bs", "", "Zoë", 3}, {"left", "", "Zoë", 2}, {"del", "", "Zo", 2}, {"bs", "", "Z", 1}}},
        {"the ends hold the cursor",
         "ab",
         {{"right", "", "ab", 2},
          {"del", "", "ab", 2},
          {"home", "", "ab", 0},
          {"left", "", "ab", 0},
          {"bs", "", "ab", 0},
          {"end", "", "ab", 2}}},
        {"four-byte characters and other scripts",
         "",
         {{"type", "Ωμέγα", "Ωμέγα", 5},
          {"type", "😀", "Ωμέγα😀", 6},
          {"left", "", "Ωμέγα😀", 5},
          {"bs", "", "Ωμέγ😀", 4},
          {"type", "ש", "Ωμέγש😀", 5}}},
        {"the limit is sixteen characters, also mid-text",
         "",
         {{"type", "abcdefghijklmnopqrstu", "abcdefghijklmnop", 16},
          {"home", "", "abcdefghijklmnop", 0},
          {"type", "Z", "abcdefghijklmnop", 0},
          {"del", "", "bcdefghijklmnop", 0},
          {"type", "éé", "ébcdefghijklmnop", 1}}},
        {"control, direction and zero-width characters are dropped, bad bytes too",
         "",
         {{"type", "A\tb\n\x1b\u202e\u2066c\u200b\xff\xc3", "Abc", 3}}},
        {"a page's input replaces the whole text, cursor clamped",
         "old",
         {{"replace", "Mia", "Mia", 2},
          {"replace", "a", "a", 1},
          {"replace", std::string(20, 'x'), std::string(16, 'x'), 2}}},
    };
    for (const Case& c : cases) {
        TextEdit e(c.start);
        EXPECT_EQ(e.Cursor(), e.Length()) << c.name << ": a field opens with the cursor at the end";
        // Each step starts from what the previous one left, so the order of steps within a case is
        // part of the expectation.
        for (size_t k = 0; k < c.steps.size(); ++k) {
            Apply(e, c.steps[k]);
            EXPECT_EQ(e.Text(), c.steps[k].text) << c.name << ", step " << k;
            EXPECT_EQ(e.Cursor(), c.steps[k].cursor) << c.name << ", step " << k;
        }
    }
}

TEST(TextEditTest, TheCaretIsDrawnAtTheCursor) {
    TextEdit e("Zoë");
    // The cursor goes from 3 to 2, which puts the caret before the two-byte ë and not inside it.
    e.Left();
    EXPECT_EQ(e.Shown("|"), "Zo|ë");
    e.Home();
    EXPECT_EQ(e.Shown("|"), "|Zoë");
}

TEST(TextEditTest, AFinishedNameIsTrimmedAndNeverEmpty) {
    struct Case {
        std::string typed;
        std::string finished;
    };
    // Runs of spaces inside a name shrink to one, and text that is empty after cleaning, such as
    // spaces or zero-width characters alone, gives the fallback.
    const std::vector<Case> cases = {
        {"Ana", "Ana"},   {"  Ana  ", "Ana"},      {"Ana   Lu", "Ana Lu"}, {"", "Red"},
        {"     ", "Red"}, {"\u200b\u202e", "Red"}, {"李 小龙", "李 小龙"},
    };
    for (const Case& c : cases) {
        TextEdit e;
        e.Insert(c.typed);
        EXPECT_EQ(e.Finished("Red"), c.finished) << "'" << c.typed << "'";
    }
}

// A name typed here is the one a room's server keeps: both clean it the same way.
TEST(TextEditTest, CleansNamesAsTheRoomServerDoes) {
    // The raw bytes include a cut-off sequence, an overlong form and an encoded surrogate. The "b"
    // stands in a literal of its own because \xfeb would be read as one hex escape. The last entry
    // has 19 characters, but 7 once its spaces are collapsed, so it shows whether the limit is
    // applied before or after collapsing.
    const std::vector<std::string> raws = {
        "Ana",
        "  Ana  Lu  ",
        std::string(40, 'q'),
        "Zoë\u202eevil",
        "a\xff\xfe"
        "b",
        "\xe2\x80",
        "tab\there",
        "  \u2067x\u2069  ",
        "😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀",
        "\xc0\xaf",
        "\xed\xa0\x80z",
        "a     b     c     d",
    };
    // The two results are compared with each other and not with fixed strings, so a change to one
    // cleaning rule has to be made in both.
    for (const std::string& raw : raws) EXPECT_EQ(TextEdit::Clean(raw), online::PlayerName::Clean(raw)) << raw;
}

}  // namespace
