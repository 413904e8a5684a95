/*
 * Stores a room's record as the match record's JSON with another format number and a "room" object
 * added. Parse reverses those two changes and hands the rest to MatchRecord::Parse, so the match
 * fields are read and written in one place. A failure fills the error and leaves the record empty;
 * the record is set only once all checks have passed.
 */
#include "online/RoomRecord.hpp"

#include <nlohmann/json.hpp>

namespace online {

using nlohmann::json;

std::string RoomRecord::Serialize(const RoomRecord& record) {
    json root = json::parse(match::MatchRecord::Serialize(record.match), nullptr, false);
    root["format"] = Format;
    root["room"] = {{"code", record.code},
                    {"commitment", record.commitment},
                    {"nonce", record.nonce},
                    {"turnSeconds", record.turnSeconds}};
    return root.dump();
}

ParsedRoomRecord RoomRecord::Parse(std::string_view text) {
    ParsedRoomRecord out;
    // Checked before parsing, so an oversized text costs no work.
    if (text.size() > match::MatchRecord::MaxBytes) {
        out.error = "is larger than a record can be";
        return out;
    }
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        out.error = "is not JSON (damaged or cut short)";
        return out;
    }
    const auto format = root.find("format");
    // The type is tested before the value is read, because get would throw on a string. 2 passes;
    // "2" and 2.0 are refused.
    if (format == root.end() || !format->is_number_integer() || format->get<int64_t>() != Format) {
        out.error = "is not a room's record (format 2)";
        return out;
    }
    const auto room = root.find("room");
    if (room == root.end() || !room->is_object()) {
        out.error = "has no room fields";
        return out;
    }
    RoomRecord r;
    // Fails on a field that is absent, not a string or longer than 128 bytes (128 passes, 129 does
    // not), and then leaves `into` as it was.
    auto text_of = [&](const char* name, std::string& into) {
        const auto it = room->find(name);
        if (it == room->end() || !it->is_string() || it->get_ref<const std::string&>().size() > 128) return false;
        into = it->get<std::string>();
        return true;
    };
    if (!text_of("code", r.code) || !text_of("commitment", r.commitment) || !text_of("nonce", r.nonce)) {
        out.error = "has room fields of the wrong form";
        return out;
    }
    // Optional, unlike the three texts: absent or not an integer, it keeps the default of 20.
    if (const auto t = room->find("turnSeconds"); t != room->end() && t->is_number_integer())
        r.turnSeconds = static_cast<int32_t>(t->get<int64_t>());
    // The room fields must be read by now, since erasing the object invalidates the `room`
    // iterator. The format number goes back to the match record's own for its parser.
    root.erase("room");
    root["format"] = match::MatchRecord::Format;
    match::ParsedRecord parsed = match::MatchRecord::Parse(root.dump());
    if (!parsed.record) {
        out.error = parsed.error;
        return out;
    }
    r.match = std::move(*parsed.record);
    out.record = std::move(r);
    return out;
}

}  // namespace online
