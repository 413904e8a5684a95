/*
 * Draws the online extras over a match from nodes that are built once and then brought up to date
 * by reading an OnlineRoom. OnCreate builds the banner, the buttons and the emote list, and
 * Refresh shows, hides and fills them from the room's seats, turn and emotes. Rings and emote
 * bubbles are made in Refresh instead, because the seat panels they sit beside come from the
 * board's MatchFeel. Taps go the other way, to OnlinePlay and its current room.
 */
#include "screens/online/OnlineOverlay.hpp"

#include <iterator>

#include "engine/parts/GroupOpacity.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/Text.hpp"
#include "match/GameManager.hpp"
#include "match/MatchFeel.hpp"
#include "screens/online/OnlinePlay.hpp"
#include "screens/online/OnlineRoom.hpp"
#include "screens/online/Widgets.hpp"

namespace screens {
namespace {

// The emotes as a person reads them.
std::string EmoteWords(const std::string& emote) {
    // A name not listed here gives an empty string, so Refresh shows an empty bubble rather than
    // the raw name.
    if (emote == "hello") return "Hello!";
    if (emote == "good-luck") return "Good luck!";
    if (emote == "well-played") return "Well played!";
    if (emote == "oops") return "Oops!";
    if (emote == "wow") return "Wow!";
    if (emote == "thanks") return "Thanks!";
    if (emote == "hurry") return "Hurry up!";
    if (emote == "good-game") return "Good game!";
    return "";
}

}  // namespace

void OnlineOverlay::OnCreate() {
    engine::Node* root = GetNode();
    engine::Node* bar = root->AddChild(BannerName);
    auto* rect = bar->AddComponent<engine::LayoutRect>();
    rect->size = {1100, 80};
    rect->SetAnchoredPosition({0, 440});
    auto* back = bar->AddComponent<engine::Image>();
    back->shape = engine::Shape::RoundRect;
    back->radius = 20;
    back->color = widgets::Hex("#263238E6");
    back->raycastTarget = false;
    widgets::Label(bar, "Label", "", {0, 0}, {1060, 70}, 36, true, "#FFFFFF");
    bar->SetActive(false);
    banner_ = bar;
    engine::Node* rejoin = widgets::Button(root, RejoinName, "REJOIN", {0, 340}, {320, 100}, 44, "#FFC107");
    BindButton(
        rejoin, [] { OnlinePlay::Rejoin(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    rejoin->SetActive(false);
    rejoin_ = rejoin;
    // The fixed emotes: SAY opens them, one tap sends one.
    engine::Node* say = widgets::Button(root, SayName, "SAY", {-800, -420}, {220, 90}, 40);
    engine::Node* list = root->AddChild(EmotesName);
    static const char* const emotes[] = {"hello", "good-luck", "well-played", "oops",
                                         "wow",   "thanks",    "hurry",       "good-game"};
    // Rows climb from y = -320 in steps of 84, so the 76-high buttons keep a gap of 8; the last
    // one, i = 7, sits at 268.
    for (size_t i = 0; i < std::size(emotes); ++i) {
        const std::string emote = emotes[i];
        engine::Node* b = widgets::Button(list, "Emote-" + emote, EmoteWords(emote),
                                          {-800, -320 + 84 * static_cast<float>(i)}, {300, 76}, 30);
        // The room is looked up at the tap rather than captured, because it can be gone or
        // replaced by then. The list is held by a Ref and tested for the same reason.
        BindButton(
            b,
            [emote, l = engine::Ref<engine::Node>(list)] {
                if (OnlineRoom* room = OnlinePlay::Room()) room->SendEmote(emote);
                if (engine::Node* n = l.Get()) n->SetActive(false);
            },
            ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    }
    list->SetActive(false);
    BindButton(
        say,
        [l = engine::Ref<engine::Node>(list)] {
            if (engine::Node* n = l.Get()) n->SetActive(!n->ActiveSelf());
        },
        ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    say_ = say;
}

void OnlineOverlay::Refresh(const OnlineRoom& room, int64_t nowMs) {
    // Three sources share one line, in this order: the room's banner, the notice that the computer
    // plays the local seat, then the last error. A later one shows once those before it are empty.
    std::string line = room.Banner();
    if (line.empty() && room.MineAutoPlayed()) line = "The computer plays your seat while you are away: tap REJOIN.";
    if (line.empty()) line = room.Error();
    if (engine::Node* b = banner_.Get()) {
        if (b->ActiveSelf() != !line.empty()) b->SetActive(!line.empty());
        widgets::SetText(b->FindChild("Label"), line);
    }
    // Somebody without a seat colour cannot send emotes (SendEmote ignores them), so SAY is hidden
    // for them.
    if (engine::Node* b = say_.Get())
        if (b->ActiveSelf() != room.MyColor().has_value()) b->SetActive(room.MyColor().has_value());
    if (engine::Node* r = rejoin_.Get())
        if (r->ActiveSelf() != room.MineAutoPlayed()) r->SetActive(room.MineAutoPlayed());

    match::GameManager* m = board.Get();
    match::MatchFeel* feel = m ? m->Feel() : nullptr;
    // Without a board and its MatchFeel there are no panels to decorate, so the update ends after
    // the banner and buttons.
    if (!feel) return;
    const match::SeatPanels& panels = feel->Panels();
    const auto& seats = room.Seats();
    const auto emotes = room.Emotes(nowMs);
    // Panels and seats are paired by index and the shorter list bounds the loop. Turn, emotes and
    // notes are then matched by the seat's colour, not by the index.
    for (size_t s = 0; s < panels.Count() && s < seats.size(); ++s) {
        engine::Node* panel = panels.Panel(s);
        if (!panel || !panel->Parent()) continue;
        const int32_t color = seats[s].color;
        if (rings_.size() <= s) rings_.resize(s + 1);
        if (emotes_.size() <= s) emotes_.resize(s + 1);
        // The ring and the emote live beside the panel, which is drawn once and copied while it does not change.
        if (!rings_[s].Get()) {
            engine::Node* ring = panel->Parent()->AddChild(std::string(RingName) + std::to_string(s));
            ring->AddComponent<engine::LayoutRect>()->size = {0, 0};
            auto* img = ring->AddComponent<engine::Image>();
            img->shape = engine::Shape::Ring;
            img->raycastTarget = false;
            rings_[s] = ring;
            engine::Node* bubble = panel->Parent()->AddChild("Emote" + std::to_string(s));
            bubble->AddComponent<engine::LayoutRect>()->size = {320, 60};
            auto* t = bubble->AddComponent<engine::Text>();
            t->fontSize = 34;
            t->bold = true;
            t->color = widgets::Hex("#FFFFFF");
            emotes_[s] = bubble;
        }
        const engine::Vec3 at = panel->LocalPosition();
        // The share of the turn left, or below 0 when no deadline runs for this seat (a plain value: GCC's
        // optimiser misreads an optional<float> here as used uninitialised).
        const float left =
            room.TurnColor() && *room.TurnColor() == color ? room.TurnLeft(nowMs).value_or(-1.0f) : -1.0f;
        if (engine::Node* ring = rings_[s].Get()) {
            ring->SetActive(left >= 0.0f);
            // The size is 390 by 195 at a full share, 345 by 172.5 at half and 300 by 150 at zero.
            // A share of exactly 0 still shows the ring; a negative one hides it.
            if (left >= 0.0f) {
                ring->SetLocalPosition(at);
                // Closes in on the panel as the time runs out.
                ring->GetComponent<engine::LayoutRect>()->size = {300 + 90 * left, 150 + 45 * left};
                ring->GetComponent<engine::Image>()->color =
                    left > 0.25f ? widgets::Hex("#FFFFFFCC") : widgets::Hex("#FF5252EE");
            }
        }
        // The loop keeps the last match, so of several live emotes from one seat the newest is
        // shown; with none, the bubble's text is cleared.
        std::string said;
        for (const auto& e : emotes)
            if (e.color == color) said = EmoteWords(e.emote);
        if (engine::Node* bubble = emotes_[s].Get()) {
            bubble->SetLocalPosition({at.x, at.y + 110, 0});
            widgets::SetText(bubble, said);
        }
        const std::string note = room.SeatNote(color);
        widgets::SetText(panel->FindChild("Role"), note.empty() ? std::string("Player") : note);
    }
}

}  // namespace screens
