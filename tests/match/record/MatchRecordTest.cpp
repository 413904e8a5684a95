/*
 * Builds match records in memory and as raw JSON text and checks how they pass through Serialize
 * and Parse. A sound record must come back equal after the trip, while a damaged text must yield
 * no record and one exact reason. Everything here concerns the form of the text: the moves are not
 * played, so a record can parse well and still fail to replay when a MatchJournal is rebuilt from
 * it. The tests share no state; those that need a full record start from a fresh Sample and change
 * single fields of it.
 */
#include "match/record/MatchRecord.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using match::MatchRecord;

// Fills the optional parts too, so that a field lost in either direction shows up as an
// inequality. The moves mix played pieces with a forced and an unforced pass.
MatchRecord Sample() {
    MatchRecord r;
    r.seats = {{0, false, "", "Player 1"}, {2, true, "hard", "Computer"}};
    r.rules = {"captureRoll"};
    r.seed = 18446744073709551615ull;  // the whole range of a seed survives the trip
    r.moves = {{6, 0}, {3, 0}, {6, 2}, {2, MatchRecord::Passed, true}, {1, 2}, {4, MatchRecord::Passed}};
    r.rolled = MatchRecord::Roll{4, false};
    // An index into the seats, not a colour: with two seats 1 is the last valid value, and 2 is
    // refused in the corrupt cases below.
    r.drawn = 1;
    r.allowUndo = false;
    // Only the form counts for parsing: sixteen hexadecimal digits in lower case. These digits are
    // not computed from the moves above.
    r.digest = "00ff00ff00ff00ff";
    return r;
}

TEST(MatchRecordTest, WhatIsWrittenReadsBackTheSame) {
    MatchRecord r = Sample();
    const auto parsed = MatchRecord::Parse(MatchRecord::Serialize(r));
    ASSERT_TRUE(parsed.record) << parsed.error;
    EXPECT_EQ(*parsed.record, r);

    // Copied before r gets its forced roll, so the two records vary separately. The waiting roll
    // has to go before the finished mark is set, because Parse refuses a finished record with a
    // face waiting.
    MatchRecord finished = r;
    finished.rolled.reset();
    finished.finished = true;
    r.rolled->forced = true;
    const auto forced = MatchRecord::Parse(MatchRecord::Serialize(r));
    ASSERT_TRUE(forced.record) << forced.error;
    EXPECT_EQ(*forced.record, r);

    finished.seats[0].name = "Zo\xc3\xab \xe2\x98\x85";  // names are players' own text
    const auto again = MatchRecord::Parse(MatchRecord::Serialize(finished));
    ASSERT_TRUE(again.record) << again.error;
    EXPECT_EQ(*again.record, finished);

    // The moves are written into the text after the rest: a name that looks like them stays a name.
    for (const std::string name : {"\"moves\":[]", "x\",\"moves\":[] ", "[[6,0]]"}) {
        MatchRecord named = Sample();
        named.seats[1].name = name;
        // The first pass keeps the six moves, the second clears them, so the real list is then as
        // empty as the one imitated in the name.
        for (const bool empty : {false, true}) {
            if (empty) named.moves.clear();
            const auto back = MatchRecord::Parse(MatchRecord::Serialize(named));
            ASSERT_TRUE(back.record) << name << ": " << back.error;
            EXPECT_EQ(*back.record, named) << name;
        }
    }
}

TEST(MatchRecordTest, ANameThatIsNotUtf8IsWrittenAsALoadableRecord) {
    MatchRecord r = Sample();
    // The byte ff can never occur in UTF-8. It comes back as the replacement character U+FFFD, the
    // three bytes ef bf bd, so this record does not return equal and only the name is compared.
    r.seats[0].name = "bad \xff byte";
    const auto parsed = MatchRecord::Parse(MatchRecord::Serialize(r));
    ASSERT_TRUE(parsed.record) << parsed.error;
    EXPECT_EQ(parsed.record->seats[0].name, "bad \xef\xbf\xbd byte");
}

// Every damaged, cut, future or hand-edited form says what is wrong with it; none is taken for a record.
TEST(MatchRecordTest, CorruptRecordsAreRefusedWithTheirReason) {
    const std::string good = MatchRecord::Serialize(Sample());
    const std::string seats = R"("seats":[{"color":"Yellow","player":"person"},{"color":"Red","player":"person"}])";
    // Extra fields go in after the digest and must bring their own leading comma. Without any, the
    // text is a complete record with no moves, so the added field is the only thing wrong.
    const auto with = [&](const std::string& fields) {
        return "{\"format\":1," + seats + ",\"seed\":1,\"moves\":[],\"digest\":\"0123456789abcdef\"" + fields + "}";
    };
    // Varies the seat list alone. An empty {} can stand for a later seat because the first bad
    // seat is the one reported; five empty seats are refused for their number before their
    // contents matter.
    const auto seatsOf = [&](const std::string& list) {
        return R"({"format":1,"seats":)" + list + R"(,"seed":1,"moves":[],"digest":"0123456789abcdef"})";
    };
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // Moves and seats are counted from 1 in the messages: a face of 7 in the second pair is
    // reported as move 2. The binary case passes its length, since its first byte is zero and
    // would otherwise end the string at once. The oversized text is only spaces, yet it must be
    // refused for its size and not as bad JSON.
    const std::vector<Case> cases = {
        {"empty", "", "is empty"},
        {"cut short", good.substr(0, good.size() / 2), "is not JSON (damaged or cut short)"},
        {"binary", std::string("\x00\x01\xfe\xff", 4), "is not JSON (damaged or cut short)"},
        {"not an object", "[1,2,3]", "is not a match record"},
        {"no format", R"({"seed":1})", "has no format version"},
        {"format as text", R"({"format":"1"})", "has no format version"},
        {"future format", R"({"format":2,"whatever":"new"})", "was written by a newer version of the game (format 2)"},
        {"format zero", R"({"format":0})", "has an unknown format 0"},
        {"no seats", R"({"format":1,"seed":1,"moves":[],"digest":"0123456789abcdef"})", "has no seats"},
        {"one seat", seatsOf(R"([{"color":"Red","player":"person"}])"), "has 1 seats (a table has 2 to 4)"},
        {"five seats", seatsOf("[{},{},{},{},{}]"), "has 5 seats (a table has 2 to 4)"},
        {"colour in lower case", seatsOf(R"([{"color":"red","player":"person"},{}])"), "seat 1 has no colour"},
        {"colour twice", seatsOf(R"([{"color":"Red","player":"person"},{"color":"Red","player":"person"}])"),
         "seat 2 repeats the colour Red"},
        {"unknown player", seatsOf(R"([{"color":"Red","player":"cat"},{}])"), "seat 1 has an unknown player"},
        {"long name", seatsOf(R"([{"color":"Red","player":"person","name":")" + std::string(300, 'a') + R"("},{}])"),
         "seat 1 has a bad name"},
        {"seat not an object", seatsOf(R"([7,{}])"), "seat 1 is not a seat"},
        {"negative seed", R"({"format":1,)" + seats + R"(,"seed":-1,"moves":[],"digest":"0123456789abcdef"})",
         "has no seed"},
        {"seed as text", R"({"format":1,)" + seats + R"(,"seed":"7","moves":[],"digest":"0123456789abcdef"})",
         "has no seed"},
        {"rules not a list", with(R"(,"rules":"captureRoll")"), "has bad rules"},
        {"rule twice", with(R"(,"rules":["quickStart","quickStart"])"), "names the rule quickStart twice"},
        {"moves missing", R"({"format":1,)" + seats + R"(,"seed":1,"digest":"0123456789abcdef"})", "has no moves"},
        {"face seven", R"({"format":1,)" + seats + R"(,"seed":1,"moves":[[6,0],[7,0]],"digest":"0123456789abcdef"})",
         "move 2 has no face from 1 to 6"},
        {"face fraction", R"({"format":1,)" + seats + R"(,"seed":1,"moves":[[2.5,0]],"digest":"0123456789abcdef"})",
         "move 1 has no face from 1 to 6"},
        {"piece four", R"({"format":1,)" + seats + R"(,"seed":1,"moves":[[6,4]],"digest":"0123456789abcdef"})",
         "move 1 has no piece from 0 to 3 (or -1)"},
        {"piece minus two", R"({"format":1,)" + seats + R"(,"seed":1,"moves":[[3,-2]],"digest":"0123456789abcdef"})",
         "move 1 has no piece from 0 to 3 (or -1)"},
        {"unknown mark", R"({"format":1,)" + seats + R"(,"seed":1,"moves":[[6,0,1]],"digest":"0123456789abcdef"})",
         "move 1 has an unknown mark"},
        {"move of four",
         R"({"format":1,)" + seats + R"(,"seed":1,"moves":[[6,0,"forced",1]],"digest":"0123456789abcdef"})",
         "move 1 is not a face and a piece"},
        {"rolled as a number", with(R"(,"rolled":3)"), "rolled is not a face"},
        {"rolled zero", with(R"(,"rolled":[0])"), "rolled has no face from 1 to 6"},
        {"drawn past the table", with(R"(,"drawn":2)"), "has a bad drawn seat"},
        {"undo switch as text", with(R"(,"allowUndo":"no")"), "has a bad undo switch"},
        {"finished as text", with(R"(,"finished":"yes")"), "has a bad finished mark"},
        {"finished with a face waiting", with(R"(,"finished":true,"rolled":[3])"),
         "is finished but has a face waiting"},
        {"digest too short", R"({"format":1,)" + seats + R"(,"seed":1,"moves":[],"digest":"0123"})", "has no digest"},
        {"digest in capitals", R"({"format":1,)" + seats + R"(,"seed":1,"moves":[],"digest":"0123456789ABCDEF"})",
         "has no digest"},
        {"too large", std::string(MatchRecord::MaxBytes + 1, ' '), "is larger than a record can be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = MatchRecord::Parse(c.text);
        EXPECT_FALSE(parsed.record);
        // The whole message is compared, so a change of wording in the parser has to be made in
        // the table above as well.
        EXPECT_EQ(parsed.error, c.error);
    }
}

// Unknown keys, here one inside a seat and one at the top level, are skipped as long as the format
// stays 1; a higher format number is refused outright.
TEST(MatchRecordTest, FieldsOfALaterMinorEditionAreIgnored) {
    const auto parsed = MatchRecord::Parse(
        R"({"format":1,"seats":[{"color":"Blue","player":"computer","level":"easy","mood":"calm"},)"
        R"({"color":"Green","player":"person"}],"seed":9,"moves":[[6,1],[2,3,"forced"]],"digest":"0123456789abcdef","note":"x"})");
    ASSERT_TRUE(parsed.record) << parsed.error;
    EXPECT_EQ(parsed.record->seats[0].level, "easy");
    EXPECT_TRUE(parsed.record->seats[0].computer);
    // A pair without a mark reads as not forced, and the third element "forced" sets the flag.
    EXPECT_EQ(parsed.record->moves, (std::vector<MatchRecord::Move>{{6, 1, false}, {2, 3, true}}));
}

}  // namespace
