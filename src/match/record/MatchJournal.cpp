/*
 * Keeps a running match and its record in step, and rebuilds a match by playing its record again
 * on the model. Begin checks the table and rules and sets the opening state; Rebuild goes on to
 * Replay and then compares the end with the record. Roll either files a passed roll at once or
 * leaves a face in rolled_ for Play to use up. moves_ and seatOf_ must grow together, because Undo
 * finds a person's last move through both and replays what came before it.
 */
#include "match/record/MatchJournal.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdio>

namespace match {
namespace {

using model::MatchModel;
using model::PassReason;

std::string MoveName(size_t i) {
    return "move " + std::to_string(i + 1);
}

}  // namespace

std::optional<MatchJournal> MatchJournal::Begin(const MatchRecord& head, std::string& error) {
    MatchJournal j;
    std::vector<int32_t> colors;
    for (const MatchRecord::Seat& s : head.seats) colors.push_back(s.color);
    const auto seats = model::Seats::Of(colors);
    if (!seats) {
        error = "has no sound table";
        return std::nullopt;
    }
    std::vector<std::string> unknown;
    j.rules_ = model::RuleSet::FromNames(head.rules, &unknown);
    if (!unknown.empty()) {
        error = "uses the unknown rule " + unknown.front();
        return std::nullopt;
    }
    j.seats_ = *seats;
    j.head_ = head;
    // head_ keeps only the set-up. Record fills these four from the live match, so values from an
    // earlier record must not linger here.
    j.head_.moves.clear();
    j.head_.rolled.reset();
    j.head_.finished = false;
    j.head_.digest.clear();
    // Start reads seats_, rules_ and head_, so it comes after all three are set.
    j.state_ = j.Start();
    return j;
}

model::MatchState MatchJournal::Start() const {
    return head_.drawn ? MatchModel::Start(seats_, rules_, head_.seed, *head_.drawn)
                       : MatchModel::Start(seats_, rules_, head_.seed);
}

std::optional<MatchJournal> MatchJournal::Rebuild(const MatchRecord& record, std::string& error) {
    auto j = Begin(record, error);
    // Whichever of the two fails has already set `error`.
    if (!j || !j->Replay(record.moves, record.rolled, error)) return std::nullopt;
    if (record.finished != j->state_.Over()) {
        error =
            record.finished ? "is marked finished but the match goes on" : "ends in a win but is not marked finished";
        return std::nullopt;
    }
    if (const std::string problem = MatchModel::Problem(j->state_, j->rules_); !problem.empty()) {
        error = "replays to an unsound state (" + problem + ")";
        return std::nullopt;
    }
    if (Digest(j->state_) != record.digest) {
        error = "does not replay to its digest";
        return std::nullopt;
    }
    return j;
}

bool MatchJournal::Replay(const std::vector<MatchRecord::Move>& moves, const std::optional<MatchRecord::Roll>& rolled,
                          std::string& error) {
    // Everything played is reset first, so this also works on a journal in use. A failure leaves
    // the entries before the bad one applied; Rebuild then drops the journal.
    state_ = Start();
    moves_.clear();
    seatOf_.clear();
    rolled_.reset();
    moves_.reserve(moves.size());
    seatOf_.reserve(moves.size());
    for (size_t i = 0; i < moves.size(); ++i) {
        const MatchRecord::Move& m = moves[i];
        if (state_.Over()) {
            error = "has " + MoveName(i) + " after the match was won";
            return false;
        }
        // Read before the roll, because a passed roll may already hand the turn on.
        const uint8_t seat = state_.seat;
        // An unforced face is drawn again from the die and has to match: a record that says 4
        // where the die gives 2 is refused. A forced face is handed to the model instead.
        const auto r = MatchModel::Roll(state_, rules_, m.forced ? std::optional<int32_t>(m.face) : std::nullopt);
        if (r.outcome.pips != m.face) {
            error = "has " + MoveName(i) + " with a " + std::to_string(m.face) + " where the die gives " +
                    std::to_string(r.outcome.pips);
            return false;
        }
        if (m.piece == MatchRecord::Passed) {
            if (r.outcome.passed == PassReason::None) {
                error = "has " + MoveName(i) + " passing a roll that can be played";
                return false;
            }
            state_ = r.state;
        } else {
            // A piece named for a roll that the model passes is refused just like an illegal
            // piece.
            const auto applied =
                r.outcome.passed == PassReason::None ? MatchModel::Apply(r.state, rules_, m.piece) : std::nullopt;
            if (!applied) {
                error = "has " + MoveName(i) + " with a piece that cannot move";
                return false;
            }
            state_ = applied->state;
        }
        moves_.push_back(m);
        seatOf_.push_back(seat);
    }
    if (rolled) {
        if (state_.Over()) {
            error = "has a roll after the match was won";
            return false;
        }
        const auto r =
            MatchModel::Roll(state_, rules_, rolled->forced ? std::optional<int32_t>(rolled->face) : std::nullopt);
        // A waiting roll must leave something to play, since Roll files a passed one among the
        // moves.
        if (r.outcome.pips != rolled->face || r.outcome.passed != PassReason::None) {
            error = "has a waiting roll that does not fit";
            return false;
        }
        state_ = r.state;
        rolled_ = rolled;
    }
    return true;
}

model::MatchModel::Rolled MatchJournal::Roll(std::optional<int32_t> forcedPips) {
    const uint8_t seat = state_.seat;
    auto r = MatchModel::Roll(state_, rules_, forcedPips);
    if (r.outcome.pips == 0) return r;  // over, or a roll already waits
    const MatchRecord::Roll roll{r.outcome.pips, r.outcome.forced};
    if (r.outcome.passed != PassReason::None) {
        moves_.push_back({roll.face, MatchRecord::Passed, roll.forced});
        seatOf_.push_back(seat);
    } else {
        rolled_ = roll;
    }
    state_ = r.state;
    return r;
}

std::optional<model::MatchModel::Applied> MatchJournal::Play(int32_t piece) {
    if (!rolled_) return std::nullopt;
    auto applied = MatchModel::Apply(state_, rules_, piece);
    if (!applied) return std::nullopt;
    moves_.push_back({rolled_->face, piece, rolled_->forced});
    // Taken before state_ is replaced, as the new state may have another seat to play.
    seatOf_.push_back(state_.seat);
    rolled_.reset();
    state_ = applied->state;
    return applied;
}

bool MatchJournal::SeatIsComputer(int32_t seat) const {
    // A seat number outside the table counts as not a computer.
    return seat >= 0 && static_cast<size_t>(seat) < head_.seats.size() &&
           head_.seats[static_cast<size_t>(seat)].computer;
}

bool MatchJournal::CanUndo() const { return UndoSeat().has_value(); }

std::optional<int32_t> MatchJournal::UndoSeat() const {
    // Testing before the decrement lets the unsigned index stop at 0 and an empty list end at
    // once. Undo has to skip the same entries, so that the seat named here is the one whose move
    // it takes back.
    for (size_t i = moves_.size(); i-- > 0;)
        if (moves_[i].piece != MatchRecord::Passed && !SeatIsComputer(seatOf_[i])) return seatOf_[i];
    return std::nullopt;
}

bool MatchJournal::Undo() {
    for (size_t i = moves_.size(); i-- > 0;) {
        const MatchRecord::Move m = moves_[i];
        if (m.piece == MatchRecord::Passed || SeatIsComputer(seatOf_[i])) continue;
        // Replay clears moves_, so the kept moves need a copy of their own. With a person's 5,
        // then a computer's 3 and a pass, i stops at 0: no move is kept and the 5 waits again.
        const std::vector<MatchRecord::Move> before(moves_.begin(), moves_.begin() + static_cast<std::ptrdiff_t>(i));
        std::string error;
        const bool ok = Replay(before, MatchRecord::Roll{m.face, m.forced}, error);
        assert(ok && "a prefix of a played match replays");
        (void)ok;
        return true;
    }
    return false;
}

MatchRecord MatchJournal::Record() const { return Record(Now()); }

MatchRecord MatchJournal::Record(const Mark& at) const {
    assert(at.moves <= moves_.size() && "a mark of moves since taken back");
    MatchRecord r = head_;
    // The clamp keeps the end iterator within moves_ even where asserts are compiled out.
    r.moves.assign(moves_.begin(), moves_.begin() + static_cast<std::ptrdiff_t>(std::min(at.moves, moves_.size())));
    r.rolled = at.rolled;
    r.finished = at.state.Over();
    r.digest = Digest(at.state);
    return r;
}

std::string MatchJournal::Digest(const model::MatchState& s) {
    // FNV-1a over the fields one by one, so padding and layout never count.
    uint64_t h = 0xcbf29ce484222325ull;
    // Feeds the low `bytes` bytes, lowest first, so the result does not depend on the machine's
    // byte order: 0x0102 in 2 bytes goes in as 02, then 01.
    const auto add = [&h](uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 0x100000001b3ull;
        }
    };
    // Field order and widths are part of the digest: changing either makes Rebuild refuse records
    // already saved.
    add(s.die.seed, 8);
    add(s.die.counter, 8);
    for (uint8_t step : s.steps) add(step, 1);
    add(s.seats.count, 1);
    for (uint8_t c : s.seats.colors) add(c, 1);
    add(s.seat, 1);
    add(s.pips, 1);
    add(s.sixes, 1);
    add(static_cast<uint8_t>(s.winner), 1);
    char text[17];
    // Leading zeros are kept, so the text has 16 digits for any value, and the 17th byte holds the
    // terminator.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

}  // namespace match
