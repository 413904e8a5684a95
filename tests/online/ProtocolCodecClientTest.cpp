/*
 * Checks that ProtocolCodec agrees with itself in both directions and that its client-side decoder
 * refuses broken frames. Server messages pass through Encode and DecodeServer, client intents
 * through Encode and Decode, and what comes out is compared with what went in. A few server frames
 * are written as raw JSON instead, and the refusal table expects an empty result together with a
 * reason and an error code. Seat and SampleState build fresh values on each call, so no test
 * depends on another having run.
 */
#include <gtest/gtest.h>

#include "online/ProtocolCodec.hpp"

namespace online {
namespace {

using Codec = ProtocolCodec;

// Two fields are derived: a "computer" player gets level "hard" and anyone else an empty level,
// while present copies taken. Seat(2, "computer", "Computer", false) therefore has level "hard"
// and is neither taken nor present.
SeatView Seat(int32_t color, const char* player, const char* name, bool taken) {
    SeatView s;
    s.color = color;
    s.player = player;
    // The std::string is needed for the comparison: == on two const char* would compare addresses,
    // not letters.
    s.level = std::string(player) == "computer" ? "hard" : "";
    s.name = name;
    s.taken = taken;
    s.present = taken;
    return s;
}

// A room in mid-game with its lists and match filled in, so that a field lost on the way shows up
// as an inequality. The hostile test below also uses its encoded text as a valid starting point.
RoomState SampleState() {
    RoomState s;
    s.seq = 41;
    s.code = "GEHB2C";
    s.phase = "playing";
    s.seats = {Seat(0, "person", "Ann", true), Seat(2, "computer", "Computer", false)};
    s.rules = {"capture-rolls-again"};
    s.turnSeconds = 30;
    s.allowUndo = true;
    s.commitment = std::string(64, 'a');
    // One row per seat, in the order of seats: the second row belongs to colour 2. The hostile
    // test searches the encoded text for exactly [1,0,0,12], so changing that row means changing
    // the search there too.
    s.match.steps = {{0, 5, 57, 0}, {1, 0, 0, 12}};
    s.match.color = 2;
    s.match.pips = 6;
    s.match.moves = {0, 3};
    s.deadlineMs = 12000;
    return s;
}

// What the server writes, the client reads back as the same value: every kind, with its optional parts.
TEST(ProtocolCodecClientTest, ServerMessagesReadBackAsWritten) {
    // The initialisers are positional and must keep the field order of OutcomeView. A roll moves
    // nothing, so piece is -1, and the turn that follows repeats the movable pieces {0, 2}.
    OutcomeView rolled{
        7, "rolled", 1, 5, -1, "person", false, {0, 2}, {}, 0, std::nullopt, 1, TurnView{7, 1, "move", {0, 2}, 20000}};
    // Captures are pairs of colour and piece: {0, 3} is piece 3 of colour 0. The turn passes from
    // colour 1 to colour 2, and its last field is left empty to cover a turn without that value.
    OutcomeView moved{8,
                      "moved",
                      1,
                      5,
                      2,
                      "deadline",
                      false,
                      {},
                      {{0, 3}, {2, 1}},
                      17,
                      std::nullopt,
                      2,
                      TurnView{8, 2, "roll", {}, std::nullopt}};
    // The reverse of the outcomes above: the optional before nextColor is set and no turn follows,
    // so both optionals are seen filled and empty.
    OutcomeView won{9, "moved", 2, 3, 0, "computer", false, {}, {}, 57, 2, 2, std::nullopt};
    OutcomeView undone{
        10, "undone", 1, 0, -1, "person", false, {}, {}, 0, std::nullopt, 1, TurnView{10, 1, "move", {1}, 5000}};
    // Each pair holds a frame and the value it must give. Joined appears with and without its
    // colour and token. The last three frames are raw JSON, and the resumed one carries an unknown
    // field that must be ignored.
    const std::vector<std::pair<std::string, ServerMessage>> cases = {
        {Codec::Encode(Joined{"GEHB2C", 0, std::string(32, 'e')}), Joined{"GEHB2C", 0, std::string(32, 'e')}},
        {Codec::Encode(Joined{"GEHB2C", std::nullopt, ""}), Joined{"GEHB2C", std::nullopt, ""}},
        {Codec::Encode(SampleState()), SampleState()},
        {Codec::Encode(SeatsView{{Seat(1, "person", "Bo", false)}}), SeatsView{{Seat(1, "person", "Bo", false)}}},
        {Codec::Encode(Started{0, std::string(64, 'c'), 3}), Started{0, std::string(64, 'c'), 3}},
        {Codec::Encode(TurnView{4, 3, "roll", {}, std::nullopt}), TurnView{4, 3, "roll", {}, std::nullopt}},
        {Codec::Encode(rolled), rolled},
        {Codec::Encode(moved), moved},
        {Codec::Encode(won), won},
        {Codec::Encode(undone), undone},
        {Codec::Encode(EmoteView{2, "good-luck"}), EmoteView{2, "good-luck"}},
        {Codec::Encode(MatchEnd{"won", 1, "5968014472838675902", "77b8", "1918"}),
         MatchEnd{"won", 1, "5968014472838675902", "77b8", "1918"}},
        {Codec::Encode(ErrorView{ErrorCode::RoomFull, "No open seat."}),
         ErrorView{ErrorCode::RoomFull, "No open seat."}},
        {Codec::Encode(ClosingView{"The server is stopping."}), ClosingView{"The server is stopping."}},
        {R"({"v":1,"type":"moved","code":"K7QX2M","url":"wss://n1.example.org/play"})",
         MovedView{"K7QX2M", "wss://n1.example.org/play"}},
        {R"({"v":1,"type":"paused","reason":"away"})", PausedView{"away"}},
        {R"({"v":1,"type":"resumed","extra":[1,2]})", ResumedView{}},
    };
    for (const auto& [text, expected] : cases) {
        std::string detail;
        const auto got = Codec::DecodeServer(text, &detail);
        // This has to stop the test, since the lines below dereference the optional.
        ASSERT_TRUE(got.has_value()) << text << ": " << detail;
        // Comparing the variants would already fail on a different kind; checking the index first
        // tells a wrong kind from wrong contents.
        EXPECT_EQ(got->index(), expected.index()) << text;
        EXPECT_TRUE(*got == expected) << text;
    }
}

// What the client writes, the server reads back as the same intent.
TEST(ProtocolCodecClientTest, IntentsReadBackAsWritten) {
    // The seats cover a person, whose level stays empty, and computers of two levels.
    CreateRoom create;
    create.seats = {{0, false, ""}, {2, true, "hard"}, {3, true, "easy"}};
    create.rules = {"capture-rolls-again"};
    create.turnSeconds = 45;
    create.computerDelayMs = 0;
    create.allowUndo = true;
    create.name = "Ann";
    // JoinRoom and TakeSeat come with and without their optional seat. The number in SyncSince is
    // above 4294967295, so a decoder that cut it to 32 bits would fail here.
    const std::vector<ClientMessage> cases = {
        create,
        JoinRoom{"K7QX2M", "Bob", 1},
        JoinRoom{"K7QX2M", "Bob", std::nullopt},
        WatchRoom{"K7QX2M"},
        RejoinRoom{"K7QX2M", "0123456789abcdef0123456789abcdef"},
        TakeSeat{3, "Cy"},
        TakeSeat{std::nullopt, "Cy"},
        LeaveSeat{},
        StartMatch{},
        RollDie{},
        MovePiece{3},
        UndoMove{},
        SendEmote{"thanks"},
        LeaveRoom{},
        SyncSince{123456789012ull},
    };
    for (const ClientMessage& m : cases) {
        const std::string text = Codec::Encode(m);
        const auto d = Codec::Decode(text);
        ASSERT_TRUE(d.message.has_value()) << text << ": " << d.detail;
        EXPECT_TRUE(*d.message == m) << text;
    }
}

// A name typed with broken UTF-8 still makes a frame; the server then cleans it as it cleans any name.
TEST(ProtocolCodecClientTest, BrokenTextInANameStillEncodes) {
    // The bytes 0xff and 0xfe never occur in valid UTF-8. Only acceptance of the frame is checked
    // here, not what the name becomes.
    const std::string text = Codec::Encode(JoinRoom{"K7QX2M", std::string("A\xff\xfe"), std::nullopt});
    EXPECT_TRUE(Codec::Decode(text).message.has_value()) << text;
}

// One refused frame: name labels a failure, and why is the code DecodeServer must report for text.
struct HostileFrame {
    const char* name;
    std::string text;
    ErrorCode why;
};

// A hostile or broken server's frames: nothing comes of them but a reason, and no crash.
TEST(ProtocolCodecClientTest, HostileServerFramesGiveNothingButAReason) {
    const std::string state = Codec::Encode(SampleState());
    std::string wrongSteps = state;
    // Both texts are 10 characters long, so the JSON stays well formed and only the step value is
    // wrong. If the search found nothing, replace would throw std::out_of_range.
    wrongSteps.replace(wrongSteps.find("[1,0,0,12]"), 10, "[1,0,0,99]");
    // Some rows also fix the order of checks. The version 2 frame has no seq, yet must give
    // BadVersion, so the version is judged before the other fields. The oversized frame is all
    // spaces and must give TooLarge, not the BadMessage of text that fails to parse. The 6000
    // bytes of brackets must be refused for their content, not their size.
    const std::vector<HostileFrame> cases = {
        {"empty", "", ErrorCode::BadMessage},
        {"not json", "hello", ErrorCode::BadMessage},
        {"array", "[1]", ErrorCode::BadMessage},
        {"no version", R"({"type":"turn"})", ErrorCode::BadMessage},
        {"other version", R"({"v":2,"type":"turn","color":"red","awaiting":"roll"})", ErrorCode::BadVersion},
        {"version as text", R"({"v":"1","type":"resumed"})", ErrorCode::BadMessage},
        {"unknown type", R"({"v":1,"type":"fireworks"})", ErrorCode::UnknownType},
        {"type not text", R"({"v":1,"type":7})", ErrorCode::BadMessage},
        {"too large", std::string(MaxServerFrameBytes + 1, ' '), ErrorCode::TooLarge},
        {"deep nesting", std::string(3000, '[') + std::string(3000, ']'), ErrorCode::BadMessage},
        {"joined without code", R"({"v":1,"type":"joined","color":"red"})", ErrorCode::BadMessage},
        {"unknown colour", R"({"v":1,"type":"joined","code":"K7QX2M","color":"purple"})", ErrorCode::BadMessage},
        {"turn waits for nothing", R"({"v":1,"type":"turn","seq":1,"color":"red","awaiting":"dance"})",
         ErrorCode::BadMessage},
        {"negative seq", R"({"v":1,"type":"turn","seq":-1,"color":"red","awaiting":"roll"})", ErrorCode::BadMessage},
        {"outcome seq zero", R"({"v":1,"type":"outcome","seq":0,"kind":"rolled","color":"red","pips":3})",
         ErrorCode::BadMessage},
        {"seven pips", R"({"v":1,"type":"outcome","seq":2,"kind":"rolled","color":"red","pips":7})",
         ErrorCode::BadMessage},
        {"piece 4", R"({"v":1,"type":"outcome","seq":2,"kind":"moved","color":"red","piece":4,"toStep":3})",
         ErrorCode::BadMessage},
        {"moved without piece", R"({"v":1,"type":"outcome","seq":2,"kind":"moved","color":"red","toStep":3})",
         ErrorCode::BadMessage},
        {"unknown outcome", R"({"v":1,"type":"outcome","seq":2,"kind":"teleported","color":"red"})",
         ErrorCode::BadMessage},
        {"capture not object",
         R"({"v":1,"type":"outcome","seq":2,"kind":"moved","color":"red","piece":1,"captured":[3]})",
         ErrorCode::BadMessage},
        {"moves of five", R"({"v":1,"type":"outcome","seq":2,"kind":"rolled","color":"red","moves":[0,1,2,3,0]})",
         ErrorCode::BadMessage},
        {"free text emote", R"({"v":1,"type":"emote","color":"red","emote":"you lose"})", ErrorCode::BadMessage},
        {"five seats",
         R"({"v":1,"type":"seats","seats":[{"color":"red"},{"color":"red"},{"color":"red"},{"color":"red"},{"color":"red"}]})",
         ErrorCode::BadMessage},
        {"state with a step past home", wrongSteps, ErrorCode::BadMessage},
        {"state without match", R"({"v":1,"type":"state","seq":0,"code":"K7QX2M","seats":[]})", ErrorCode::BadMessage},
    };
    for (const HostileFrame& c : cases) {
        std::string detail;
        // No row expects Internal, so a decoder that left why untouched would fail the comparison
        // below. The fresh detail serves the same end: a reason left from an earlier row cannot
        // pass for this one.
        ErrorCode why = ErrorCode::Internal;
        EXPECT_FALSE(Codec::DecodeServer(c.text, &detail, &why).has_value()) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
        EXPECT_FALSE(detail.empty()) << c.name;
        // The word comes from the unknown type row, whose reason may not quote the type it
        // refuses.
        EXPECT_EQ(detail.find("fireworks"), std::string::npos) << "the frame's own text is never echoed";
    }
}

// Unlike an unknown type, an unknown error code does not cost the frame: the message is still
// delivered, with Internal in place of the code, so a client can report an error it has no name
// for.
TEST(ProtocolCodecClientTest, AnErrorCodeOfANewerServerReadsAsInternal) {
    const auto m = Codec::DecodeServer(R"({"v":1,"type":"error","code":"no-such-code","message":"x"})");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(std::get<ErrorView>(*m).code, ErrorCode::Internal);
}

}  // namespace
}  // namespace online
