/*
 * Turns a room's journal entries into single text lines and back. A line is the room code, one
 * space, then a compact JSON object whose "e" key names the kind and whose other keys depend on
 * that kind. Encode and Decode mirror each other: a key written for a kind in one must be read
 * under the same name and type in the other. Neither keeps state, and Decode reports failure as an
 * empty optional, so one bad line does not stop a caller reading the rest.
 */
#include "server/RoomEntry.hpp"

#include <nlohmann/json.hpp>

#include "online/ProtocolCodec.hpp"

namespace server {

using nlohmann::json;

namespace {

// Indexed by the value of RoomEntry::Kind in both directions, so the order must match the enum.
// These words are what stands in journals on disk: after a rename, Decode returns nothing for
// older lines of that kind.
constexpr const char* KindNames[] = {"room", "seat", "free", "start", "roll", "move", "undo", "end"};

}  // namespace

std::string RoomEntry::Encode(std::string_view code, const RoomEntry& e) {
    json j{{"e", KindNames[static_cast<size_t>(e.kind)]}};
    switch (e.kind) {
        case Kind::Head: {
            json seats = json::array();
            for (const online::SeatSetup& s : e.setup.seats)
                seats.push_back({{"color", s.color}, {"computer", s.computer}, {"level", s.level}});
            j["seats"] = seats;
            j["rules"] = e.setup.rules;
            j["turnSeconds"] = e.setup.turnSeconds;
            j["computerDelayMs"] = e.setup.computerDelayMs;
            j["allowUndo"] = e.setup.allowUndo;
            // Kept as text because Decode reads it with get<std::string>, which throws on a JSON
            // number.
            j["seed"] = std::to_string(e.seed);
            j["nonce"] = e.nonce;
            break;
        }
        case Kind::Seat:
            j["i"] = e.seat;
            j["name"] = e.name;
            j["hash"] = e.tokenHash;
            break;
        case Kind::Free:
            j["i"] = e.seat;
            break;
        case Kind::Roll:
        case Kind::Move:
            j["x"] = e.value;
            break;
        // Start, Undo and End carry nothing beyond their kind.
        default:
            break;
    }
    std::string out(code);
    out += ' ';
    // dump() without an indent stays on one line and escapes line breaks inside strings, so a name
    // holding one cannot split the entry in two.
    out += j.dump();
    return out;
}

std::optional<RoomLine> RoomEntry::Decode(std::string_view line) {
    const size_t space = line.find(' ');
    // Also catches a line with no space at all, since npos differs from the code length too.
    if (space != online::RoomCodeLength) return std::nullopt;
    // With exceptions off, bad JSON gives a discarded value, which the is_object test below turns
    // away. That test and contains must come before j["e"], because reading a missing key of a
    // const json is undefined.
    const json j = json::parse(line.substr(space + 1), nullptr, false);
    if (!j.is_object() || !j.contains("e") || !j["e"].is_string()) return std::nullopt;
    RoomLine out;
    out.code = std::string(line.substr(0, space));
    RoomEntry& e = out.entry;
    const std::string kind = j["e"].get<std::string>();
    size_t k = 0;
    while (k < std::size(KindNames) && kind != KindNames[k]) ++k;
    if (k == std::size(KindNames)) return std::nullopt;
    e.kind = static_cast<Kind>(k);
    // A missing key, a wrong type or a seed that stoull cannot read throws here, and the
    // half-filled entry is dropped whole.
    try {
        switch (e.kind) {
            case Kind::Head:
                for (const json& s : j.at("seats"))
                    e.setup.seats.push_back(
                        {s.at("color").get<int32_t>(), s.at("computer").get<bool>(), s.at("level").get<std::string>()});
                e.setup.rules = j.at("rules").get<std::vector<std::string>>();
                e.setup.turnSeconds = j.at("turnSeconds").get<int32_t>();
                e.setup.computerDelayMs = j.at("computerDelayMs").get<int32_t>();
                e.setup.allowUndo = j.at("allowUndo").get<bool>();
                e.seed = std::stoull(j.at("seed").get<std::string>());
                e.nonce = j.at("nonce").get<std::string>();
                break;
            case Kind::Seat:
                e.seat = j.at("i").get<int32_t>();
                e.name = j.at("name").get<std::string>();
                e.tokenHash = j.at("hash").get<std::string>();
                break;
            case Kind::Free:
                e.seat = j.at("i").get<int32_t>();
                break;
            case Kind::Roll:
            case Kind::Move:
                e.value = j.at("x").get<int32_t>();
                break;
            default:
                break;
        }
    } catch (const std::exception&) {
        return std::nullopt;  // the server's own file, damaged: the room is restored up to the entry before
    }
    return out;
}

}  // namespace server
