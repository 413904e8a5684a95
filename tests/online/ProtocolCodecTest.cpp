/*
 * Fixes what ProtocolCodec::Decode makes of text from a client: which frames it refuses and with
 * which code, and which kind of message each accepted frame becomes. Decode hands back one result,
 * with either a message or an error and its detail, and the tests check message before reading
 * into it. The last test feeds raw names to PlayerName::Clean. The inputs are literals and nothing
 * is kept between tests, so rows can be added or reordered freely.
 */
#include "online/ProtocolCodec.hpp"

#include <gtest/gtest.h>

#include "online/PlayerName.hpp"

namespace online {
namespace {

// One refused frame: name labels a failure, and error is the exact code expected, so a refusal for
// another reason does not pass when its code differs.
struct HostileCase {
    const char* name;
    std::string text;
    ErrorCode error;
};

// Every one of these is answered with an error and nothing else: no crash, no message inward.
TEST(ProtocolCodecTest, HostileInputIsRefusedWithItsCode) {
    // The huge version is the largest unsigned 64-bit number, which would wrap to -1 in a signed
    // one; it counts as malformed, not as a newer version. ABC10O and ../../ have the six
    // characters of a valid code, so their characters must be what refuses them. The 5000 spaces
    // are too large while the 4000 brackets are not, which puts the size limit between the two.
    const std::vector<HostileCase> cases = {
        {"empty", "", ErrorCode::BadMessage},
        {"not json", "roll please", ErrorCode::BadMessage},
        {"cut short", R"({"v":1,"type":"ro)", ErrorCode::BadMessage},
        {"array", R"([1,2,3])", ErrorCode::BadMessage},
        {"no version", R"({"type":"roll"})", ErrorCode::BadMessage},
        {"version as text", R"({"v":"1","type":"roll"})", ErrorCode::BadMessage},
        {"newer version", R"({"v":2,"type":"roll"})", ErrorCode::BadVersion},
        {"huge version", R"({"v":18446744073709551615,"type":"roll"})", ErrorCode::BadMessage},
        {"no type", R"({"v":1})", ErrorCode::BadMessage},
        {"unknown type", R"({"v":1,"type":"teleport"})", ErrorCode::UnknownType},
        {"piece out of range", R"({"v":1,"type":"move","piece":4})", ErrorCode::BadMessage},
        {"negative piece", R"({"v":1,"type":"move","piece":-1})", ErrorCode::BadMessage},
        {"piece as float", R"({"v":1,"type":"move","piece":1.5})", ErrorCode::BadMessage},
        {"no piece", R"({"v":1,"type":"move"})", ErrorCode::BadMessage},
        {"code with look-alike", R"({"v":1,"type":"join","code":"ABC10O"})", ErrorCode::BadMessage},
        {"code too long", R"({"v":1,"type":"join","code":"ABCDEFG"})", ErrorCode::BadMessage},
        {"path in code", R"({"v":1,"type":"watch","code":"../../"})", ErrorCode::BadMessage},
        {"short token", R"({"v":1,"type":"rejoin","code":"ABCDEF","token":"abc"})", ErrorCode::BadMessage},
        {"token not hex", R"({"v":1,"type":"rejoin","code":"ABCDEF","token":"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"})",
         ErrorCode::BadMessage},
        {"free text emote", R"({"v":1,"type":"emote","emote":"you are bad"})", ErrorCode::BadMessage},
        {"one seat", R"({"v":1,"type":"create","seats":[{"color":"red"}]})", ErrorCode::BadMessage},
        {"same colour twice", R"({"v":1,"type":"create","seats":[{"color":"red"},{"color":"red"}]})",
         ErrorCode::BadMessage},
        {"unknown level",
         R"({"v":1,"type":"create","seats":[{"color":"red"},{"color":"blue","player":"computer","level":"god"}]})",
         ErrorCode::BadMessage},
        {"turn too short", R"({"v":1,"type":"create","seats":[{"color":"red"},{"color":"blue"}],"turnSeconds":5})",
         ErrorCode::BadMessage},
        {"negative since", R"({"v":1,"type":"sync","since":-3})", ErrorCode::BadMessage},
        {"oversize", std::string(5000, ' '), ErrorCode::TooLarge},
        {"deep nesting", std::string(2000, '[') + std::string(2000, ']'), ErrorCode::BadMessage},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, so one run shows
    // every row that broke.
    for (const HostileCase& c : cases) {
        const auto d = ProtocolCodec::Decode(c.text);
        EXPECT_FALSE(d.message.has_value()) << c.name;
        EXPECT_EQ(d.error, c.error) << c.name;
        EXPECT_FALSE(d.detail.empty()) << c.name;
    }
}

// The red seat is there because a room with a single seat is refused, as the table above shows.
TEST(ProtocolCodecTest, AComputerSeatTakesEveryLevelTheGameHas) {
    for (const char* level : {"easy", "normal", "hard", "expert"}) {
        // The leading std::string makes each + a string concatenation; two raw literals cannot be
        // added. For "easy" the text ends in "level":"easy"}]}.
        const std::string text = std::string(R"({"v":1,"type":"create","seats":[{"color":"red"},)") +
                                 R"({"color":"blue","player":"computer","level":")" + level + R"("}]})";
        const auto d = ProtocolCodec::Decode(text);
        ASSERT_TRUE(d.message.has_value()) << level << ": " << d.detail;
        const auto& create = std::get<CreateRoom>(*d.message);
        // Stops the test before seats[1], the blue computer seat, is read from a list that may be
        // shorter.
        ASSERT_EQ(create.seats.size(), 2u);
        EXPECT_TRUE(create.seats[1].computer) << level;
        EXPECT_EQ(create.seats[1].level, level);
    }
}

// The numbers are positions in the message variant, from create at 0 to sync at 12, so reordering
// its alternatives breaks this table. The create row also leaves out the computer's level and the
// take-seat row its name, and both must still decode.
TEST(ProtocolCodecTest, EveryKindDecodesAndUnknownFieldsAreIgnored) {
    const std::vector<std::pair<std::string, size_t>> cases = {
        {R"({"v":1,"type":"create","seats":[{"color":"yellow"},{"color":"red","player":"computer"}],"x":[1]})", 0},
        {R"({"v":1,"type":"join","code":"k7qx2m","name":"Ann"})", 1},
        {R"({"v":1,"type":"watch","code":"K7QX2M"})", 2},
        {R"({"v":1,"type":"rejoin","code":"K7QX2M","token":"0123456789abcdef0123456789abcdef"})", 3},
        {R"({"v":1,"type":"take-seat","color":"blue"})", 4},
        {R"({"v":1,"type":"leave-seat"})", 5},
        {R"({"v":1,"type":"start"})", 6},
        {R"({"v":1,"type":"roll","extra":{"deep":true}})", 7},
        {R"({"v":1,"type":"move","piece":3})", 8},
        {R"({"v":1,"type":"undo"})", 9},
        {R"({"v":1,"type":"emote","emote":"well-played"})", 10},
        {R"({"v":1,"type":"leave"})", 11},
        {R"({"v":1,"type":"sync","since":12})", 12},
    };
    for (const auto& [text, index] : cases) {
        const auto d = ProtocolCodec::Decode(text);
        ASSERT_TRUE(d.message.has_value()) << text << ": " << d.detail;
        EXPECT_EQ(d.message->index(), index) << text;
    }
    const auto join = ProtocolCodec::Decode(R"({"v":1,"type":"join","code":"k7qx2m"})");
    EXPECT_EQ(std::get<JoinRoom>(*join.message).code, "K7QX2M");  // typed in lower case, still the room
}

// Runs of spaces shrink to one and those at the ends go, but a tab or newline is removed without
// leaving a space. The limit counts characters, not bytes: the 26 letters are cut after "p", the
// sixteenth.
TEST(ProtocolCodecTest, NamesLoseWhatCouldDeceiveOthers) {
    // The literal starting with \xff\xfe is split in two because a hex escape takes every hex
    // digit that follows, and would swallow the letters of "bad". The bytes \xc0\xaf are an
    // overlong form of "/" and must vanish, not turn into a slash.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Ann", "Ann"},
        {"  Ann   Lee  ", "Ann Lee"},
        {"Ann\u202eevil", "Annevil"},      // right-to-left override
        {"A\u2066b\u2069c", "Abc"},        // isolates
        {"tab\there\nnew", "tabherenew"},  // control characters
        {"\xff\xfe"
         "bad\xc0\xaf",
         "bad"},                                             // invalid and overlong UTF-8
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnop"},  // 16 characters
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},          // accents stay
    };
    for (const auto& [raw, clean] : cases) EXPECT_EQ(PlayerName::Clean(raw), clean) << raw;
}

}  // namespace
}  // namespace online
