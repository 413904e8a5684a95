#include "match/MatchFeel.hpp"

#include "match/MatchResult.hpp"

#include <algorithm>
#include <vector>

#include "core/effects/TweenEffects.hpp"
#include "engine/Engine.hpp"
#include "engine/parts/Image.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/Text.hpp"
#include "core/services/EventNames.hpp"
#include "core/services/PreloadEvent.hpp"
#include "match/BoardMarks.hpp"
#include "match/BoardPlacer.hpp"
#include "match/DiceStats.hpp"
#include "match/FeelNodes.hpp"
#include "match/GameManager.hpp"
#include "match/MatchResult.hpp"
#include "match/GameSettings.hpp"
#include "match/GameSpeed.hpp"
#include "match/Piece.hpp"
#include "match/looks/LookPainter.hpp"
#include "match/model/Board.hpp"

namespace match {

LUDO_PRELOAD_EVENTS(MatchFeel, {core::events::ColorBlindChanged, &MatchFeel::ColorBlindChanged});

namespace {

// Board units from the die's centre. The line lies beside the seat's panel, on the side of the board's middle
// row: past the lit panel's glow, and for a bottom seat past the die's arrow too. It is centred under the panel
// and the pad together, so that a long name stays off the board.
constexpr float LineBelowTop = 88, LineAboveBottom = 104, LineAside = 118;
constexpr float LineFont = 22;    // about 31 on the canvas at the board's scale
constexpr float LineWidth = 320, LineStep = 30;
constexpr float BoldAdvance = 0.62f;  // an average advance of the bold face, in ems
constexpr float HoldSeconds = 1.5f;   // what happened stays up at least this long before the next turn's line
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
// On a person's turn it is bright, shows five pips and pulses: it asks for the tap.
void MatchFeel::ShowWaiting(bool on, bool invite) {
    engine::Node* d = Die();
    if (!d) return;
    engine::Node* look = d->FindChild(WaitingName);
    if (!look && on) {
        look = d->AddChild(WaitingName);
        look->AddComponent<engine::LayoutRect>()->size = {64, 64};
        auto* blank = look->AddComponent<engine::Image>();
        blank->shape = engine::Shape::RoundRect;
        blank->radius = 14;
        blank->raycastTarget = false;
        engine::Node* pips = look->AddChild(InviteName);
        constexpr float Off = 17, Pip = 11;
        for (const engine::Vec2 at : {engine::Vec2{-Off, Off}, {Off, Off}, {0, 0}, {-Off, -Off}, {Off, -Off}})
            FeelNodes::Shape(pips, "Pip", engine::Shape::Circle, {Pip, Pip}, FeelNodes::Ink(0.75f), {at.x, at.y, 0});
        LookPainter::PaintWaiting(look, LookPainter::ChosenDice());
    }
    if (look) {
        engine::Engine::Get().Tweens().KillTarget(look);
        look->SetLocalScale({1, 1, 1});
        look->SetActive(on);
        const engine::Color face = LookPainter::ChosenDice().face;
        look->GetComponent<engine::Image>()->color = engine::Color{face.r, face.g, face.b, invite ? 0.95f : 0.55f};
        if (engine::Node* pips = look->FindChild(InviteName)) pips->SetActive(invite);
        if (on && invite) core::TweenEffects::PlayBreath(look);
    }
    if (on)
        if (engine::Node* faces = d->Child(0))
            for (size_t k = 0; k < faces->ChildCount(); ++k) faces->Child(k)->SetActive(false);
}

bool MatchFeel::DieInvites() const {
    engine::Node* d = Die();
    engine::Node* look = d ? d->FindChild(WaitingName) : nullptr;
    engine::Node* pips = look ? look->FindChild(InviteName) : nullptr;
    return look && look->ActiveSelf() && pips && pips->ActiveSelf();
}

engine::Node* MatchFeel::EnsureLine() {
    if (engine::Node* n = line_.Get()) return n;
    GameManager* m = gameManager.Get();
    if (!m) return nullptr;
    engine::Node* n = m->GetNode()->AddChild(LineName);
    for (engine::Node* line : {n, n->AddChild(SecondLineName)}) {
        line->AddComponent<engine::LayoutRect>()->size = {LineWidth, 34};
        auto* text = line->AddComponent<engine::Text>();
        text->fontSize = LineFont;
        text->bold = true;
        text->color = White(1);
    }
    n->SetActive(false);
    line_ = n;
    return n;
}

// A line too long for its width goes on two, broken at the space nearest its middle.
std::pair<std::string, std::string> MatchFeel::Split(const std::string& words) {
    size_t chars = 0;
    for (unsigned char c : words) chars += (c & 0xC0) != 0x80;
    if (static_cast<float>(chars) * BoldAdvance * LineFont <= LineWidth) return {words, {}};
    size_t best = std::string::npos;
    for (size_t i = words.find(' '); i != std::string::npos; i = words.find(' ', i + 1))
        if (best == std::string::npos ||
            (i > words.size() / 2 ? i - words.size() / 2 : words.size() / 2 - i) <
                (best > words.size() / 2 ? best - words.size() / 2 : words.size() / 2 - best))
            best = i;
    if (best == std::string::npos) return {words, {}};
    return {words.substr(0, best), words.substr(best + 1)};
}

void MatchFeel::Say(const std::string& words) {
    holding_ = false;
    engine::Node* n = EnsureLine();
    if (!n) return;
    engine::Node* second = n->FindChild(SecondLineName);
    const auto [first, rest] = Split(words);
    if (engine::Node* d = Die()) {
        const engine::Vec3 at = d->LocalPosition();
        // The second line reads below the first: above a bottom seat's panel both move up, away from it.
        const float lift = at.y > 0 || rest.empty() ? 0 : LineStep;
        n->SetLocalPosition({at.x + (at.x < 0 ? -LineAside : LineAside),
                             at.y + (at.y > 0 ? -LineBelowTop : LineAboveBottom + lift), 0});
    }
    n->GetComponent<engine::Text>()->text = first;
    n->SetActive(!words.empty());
    if (second) {
        second->SetLocalPosition({0, -LineStep, 0});
        second->GetComponent<engine::Text>()->text = rest;
        second->SetActive(!rest.empty());
    }
}

std::string MatchFeel::Line() const {
    const engine::Node* n = line_.Get();
    if (!n || !n->ActiveSelf()) return {};
    std::string words = n->GetComponent<engine::Text>()->text;
    if (const engine::Node* second = n->FindChild(SecondLineName); second && second->ActiveSelf())
        words += " " + second->GetComponent<engine::Text>()->text.Get();
    return words;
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
    // A quick match's pieces that began at the finish are not counted as brought home.
    const int set = m->RuleOptions().Has(model::RuleOption::QuickMatch) ? model::MatchModel::QuickMatchFinished : 0;
    std::vector<int> home;
    for (int32_t s = 0; s < state.SeatCount(); ++s) {
        int n = 0;
        for (int32_t p = 0; p < model::MatchState::PiecesPerSeat; ++p) n += state.Step(s, p) >= model::Board::EndStep;
        home.push_back(n - set);
    }
    panels_.Refresh(home, state.Over() ? -1 : m->CurrPlayerIndex(), marks_, model::MatchState::PiecesPerSeat - set);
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
    // A computer's name ends in its level: "Red · Hard plays" reads better than a possessive.
    if (s.player == SeatPlayer::Computer) return table.CallName(*seat) + " plays";
    return table.CallName(*seat) + "'s turn";
}

void MatchFeel::TurnBegins(ColorEnum color) {
    // A face already rolled (a continued or undone match) is shown as it stands, not as a die to roll.
    const GameManager* m = gameManager.Get();
    ShowWaiting(!m || m->State().pips == 0, m && !m->ComputerTurn());
    RefreshPanels();
    // "Roll again" stays up for the same seat's next roll; what just happened stays up a moment before it.
    if (Line() == "Roll again") return;
    if (holding_)
        pendingTurn_ = TurnLine(color);
    else
        Say(TurnLine(color));
}

void MatchFeel::Tell(const std::string& words) {
    Say(words);
    holding_ = true;
    pendingTurn_.clear();
    DelayCall(
        [this, told = ++told_] {
            if (told != told_ || !holding_) return;
            holding_ = false;
            if (!pendingTurn_.empty()) Say(pendingTurn_);
            pendingTurn_.clear();
        },
        GameSpeed::Scaled(HoldSeconds));
}

void MatchFeel::RollStarts() {
    ShowWaiting(false, false);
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
        // A person with pieces to choose from moves first: a tap on the die would do nothing yet.
        const GameManager* m = gameManager.Get();
        const bool picks = m && !m->ComputerTurn() && roll.moves.Size() > 0 &&
                           !(m->movesAlone && GameSettings::AutoMove() &&
                             model::MatchModel::EveryMoveAlike(m->State(), m->RuleOptions()));
        Say(picks ? "Move a piece, then roll again" : "Roll again");
        return;
    }
    Say("");
}

void MatchFeel::Refused(const std::string& why) {
    PlaySfx("click", false);
    Say(why);
}

void MatchFeel::Undone() {
    Tell("Move taken back");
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
    if (move.winner >= 0) return;  // the result says it
    const std::string mover(ColorName(color));
    std::string news;
    if (move.captureCount > 0) {
        const auto victim = static_cast<ColorEnum>(m->State().ColorOf(move.captured[0].seat));
        news = mover + " sent " + std::string(ColorName(victim)) + " home";
    } else if (move.place >= 0) {
        // Playing for places: the seat is done and the others play on.
        news = mover + " takes " + MatchResult::PlaceName(move.place) + " place";
    } else if (move.finished) {
        news = "A " + mover + " piece is home";
    }
    const bool again = move.extra != model::ExtraRoll::None;
    if (news.empty()) {
        if (again) Say("Roll again");
        return;
    }
    Tell(again ? news + ", roll again" : news);
}

}  // namespace match
