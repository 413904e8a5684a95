#pragma once

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "ui/BaseView.hpp"

namespace screens {

// The waiting room: the room's code in large letters, the invite link and COPY, the seats as they fill, and
// START for whoever made the room. When the match starts it gives way to the board.
class RoomPop : public ui::BaseView {
public:
    engine::Ref<engine::Node> closeBtn;

    static constexpr const char* StartName = "RoomStartBtn";
    static constexpr const char* CopyName = "CopyBtn";
    static constexpr size_t Rows = 4;

protected:
    void OnCreate() override;
    void OnUpdate(float dt) override;
    bool WantsUpdate() const override { return true; }
    // The socket is read ten times a second while nothing else moves.
    double UpdateDueIn() const override { return 0.1; }

private:
    void Refresh();
    engine::Node* Panel() const;
    bool entered_ = false;
};

}  // namespace screens
