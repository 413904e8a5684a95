#pragma once

#include <string>

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "ui/BaseView.hpp"

namespace screens {

// PLAY ONLINE: make a room for the current table (its people's seats open for friends, its computers stay) or
// join one with its code, typed on the keypad or the keyboard. What cannot start says why in a line.
class OnlinePop : public ui::BaseView {
public:
    engine::Ref<engine::Node> closeBtn;

    // The code typed so far, as shown in its slots.
    const std::string& Typed() const { return typed_; }
    void Type(const std::string& text);
    void Erase();
    void OnCreateClick();
    void OnJoinClick();
    // The sentence under the buttons (why nothing started); empty when all is well.
    std::string Message() const;

    static constexpr const char* CreateName = "CreateBtn";
    static constexpr const char* JoinName = "JoinBtn";
    static constexpr const char* HostName = "HostBtn";

protected:
    void OnCreate() override;
    void OnOpen(const engine::Args& args) override;

private:
    void Refresh();
    void Say(const std::string& sentence);
    engine::Node* Panel() const;

    std::string typed_;
};

}  // namespace screens
