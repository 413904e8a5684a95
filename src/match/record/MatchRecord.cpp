/*
 * Turns a match record into JSON text and back. Parse checks size, JSON shape and format number
 * first, then reads the fields into a local MatchRecord; its readers report an error text, empty
 * when all is well, and once one is set the later fields are skipped. The caller gets either the
 * whole record or the error. Serialize writes the same fields, with the move list built as text by
 * AppendMove and set into the dumped JSON. Whether the moves can be played is not decided here;
 * MatchJournal::Rebuild does that by replaying them.
 */
#include "match/record/MatchRecord.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/data/JsonObject.hpp"

namespace match {
namespace {

using json = nlohmann::json;

// The record's own names for the colours (ColorEnum order), so that the file format stands on its own.
constexpr std::array<std::string_view, 4> ColorNames{"Yellow", "Blue", "Red", "Green"};

// The position in ColorNames is the colour number, so "Red" gives 2. Reordering the names would
// change the meaning of saved records. The match is exact, upper and lower case included.
std::optional<int32_t> ColorFromName(std::string_view name) {
    for (size_t i = 0; i < ColorNames.size(); ++i)
        if (ColorNames[i] == name) return static_cast<int32_t>(i);
    return std::nullopt;
}

std::string_view ColorName(int32_t color) {
    return color >= 0 && color < static_cast<int32_t>(ColorNames.size()) ? ColorNames[static_cast<size_t>(color)] : "";
}

constexpr int32_t MaxSeats = 4;
constexpr int32_t MinSeats = 2;

// A checked integer look-up: JSON numbers may be negative, fractional or beyond 64 bits.
std::optional<int64_t> AsInt(const json& v) {
    // The unsigned case has to come first: the library counts unsigned values as integers too, and
    // reading one above INT64_MAX as int64_t would turn it negative. A fraction such as 1.5 passes
    // neither test and gives nothing.
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    return std::nullopt;
}

// Takes lower-case hex only, the form MatchJournal::Digest writes.
bool IsDigest(const std::string& s) {
    return s.size() == 16 &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Fills `out` from the fields; a non-empty result says what is wrong.
std::string ReadSeats(const json& root, MatchRecord& out) {
    const auto it = root.find("seats");
    if (it == root.end() || !it->is_array()) return "has no seats";
    if (it->size() < MinSeats || it->size() > MaxSeats)
        return "has " + std::to_string(it->size()) + " seats (a table has 2 to 4)";
    std::set<int32_t> colors;
    for (size_t i = 0; i < it->size(); ++i) {
        const json& s = (*it)[i];
        const std::string where = "seat " + std::to_string(i + 1);
        if (!s.is_object()) return where + " is not a seat";
        MatchRecord::Seat seat;
        const auto color = s.find("color");
        // The type is tested before get_ref, which throws when the value is not a string.
        const auto parsed =
            color != s.end() && color->is_string() ? ColorFromName(color->get_ref<const std::string&>()) : std::nullopt;
        if (!parsed) return where + " has no colour";
        seat.color = static_cast<int32_t>(*parsed);
        // A failed insert means the colour was seen before: two blue seats at the start give "seat
        // 2 repeats the colour Blue".
        if (!colors.insert(seat.color).second) return where + " repeats the colour " + std::string(ColorName(*parsed));
        const auto player = s.find("player");
        if (player == s.end() || !player->is_string()) return where + " has no player";
        if (*player == "computer")
            seat.computer = true;
        else if (*player != "person")
            return where + " has an unknown player";
        // Level and name may be left out and then keep their defaults, but one that is present
        // must be a string, so null is refused. The limits count bytes, not characters.
        const auto level = s.find("level");
        if (level != s.end()) {
            if (!level->is_string() || level->get_ref<const std::string&>().size() > MatchRecord::MaxLevelBytes)
                return where + " has a bad level";
            seat.level = level->get<std::string>();
        }
        const auto name = s.find("name");
        if (name != s.end()) {
            if (!name->is_string() || name->get_ref<const std::string&>().size() > MatchRecord::MaxNameBytes)
                return where + " has a bad name";
            seat.name = name->get<std::string>();
        }
        out.seats.push_back(std::move(seat));
    }
    return {};
}

std::string ReadRules(const json& root, MatchRecord& out) {
    const auto it = root.find("rules");
    // A record without the key simply names no rules.
    if (it == root.end()) return {};
    if (!it->is_array()) return "has bad rules";
    std::set<std::string> seen;
    for (const json& r : *it) {
        // Only the form of a name is checked here; MatchJournal::Begin refuses names the rule set
        // does not know.
        if (!r.is_string() || r.get_ref<const std::string&>().empty() || r.get_ref<const std::string&>().size() > 64)
            return "has bad rules";
        if (!seen.insert(r.get<std::string>()).second) return "names the rule " + r.get<std::string>() + " twice";
        out.rules.push_back(r.get<std::string>());
    }
    return {};
}

// [face], [face, "forced"], and for a move the piece between them: [face, piece] or [face, piece, "forced"].
std::string ReadRoll(const json& m, bool withPiece, MatchRecord::Move& out) {
    // `plain` is the length without the mark and so also the index of the mark. In [6, 2,
    // "forced"] it is 2, the size is 3 and m[2] holds the mark; a waiting [4] has `plain` 1 and no
    // mark. The error texts start with a space because the callers put "move 3" or "rolled" in
    // front.
    const size_t plain = withPiece ? 2 : 1;
    if (!m.is_array() || (m.size() != plain && m.size() != plain + 1))
        return withPiece ? " is not a face and a piece" : " is not a face";
    const auto face = AsInt(m[0]);
    if (!face || *face < 1 || *face > 6) return " has no face from 1 to 6";
    out.face = static_cast<int32_t>(*face);
    if (withPiece) {
        const auto piece = AsInt(m[1]);
        if (!piece || *piece < MatchRecord::Passed || *piece > 3) return " has no piece from 0 to 3 (or -1)";
        out.piece = static_cast<int32_t>(*piece);
    }
    if (m.size() == plain + 1) {
        if (m[plain] != "forced") return " has an unknown mark";
        out.forced = true;
    }
    return {};
}

std::string ReadMoves(const json& root, MatchRecord& out) {
    const auto it = root.find("moves");
    if (it == root.end() || !it->is_array()) return "has no moves";
    out.moves.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        MatchRecord::Move move;
        if (std::string error = ReadRoll((*it)[i], true, move); !error.empty())
            return "move " + std::to_string(i + 1) + error;
        out.moves.push_back(move);
    }
    const auto rolled = root.find("rolled");
    // A missing key and a null both mean that no roll waits.
    if (rolled != root.end() && !rolled->is_null()) {
        MatchRecord::Move roll;
        if (std::string error = ReadRoll(*rolled, false, roll); !error.empty()) return "rolled" + error;
        out.rolled = MatchRecord::Roll{roll.face, roll.forced};
    }
    return {};
}

// A boolean that older records leave out; `fault` when it is there but not a boolean. Once an error is set, nothing.
void ReadOptionalBool(const json& root, const char* key, const char* fault, bool& out, std::string& error) {
    if (!error.empty()) return;
    const auto it = root.find(key);
    if (it == root.end()) return;
    if (it->is_boolean())
        out = it->get<bool>();
    else
        error = fault;
}

}  // namespace

ParsedRecord MatchRecord::Parse(std::string_view text) {
    ParsedRecord result;
    // Checked before parsing, so oversized text costs no parsing work.
    if (text.size() > MaxBytes) {
        result.error = "is larger than a record can be";
        return result;
    }
    json root;
    switch (engine::ReadJsonObject(text, root)) {
        case engine::JsonObjectRead::Ok:
            break;
        case engine::JsonObjectRead::Empty:
            result.error = "is empty";
            return result;
        case engine::JsonObjectRead::NotJson:
            result.error = "is not JSON (damaged or cut short)";
            return result;
        case engine::JsonObjectRead::NotObject:
            result.error = "is not a match record";
            return result;
    }
    // The format is judged before any other field, so a record from a newer game is reported as
    // newer and not as having bad seats or moves.
    const auto format = root.find("format");
    const auto version = format != root.end() ? AsInt(*format) : std::nullopt;
    if (!version) {
        result.error = "has no format version";
        return result;
    }
    if (*version > Format) {
        result.error = "was written by a newer version of the game (format " + std::to_string(*version) + ")";
        return result;
    }
    if (*version < 1) {
        result.error = "has an unknown format " + std::to_string(*version);
        return result;
    }

    MatchRecord rec;
    std::string error = ReadSeats(root, rec);
    if (error.empty()) error = ReadRules(root, rec);
    if (error.empty()) {
        const auto seed = root.find("seed");
        // Read directly and not through AsInt, because a seed may use all 64 bits and AsInt
        // refuses the upper half. Negative and fractional numbers are not unsigned and are
        // refused.
        if (seed == root.end() || !seed->is_number_unsigned())
            error = "has no seed";
        else
            rec.seed = seed->get<uint64_t>();
    }
    if (error.empty()) error = ReadMoves(root, rec);
    if (error.empty()) {
        const auto drawn = root.find("drawn");
        if (drawn != root.end() && !drawn->is_null()) {
            const auto seat = AsInt(*drawn);
            // Depends on ReadSeats having run: with 3 seats only 0 to 2 pass. MatchJournal::Start
            // later hands this seat to the model.
            if (!seat || *seat < 0 || *seat >= static_cast<int64_t>(rec.seats.size()))
                error = "has a bad drawn seat";
            else
                rec.drawn = static_cast<int32_t>(*seat);
        }
    }
    ReadOptionalBool(root, "allowUndo", "has a bad undo switch", rec.allowUndo, error);
    ReadOptionalBool(root, "finished", "has a bad finished mark", rec.finished, error);
    if (error.empty()) {
        const auto digest = root.find("digest");
        if (digest == root.end() || !digest->is_string() || !IsDigest(digest->get_ref<const std::string&>()))
            error = "has no digest";
        else
            rec.digest = digest->get<std::string>();
    }
    // This needs both fields, so it waits until `rolled` and `finished` have been read.
    if (error.empty() && rec.finished && rec.rolled) error = "is finished but has a face waiting";
    if (!error.empty()) {
        result.error = std::move(error);
        return result;
    }
    // Set only once every check has passed, so a half-read record never reaches the caller.
    result.record = std::move(rec);
    return result;
}

std::string MatchRecord::Serialize(const MatchRecord& record) {
    json seats = json::array();
    for (const Seat& s : record.seats) {
        seats.push_back({{"color", std::string(ColorName(s.color))},
                         {"player", s.computer ? "computer" : "person"},
                         {"level", s.level},
                         {"name", s.name}});
    }
    // The empty moves array is a placeholder, which the text search below has to find.
    json root = {{"format", Format},    {"seats", std::move(seats)},  {"rules", record.rules},
                 {"seed", record.seed}, {"moves", json::array()},     {"finished", record.finished},
                 {"digest", record.digest}};
    // Left out when there is no drawn seat; Parse reads a missing key as none.
    if (record.drawn) root["drawn"] = *record.drawn;
    root["allowUndo"] = record.allowUndo;
    if (record.rolled) {
        root["rolled"] = json::array({record.rolled->face});
        if (record.rolled->forced) root["rolled"].push_back("forced");
    }
    // Names come from players: a byte that is not UTF-8 is replaced rather than thrown at.
    std::string text = root.dump(-1, ' ', false, json::error_handler_t::replace);
    // The record is saved after every roll and move: the moves, most of it, are written by hand rather than built
    // as a JSON value per move. Inside a dumped string every quote is escaped, so this key is found only as a key.
    constexpr std::string_view EmptyMoves = "\"moves\":[]";
    // The dump above has no indentation and so no space after the colon, which this pattern relies
    // on.
    const size_t at = text.find(EmptyMoves);
    std::string moves;
    // With a one-digit face and a piece from -1 to 3, the longest entry is [6,-1,"forced"] with
    // its comma, 16 bytes. The 2 more are for the outer brackets, so such moves fit without
    // growing the string.
    moves.reserve(record.moves.size() * 16 + 2);
    moves += '[';
    for (const Move& m : record.moves) {
        // A size above 1 means an entry already follows the opening bracket, so the first move
        // gets no comma.
        if (moves.size() > 1) moves += ',';
        AppendMove(moves, m);
    }
    moves += ']';
    // Only the closing [] of the 10-byte pattern is replaced, at offset 8, which leaves the key
    // and colon in place.
    if (at != std::string::npos) text.replace(at + EmptyMoves.size() - 2, 2, moves);
    text += '\n';
    return text;
}

void MatchRecord::AppendMove(std::string& out, const Move& m) {
    const auto number = [&out](int32_t v) {
        // The longest int32_t, -2147483648, takes 11 characters, so to_chars cannot run out of
        // room. It writes no terminator, hence the append up to the returned end.
        char buf[12];
        out.append(buf, std::to_chars(std::begin(buf), std::end(buf), v).ptr);
    };
    out += '[';
    number(m.face);
    out += ',';
    number(m.piece);
    // The mark is written only when set and comes last, where ReadRoll looks for it; an unforced
    // move stays at two elements.
    if (m.forced) out += ",\"forced\"";
    out += ']';
}

}  // namespace match
