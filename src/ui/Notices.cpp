/*
 * Keeps its whole state in the scene: the container and the lines are found again by node name, so
 * nothing has to be stored between calls. Show builds what is missing and then sets the text,
 * while Clear destroys one line. Both end in Stack, which places the lines by child index.
 */
#include "ui/Notices.hpp"

#include "engine/base/Log.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/Text.hpp"
#include "engine/scene/Node.hpp"

namespace ui {

void Notices::Show(engine::Node* uiLayer, const std::string& kind, const std::string& text) {
    if (!uiLayer) {
        engine::Log::Warning("ShowNotice: no UI layer for \"" + text + "\"");
        return;
    }
    engine::Node* notices = uiLayer->FindChild(NodeName);
    if (!notices) {
        notices = uiLayer->AddChild(NodeName);
        notices->AddComponent<engine::LayoutRect>()->size = {Width, Height};
        notices->SetLocalPosition({0, Top, 0});
    }
    // Moved to the end on each call, since bars added to the layer in the meantime come after it.
    notices->SetSiblingIndex(static_cast<int>(uiLayer->ChildCount()) - 1);  // over the bars
    engine::Node* line = notices->FindChild(kind);
    if (!line) {
        line = notices->AddChild(kind);
        line->AddComponent<engine::LayoutRect>()->size = {Width, Height};
        auto* back = line->AddComponent<engine::Image>();
        back->shape = engine::Shape::RoundRect;
        back->radius = 14;
        back->color = {0.72f, 0.11f, 0.11f, 0.92f};
        back->raycastTarget = false;  // a sign, never in the way of a tap
        engine::Node* label = line->AddChild("Text");
        label->AddComponent<engine::LayoutRect>()->size = {Width - 32, Height};
        auto* words = label->AddComponent<engine::Text>();
        words->fontSize = 28;
        words->bold = true;
        words->color = {1, 1, 1, 1};
    }
    if (auto* words = line->GetComponentInChildren<engine::Text>()) words->text = text;
    Stack(notices);
}

void Notices::Clear(engine::Node* uiLayer, const std::string& kind) {
    engine::Node* notices = uiLayer ? uiLayer->FindChild(NodeName) : nullptr;
    engine::Node* line = notices ? notices->FindChild(kind) : nullptr;
    if (!line) return;
    // The line leaves its parent at once, so Stack counts just the lines that remain.
    engine::Node::Destroy(line, true);
    Stack(notices);
}

void Notices::Stack(engine::Node* notices) {
    // Steps of 68 (60 + 8): lines sit at 0, -68 and -136; clearing the second moves the third up
    // to -68.
    for (size_t i = 0; i < notices->ChildCount(); ++i)
        notices->Child(i)->SetLocalPosition({0, -static_cast<float>(i) * (Height + Gap), 0});
}

}  // namespace ui
