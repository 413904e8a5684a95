#pragma once

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "ui/BaseView.hpp"

namespace screens {

// "Start a new match? The saved one will be lost.": PLAY asks before a saved match is thrown away. New starts
// the match with the current table; Keep (or the close button) leaves the saved match and home as they are.
class NewMatchPop : public ui::BaseView {
public:
    engine::Ref<engine::Node> closeBtn;
    engine::Ref<engine::Node> newBtn;
    engine::Ref<engine::Node> keepBtn;

    static constexpr const char* Question = "Start a new match? The saved one will be lost.";

protected:
    void OnCreate() override;
};

}  // namespace screens
