#include "match/MatchHint.hpp"

#include <string>

#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/PortraitPose.hpp"
#include "engine/parts/Text.hpp"
#include "match/GameData.hpp"
#include "match/GameManager.hpp"
#include "match/MatchFeel.hpp"
#include "match/Piece.hpp"
#include "match/flow/TurnFlow.hpp"

namespace match {
namespace {

constexpr engine::Color Gold{0xFF / 255.0f, 0xC1 / 255.0f, 0x07 / 255.0f, 1};
constexpr float PieceRingSize = 70;   // outside the focus ring and the movable glow
constexpr float TargetRingSize = 52;  // about a cell
constexpr float RingWidth = 6;

bool& OffThread() {
    static bool on = false;
    return on;
}

}  // namespace

void MatchHint::SetOffThread(bool on) {
    OffThread() = on;
}

void MatchHint::OnCreate() {
    BuildButton();
}

void MatchHint::OnDestroy() {
    // The expert thinks for a few milliseconds at most: waiting for it is cheaper than leaving it behind.
    if (job_ && job_->thread.joinable()) job_->thread.join();
    job_.reset();
    ClearMarks();
}

// Below the undo button on a wide screen, where SKIP stands on the computers' turns (never at the same time as
// a hint), beside it on an upright one; as large as the undo button, which on a phone is well over a fingertip.
void MatchHint::BuildButton() {
    engine::Node* b = GetNode()->AddChild(ButtonName);
    b->SetLocalPosition({800, -150, 0});
    auto* rect = b->AddComponent<engine::LayoutRect>();
    rect->size = {220, 120};
    rect->SetAnchoredPosition({800, -150});
    auto* edge = b->AddComponent<engine::Image>();
    edge->shape = engine::Shape::RoundRect;
    edge->radius = 30;
    edge->color = engine::Color{0xE0 / 255.0f, 0x8E / 255.0f, 0x00 / 255.0f, 1};
    engine::Node* face = b->AddChild("Face");
    face->SetLocalPosition({0, 3, 0});
    face->AddComponent<engine::LayoutRect>()->size = {220, 114};
    auto* gold = face->AddComponent<engine::Image>();
    gold->shape = engine::Shape::RoundRect;
    gold->radius = 30;
    gold->color = Gold;
    gold->raycastTarget = false;
    engine::Node* label = b->AddChild("Label");
    label->SetLocalPosition({0, 3, 0});
    label->AddComponent<engine::LayoutRect>()->size = {220, 114};
    auto* text = label->AddComponent<engine::Text>();
    text->text = "HINT";
    text->fontSize = 44;
    text->bold = true;
    text->color = engine::Color{0x26 / 255.0f, 0x32 / 255.0f, 0x38 / 255.0f, 1};
    auto* pose = b->AddComponent<engine::PortraitPose>();
    pose->position = {-300, -850};
    pose->scale = {1.1f, 1.1f};
    pose->Fit(pose->Portrait());
    BindButton(
        b, [this] { (void)Ask(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    b->SetActive(false);
    button_ = b;
}

void MatchHint::MatchStarts(bool on) {
    if (job_ && job_->thread.joinable()) job_->thread.join();
    job_.reset();
    enabled_ = on;
    used_ = {};
    ClearMarks();
    Refresh();
}

bool MatchHint::Available() const {
    const GameManager* m = gameManager.Get();
    if (!enabled_ || !m || GameData::Instance()->GetState() != GameState::Start) return false;
    const model::MatchState& s = m->State();
    if (s.Over() || s.pips == 0 || m->ComputerTurn() || m->CanRollDice() || !m->WaitingForTap()) return false;
    const model::MoveList moves = model::MatchModel::LegalMoves(s, m->RuleOptions());
    // Moves that all give the same board are no choice to help with.
    return moves.Size() >= 2 && !model::MatchModel::EveryMoveAlike(s, m->RuleOptions());
}

bool MatchHint::Ask() {
    if (!Available()) return false;
    const GameManager* m = gameManager.Get();
    const model::MatchState& s = m->State();
    if ((shownFor_ && *shownFor_ == s) || (job_ && job_->state == s)) return true;  // already asked here
    ++used_[s.seat];
    ClearMarks();
    // A hint still being thought out for an earlier position is of no use now.
    if (job_ && job_->thread.joinable()) job_->thread.join();
    job_.reset();
    auto job = std::make_unique<Job>();
    job->state = s;
    if (OffThread()) {
        Job* raw = job.get();
        job->thread = std::thread([raw, rules = m->RuleOptions(), budget = budget] {
            raw->hint = players::MoveHint::For(raw->state, rules, TurnFlow::ChoiceStream(raw->state), budget);
            raw->done.store(true, std::memory_order_release);
        });
        job_ = std::move(job);
        return true;
    }
    job->hint = players::MoveHint::For(s, m->RuleOptions(), TurnFlow::ChoiceStream(s), budget);
    job->done.store(true);
    job_ = std::move(job);
    Finish();
    return true;
}

void MatchHint::Finish() {
    if (!job_ || !job_->done.load(std::memory_order_acquire)) return;
    if (job_->thread.joinable()) job_->thread.join();
    const std::unique_ptr<Job> job = std::move(job_);
    const GameManager* m = gameManager.Get();
    // A hint that comes after its position has been played is of no use any more.
    if (!m || !job->hint || m->State() != job->state || !Available()) return;
    shownFor_ = job->state;
    shown_ = job->hint;
    ShowMarks(*job->hint);
}

std::optional<players::MoveHint::Hint> MatchHint::Shown() const {
    const GameManager* m = gameManager.Get();
    if (!m || !shownFor_ || *shownFor_ != m->State()) return std::nullopt;
    return shown_;
}

void MatchHint::OnUpdate(float) {
    Finish();
    const GameManager* m = gameManager.Get();
    if (shownFor_ && (!m || *shownFor_ != m->State())) ClearMarks();
    Refresh();
}

void MatchHint::Refresh() {
    engine::Node* b = button_.Get();
    if (!b) return;
    const bool shown = Available();
    if (b->ActiveSelf() != shown) b->SetActive(shown);
}

engine::Node* MatchHint::Ring(const char* name, engine::Node* parent, float size) {
    engine::Node* ring = parent->AddChild(name);
    ring->AddComponent<engine::LayoutRect>()->size = {size, size};
    auto* image = ring->AddComponent<engine::Image>();
    image->shape = engine::Shape::Ring;
    image->radius = RingWidth;
    image->color = Gold;
    image->raycastTarget = false;
    return ring;
}

void MatchHint::ShowMarks(const players::MoveHint::Hint& hint) {
    GameManager* m = gameManager.Get();
    if (!m) return;
    const model::MatchState& s = m->State();
    Piece* piece = m->Placer().PieceAt({s.seat, static_cast<uint8_t>(hint.piece)});
    if (!piece) return;
    // The piece's ring rides on the piece; the target's stands on the board where the piece would land.
    pieceRing_ = Ring("HintRing", piece->GetNode(), PieceRingSize);
    if (engine::Node* board = m->pieceLayer.Get() ? m->pieceLayer.Get()->Parent() : nullptr) {
        engine::Node* target = Ring("HintTarget", board, TargetRingSize);
        const auto color = static_cast<ColorEnum>(s.ColorOf(s.seat));
        const engine::Vec3 at = m->Placer().StepPosition(hint.toStep, color, piece->GetNode()->LocalPosition());
        target->SetLocalPosition(at);
        targetRing_ = target;
    }
    if (MatchFeel* feel = m->Feel())
        feel->Tell("Hint: piece " + std::to_string(hint.piece + 1) + ", " +
                   std::string(players::MoveHint::Word(hint.reason)));
}

void MatchHint::ClearMarks() {
    for (engine::Ref<engine::Node>* r : {&pieceRing_, &targetRing_}) {
        if (engine::Node* n = r->Get()) engine::Node::Destroy(n, true);
        *r = nullptr;
    }
    shownFor_.reset();
    shown_.reset();
}

}  // namespace match
