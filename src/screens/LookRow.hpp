#pragma once

#include <cstddef>

#include "engine/scene/Object.hpp"
#include "match/looks/LookCatalog.hpp"

namespace engine {
class Node;
}
namespace ui {
class BaseComponent;
}

namespace screens {

// One row of the settings for a kind of look: "Prev" and "Next" step through the looks on sale (an owned one is
// put to use at once), "Name" names the one shown, "Price" says its price or "Owned", and "Buy" (shown only for
// a look not owned) buys it with gold and puts it to use, with the coins' sound.
class LookRow {
public:
    explicit LookRow(match::LookKind kind) : kind_(kind) {}

    // Binds the row's buttons through `owner`; a missing row or part is left out.
    void Bind(ui::BaseComponent& owner, engine::Node* row);
    void Refresh();
    void Step(int by);
    void OnBuy();
    size_t Shown() const { return shown_; }

private:
    match::LookKind kind_;
    engine::Ref<engine::Node> row_;
    ui::BaseComponent* owner_ = nullptr;  // the pop-up that holds this row
    size_t shown_ = 0;
};

}  // namespace screens
