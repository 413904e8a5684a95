// The client's half of the codec: intents out, the server's messages in. A server is outside input like any
// client: every field is checked for type and range, and a frame that does not fit gives nothing.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "online/ProtocolCodec.hpp"

namespace online {
namespace {

using nlohmann::json;

// Cap in bytes for a text read without a limit of its own: an error's message and the reason of a
// closing or paused message.
constexpr size_t MaxText = 512;
// Inclusive: a step of 57 is taken and 58 refuses the whole frame. The steps in a state and the
// toStep of an outcome are both held to it.
constexpr int64_t MaxStep = 57;
constexpr size_t MaxSeats = 4;

// The two fields each intent starts from; the EncodeIntent overloads add their own fields to this
// object.
json Head(const char* type) {
    return json{{"v", ProtocolVersion}, {"type", type}};
}

// Checked reads off one object; the first misfit sets `ok` false and every later read is skipped.
struct Reader {
    // Held by reference, so the JSON has to outlive the Reader. Callers check that it is an object
    // first: on any other kind of value find() finds nothing, and each field would pass as merely
    // missing.
    const json& o;
    bool ok = true;

    // A field sent as null counts as missing. This does not look at `ok`, so code that calls it
    // directly has to check the flag itself.
    const json* Find(const char* name) const {
        const auto it = o.find(name);
        return it == o.end() || it->is_null() ? nullptr : &*it;
    }
    // A missing field gives the fallback and leaves `ok` true; only a value that is there and does
    // not fit fails. The fallback is not held to lo..hi, so -1 can mark an absent piece: with a
    // range of 0 to 3, no field gives -1, 2 gives 2, and 4 clears `ok`.
    int64_t Int(const char* name, int64_t lo, int64_t hi, int64_t fallback = 0) {
        const json* v = Find(name);
        if (!ok || !v) return fallback;
        // Values above hi are caught while still unsigned, because reading them as signed could
        // wrap: 18446744073709551615 would turn into -1. The cast needs hi to be zero or more; a
        // negative bound would become a huge one.
        if (!v->is_number_integer() || (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(hi)))
            return Fail(fallback);
        const int64_t n = v->get<int64_t>();
        return n < lo || n > hi ? Fail(fallback) : n;
    }
    uint64_t Seq(const char* name) {
        const json* v = Find(name);
        if (!ok || !v) return 0;
        // The parser stores plain non-negative whole numbers as unsigned, so negatives, fractions
        // and text are refused while all 64 bits stay usable. The second test admits a zero stored
        // as signed, which is what `-0` parses to.
        if (!v->is_number_unsigned() && !(v->is_number_integer() && v->get<int64_t>() == 0)) return Fail(0);
        return v->get<uint64_t>();
    }
    // Keeps a missing field apart from a zero: a deadlineMs of 0 gives a deadline of 0, and no
    // deadlineMs gives no deadline.
    std::optional<int64_t> OptInt(const char* name, int64_t lo, int64_t hi) {
        if (!Find(name)) return std::nullopt;
        const int64_t n = Int(name, lo, hi);
        return ok ? std::optional<int64_t>(n) : std::nullopt;
    }
    std::string Text(const char* name, size_t maxBytes = MaxText) {
        const json* v = Find(name);
        if (!ok || !v) return {};
        // The size is read through a reference, so an oversized text is refused before it is
        // copied. It counts bytes, not letters: a limit of 16 holds eight letters of two bytes
        // each.
        if (!v->is_string() || v->get_ref<const std::string&>().size() > maxBytes) return Fail(std::string());
        return v->get<std::string>();
    }
    bool Bool(const char* name) {
        const json* v = Find(name);
        if (!ok || !v) return false;
        return v->is_boolean() ? v->get<bool>() : Fail(false);
    }
    // No value can mean two things: the field was missing and `ok` is still true, or it held
    // something that is no color name and `ok` is now false. Callers tell them apart by the flag.
    std::optional<int32_t> OptColor(const char* name) {
        const json* v = Find(name);
        if (!ok || !v) return std::nullopt;
        const auto c = v->is_string() ? ProtocolCodec::ColorFromName(v->get_ref<const std::string&>()) : std::nullopt;
        if (!c) ok = false;
        return c;
    }
    // Makes the color required by turning a missing one into a failure too. The 0 returned then is
    // only a filler, not to be used before `ok` has been checked.
    int32_t Color(const char* name) {
        const auto c = OptColor(name);
        if (!c) ok = false;
        return c.value_or(0);
    }
    // A missing list reads as empty. At most four entries pass, each from 0 to 3, and one bad
    // entry fails the whole list; repeats and order are not checked.
    std::vector<int32_t> Pieces(const char* name) {
        std::vector<int32_t> out;
        const json* v = Find(name);
        if (!ok || !v) return out;
        if (!v->is_array() || v->size() > 4) return Fail(out);
        for (const json& p : *v) {
            if (!p.is_number_integer() || p.get<int64_t>() < 0 || p.get<int64_t>() > 3)
                return Fail(std::vector<int32_t>());
            out.push_back(static_cast<int32_t>(p.get<int64_t>()));
        }
        return out;
    }
    // Lets a read clear `ok` and hand back its filler value in one return expression.
    template <typename T>
    T Fail(T value) {
        ok = false;
        return value;
    }
};

// Here a missing list is refused, while an empty one passes. Each seat gets a Reader with its own
// flag, which has to be checked before the seat is added; one bad seat refuses them all.
std::optional<std::vector<SeatView>> ReadSeats(const json* seats) {
    if (!seats || !seats->is_array() || seats->size() > MaxSeats) return std::nullopt;
    std::vector<SeatView> out;
    for (const json& s : *seats) {
        if (!s.is_object()) return std::nullopt;
        Reader r{s};
        SeatView v;
        v.color = r.Color("color");
        v.player = r.Text("player", 16);
        v.level = r.Text("level", 16);
        v.name = r.Text("name", 256);
        v.taken = r.Bool("taken");
        v.present = r.Bool("present");
        v.autoPlayed = r.Bool("autoPlayed");
        if (!r.ok) return std::nullopt;
        out.push_back(std::move(v));
    }
    return out;
}

// Reads both a turn message of its own and the turn nested in an outcome. `awaiting` is in effect
// required: when missing it reads as empty text, which is neither "roll" nor "move".
std::optional<TurnView> ReadTurn(const json& o) {
    if (!o.is_object()) return std::nullopt;
    Reader r{o};
    TurnView t;
    t.seq = r.Seq("seq");
    t.color = r.Color("color");
    t.awaiting = r.Text("awaiting", 16);
    t.moves = r.Pieces("moves");
    t.deadlineMs = r.OptInt("deadlineMs", 0, 3'600'000);
    if (!r.ok || (t.awaiting != "roll" && t.awaiting != "move")) return std::nullopt;
    return t;
}

std::optional<RoomState> ReadState(const json& o, Reader& r) {
    RoomState m;
    m.seq = r.Seq("seq");
    m.code = r.Text("code", 16);
    m.phase = r.Text("phase", 16);
    // A missing turnSeconds becomes 20, while a 0 that was really sent stays 0.
    m.turnSeconds = static_cast<int32_t>(r.Int("turnSeconds", 0, 3600, 20));
    m.allowUndo = r.Bool("allowUndo");
    m.commitment = r.Text("commitment", 128);
    m.deadlineMs = r.OptInt("deadlineMs", 0, 3'600'000);
    // The flag is settled here because the reads below go through Find(), which would carry on
    // after a failure.
    if (!r.ok) return std::nullopt;
    auto seats = ReadSeats(r.Find("seats"));
    if (!seats) return std::nullopt;
    m.seats = std::move(*seats);
    if (const json* rules = r.Find("rules")) {
        if (!rules->is_array() || rules->size() > 32) return std::nullopt;
        for (const json& x : *rules) {
            if (!x.is_string() || x.get_ref<const std::string&>().size() > 64) return std::nullopt;
            m.rules.push_back(x.get<std::string>());
        }
    }
    const json* match = r.Find("match");
    if (!match || !match->is_object()) return std::nullopt;
    // The match has its own Reader, so its failures land in `mr.ok` and not in `r.ok`; the check
    // after `steps` is what catches them.
    Reader mr{*match};
    m.match.color = mr.Color("color");
    m.match.pips = static_cast<int32_t>(mr.Int("pips", 0, 6));
    m.match.moves = mr.Pieces("moves");
    m.match.winner = mr.OptColor("winner");
    const json* steps = mr.Find("steps");
    // The seats must have been read by now, since steps needs exactly as many rows as there are
    // seats: three rows for two seats refuse the state.
    if (!mr.ok || !steps || !steps->is_array() || steps->size() != m.seats.size()) return std::nullopt;
    for (const json& seat : *steps) {
        if (!seat.is_array() || seat.size() != 4) return std::nullopt;
        std::array<int32_t, 4> row{};
        for (size_t i = 0; i < 4; ++i) {
            if (!seat[i].is_number_integer() || seat[i].get<int64_t>() < 0 || seat[i].get<int64_t>() > MaxStep)
                return std::nullopt;
            row[i] = static_cast<int32_t>(seat[i].get<int64_t>());
        }
        m.match.steps.push_back(row);
    }
    (void)o;
    return m;
}

std::optional<OutcomeView> ReadOutcome(Reader& r) {
    OutcomeView m;
    m.seq = r.Seq("seq");
    m.kind = r.Text("kind", 16);
    m.color = r.Color("color");
    m.by = r.Text("by", 16);
    m.pips = static_cast<int32_t>(r.Int("pips", 0, 6));
    m.passed = r.Bool("passed");
    m.moves = r.Pieces("moves");
    // -1 stands for no piece. It lies outside the accepted range, so a sender cannot produce it.
    m.piece = static_cast<int32_t>(r.Int("piece", 0, 3, -1));
    m.toStep = static_cast<int32_t>(r.Int("toStep", 0, MaxStep));
    m.winner = r.OptColor("winner");
    // Without `next`, the outcome's own color is taken as the next one.
    m.nextColor = r.OptColor("next").value_or(m.color);
    // A missing seq reads as 0, so this refuses an outcome without a number. RoomClient orders
    // outcomes by that number and starts from 0, so it could not place one.
    if (!r.ok || m.seq == 0) return std::nullopt;
    if (m.kind != "rolled" && m.kind != "moved" && m.kind != "undone") return std::nullopt;
    // A move has to name its piece; a roll or an undo may come without one.
    if (m.kind == "moved" && m.piece < 0) return std::nullopt;
    if (const json* caps = r.Find("captured")) {
        if (!caps->is_array() || caps->size() > 12) return std::nullopt;
        for (const json& c : *caps) {
            if (!c.is_object()) return std::nullopt;
            Reader cr{c};
            const int32_t color = cr.Color("color");
            const auto piece = static_cast<int32_t>(cr.Int("piece", 0, 3, -1));
            // Both fields of a capture are required: Color() fails when its field is missing, and
            // a missing piece shows up as -1.
            if (!cr.ok || piece < 0) return std::nullopt;
            m.captured.push_back({color, piece});
        }
    }
    if (const json* turn = r.Find("turn")) {
        m.turn = ReadTurn(*turn);
        if (!m.turn) return std::nullopt;
        m.turn->seq = m.seq;  // the turn that follows this outcome stands at its number
    }
    return m;
}

// Expects a type that Known() accepted and a Reader over `root` whose flag is still true. Since
// failed reads return ordinary-looking fillers, a branch may only return its message after
// checking the flag or a helper's empty result.
std::optional<ServerMessage> ReadMessage(const std::string& type, const json& root, Reader& r) {
    if (type == "joined") {
        Joined m;
        m.code = r.Text("code", 16);
        m.color = r.OptColor("color");
        m.token = r.Text("token", 64);
        // The code is required, as RoomClient stores it and sends it again after a drop. A missing
        // token passes; RoomClient then keeps the one it has.
        if (!r.ok || m.code.empty()) return std::nullopt;
        return m;
    }
    if (type == "state") {
        auto m = ReadState(root, r);
        return m ? std::optional<ServerMessage>(std::move(*m)) : std::nullopt;
    }
    if (type == "seats") {
        auto seats = ReadSeats(r.Find("seats"));
        return seats ? std::optional<ServerMessage>(SeatsView{std::move(*seats)}) : std::nullopt;
    }
    if (type == "started") {
        Started m;
        m.seq = r.Seq("seq");
        m.commitment = r.Text("commitment", 128);
        m.firstColor = r.Color("first");
        return r.ok ? std::optional<ServerMessage>(std::move(m)) : std::nullopt;
    }
    if (type == "turn") {
        auto m = ReadTurn(root);
        return m ? std::optional<ServerMessage>(std::move(*m)) : std::nullopt;
    }
    if (type == "outcome") {
        auto m = ReadOutcome(r);
        return m ? std::optional<ServerMessage>(std::move(*m)) : std::nullopt;
    }
    if (type == "emote") {
        EmoteView m;
        m.color = r.Color("color");
        m.emote = r.Text("emote", 32);
        const auto& set = Emotes();
        // Only an emote from the shared set passes; another name refuses the frame even though its
        // type and length fit.
        if (!r.ok || std::find(set.begin(), set.end(), m.emote) == set.end()) return std::nullopt;
        return m;
    }
    if (type == "end") {
        MatchEnd m;
        m.reason = r.Text("reason", 32);
        m.winner = r.OptColor("winner");
        m.seed = r.Text("seed", 32);
        m.nonce = r.Text("nonce", 128);
        m.commitment = r.Text("commitment", 128);
        return r.ok ? std::optional<ServerMessage>(std::move(m)) : std::nullopt;
    }
    if (type == "error") {
        // A code name this client does not know becomes Internal instead of refusing the frame, so
        // the error and its message still arrive.
        const auto code = ProtocolCodec::ErrorFromName(r.Text("code", 32));
        ErrorView m;
        m.code = code.value_or(ErrorCode::Internal);
        m.message = r.Text("message");
        return r.ok ? std::optional<ServerMessage>(std::move(m)) : std::nullopt;
    }
    if (type == "closing") {
        ClosingView m{r.Text("reason")};
        return r.ok ? std::optional<ServerMessage>(std::move(m)) : std::nullopt;
    }
    if (type == "moved") {
        MovedView m{r.Text("code", 16), r.Text("url", 2048)};
        return r.ok ? std::optional<ServerMessage>(std::move(m)) : std::nullopt;
    }
    if (type == "paused") {
        PausedView m{r.Text("reason")};
        return r.ok ? std::optional<ServerMessage>(std::move(m)) : std::nullopt;
    }
    // Reached by elimination: "resumed" is the one type in Known() without a branch above. A type
    // added there also needs a branch here, or it would be read as a resume.
    return ResumedView{};
}

// Must list the same types that ReadMessage() handles. A type left out is reported as UnknownType
// before ReadMessage() is reached, and RoomClient drops such frames silently.
bool Known(const std::string& type) {
    static const std::vector<std::string_view> types{"joined",  "state",  "seats",  "started", "turn",
                                                     "outcome", "emote",  "end",    "error",   "closing",
                                                     "moved",   "paused", "resumed"};
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Visitor with one overload for each kind of intent; std::visit does not compile if ClientMessage
// gains a kind that none of them accepts.
struct EncodeIntent {
    json operator()(const CreateRoom& m) const {
        json j = Head("create");
        json seats = json::array();
        for (const SeatSetup& s : m.seats) {
            json seat{{"color", ProtocolCodec::ColorName(s.color)}, {"player", s.computer ? "computer" : "person"}};
            // Only a computer's seat carries a level, and an empty one is sent as "normal".
            if (s.computer) seat["level"] = s.level.empty() ? "normal" : s.level;
            seats.push_back(std::move(seat));
        }
        j["seats"] = std::move(seats);
        j["rules"] = m.rules;
        j["turnSeconds"] = m.turnSeconds;
        j["computerDelayMs"] = m.computerDelayMs;
        j["allowUndo"] = m.allowUndo;
        j["name"] = m.name;
        return j;
    }
    json operator()(const JoinRoom& m) const {
        json j = Head("join");
        j["code"] = m.code;
        j["name"] = m.name;
        // With no color chosen the field is left out altogether, not sent as null.
        if (m.color) j["color"] = ProtocolCodec::ColorName(*m.color);
        return j;
    }
    json operator()(const WatchRoom& m) const {
        json j = Head("watch");
        j["code"] = m.code;
        return j;
    }
    json operator()(const RejoinRoom& m) const {
        json j = Head("rejoin");
        j["code"] = m.code;
        j["token"] = m.token;
        return j;
    }
    json operator()(const TakeSeat& m) const {
        json j = Head("take-seat");
        if (m.color) j["color"] = ProtocolCodec::ColorName(*m.color);
        j["name"] = m.name;
        return j;
    }
    json operator()(const LeaveSeat&) const { return Head("leave-seat"); }
    json operator()(const StartMatch&) const { return Head("start"); }
    json operator()(const RollDie&) const { return Head("roll"); }
    json operator()(const MovePiece& m) const {
        json j = Head("move");
        j["piece"] = m.piece;
        return j;
    }
    json operator()(const UndoMove&) const { return Head("undo"); }
    json operator()(const SendEmote& m) const {
        json j = Head("emote");
        j["emote"] = m.emote;
        return j;
    }
    json operator()(const LeaveRoom&) const { return Head("leave"); }
    json operator()(const SyncSince& m) const {
        json j = Head("sync");
        j["since"] = m.since;
        return j;
    }
};

}  // namespace

// The indent of -1 makes dump() write the frame compactly, without line breaks.
std::string ProtocolCodec::Encode(const ClientMessage& m) {
    // Names typed by a person may hold anything; replacing bad UTF-8 keeps dump() from throwing.
    return std::visit(EncodeIntent{}, m).dump(-1, ' ', false, json::error_handler_t::replace);
}

// The checks run from cheap to specific: size before parsing, then form, version, type and fields.
// The version comes before the type so that a frame of another protocol is reported as BadVersion,
// whatever its type is.
std::optional<ServerMessage> ProtocolCodec::DecodeServer(std::string_view text, std::string* detail, ErrorCode* why) {
    // Either pointer may be null. On success neither is written, so the caller must look at the
    // result first and not at `why`.
    const auto fail = [&](ErrorCode code, const char* sentence) -> std::optional<ServerMessage> {
        if (detail) *detail = sentence;
        if (why) *why = code;
        return std::nullopt;
    };
    if (text.size() > MaxServerFrameBytes)
        return fail(ErrorCode::TooLarge, "The server sent a message too large to read.");
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return fail(ErrorCode::BadMessage, "The server sent something that is not a message of the game.");
    Reader r{root};
    // A missing version reads as 0, which is why 0 is refused along with misfits. Text in `v` or a
    // number above 1048576 gives BadMessage; another number in range that is not ours gives
    // BadVersion.
    const int64_t version = r.Int("v", 0, 1 << 20);
    if (!r.ok || version == 0) return fail(ErrorCode::BadMessage, "The server sent a message without its version.");
    if (version != ProtocolVersion)
        return fail(ErrorCode::BadVersion, "The server speaks another version of the game's protocol.");
    const std::string type = r.Text("type", 32);
    if (!r.ok || type.empty()) return fail(ErrorCode::BadMessage, "The server sent a message without its type.");
    // A newer server may say more than this client knows: that is not a fault of the frame.
    if (!Known(type)) return fail(ErrorCode::UnknownType, "The server sent a kind of message this game does not know.");
    auto m = ReadMessage(type, root, r);
    if (!m) return fail(ErrorCode::BadMessage, "The server sent a message this game could not read.");
    return m;
}

// Walks the codes by value and compares names, so it relies on the enum running without gaps from
// 0 up to Internal. A code placed after Internal would never be found.
std::optional<ErrorCode> ProtocolCodec::ErrorFromName(std::string_view name) {
    for (int i = 0; i <= static_cast<int>(ErrorCode::Internal); ++i)
        if (Name(static_cast<ErrorCode>(i)) == name) return static_cast<ErrorCode>(i);
    return std::nullopt;
}

}  // namespace online
