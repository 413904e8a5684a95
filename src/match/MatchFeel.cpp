#include "match/MatchFeel.hpp"

#include <algorithm>
#include <vector>

#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/Text.hpp"
#include "core/services/EventNames.hpp"
#include "core/services/PreloadEvent.hpp"
#include "match/BoardMarks.hpp"
#include "match/BoardPlacer.hpp"
#include "match/DiceStats.hpp"
#include "match/FeelNodes.hpp"
#include "match/GameManager.hpp"
#include "match/GameSettings.hpp"
#include "match/Piece.hpp"
#include "match/model/Board.hpp"

namespace match {

LUDO_PRELOAD_EVENTS(MatchFeel, {core::events::ColorBlindChanged, &MatchFeel::ColorBlindChanged});

namespace {

// Board units from the die's centre. The line lies beside the seat's panel, on the side of the board's middle
// row: past the lit panel's glow, and for a bottom seat past the die's arrow too. It is centred under the panel
// and the pad together, so that a long name stays off the board.
constexpr float LineBelowTop = 88, LineAboveBottom = 104, LineAside = 118;
constexpr float LineFont = 22;    // about 31 on the canvas at the board's scale
constexpr int32_t SixPips = 6;

engine::Color White(float alpha) { return {1, 1, 1, alpha}; }

}  // namespace

engine::Node* MatchFeel::Die() const {
    const GameManager* m = gameManager.Get();
    return m ? m->dice.Get() : nullptr;
}

bool MatchFeel::DieWaiting() const {
    engine::Node* d = Die();
    engine::Node* look = d ? d->FindChild(WaitingName) : nullptr;
    return look && look->ActiveSelf();
}

// A blank, dimmed die: the last seat's face stays in the data but is not shown, so nobody reads it as theirs.
void MatchFeel::ShowWaiting(bool on) {
    engine::Node* d = Die();
    if (!d) return;
    engine::Node* look = d->FindChild(WaitingName);
    if (!look && on) {
        look = d->AddChild(WaitingName);
        look->AddComponent<engine::LayoutRect>()->size = {64, 64};
        auto* blank = look->AddComponent<engine::Image>();
        blank->shape = engine::Shape::RoundRect;
        blank->radius = 14;
        blank->color = White(0.55f);
        blank->raycastTarget = false;
    }
    if (look) look->SetActive(on);
    if (on)
        if (engine::Node* faces = d->Child(0))
            for (size_t k = 0; k < faces->ChildCount(); ++k) faces->Child(k)->SetActive(false);
}

engine::Node* MatchFeel::EnsureLine() {
    if (engine::Node* n = line_.Get()) return n;
    GameManager* m = gameManager.Get();
    if (!m) return nullptr;
    engine::Node* n = m->GetNode()->AddChild(LineName);
    n->AddComponent<engine::LayoutRect>()->size = {320, 34};
    auto* text = n->AddComponent<engine::Text>();
    text->fontSize = LineFont;
    text->bold = true;
    text->color = White(1);
    n->SetActive(false);
    line_ = n;
    return n;
}

void MatchFeel::Say(const std::string& words) {
    engine::Node* n = EnsureLine();
    if (!n) return;
    if (engine::Node* d = Die()) {
        const engine::Vec3 at = d->LocalPosition();
        n->SetLocalPosition(
            {at.x + (at.x < 0 ? -LineAside : LineAside), at.y + (at.y > 0 ? -LineBelowTop : LineAboveBottom), 0});
    }
    n->GetComponent<engine::Text>()->text = words;
    n->SetActive(!words.empty());
}

std::string MatchFeel::Line() const {
    const engine::Node* n = line_.Get();
    return n && n->ActiveSelf() ? n->GetComponent<engine::Text>()->text : std::string();
}

void MatchFeel::OnEnable() { RegisterEvents(); }
void MatchFeel::OnDisable() { UnregisterEvents(); }

void MatchFeel::MatchStarts() {
    GameManager* m = gameManager.Get();
    if (!m) return;
    effects_.Clear();
    const engine::Ref<GameManager> board(m);
    effects_.Attach(m->GetNode(), m->pieceLayer.Get(), [board](const Piece& p) {
        const GameManager* g = board.Get();
        return g && g->ShownStep(p) == 0;
    });
    panels_.Build(m->GetNode(), m->dicePos.Get(), m->GetTable());
    Say("");
    ShowMarks(GameSettings::ColorBlind());
    RefreshPanels();
}

void MatchFeel::OnCanvasChanged() {
    // Next frame: the board below this component takes its new pose only after this call.
    DelayCall([this] {
        GameManager* m = gameManager.Get();
        if (!m || panels_.Count() == 0) return;
        panels_.Build(m->GetNode(), m->dicePos.Get(), m->GetTable());
        ShowMarks(marks_);
        engine::Node* die = m->dice.Get();
        engine::Node* corners = m->dicePos.Get();
        const LudoPlayerData* seat = m->CurrentSeat();
        engine::Node* corner = corners && seat ? corners->Child(static_cast<size_t>(seat->color)) : nullptr;
        if (die && corner) die->SetLocalPosition(corner->LocalPosition());
    }, 0);
}

void MatchFeel::ShowMarks(bool on) {
    marks_ = on;
    if (GameManager* m = gameManager.Get()) BoardMarks::Apply(*m, on);
    RefreshPanels();
}

void MatchFeel::ColorBlindChanged(const engine::Args& args) {
    const bool* on = args.empty() ? nullptr : engine::AsBool(args[0]);
    ShowMarks(on ? *on : GameSettings::ColorBlind());
}

void MatchFeel::RefreshPanels() {
    const GameManager* m = gameManager.Get();
    if (!m) return;
    const model::MatchState& state = m->State();
    std::vector<int> home;
    for (int32_t s = 0; s < state.SeatCount(); ++s) {
        int n = 0;
        for (int32_t p = 0; p < model::MatchState::PiecesPerSeat; ++p) n += state.Step(s, p) >= model::Board::EndStep;
        home.push_back(n);
    }
    panels_.Refresh(home, state.Over() ? -1 : m->CurrPlayerIndex(), marks_);
}

// "Your turn" for the only person at a table of computers; otherwise the seat's own name, else its colour.
std::string MatchFeel::TurnLine(ColorEnum color) const {
    const GameManager* m = gameManager.Get();
    if (!m) return std::string(ColorName(color)) + "'s turn";
    const Table& table = m->GetTable();
    const std::optional<size_t> seat = table.SeatOf(color);
    if (!seat) return std::string(ColorName(color)) + "'s turn";
    const Seat& s = table.seats[*seat];
    if (s.player == SeatPlayer::Person && table.People() == 1 && table.Computers() > 0) return "Your turn";
    return table.CallName(*seat) + "'s turn";
}

void MatchFeel::TurnBegins(ColorEnum color) {
    ShowWaiting(true);
    RefreshPanels();
    // "Roll again" stays up for the same seat's next roll.
    if (Line() != "Roll again") Say(TurnLine(color));
}

void MatchFeel::RollStarts() {
    ShowWaiting(false);
    PlaySfx("dice", false);
}

void MatchFeel::Rolled(const model::RollOutcome& roll, ColorEnum color) {
    DiceStats::Instance().Record(color, roll.pips - 1);
    if (roll.passed == model::PassReason::ThirdSix) {
        Say("Three sixes: turn lost");
        return;
    }
    if (roll.passed == model::PassReason::NoMove) {
        Say("No move");
        return;
    }
    if (roll.pips == SixPips) {
        PlaySfx("six", false);
        Say("Roll again");
        return;
    }
    Say("");
}

void MatchFeel::MoveStarts(const model::Outcome& move, const model::MatchState&) {
    GameManager* m = gameManager.Get();
    if (!m) return;
    std::vector<Piece*> left;
    for (size_t k = 0; k < move.leftSize; ++k)
        if (!(move.left[k] == move.mover))
            if (Piece* piece = m->Placer().PieceAt(move.left[k])) left.push_back(piece);
    // Two or more keep their quadrants; one alone is a plain piece again.
    if (left.size() == 1) left.front()->Unstack();
}

void MatchFeel::PiecesLit(const std::vector<Piece*>& lit) {
    auto cellOf = [](const Piece* p) { return p->GetNode()->LocalPosition() - p->StackOffset(); };
    std::vector<engine::Vec3> served;
    for (Piece* piece : lit) {
        if (!piece->IsStacked()) continue;
        const engine::Vec3 cell = cellOf(piece);
        bool taken = false;
        for (const engine::Vec3& c : served) taken = taken || (c - cell).SqrLength() < 1;
        if (taken) continue;
        served.push_back(cell);
        // Under every cell mate, so their own quadrants stay theirs.
        engine::Node* layer = piece->GetNode()->Parent();
        int lowest = piece->GetNode()->SiblingIndex();
        for (const auto& child : layer->Children()) {
            const Piece* other = child->GetComponent<Piece>();
            if (other && other != piece && other->IsStacked() && (cellOf(other) - cell).SqrLength() < 1)
                lowest = std::min(lowest, child->SiblingIndex());
        }
        piece->GetNode()->SetSiblingIndex(lowest);
        piece->SetCellCatcher(true);
    }
}

void MatchFeel::MoveLanded(const model::Outcome& move) {
    GameManager* m = gameManager.Get();
    if (!m) return;
    const auto color = static_cast<ColorEnum>(move.color);
    const BoardPlacer place = m->Placer();
    std::vector<engine::Vec3> cells;
    for (size_t k = 0; k < move.walkLength; ++k) cells.push_back(place.StepPosition(move.walk[k], color, {}));
    effects_.Trail(cells, color);
    const engine::Vec3 landing = cells.empty() ? engine::Vec3{} : cells.back();
    if (move.captureCount > 0) effects_.Burst(landing, FeelNodes::Main(color));
    for (size_t k = 0; k < move.captureCount; ++k) effects_.Fly(place.PieceAt(move.captured[k]), landing);
    // A finish: a gold flourish on its resting spot ("right" is its sound, played by the turn flow).
    if (move.finished)
        if (Piece* p = place.PieceAt(move.mover)) effects_.Burst(p->GetNode()->LocalPosition(), FeelNodes::Hex(0xFFC107));
    RefreshPanels();
    if (move.extra == model::ExtraRoll::Capture || move.extra == model::ExtraRoll::Finish) Say("Roll again");
}

}  // namespace match
