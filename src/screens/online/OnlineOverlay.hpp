#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "ui/BaseComponent.hpp"

namespace match {
class GameManager;
}

namespace screens {

class OnlineRoom;

// What an online board shows beside the match: the banner while the link is down, a ring round the panel of
// the seat whose turn runs against its deadline, what each panel's seat is (away, played by the computer), the
// emotes beside their sender's panel, and Rejoin when the computer has taken the local seat over.
class OnlineOverlay final : public ui::BaseComponent {
public:
    engine::Ref<match::GameManager> board;

    static constexpr const char* BannerName = "OnlineBanner";
    static constexpr const char* RejoinName = "RejoinBtn";
    static constexpr const char* RingName = "DeadlineRing";
    static constexpr const char* SayName = "SayBtn";
    static constexpr const char* EmotesName = "Emotes";  // its children "Emote-hello", ...

    // Brings the nodes up to what the room says.
    void Refresh(const OnlineRoom& room, int64_t nowMs);

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Node> banner_, rejoin_, say_;
    std::vector<engine::Ref<engine::Node>> rings_, emotes_;
    std::string bannerShown_;
};

}  // namespace screens
