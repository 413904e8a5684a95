/*
 * Turns intents into journal calls and reports each result. Handle checks the turn and who plays
 * the seat, then Roll, Move or Undo checks the phase before touching the journal. The phase is
 * read from the state: zero pips means a roll is due, anything else a move. Computer seats are
 * those holding a policy, chosen once in the constructor.
 */
#include "match/flow/TurnFlow.hpp"

#include "match/model/PolicyRegistry.hpp"

namespace match {
namespace {

FlowResult Rejected(std::string reason) {
    FlowResult r;
    r.kind = FlowResult::Kind::Rejected;
    r.reason = std::move(reason);
    return r;
}

constexpr const char* DefaultPolicy = "normal";

}  // namespace

TurnFlow::TurnFlow(MatchJournal journal) : journal_(std::move(journal)) {
    const auto& seats = journal_.Head().seats;
    for (size_t i = 0; i < seats.size() && i < policies_.size(); ++i) {
        // A person's slot stays null, which is how IsComputer tells the two apart.
        if (!seats[i].computer) continue;
        policies_[i] = model::PolicyRegistry::Make(seats[i].level);
        // A level the registry does not know still needs a policy, or the seat would count as a
        // person's.
        if (!policies_[i]) policies_[i] = model::PolicyRegistry::Make(DefaultPolicy);
    }
}

bool TurnFlow::IsComputer(int32_t seat) const {
    return seat >= 0 && static_cast<size_t>(seat) < policies_.size() && policies_[static_cast<size_t>(seat)];
}

FlowResult TurnFlow::Handle(const Intent& intent) {
    const model::MatchState& s = State();
    // Handled before the turn check, because the seat that owns the last move may no longer be the
    // one to act.
    if (intent.kind == Intent::Kind::Undo) return Undo(intent.seat);
    if (s.Over()) return Rejected("the match is over");
    const int32_t seat = intent.seat < 0 ? s.seat : intent.seat;
    if (seat != s.seat) return Rejected("it is not seat " + std::to_string(seat + 1) + "'s turn");
    switch (intent.kind) {
        case Intent::Kind::Roll:
            if (IsComputer(seat)) return Rejected("the computer plays this seat");
            return Roll(intent.forcedPips);
        case Intent::Kind::Move:
            if (IsComputer(seat)) return Rejected("the computer plays this seat");
            return Move(intent.piece);
        case Intent::Kind::ComputerTurn:
            if (!IsComputer(seat)) return Rejected("a person plays this seat");
            // A computer's turn takes separate intents: the first rolls, and the next plays the
            // chosen piece once pips are waiting.
            return WaitsForRoll() ? Roll(intent.forcedPips) : Move(ComputerChoice());
        case Intent::Kind::Undo:
            break;
    }
    return Rejected("unknown intent");
}

FlowResult TurnFlow::Roll(std::optional<int32_t> forcedPips) {
    if (!WaitsForRoll()) return Rejected("a roll waits for its move");
    if (forcedPips && (*forcedPips < 1 || *forcedPips > 6))
        return Rejected("no die face " + std::to_string(*forcedPips));
    FlowResult r;
    r.kind = FlowResult::Kind::Rolled;
    r.roll = journal_.Roll(forcedPips).outcome;
    return r;
}

FlowResult TurnFlow::Move(int32_t piece) {
    if (WaitsForRoll()) return Rejected("the die is to be rolled first");
    auto applied = journal_.Play(piece);
    if (!applied)
        return Rejected("piece " + std::to_string(piece) + " may not move with a " + std::to_string(State().pips));
    FlowResult r;
    r.kind = FlowResult::Kind::Moved;
    r.move = applied->outcome;
    return r;
}

FlowResult TurnFlow::Undo(int32_t seat) {
    if (!journal_.Head().allowUndo) return Rejected("this table plays without undo");
    if (State().Over()) return Rejected("the match is over");
    const std::optional<int32_t> owner = journal_.UndoSeat();
    if (!owner) return Rejected("no move to take back");
    // A negative seat skips this check, so a shared screen can take back whichever seat's move is
    // last.
    if (seat >= 0 && seat != *owner) return Rejected("the last move to take back is another seat's");
    if (!journal_.Undo()) return Rejected("no move to take back");
    FlowResult r;
    r.kind = FlowResult::Kind::Undone;
    return r;
}

int32_t TurnFlow::ComputerChoice() const {
    const model::MatchState& s = State();
    if (s.Over() || s.pips == 0 || !IsComputer(s.seat)) return -1;
    const model::MoveList moves = model::MatchModel::LegalMoves(s, Rules());
    if (moves.Empty()) return -1;
    model::RandomStream stream = ChoiceStream(s);
    const int32_t piece = policies_[static_cast<size_t>(s.seat)]->Choose(s, Rules(), moves, stream);
    // A policy's answer outside the legal moves is replaced by the first legal one.
    return moves.Contains(piece) ? piece : moves[0];
}

model::RandomStream TurnFlow::ChoiceStream(const model::MatchState& s) {
    // The seat is mixed into the seed, so seats draw apart. The shift leaves 65536 places between
    // neighbouring die counters (3 starts at 196608), keeping one choice's draws clear of the next
    // one's.
    return {model::RandomStream::Derive(s.die.seed, s.seat, 0x5EA7), s.die.counter << 16};
}

}  // namespace match
