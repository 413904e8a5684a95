#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace app {

// The app's look-ups of nodes by name; it knows the templates only through these names.
class SceneLookup {
public:
    // Node names from a scene root joined by "/", e.g. "Canvas/ViewLayer/HomeView/startBtn". When the first
    // name is not a root's, the first node of that name anywhere in the scene starts the path.
    // nullptr and *why when there is no such node.
    static engine::Node* ByPath(engine::Scene& scene, std::string_view path, std::string* why = nullptr);

    // The "closeBtn" of the pop-up on top: the last child of "PopLayer" beyond its first (the mask). Templates
    // may spell the node "CloseBtn": an exact match wins, then one that ignores case. nullptr when no pop-up is
    // open or the top one has no active close button.
    static engine::Node* TopPopupCloseButton(engine::Scene& scene);

    // Whether a touch whose topmost node is `hit` counts as a tap on `node`: it lands on the node, inside it or
    // on what holds it.
    static bool TapReaches(const engine::Node* hit, const engine::Node* node);

    // The full path of a node from its scene root, as ByPath reads it.
    static std::string PathOf(const engine::Node* node);
    // Every shown node that answers a tap (has a pointer handler) and that its full path names without doubt
    // (ByPath finds that very node), in tree order.
    static std::vector<engine::Node*> Tappable(engine::Scene& scene);
};

}  // namespace app
