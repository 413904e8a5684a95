#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Object.hpp"
#include "match/online/OnlineBoard.hpp"
#include "match/online/RemoteMatch.hpp"
#include "match/record/MatchRecord.hpp"
#include "online/Protocol.hpp"
#include "online/RoomRecord.hpp"
#include "online/ServerMessages.hpp"

namespace screens {

// A room on a server as the screens show it: the waiting room's seats, then the match on the board. It hears
// what the server says (one call per message) and sends what the person here asks for; it plays nothing itself.
class OnlineOverlay;

class OnlineRoom final : public match::RemoteMatch {
public:
    enum class Phase { Joining, Waiting, Playing, Over };
    using Sender = std::function<void(const online::ClientMessage&)>;
    // What says whether the dice were fair: empty when the record holds, else why not. The room's record is
    // built from what this client saw.
    using DiceCheck = std::function<std::string(const online::RoomRecord&)>;

    OnlineRoom(Sender send, bool maker);

    // ---- what the server says
    void OnJoined(const online::Joined& m);
    void OnState(const online::RoomState& m, int64_t nowMs);
    void OnSeats(const online::SeatsView& m);
    void OnStarted(const online::Started& m);
    void OnTurn(const online::TurnView& m, int64_t nowMs);
    void OnOutcome(const online::OutcomeView& m, int64_t nowMs);
    void OnEmote(const online::EmoteView& m, int64_t nowMs);
    void OnEnd(const online::MatchEnd& m);
    // A sentence to show until the next one: a refused intent, a room that cannot be joined.
    // On the board, a refused intent leaves the die or the pieces waiting for an answer that will not come: the
    // room is laid out again as the client holds it, so the turn's controls come back.
    void OnError(std::string sentence);
    // The link is down (`down`, "Reconnecting…") or up again; the board stays as it is meanwhile.
    void OnLink(bool down, std::string sentence);

    // ---- what the screens read
    Phase CurrentPhase() const { return phase_; }
    const std::string& Code() const { return code_; }
    std::optional<int32_t> MyColor() const { return myColor_; }
    bool Maker() const { return maker_; }
    const std::vector<online::SeatView>& Seats() const { return seats_; }
    // The maker may start once a second person sits or every open seat is filled.
    bool CanStart() const;
    const std::string& Error() const { return error_; }
    const std::string& Banner() const { return banner_; }
    bool LinkDown() const { return linkDown_; }
    // The seat to act and how much of its turn is left (1 full .. 0 run out); none while the computer plays it.
    std::optional<int32_t> TurnColor() const { return turnColor_; }
    std::optional<float> TurnLeft(int64_t nowMs) const;
    // What a seat's panel says beside its name: "played by the computer" for an absent person.
    std::string SeatNote(int32_t color) const;
    // The local seat is played by the computer: a Rejoin takes it back.
    bool MineAutoPlayed() const;
    struct ShownEmote {
        int32_t color = 0;
        std::string emote;
        int64_t untilMs = 0;
    };
    std::vector<ShownEmote> Emotes(int64_t nowMs) const;
    // After the end: "Dice checked: ..." or why the check failed; empty before.
    const std::string& DiceLine() const { return diceLine_; }
    void SetDiceCheck(DiceCheck check) { diceCheck_ = std::move(check); }

    // ---- what the person here asks for
    void Start();
    void SendEmote(const std::string& emote);
    void Rejoin(const std::string& token);
    void Send(const online::ClientMessage& m) { send_(m); }

    // ---- the board (RemoteMatch)
    match::Table SeatTable() const override;
    void Begin(match::GameManager& board) override;
    void Update(match::GameManager& board, float dt) override;
    void Leave() override { onBoard_ = false; }
    bool OnBoard() const { return onBoard_; }
    // The record of the match as this client saw it (seed and nonce once revealed).
    online::RoomRecord SeenRecord() const;
    // The board lost the match (a step that did not fit, an undo): the whole state should be asked for.
    bool TakeWantsState() {
        const bool w = wantsState_;
        wantsState_ = false;
        return w;
    }

    static constexpr int64_t EmoteMs = 3000;

private:
    void Rebuild();
    std::vector<int32_t> Colors() const;

    Sender send_;
    bool maker_ = false;
    Phase phase_ = Phase::Joining;
    std::string code_;
    std::optional<int32_t> myColor_;
    std::vector<online::SeatView> seats_;
    std::vector<std::string> rules_;
    bool allowUndo_ = false;
    std::string error_, banner_;
    bool linkDown_ = false;
    std::optional<online::RoomState> room_;  // the last whole state, kept current by outcomes only as far as needed
    std::optional<int32_t> turnColor_;
    int64_t turnEndsMs_ = 0, turnMs_ = 0;
    std::vector<ShownEmote> emotes_;

    // The match as seen: rolls and moves for the dice check.
    std::string commitment_, seed_, nonce_;
    std::vector<match::MatchRecord::Move> moves_;
    std::vector<int32_t> moveColors_;  // who made each of moves_
    std::optional<int32_t> waitingFace_;
    bool seenFromStart_ = false;  // every roll since the start was heard here
    uint64_t heardSeq_ = 0;       // the last outcome's number heard
    std::string diceLine_;
    DiceCheck diceCheck_;
    std::optional<online::MatchEnd> end_;
    void CheckDice();

    match::OnlineBoard board_;
    std::vector<match::OnlineBoard::Step> pending_;  // heard before the board was up
    bool onBoard_ = false;
    engine::Ref<OnlineOverlay> overlay_;
    bool wantsState_ = false;
};

}  // namespace screens
