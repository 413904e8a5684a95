// Feeds arbitrary frames to the protocol's decoder and what decodes to a room in play, as hostile clients would.
// Each line of the input is one frame; its first byte says which of three clients sends it and how far the clock
// moves first. Besides crashes, hangs and leaks it checks that a refusal says why, that the room's match stays
// sound, and that everything the room sends is a JSON object of the protocol's version. The same frames also reach
// a client's side as a hostile server's would: its decoder must refuse with a reason, and its room client keeps
// its mirror within the board.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "match/model/MatchModel.hpp"
#include "online/ProtocolCodec.hpp"
#include "online/RoomClient.hpp"
#include "server/Room.hpp"

namespace {

class CheckingPort final : public server::RoomPort {
public:
    void Send(server::ClientId, std::string text) override {
        const auto j = nlohmann::json::parse(text, nullptr, false);
        if (!j.is_object() || j.value("v", 0) != online::ProtocolVersion) __builtin_trap();
    }
    bool Append(std::string_view, const server::RoomEntry&) override { return true; }
    void Finished(const online::RoomRecord&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckingPort port;
    online::CreateRoom setup;
    setup.seats = {{0, false, ""}, {1, true, "easy"}, {2, false, ""}, {3, true, "normal"}};
    setup.computerDelayMs = 0;
    setup.allowUndo = true;
    std::string error;
    int64_t now = 0;
    auto room = server::Room::Create("K7QX2M", setup, 7, "00", port, now, error);
    if (!room) __builtin_trap();
    room->Join(1, {"K7QX2M", "Ann", std::nullopt}, now);

    online::RoomClient viewer;
    viewer.Rejoin("K7QX2M", "0123456789abcdef0123456789abcdef");
    viewer.OnOpened(now);

    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty() && !room->Over()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty()) continue;
        const auto head = static_cast<uint8_t>(line.front());
        line.remove_prefix(1);
        const server::ClientId client = 1 + head % 3;
        now += (head >> 2) * 1000;
        room->Tick(now);
        std::string why;
        if (!online::ProtocolCodec::DecodeServer(line, &why) && why.empty()) __builtin_trap();
        viewer.OnFrame(line, now);
        viewer.Tick(now);
        if (const auto& mirror = viewer.Room())
            for (const auto& seat : mirror->match.steps)
                for (int32_t step : seat)
                    if (step < 0 || step > 57) __builtin_trap();
        viewer.TakeOutgoing();
        viewer.TakeEvents();
        const auto decoded = online::ProtocolCodec::Decode(line);
        if (!decoded.message) {
            if (decoded.detail.empty()) __builtin_trap();
            continue;
        }
        const online::ClientMessage& m = *decoded.message;
        if (const auto* j = std::get_if<online::JoinRoom>(&m))
            room->Join(client, *j, now);
        else if (const auto* r = std::get_if<online::RejoinRoom>(&m))
            room->Rejoin(client, *r, now);
        else if (std::holds_alternative<online::WatchRoom>(m))
            room->Watch(client, now);
        else if (!std::holds_alternative<online::CreateRoom>(m) && room->Has(client))
            room->Handle(client, m, now);
        const auto& j = room->Journal();
        if (!match::model::MatchModel::Problem(j.State(), j.Rules()).empty()) __builtin_trap();
    }
    return 0;
}
