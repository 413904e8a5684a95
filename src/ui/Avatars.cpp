/*
 * Puts an avatar into a slot by instantiating one child of a shared template, and recognises it
 * later. No state is kept here: the index lives in the name of the node that Show creates, and
 * both Show and Shown read it back from there.
 */
#include "ui/Avatars.hpp"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "core/services/ResLoader.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Template.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/scene/Node.hpp"

namespace ui {
namespace {

// The order is part of the meaning: entry k names the picture in part "Avatar<k+1>".
constexpr std::array<std::string_view, Avatars::Count> Names{"Fox", "Cat",   "Bear",    "Frog",
                                                             "Owl", "Robot", "Penguin", "Panda"};

// The index is kept in the node's name: "Avatar#3".
int IndexOfNode(const engine::Node* node) {
    const std::string& name = node->Name();
    const std::string prefix = std::string(Avatars::NodeName) + "#";
    if (name.rfind(prefix, 0) != 0) return -1;
    const std::string digits = name.substr(prefix.size());
    // One digit is enough while Count is at most 10; more avatars would need a longer number here.
    if (digits.size() != 1 || digits[0] < '0' || digits[0] > '9') return -1;
    return digits[0] - '0';
}

}  // namespace

std::string Avatars::PartName(int index) {
    return "Avatar" + std::to_string(Sound(index) + 1);
}

std::string_view Avatars::Name(int index) {
    return Names[static_cast<size_t>(Sound(index))];
}

// An avatar already showing the index is returned untouched, so it is not rescaled if the slot has
// changed size. A different one is destroyed before the template is looked up, so a failure leaves
// the slot empty.
engine::Node* Avatars::Show(engine::Node* slot, int index) {
    if (!slot) return nullptr;
    index = Sound(index);
    for (size_t k = 0; k < slot->ChildCount(); ++k) {
        engine::Node* child = slot->Child(k);
        const int shown = IndexOfNode(child);
        // A child being destroyed may still be listed, and must not pass for the current avatar.
        if (shown < 0 || child->IsDestroying()) continue;
        if (shown == index) return child;
        engine::Node::Destroy(child, true);
        break;
    }
    const auto set = core::ResLoader::Get<engine::TemplateAsset>(TemplatePath);
    const nlohmann::json* part = nullptr;
    if (set && set->root) {
        const auto children = set->root->find("children");
        if (children != set->root->end() && children->is_array())
            for (const nlohmann::json& c : *children)
                if (c.is_object() && c.value("name", "") == PartName(index)) part = &c;
    }
    if (!part) {
        engine::Log::Warning("Avatars: \"" + PartName(index) + "\" of the template \"" + TemplatePath +
                             "\" is not loaded");
        return nullptr;
    }
    // Instantiate takes a whole template, so the single part is copied into one of its own.
    engine::TemplateAsset one;
    one.root = std::make_shared<const nlohmann::json>(*part);
    std::string error;
    engine::Node* avatar = engine::Instantiate(one, slot, &error);
    if (!avatar) return nullptr;  // Instantiate logged why
    avatar->SetName(std::string(NodeName) + "#" + std::to_string(index));
    // Scaled to the slot's smaller side, centred in it.
    float side = Size;
    if (const auto* rect = slot->GetComponent<engine::LayoutRect>()) {
        const engine::Vec2 size = rect->Size();
        side = std::min(size.x, size.y);
    }
    // A slot of 50 x 80 gives 50 / 100 = 0.5. An empty slot, or one without a LayoutRect, gives 1.
    const float k = side > 0 ? side / Size : 1;
    avatar->SetLocalScale({k, k, 1});
    return avatar;
}

int Avatars::Shown(const engine::Node* slot) {
    if (!slot) return -1;
    for (size_t k = 0; k < slot->ChildCount(); ++k) {
        const engine::Node* child = slot->Child(k);
        if (!child->IsDestroying())
            if (const int i = IndexOfNode(child); i >= 0) return i;
    }
    return -1;
}

}  // namespace ui
