#include "match/record/MatchRecorder.hpp"

#include <cassert>

#include "core/utils/StringUtils.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/InputFile.hpp"
#include "match/GameManager.hpp"
#include "match/model/PolicyRegistry.hpp"

namespace match {
namespace {

}  // namespace

MatchRecorder::MatchRecorder(std::filesystem::path folder)
    : store_(std::move(folder)), self_(std::make_shared<MatchRecorder*>(this)) {}

MatchRecorder::MatchRecorder(std::filesystem::path folder, engine::SaveQueue* saves)
    : store_(std::move(folder), saves), self_(std::make_shared<MatchRecorder*>(this)) {}

MatchRecorder::~MatchRecorder() { Settle(); }

void MatchRecorder::Settle() {
    if (journal_) (void)store_.Flush();  // a failure is logged
}

void MatchRecorder::Forget() {
    Settle();
    journal_.reset();
}

MatchRecord MatchRecorder::HeadOf(const Table& table, const model::MatchState& start, const model::RuleSet& rules) {
    MatchRecord head;
    for (int32_t i = 0; i < start.SeatCount(); ++i) {
        const auto color = static_cast<ColorEnum>(start.ColorOf(i));
        MatchRecord::Seat seat{static_cast<int32_t>(color), false, "", ""};
        if (const auto at = table.SeatOf(color)) {
            const Seat& s = table.seats[*at];
            seat.computer = s.player == SeatPlayer::Computer;
            seat.level = core::StringUtils::Lower(LevelName(s.level));
            seat.name = s.name;
        }
        head.seats.push_back(std::move(seat));
    }
    for (model::RuleOption o : model::RuleSet::All())
        if (rules.Has(o)) head.rules.emplace_back(model::RuleSet::Name(o));
    head.seed = start.die.seed;
    // A seat drawn apart from the die leaves the die untouched; one drawn from it has taken the first draw.
    if (start.die.counter == 0) head.drawn = (start.seat + start.SeatCount() - 1) % start.SeatCount();
    head.allowUndo = table.allowUndo;
    return head;
}

std::optional<Table> MatchRecorder::TableOf(const MatchRecord& record, std::string& error) {
    Table table;
    for (size_t i = 0; i < record.seats.size(); ++i) {
        const MatchRecord::Seat& r = record.seats[i];
        Seat seat;
        seat.color = static_cast<ColorEnum>(r.color);
        seat.player = r.computer ? SeatPlayer::Computer : SeatPlayer::Person;
        if (!r.level.empty() || r.computer) {
            const auto level = LevelFromName(r.level);
            // A simulator's seat may play a policy that is no level of the table (random): it shows as Normal.
            if (!level && !model::PolicyRegistry::Find(r.level)) {
                error = "has an unknown level at seat " + std::to_string(i + 1);
                return std::nullopt;
            }
            seat.level = level.value_or(Level::Normal);
        }
        seat.name = Table::CutName(r.name);
        table.seats.push_back(std::move(seat));
    }
    std::vector<std::string> unknown;
    table.rules = model::RuleSet::FromNames(record.rules, &unknown);
    if (!unknown.empty()) {
        error = "uses the unknown rule " + engine::InputFile::Printable(unknown.front(), 80);  // from the file
        return std::nullopt;
    }
    table.allowUndo = record.allowUndo;
    return table;
}

MatchRecorder::Saved MatchRecorder::LoadSaved(RecordStore& store) {
    Saved saved;
    saved.loaded = store.LoadCurrent([&saved](const MatchRecord& record) {
        std::string error;
        saved.table = TableOf(record, error);
        if (saved.table) saved.journal = MatchJournal::Rebuild(record, error);
        return saved.journal ? std::string() : error;
    });
    if (!saved.loaded.record) {
        saved.journal.reset();
        saved.table.reset();
    }
    return saved;
}

void MatchRecorder::Hook(GameManager& manager) {
    if (manager_ == &manager) return;
    manager_ = &manager;
    // The board may outlive this recorder by a frame: its hooks then find nobody and do nothing.
    const auto live = [weak = std::weak_ptr<MatchRecorder*>(self_), generation = generation_]() -> MatchRecorder* {
        const auto self = weak.lock();
        return self && (*self)->generation_ == generation && (*self)->manager_ ? *self : nullptr;
    };
    // Chained, so whoever else listens to the board still hears every roll and move.
    manager.onRolled = [live, prev = std::move(manager.onRolled)](const model::RollOutcome& roll) {
        if (prev) prev(roll);
        if (MatchRecorder* r = live()) r->Rolled(*r->manager_, roll);
    };
    manager.onMoveStarted = [live, prev = std::move(manager.onMoveStarted)](const model::Outcome& move) {
        if (prev) prev(move);
        if (MatchRecorder* r = live()) r->Moved(*r->manager_, move);
    };
}

void MatchRecorder::Detach() {
    ++generation_;
    manager_ = nullptr;
}

void MatchRecorder::Begin(GameManager& manager, const Table& table) {
    Hook(manager);
    std::string error;
    std::optional<MatchJournal> journal =
        MatchJournal::Begin(HeadOf(table, manager.State(), manager.RuleOptions()), error);
    // The old record goes, and with it any save of it that waits; then the new journal takes its place.
    const bool cleared = store_.Clear();
    journal_ = cleared ? std::move(journal) : std::nullopt;  // logged; an old record must not pass for this match
    if (!journal_) return;
    Check(manager);
    Save();
}

bool MatchRecorder::Resume(GameManager& manager, MatchJournal journal) {
    if (!manager.ShowState(journal.State(), journal.Rules())) return false;
    Hook(manager);
    Settle();
    journal_ = std::move(journal);
    return true;
}

void MatchRecorder::Rolled(const GameManager& manager, const model::RollOutcome& roll) {
    if (!journal_) return;
    journal_->Roll(roll.forced ? std::optional<int32_t>(roll.pips) : std::nullopt);
    Check(manager);
    Save();
}

void MatchRecorder::Moved(const GameManager& manager, const model::Outcome& move) {
    if (!journal_) return;
    if (!journal_->Play(move.mover.piece)) Forget();
    Check(manager);
    Save();
}

void MatchRecorder::Check(const GameManager& manager) {
    if (!journal_ || journal_->State() == manager.State()) return;
    // Pieces laid out by hand (tests, tools): such a match has no record to continue from.
    engine::Log::Warning("Match no longer recorded: the board left the recorded moves");
    Forget();  // a save that waits writes the last record that did follow the board
}

void MatchRecorder::Save() {
    if (!journal_) return;
    if (journal_->State().Over()) {
        (void)store_.Finish(journal_->Record());  // written now, in place of a save that waits
        return;
    }
    saved_ = journal_->Now();
    // Made when written: a save replaced while it waits costs no copy of the moves and no text.
    (void)store_.Save([this] {
        assert(journal_ && "a save waits for a journal that went without Settle");
        return journal_->Record(saved_);
    });
}

bool MatchRecorder::CanUndo(const GameManager& manager) const {
    if (!journal_ || !journal_->Head().allowUndo || manager_ != &manager) return false;
    const model::MatchState& s = journal_->State();
    return !s.Over() && manager.WaitingForTap() && !journal_->SeatIsComputer(s.seat) && journal_->CanUndo();
}

bool MatchRecorder::Undo(GameManager& manager) {
    if (!CanUndo(manager)) return false;
    Settle();  // the moves a waiting save writes are about to be taken back
    MatchJournal before = *journal_;
    journal_->Undo();
    if (!manager.ShowState(journal_->State(), journal_->Rules())) {
        journal_ = std::move(before);
        return false;
    }
    manager.DealCurrRound({});
    Save();
    return true;
}

}  // namespace match
