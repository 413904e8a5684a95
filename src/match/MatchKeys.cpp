#include "match/MatchKeys.hpp"

#include <algorithm>
#include <string>

#include "core/services/EventCenter.hpp"
#include "core/services/EventNames.hpp"
#include "engine/Engine.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "match/GameData.hpp"
#include "match/GameManager.hpp"
#include "match/GameView.hpp"
#include "match/MatchHint.hpp"
#include "match/Piece.hpp"
#include "ui/UIButton.hpp"

namespace match {
namespace {

constexpr float RingSize = 58;  // a little wider than the movable glow, so both show
constexpr float RingWidth = 5;

}  // namespace

void MatchKeys::OnEnable() {
    engine::Ref<MatchKeys> self(this);
    handle_ = engine::Engine::Get().Keys().AddHandler([self](const engine::KeyPress& press) {
        MatchKeys* keys = self.Get();
        return keys && keys->Handle(press);
    });
}

void MatchKeys::OnDisable() {
    if (engine::Engine* e = engine::Engine::TryGet(); e && handle_) e->Keys().RemoveHandler(handle_);
    handle_ = 0;
}

void MatchKeys::OnDestroy() {
    if (engine::Node* ring = ring_.Get()) engine::Node::Destroy(ring, true);
}

bool MatchKeys::Click(engine::Node* node) {
    ui::UIButton* button = node ? node->GetComponent<ui::UIButton>() : nullptr;
    if (!button || !button->interactable || !node->ActiveInHierarchy()) return false;
    button->OnPointerClick();
    return true;
}

SeatPieceList MatchKeys::Movable() const {
    SeatPieceList out;
    const GameManager* m = gameManager.Get();
    const LudoPlayerData* seat = m ? m->CurrentSeat() : nullptr;
    if (!seat) return out;
    // A piece the computer has marked for its own move is lit but takes no pick. Asked every frame, and most
    // frames no piece is lit: the button is looked up only for one that is.
    for (Piece* p : m->SeatPieces(*seat)) {
        if (!p->IsClickable()) continue;
        if (const auto* b = p->GetNode()->GetComponent<ui::UIButton>(); b && b->interactable) out.Add(p);
    }
    return out;
}

Piece* MatchKeys::Focused() {
    const SeatPieceList movable = Movable();
    if (movable.empty()) return nullptr;
    Piece* f = focused_.Get();
    if (!f || std::find(movable.begin(), movable.end(), f) == movable.end()) focused_ = f = movable[0];
    return f;
}

void MatchKeys::MoveFocus(int by) {
    const SeatPieceList movable = Movable();
    if (movable.empty()) return;
    const auto at = std::find(movable.begin(), movable.end(), Focused()) - movable.begin();
    const auto n = static_cast<std::ptrdiff_t>(movable.size());
    focused_ = movable[static_cast<size_t>(((at + by) % n + n) % n)];
    PlaceRing(focused_.Get());
}

bool MatchKeys::Handle(const engine::KeyPress& press) {
    GameManager* m = gameManager.Get();
    if (!m || GameData::Instance()->GetState() != GameState::Start) return false;
    using engine::Key;
    switch (press.key) {
        case Key::Space:
        case Key::Enter:
            if (m->CanRollDice()) return Click(m->dice.Get());
            if (press.key == Key::Enter)
                if (Piece* f = Focused()) return Click(f->GetNode());
            return false;
        case Key::Tab:
            MoveFocus(press.shift ? -1 : 1);
            return true;
        case Key::Right:
        case Key::Down:
            MoveFocus(1);
            return true;
        case Key::Left:
        case Key::Up:
            MoveFocus(-1);
            return true;
        case Key::Digit1:
        case Key::Digit2:
        case Key::Digit3:
        case Key::Digit4: {
            const int index = static_cast<int>(press.key) - static_cast<int>(Key::Digit1);
            const SeatPieceList movable = Movable();
            for (Piece* p : movable)
                if (p->pieceIndex == index) return Click(p->GetNode());
            // A person choosing, or about to roll, learns why the key did nothing.
            MatchFeel* feel = m->Feel();
            if (!feel || m->ComputerTurn()) return false;
            if (!movable.empty())
                feel->Refused("Piece " + std::to_string(index + 1) + " cannot move");
            else if (m->CanRollDice())
                feel->Refused("Roll the die first");
            else
                return false;
            return true;
        }
        case Key::Escape:
            core::EventCenter::Dispatch(core::events::PauseRequested, {});
            return true;
        case Key::H:
            // Hints switched off, or nothing to choose: the key does nothing.
            if (MatchHint* h = hint.Get()) return h->Ask();
            return false;
        case Key::S:
            // SKIP, while it is shown.
            return Click(GetNode()->FindChild(GameView::SkipName));
        default:  // the editing keys belong to a text field
            return false;
    }
    return false;
}

void MatchKeys::OnUpdate(float) { PlaceRing(Focused()); }

// The ring rides on the focused piece's node, so it follows its breathing and its moves.
void MatchKeys::PlaceRing(Piece* piece) {
    engine::Node* ring = ring_.Get();
    if (!piece) {
        if (ring) ring->SetActive(false);
        return;
    }
    if (!ring) {
        ring = piece->GetNode()->AddChild("FocusRing");
        auto* rect = ring->AddComponent<engine::LayoutRect>();
        rect->size = {RingSize, RingSize};
        auto* image = ring->AddComponent<engine::Image>();
        image->shape = engine::Shape::Ring;
        image->radius = RingWidth;
        image->color = engine::Color{0x26 / 255.0f, 0x32 / 255.0f, 0x38 / 255.0f, 1};
        image->raycastTarget = false;
        ring_ = ring;
    }
    if (ring->Parent() != piece->GetNode()) ring->SetParent(piece->GetNode());
    ring->SetActive(true);
}

}  // namespace match
