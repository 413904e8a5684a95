/*
 * Builds the dialog that creates, hosts or joins a room, and keeps the code being typed. OnCreate
 * lays out the labels, buttons and keypad; keys and an opening argument end in Type or Erase,
 * which change typed_ and call Refresh to redraw it. The create, host and join buttons go through
 * OnlineHost and OnlinePlay. Success asks for RoomPop and closes this dialog, while failure puts
 * the returned sentence in the Message line and leaves the dialog open.
 */
#include "screens/online/OnlinePop.hpp"

#include "engine/base/Log.hpp"
#include "engine/parts/Text.hpp"
#include "engine/time/Task.hpp"
#include "match/setup/CurrentTable.hpp"
#include "online/Protocol.hpp"
#include "screens/online/OnlineHost.hpp"
#include "screens/online/OnlinePlay.hpp"
#include "screens/online/Widgets.hpp"
#include "ui/UIManager.hpp"

namespace screens {
namespace {

constexpr float KeyW = 84, KeyH = 76, KeyGap = 8;
constexpr int KeysPerRow = 11;

// The first named person at the current table lends the name; with none, the room is given an
// empty one.
std::string PlayerName() {
    const match::Table& t = match::CurrentTable::Get();
    for (const match::Seat& s : t.seats)
        if (s.player == match::SeatPlayer::Person && !s.name.empty()) return s.name;
    return "";
}

}  // namespace

engine::Node* OnlinePop::Panel() const {
    return Main.Get() ? Main.Get() : GetNode();
}

void OnlinePop::OnCreate() {
    ui::BaseView::OnCreate();
    BindButton(
        closeBtn.Get(), [this] { PlayClose(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    engine::Node* panel = Panel();
    widgets::Label(panel, "Server", "", {0, 300}, {1200, 48}, 30, false, "#546E7A");
    engine::Node* create = widgets::Button(panel, CreateName, "CREATE A ROOM", {-300, 200}, {560, 110}, 44, "#FFC107");
    BindButton(
        create, [this] { OnCreateClick(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    widgets::Label(panel, "TableLine", "", {-300, 120}, {600, 44}, 28, false, "#546E7A");
    // Asked once, when the view is created: a starter set later does not add the button to this
    // view.
    if (OnlineHost::Available()) {
        engine::Node* host =
            widgets::Button(panel, HostName, "HOST ON THIS COMPUTER", {300, 200}, {560, 110}, 36, "#FFFFFF");
        BindButton(
            host,
            [this] {
                std::string sentence;
                // Start must succeed before the room is created, because it sets the server
                // address that OnlinePlay::Create needs.
                if (OnlineHost::Start(sentence))
                    OnCreateClick();
                else
                    Say(sentence);
                // Refresh picks up the new server address. It leaves the Message line alone, so a
                // sentence from Say stays visible.
                Refresh();
            },
            ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    }
    widgets::Label(panel, "JoinTitle", "Join with a code", {-300, 40}, {600, 56}, 36, true);
    widgets::Label(panel, "Code", "", {-300, -30}, {600, 80}, 64, true);
    engine::Node* join = widgets::Button(panel, JoinName, "JOIN", {300, -30}, {360, 100}, 44, "#FFFFFF");
    BindButton(
        join, [this] { OnJoinClick(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    // The keypad: the code's own alphabet (no look-alikes) and a key to take the last one back.
    const std::string_view keys = online::RoomCodeAlphabet;
    // The key pitch is 84 + 8 = 92, so the row starts at -10 * 92 / 2 = -460 and its eleven keys
    // end at 460, centred on the panel.
    const float left = -(KeysPerRow - 1) * (KeyW + KeyGap) / 2;
    // The loop runs one step past the alphabet, and that extra step is the DEL key. Key i = 11
    // wraps to the second row, at x = -460 and y = -214.
    for (size_t i = 0; i <= keys.size(); ++i) {
        const bool erase = i == keys.size();
        const float x = left + static_cast<float>(i % KeysPerRow) * (KeyW + KeyGap);
        const float y = -130 - static_cast<float>(i / KeysPerRow) * (KeyH + KeyGap);
        const std::string label = erase ? "DEL" : std::string(1, keys[i]);
        engine::Node* key = widgets::Button(panel, "Key" + label, label, {x, y}, {KeyW, KeyH}, erase ? 26 : 36);
        BindButton(
            key, [this, erase, label] { erase ? Erase() : Type(label); }, ui::BtnTransition::SCALE,
            ui::UIButtonEvent::CLICK);
    }
    widgets::Label(panel, "Message", "", {0, -400}, {1200, 48}, 30, false, "#C62828");
    Refresh();
}

void OnlinePop::OnOpen(const engine::Args& args) {
    ui::BaseView::OnOpen(args);
    // Opened with a code (an invite link): it is typed in for the player, who only has to tap JOIN.
    if (const std::string* code = args.empty() ? nullptr : engine::AsString(args[0])) Type(*code);
    Refresh();
}

void OnlinePop::Type(const std::string& text) {
    // The old and new text are cleaned together, so the length limit applies to the whole code:
    // once it is full, further keys change nothing, and a pasted text keeps just what fits.
    typed_ = OnlinePlay::CleanCode(typed_ + text);
    Refresh();
}

void OnlinePop::Erase() {
    if (!typed_.empty()) typed_.pop_back();
    Refresh();
}

void OnlinePop::Say(const std::string& sentence) {
    widgets::SetText(Panel()->FindChild("Message"), sentence);
}

std::string OnlinePop::Message() const {
    engine::Node* m = Panel()->FindChild("Message");
    auto* t = m ? m->GetComponent<engine::Text>() : nullptr;
    return t ? t->text.Get() : std::string();
}

void OnlinePop::Refresh() {
    engine::Node* panel = Panel();
    const std::string unavailable = OnlinePlay::Unavailable();
    widgets::SetText(panel->FindChild("Server"), unavailable.empty() ? "Server: " + OnlinePlay::Server() : unavailable);
    widgets::SetText(panel->FindChild("TableLine"), match::CurrentTable::Get().Summary());
    // Empty slots show as underscores on a copy; typed_ itself stays unpadded, because Join checks
    // its length.
    std::string shown = typed_;
    while (shown.size() < online::RoomCodeLength) shown += '_';
    widgets::SetText(panel->FindChild("Code"), shown);
}

void OnlinePop::OnCreateClick() {
    std::string sentence;
    if (!OnlinePlay::Create(PlayerName(), sentence)) {
        Say(sentence);
        return;
    }
    if (ui::UIManager::inst) ui::UIManager::inst->OpenUniDialogAsync("RoomPop", ui::VIEWTYPE::Pop, {});
    Close();
}

void OnlinePop::OnJoinClick() {
    std::string sentence;
    // An incomplete code is refused inside Join, before any running session is dropped.
    if (!OnlinePlay::Join(typed_, PlayerName(), sentence)) {
        Say(sentence);
        return;
    }
    if (ui::UIManager::inst) ui::UIManager::inst->OpenUniDialogAsync("RoomPop", ui::VIEWTYPE::Pop, {});
    Close();
}

}  // namespace screens
