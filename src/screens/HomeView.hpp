#pragma once

#include "engine/parts/Text.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "ui/BaseView.hpp"

namespace screens {

// The start screen: a pulsing start button that enters the game view with the current table, the table
// button beside it that opens the table setup, and a line under the start button saying who plays.
class HomeView : public ui::BaseView {
public:
    engine::Ref<engine::Node> startBtn;  // its first child is the part that pulses
    engine::Ref<engine::Node> tableBtn;
    engine::Ref<engine::Node> onlineBtn;  // PLAY ONLINE: make or join a room on a server
    engine::Ref<engine::Text> tableLine;
    // Shown when an unfinished match is recorded; it then takes the start button's place and looks, and the start
    // button asks before the saved match is lost.
    engine::Ref<engine::Node> continueBtn;
    engine::Ref<engine::Text> savedLine;    // says when the saved match could not be read

    void OnStartClick();
    void OnTableClick();
    void OnContinueClick();
    // With a code (an invite link), the join is filled in.
    void OnOnlineClick(const std::string& code = "");
    // "TableChanged": the line follows the table.
    void TableChanged(const engine::Args& args);

protected:
    void ShowSavedMatch();
    bool hasSaved_ = false;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace screens
