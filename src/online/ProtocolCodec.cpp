/*
 * Turns JSON text from a client into a typed ClientMessage, and the server's views into JSON text.
 * Decode checks size, syntax, version and type in that order, then reads the fields through
 * Fields, which remembers the first one that did not fit so that the error can name it. The Encode
 * overloads build one object each from shared helpers for the header, seats, colours and turns.
 * Colours are words on the wire and indices into ColorNames inside.
 */
#include "online/ProtocolCodec.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "online/PlayerName.hpp"

namespace online {
namespace {

using nlohmann::json;
using Decoded = ProtocolCodec::Decoded;

// The position is the colour's number, and both conversions rely on it: "red" is 2. Reordering the
// list changes what the numbers mean.
constexpr std::array<std::string_view, 4> ColorNames{"yellow", "blue", "red", "green"};
// In bytes, before Clean cuts the name to MaxNameChars characters. A longer raw name is refused,
// not shortened.
constexpr size_t MaxRawName = 256;

Decoded Fail(ErrorCode code, std::string detail) {
    Decoded d;
    d.error = code;
    d.detail = std::move(detail);
    return d;
}

// Checked look-ups: a field that is absent reads as its default; one of the wrong type is an error.
struct Fields {
    // A reference, so the parsed object must outlive this reader.
    const json& o;
    std::string bad;  // the first field that did not fit

    // An explicit null counts as absent, so both leave the caller's default in place.
    const json* Find(const char* name) {
        const auto it = o.find(name);
        return it == o.end() || it->is_null() ? nullptr : &*it;
    }
    // `out` is untouched when the field is absent. `hi` must not be negative, as it is compared
    // unsigned, and both bounds must fit in int32_t for the final cast.
    bool Int(const char* name, int64_t lo, int64_t hi, int32_t& out) {
        const json* v = Find(name);
        if (!v) return true;
        if (!v->is_number_integer()) return Bad(name);
        // Must come before the signed read: 18446744073709551615 would turn into -1 there and
        // could pass for a small number.
        if (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(hi)) return Bad(name);
        const int64_t n = v->get<int64_t>();
        if (n < lo || n > hi) return Bad(name);
        out = static_cast<int32_t>(n);
        return true;
    }
    bool Text(const char* name, size_t maxBytes, std::string& out) {
        const json* v = Find(name);
        if (!v) return true;
        if (!v->is_string() || v->get_ref<const std::string&>().size() > maxBytes) return Bad(name);
        out = v->get<std::string>();
        return true;
    }
    bool Bool(const char* name, bool& out) {
        const json* v = Find(name);
        if (!v) return true;
        if (!v->is_boolean()) return Bad(name);
        out = v->get<bool>();
        return true;
    }
    // Returns true with `out` still empty when the field is absent, so a caller that requires a
    // colour must test `out` as well. An unknown colour word is an error.
    bool Color(const char* name, std::optional<int32_t>& out) {
        const json* v = Find(name);
        if (!v) return true;
        if (!v->is_string()) return Bad(name);
        out = ProtocolCodec::ColorFromName(v->get_ref<const std::string&>());
        return out ? true : Bad(name);
    }
    // Returns false so that checks can end in `return Bad(name)`. Only the first name is kept,
    // which lets callers report a general field afterwards without hiding the precise one.
    bool Bad(const char* name) {
        if (bad.empty()) bad = name;
        return false;
    }
};

// Changes `code` to upper case in place before checking it, so "abc234" is accepted and stored as
// "ABC234". An empty code fails on its length.
bool ValidCode(std::string& code) {
    std::transform(code.begin(), code.end(), code.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return code.size() == RoomCodeLength && std::all_of(code.begin(), code.end(), [](char c) {
               return RoomCodeAlphabet.find(c) != std::string_view::npos;
           });
}

bool ValidToken(const std::string& token) {
    return token.size() == TokenHexDigits && std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Returns nothing on failure, with the field's name left in `f.bad`. Anything wrong inside a seat
// is reported as "seats", because the seat's own reader is discarded.
std::optional<ClientMessage> DecodeCreate(Fields& f) {
    CreateRoom m;
    const json* seats = f.Find("seats");
    if (!seats || !seats->is_array() || seats->size() < 2 || seats->size() > 4) return f.Bad("seats"), std::nullopt;
    uint32_t used = 0;
    for (const json& s : *seats) {
        if (!s.is_object()) return f.Bad("seats"), std::nullopt;
        Fields sf{s, {}};
        SeatSetup setup;
        std::optional<int32_t> color;
        // Stays in force when the seat has no "player" field.
        std::string player = "person";
        if (!sf.Color("color", color) || !color || !sf.Text("player", 16, player) || !sf.Text("level", 16, setup.level))
            return f.Bad("seats"), std::nullopt;
        // One bit per colour: a first red sets bit 2 (value 4), and a second red finds it set and
        // is refused. ColorFromName yields only 0 to 3, so the shift stays in range.
        if ((used >> *color) & 1u) return f.Bad("seats"), std::nullopt;
        used |= 1u << *color;
        setup.color = *color;
        if (player == "computer") {
            setup.computer = true;
            if (setup.level.empty()) setup.level = "normal";
            if (setup.level != "easy" && setup.level != "normal" && setup.level != "hard" && setup.level != "expert")
                return f.Bad("seats"), std::nullopt;
        } else if (player == "person") {
            // A level sent for a person is dropped rather than refused.
            setup.level.clear();
        } else {
            return f.Bad("seats"), std::nullopt;
        }
        m.seats.push_back(std::move(setup));
    }
    // Optional. Only the number and length of the rule names are checked here, not whether such
    // rules exist.
    if (const json* rules = f.Find("rules")) {
        if (!rules->is_array() || rules->size() > 16) return f.Bad("rules"), std::nullopt;
        for (const json& r : *rules) {
            if (!r.is_string() || r.get_ref<const std::string&>().size() > 32) return f.Bad("rules"), std::nullopt;
            m.rules.push_back(r.get<std::string>());
        }
    }
    std::string name;
    // Absent fields keep the defaults of CreateRoom, such as 20 seconds a turn.
    if (!f.Int("turnSeconds", 10, 60, m.turnSeconds) || !f.Int("computerDelayMs", 0, 3000, m.computerDelayMs) ||
        !f.Bool("allowUndo", m.allowUndo) || !f.Text("name", MaxRawName, name))
        return std::nullopt;
    // May come out empty, which is not an error here. Clean leaves valid UTF-8, which matters
    // because json's dump() throws on anything else.
    m.name = PlayerName::Clean(name);
    return m;
}

}  // namespace

std::optional<int32_t> ProtocolCodec::ColorFromName(std::string_view name) {
    for (size_t i = 0; i < ColorNames.size(); ++i)
        if (ColorNames[i] == name) return static_cast<int32_t>(i);
    return std::nullopt;
}

// Gives "none" for any number outside the list, such as -1; ColorFromName does not accept that
// word back.
std::string_view ProtocolCodec::ColorName(int32_t color) {
    return color >= 0 && color < 4 ? ColorNames[static_cast<size_t>(color)] : std::string_view("none");
}

// The size is checked before parsing to bound the work, and the version before the type, so a
// client of another version hears BadVersion rather than UnknownType.
Decoded ProtocolCodec::Decode(std::string_view text) {
    if (text.size() > MaxFrameBytes) return Fail(ErrorCode::TooLarge, "A message is at most 4096 bytes.");
    // The false turns exceptions off: bad syntax yields a discarded value, tested next.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return Fail(ErrorCode::BadMessage, "A message is a JSON object.");
    Fields f{root, {}};
    int32_t version = 0;
    // Zero stands for a missing version. So 0 is a BadMessage, while 2 passes here and becomes a
    // BadVersion below.
    if (!f.Int("v", 0, 1 << 20, version) || version == 0)
        return Fail(ErrorCode::BadMessage, "A message needs \"v\", the protocol version.");
    if (version != ProtocolVersion) return Fail(ErrorCode::BadVersion, "This server speaks protocol version 1.");
    std::string type;
    if (!f.Text("type", 32, type) || type.empty()) return Fail(ErrorCode::BadMessage, "A message needs a \"type\".");

    std::optional<ClientMessage> m;
    std::string raw;
    if (type == "create") {
        m = DecodeCreate(f);
    } else if (type == "join") {
        JoinRoom j;
        if (f.Text("code", 16, j.code) && ValidCode(j.code) && f.Text("name", MaxRawName, raw) &&
            f.Color("color", j.color)) {
            j.name = PlayerName::Clean(raw);
            m = std::move(j);
        } else {
            // Takes effect only if Fields recorded nothing: a colour of the wrong type is still
            // reported as "color", while an absent code is reported as "code".
            f.Bad("code");
        }
    } else if (type == "watch") {
        WatchRoom w;
        if (f.Text("code", 16, w.code) && ValidCode(w.code))
            m = std::move(w);
        else
            f.Bad("code");
    } else if (type == "rejoin") {
        RejoinRoom r;
        if (!f.Text("code", 16, r.code) || !ValidCode(r.code))
            f.Bad("code");
        else if (!f.Text("token", 64, r.token) || !ValidToken(r.token))
            f.Bad("token");
        else
            m = std::move(r);
    } else if (type == "take-seat") {
        TakeSeat t;
        // Needs no else branch, since either check has already recorded its field when it fails.
        if (f.Color("color", t.color) && f.Text("name", MaxRawName, raw)) {
            t.name = PlayerName::Clean(raw);
            m = std::move(t);
        }
    } else if (type == "leave-seat") {
        m = LeaveSeat{};
    } else if (type == "start") {
        m = StartMatch{};
    } else if (type == "roll") {
        m = RollDie{};
    } else if (type == "move") {
        // Starts at -1 to tell an absent field from piece 0, as Int leaves the value alone when
        // nothing was sent.
        MovePiece p{-1};
        if (f.Int("piece", 0, 3, p.piece) && p.piece >= 0)
            m = p;
        else
            f.Bad("piece");
    } else if (type == "undo") {
        m = UndoMove{};
    } else if (type == "emote") {
        SendEmote e;
        const auto& set = Emotes();
        // An absent emote stays empty, which is not in the set, so it is refused too.
        if (f.Text("emote", 32, e.emote) && std::find(set.begin(), set.end(), e.emote) != set.end())
            m = std::move(e);
        else
            f.Bad("emote");
    } else if (type == "leave") {
        m = LeaveRoom{};
    } else if (type == "sync") {
        // Read by hand because the sequence number is 64 bits wide and Int gives only 32. An
        // absent field means 0, and a negative number is refused.
        const json* since = f.Find("since");
        if (since && since->is_number_unsigned())
            m = SyncSince{since->get<uint64_t>()};
        else if (since && since->is_number_integer() && since->get<int64_t>() == 0)
            m = SyncSince{0};
        else if (!since)
            m = SyncSince{0};
        else
            f.Bad("since");
    } else {
        // Returns at once, so an unknown type keeps its own code instead of ending as the
        // BadMessage below.
        return Fail(ErrorCode::UnknownType, "Unknown message type.");
    }
    // For a piece of 7 the detail reads: The field "piece" of "move" is missing or out of range.
    if (!m)
        return Fail(ErrorCode::BadMessage, "The field \"" + (f.bad.empty() ? std::string("?") : f.bad) + "\" of \"" +
                                               type + "\" is missing or out of range.");
    Decoded d;
    d.message = std::move(m);
    return d;
}

namespace {

json Head(const char* type) {
    return json{{"v", ProtocolVersion}, {"type", type}};
}

json Seats(const std::vector<SeatView>& seats) {
    json out = json::array();
    for (const SeatView& s : seats) {
        json j{{"color", ProtocolCodec::ColorName(s.color)},
               {"player", s.player},
               {"name", s.name},
               {"taken", s.taken},
               {"present", s.present},
               {"autoPlayed", s.autoPlayed}};
        if (!s.level.empty()) j["level"] = s.level;
        out.push_back(std::move(j));
    }
    return out;
}

// No colour is written as null, unlike ColorName, which writes the word "none".
json Color(std::optional<int32_t> c) {
    return c ? json(ProtocolCodec::ColorName(*c)) : json(nullptr);
}

// Leaves out the header and "seq", because the same object is nested in an outcome and also forms
// the body of a turn message.
json TurnJson(const TurnView& t) {
    return {{"color", ProtocolCodec::ColorName(t.color)},
            {"awaiting", t.awaiting},
            {"moves", t.moves},
            {"deadlineMs", t.deadlineMs ? json(*t.deadlineMs) : json(nullptr)}};
}

}  // namespace

// An empty commitment or an unset deadline leaves its key out altogether, while "winner" is always
// there and may be null. Readers must handle both forms.
std::string ProtocolCodec::Encode(const RoomState& m) {
    json j = Head("state");
    j["seq"] = m.seq;
    j["code"] = m.code;
    j["phase"] = m.phase;
    j["seats"] = Seats(m.seats);
    j["rules"] = m.rules;
    j["turnSeconds"] = m.turnSeconds;
    j["allowUndo"] = m.allowUndo;
    if (!m.commitment.empty()) j["commitment"] = m.commitment;
    json steps = json::array();
    for (const auto& s : m.match.steps) steps.push_back(s);
    j["match"] = {{"steps", steps},
                  {"color", ColorName(m.match.color)},
                  {"pips", m.match.pips},
                  {"moves", m.match.moves},
                  {"winner", Color(m.match.winner)}};
    if (m.deadlineMs) j["deadlineMs"] = *m.deadlineMs;
    return j.dump();
}

std::string ProtocolCodec::Encode(const Joined& m) {
    json j = Head("joined");
    j["code"] = m.code;
    j["color"] = Color(m.color);
    if (!m.token.empty()) j["token"] = m.token;
    return j.dump();
}

// "rolled" and "moved" add their own fields; any other kind carries just the common ones. The turn
// is added only when there is one.
std::string ProtocolCodec::Encode(const OutcomeView& m) {
    json j = Head("outcome");
    j["seq"] = m.seq;
    j["kind"] = m.kind;
    j["color"] = ColorName(m.color);
    j["by"] = m.by;
    if (m.kind == "rolled") {
        j["pips"] = m.pips;
        j["passed"] = m.passed;
        j["moves"] = m.moves;
    } else if (m.kind == "moved") {
        j["pips"] = m.pips;
        j["piece"] = m.piece;
        j["toStep"] = m.toStep;
        json caps = json::array();
        for (const auto& c : m.captured) caps.push_back({{"color", ColorName(c[0])}, {"piece", c[1]}});
        j["captured"] = caps;
        j["winner"] = Color(m.winner);
    }
    j["next"] = ColorName(m.nextColor);
    if (m.turn) j["turn"] = TurnJson(*m.turn);
    return j.dump();
}

// Adds the header to the finished body instead of starting from Head, so that TurnJson can serve
// both uses.
std::string ProtocolCodec::Encode(const TurnView& m) {
    json j = TurnJson(m);
    j["v"] = ProtocolVersion;
    j["type"] = "turn";
    j["seq"] = m.seq;
    return j.dump();
}

std::string ProtocolCodec::Encode(const Started& m) {
    json j = Head("started");
    j["seq"] = m.seq;
    j["commitment"] = m.commitment;
    j["first"] = ColorName(m.firstColor);
    return j.dump();
}

std::string ProtocolCodec::Encode(const MatchEnd& m) {
    json j = Head("end");
    j["reason"] = m.reason;
    j["winner"] = Color(m.winner);
    j["seed"] = m.seed;
    j["nonce"] = m.nonce;
    j["commitment"] = m.commitment;
    return j.dump();
}

std::string ProtocolCodec::Encode(const ErrorView& m) {
    json j = Head("error");
    // Sends the word from Name(), not the enumerator's number, so reordering ErrorCode does not
    // alter the wire.
    j["code"] = Name(m.code);
    j["message"] = m.message;
    return j.dump();
}

std::string ProtocolCodec::Encode(const EmoteView& m) {
    json j = Head("emote");
    j["color"] = ColorName(m.color);
    j["emote"] = m.emote;
    return j.dump();
}

// Uses the same seat objects as the state message, so one reader can serve both.
std::string ProtocolCodec::Encode(const SeatsView& m) {
    json j = Head("seats");
    j["seats"] = Seats(m.seats);
    return j.dump();
}

std::string ProtocolCodec::Encode(const ClosingView& m) {
    json j = Head("closing");
    j["reason"] = m.reason;
    return j.dump();
}

}  // namespace online
