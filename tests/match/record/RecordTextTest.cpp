#include "match/record/RecordText.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using match::MatchRecord;

MatchRecord Table() {
    MatchRecord r;
    r.seats = {{0, false, "", "Player 1"}, {2, true, "hard", "Computer"}};
    r.rules = {"captureRoll"};
    r.seed = 42;
    r.digest = "0123456789abcdef";
    return r;
}

// The kept text is what the whole writer gives, save after save, as a match grows, is taken back and is begun anew.
TEST(RecordTextTest, EverySaveOfAPlayedMatchIsTheWholeWritersText) {
    match::RecordText text;
    MatchRecord r = Table();
    const auto expectSame = [&](const char* step) {
        EXPECT_EQ(text.Of(r), MatchRecord::Serialize(r)) << step << " after " << r.moves.size() << " moves";
    };
    expectSame("the first save");
    for (int i = 0; i < 40; ++i) {
        r.rolled = MatchRecord::Roll{1 + i % 6, i % 7 == 3};
        expectSame("a roll");
        r.rolled.reset();
        r.moves.push_back({1 + i % 6, i % 5 == 4 ? MatchRecord::Passed : i % 4, i % 7 == 3});
        r.digest[i % 16] = "0123456789abcdef"[(i * 7) % 16];
        expectSame("a move");
    }
    // An undo takes moves back, and the moves played after it differ from those taken back.
    r.moves.resize(25);
    r.rolled = MatchRecord::Roll{5, false};
    expectSame("an undo");
    r.moves.push_back({5, 3});
    r.rolled.reset();
    expectSame("a move after the undo");
    r.moves[10].piece = 2;  // a move taken back and played another way, the same count as before
    expectSame("the same length, another move");
    r.moves.clear();
    expectSame("all moves taken back");

    r.drawn = 1;
    r.allowUndo = false;
    expectSame("the drawn seat and no undo");
    r.finished = true;
    expectSame("finished");

    // A new match at another table: nothing of the old one's text stays.
    MatchRecord next = Table();
    next.seats.push_back({1, true, "easy", "Third"});
    next.rules.clear();
    next.seed = 18446744073709551615ull;
    next.moves = {{6, 0}, {2, 0, true}};
    EXPECT_EQ(text.Of(next), MatchRecord::Serialize(next));
    next.seed = 7;
    EXPECT_EQ(text.Of(next), MatchRecord::Serialize(next));
    next.rules = {"captureRoll", "other"};
    EXPECT_EQ(text.Of(next), MatchRecord::Serialize(next));
}

// Players' names and odd digests are written as the whole writer writes them.
TEST(RecordTextTest, OddTextIsWrittenTheSameWay) {
    struct Case {
        const char* name;
        std::string seatName;
        std::string digest;
    };
    const std::vector<Case> cases = {
        {"quotes and a backslash", "a \"b\" \\c", "0123456789abcdef"},
        {"control characters", "tab\there\nline\x01", "0123456789abcdef"},
        {"not UTF-8", "bad \xff byte", "0123456789abcdef"},
        {"UTF-8", "Zo\xc3\xab \xe2\x98\x85", "0123456789abcdef"},
        {"looks like the moves", "\"moves\":[]", "0123456789abcdef"},
        {"looks like the rules", ",\"rules\":[]", "0123456789abcdef"},
        {"a digest with a quote", "x", "01234567\"9abcdef"},
        {"an empty digest", "x", ""},
    };
    for (const Case& c : cases) {
        match::RecordText text;
        MatchRecord r = Table();
        r.seats[1].name = c.seatName;
        r.digest = c.digest;
        r.moves = {{6, 0}, {3, MatchRecord::Passed}};
        EXPECT_EQ(text.Of(r), MatchRecord::Serialize(r)) << c.name;
        r.moves.push_back({4, 1, true});
        EXPECT_EQ(text.Of(r), MatchRecord::Serialize(r)) << c.name << ", a move later";
    }
}

}  // namespace
