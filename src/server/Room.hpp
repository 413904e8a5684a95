#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/model/Policy.hpp"
#include "match/flow/TurnFlow.hpp"
#include "online/Protocol.hpp"
#include "online/ServerMessages.hpp"
#include "server/RoomPort.hpp"

namespace server {

// One room: its seats, its watchers and the match, which the room alone changes. Every intent is checked against
// the rules, written to the journal, then its outcome goes to every client of the room; a refused intent changes
// nothing and only its sender hears why. Time comes in as `now` (milliseconds), so deadlines are testable.
class Room {
public:
    struct Timing {
        int64_t graceMs = 60'000;       // a person gone this long is played by the computer
        int64_t abandonMs = 600'000;    // a room whose people are all gone this long ends
        int32_t missedTurnsToAuto = 3;  // deadlines in a row before the computer takes the seat
    };

    // A new room; its head is written to the journal first. Nothing when that fails or the table is unsound.
    static std::unique_ptr<Room> Create(const std::string& code, const online::CreateRoom& setup, uint64_t seed,
                                        const std::string& nonce, RoomPort& port, int64_t now, std::string& error);
    // A room rebuilt from its journal entries (the head first), without sending anything.
    static std::unique_ptr<Room> Restore(const std::string& code, const std::vector<RoomEntry>& entries, RoomPort& port,
                                         int64_t now, std::string& error);

    void Join(ClientId client, const online::JoinRoom& m, int64_t now);
    void Watch(ClientId client, int64_t now);
    void Rejoin(ClientId client, const online::RejoinRoom& m, int64_t now);
    // Any message of a client that is in this room.
    void Handle(ClientId client, const online::ClientMessage& m, int64_t now);
    void Disconnect(ClientId client, int64_t now);
    // Deadlines, computers' turns, grace periods, the end of an abandoned room.
    void Tick(int64_t now);
    // When Tick next has something to do.
    int64_t NextDueMs() const { return nextDue_; }
    // Tells every client the server stops.
    void Close(const std::string& reason);

    const std::string& Code() const { return code_; }
    bool Over() const { return phase_ == Phase::Over; }
    bool Playing() const { return phase_ == Phase::Playing; }
    bool Has(ClientId client) const;
    std::vector<ClientId> Clients() const;
    const match::MatchJournal& Journal() const { return flow_->Journal(); }
    void SetTiming(const Timing& t) { timing_ = t; }
    static std::string TokenHash(const std::string& token);
    // The room's record as it stands, with the room's fields and the seed.
    online::RoomRecord Record() const;

private:
    enum class Phase : uint8_t { Waiting, Playing, Over };
    struct Slot {
        int32_t color = 0;
        bool computer = false;
        std::string level;
        std::string name;
        std::string tokenHash;  // a person holds the seat when set
        std::optional<ClientId> client;
        int64_t goneSince = 0;
        int32_t missed = 0;
        bool autoPlayed = false;
        std::unique_ptr<match::model::Policy> policy;  // plays for a person who is away
    };
    enum class By : uint8_t { Person, Deadline, Computer };

    Room(RoomPort& port) : port_(port) {}
    void Apply(const RoomEntry& e, int64_t now);
    match::Intent IntentOf(const RoomEntry& e) const;
    std::optional<int32_t> SeatOf(ClientId client) const;
    std::optional<int32_t> OpenSeat(std::optional<int32_t> color) const;
    void TakeSeat(ClientId client, int32_t seat, const std::string& name, int64_t now);
    void Refuse(ClientId client, online::ErrorCode code, std::string message);
    void Act(ClientId client, const online::ClientMessage& m, int64_t now);
    bool Roll(By by, int64_t now);
    bool Move(int32_t piece, By by, int64_t now);
    void PlayFor(int32_t seat, By by, int64_t now);
    void StartMatch(int64_t now);
    void End(const std::string& reason, int64_t now);
    bool ComputerPlays(const Slot& s) const { return s.computer || s.autoPlayed || s.tokenHash.empty(); }
    void Schedule(int64_t now);
    void Refresh();
    void SeatsChanged(int32_t seat, int64_t now);
    void SendTurn();
    online::TurnView TurnNow() const;
    void Announce(online::OutcomeView o);
    void Broadcast(const std::string& text);
    void BroadcastSeats();
    online::RoomState StateView(int64_t now) const;
    std::vector<online::SeatView> SeatViews() const;
    bool PeoplePresent() const;

    RoomPort& port_;
    std::string code_;
    online::CreateRoom setup_;
    uint64_t seed_ = 0;
    std::string nonce_;
    std::string commitment_;
    std::optional<match::TurnFlow> flow_;
    Phase phase_ = Phase::Waiting;
    std::vector<Slot> slots_;
    std::vector<ClientId> watchers_;
    uint64_t seq_ = 0;
    std::deque<online::OutcomeView> history_;  // the last HistoryKept outcomes, for clients that fall behind
    static constexpr size_t HistoryKept = 64;
    int64_t deadline_ = 0;   // a person's turn runs out
    int64_t actionDue_ = 0;  // a computer acts
    int64_t emptySince_ = 0;
    int64_t nextDue_ = 0;
    match::model::RandomStream choices_;
    Timing timing_;
};

}  // namespace server
