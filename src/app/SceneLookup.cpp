/*
 * Finds nodes by path or name and decides which of them a tap can reach. ByPath and PathOf are
 * counterparts, one reading a path and the other writing it, and Tappable uses both to keep only
 * nodes whose path leads back to them. Nodes being destroyed are passed over in the searches
 * written here, and a node found by the scene's own search is checked before it is used. The
 * returned pointers are not owned by the caller.
 */
#include "app/SceneLookup.hpp"

#include <cctype>
#include <vector>

#include "engine/input/Pointer.hpp"
#include "engine/scene/Node.hpp"

namespace app {

engine::Node* SceneLookup::ByPath(engine::Scene& scene, std::string_view path, std::string* why) {
    auto fail = [&](const std::string& what) -> engine::Node* {
        if (why) *why = what;
        return nullptr;
    };
    if (path.empty()) return fail("an empty node path");
    std::vector<std::string_view> names;
    for (size_t pos = 0;;) {
        const size_t slash = path.find('/', pos);
        names.push_back(path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos));
        // Catches a leading, trailing or doubled slash alike: "A//B" splits into "A", "" and "B".
        if (names.back().empty()) return fail("an empty name in the path '" + std::string(path) + "'");
        if (slash == std::string_view::npos) break;
        pos = slash + 1;
    }
    engine::Node* node = nullptr;
    // Roots come first, so a root wins over a deeper node of the same name. One being destroyed is
    // skipped, which lets another root with its name be found.
    for (const auto& root : scene.Roots())
        if (!root->IsDestroying() && root->Name() == names[0]) {
            node = root.get();
            break;
        }
    if (!node) node = scene.Find(names[0]);
    if (!node || node->IsDestroying()) return fail("no node '" + std::string(names[0]) + "' in the scene");
    for (size_t i = 1; i < names.size(); ++i) {
        engine::Node* child = node->FindChild(names[i]);
        if (!child || child->IsDestroying())
            return fail("'" + node->Name() + "' has no child '" + std::string(names[i]) + "'");
        node = child;
    }
    return node;
}

namespace {

// The casts matter: std::tolower is undefined for negative values, which a plain char may hold.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Depth first, like Node::FindInDescendants, but the name's case does not matter ("CloseBtn" is "closeBtn").
engine::Node* FindIgnoringCase(const engine::Node* n, std::string_view name) {
    for (const auto& c : n->Children()) {
        if (c->IsDestroying()) continue;
        if (SameIgnoringCase(c->Name(), name)) return c.get();
        if (engine::Node* f = FindIgnoringCase(c.get(), name)) return f;
    }
    return nullptr;
}

}  // namespace

engine::Node* SceneLookup::TopPopupCloseButton(engine::Scene& scene) {
    engine::Node* layer = scene.Find("PopLayer");
    // The first child is the mask, so fewer than two children means no pop-up.
    if (!layer || layer->ChildCount() < 2) return nullptr;
    engine::Node* top = layer->Child(layer->ChildCount() - 1);
    if (!top || top->IsDestroying() || !top->ActiveInHierarchy()) return nullptr;
    engine::Node* button = top->FindInDescendants("closeBtn");
    if (!button) button = FindIgnoringCase(top, "closeBtn");
    // The checks come after both searches: an exact match that is inactive gives nullptr and does
    // not start the search that ignores case.
    return button && button->ActiveInHierarchy() && !button->IsDestroying() ? button : nullptr;
}

// Collects names from the node up to its root, then joins them in reverse. A null node gives an
// empty path.
std::string SceneLookup::PathOf(const engine::Node* node) {
    std::vector<const engine::Node*> chain;
    for (const engine::Node* n = node; n; n = n->Parent()) chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->Name();
    }
    return out;
}

std::vector<engine::Node*> SceneLookup::Tappable(engine::Scene& scene) {
    std::vector<engine::Node*> out;
    std::vector<engine::Node*> stack;
    // A stack hands back the last item first, so roots, and children below, are pushed in reverse
    // to be visited in tree order.
    for (auto it = scene.Roots().rbegin(); it != scene.Roots().rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        engine::Node* n = stack.back();
        stack.pop_back();
        // Skipping a hidden node also skips its children, which cannot be active in the hierarchy
        // either.
        if (n->IsDestroying() || !n->ActiveInHierarchy()) continue;
        for (const auto& c : n->Components())
            if (!c->IsDestroying() && dynamic_cast<engine::PointerHandler*>(c.get())) {
                // Where names repeat, the path may lead to another node; such a node is left out,
                // as a script could not name it. One handler is enough, hence the break.
                if (ByPath(scene, PathOf(n)) == n) out.push_back(n);
                break;
            }
        const auto& ch = n->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->get());
    }
    return out;
}

// The first walk finds a touch on the node or inside it, such as a label in a button; the second
// finds a touch on one of its ancestors. A null `hit` matches nothing.
bool SceneLookup::TapReaches(const engine::Node* hit, const engine::Node* node) {
    for (const engine::Node* n = hit; n; n = n->Parent())
        if (n == node) return true;
    for (const engine::Node* n = node; n; n = n->Parent())
        if (n == hit) return true;
    return false;
}

}  // namespace app
