#pragma once

#include <string>
#include <string_view>

namespace engine {
class Node;
}

namespace ui {

// The players' avatars: a small index, 0 to Count - 1, stands for each (kept in the preferences, sent where a
// name is sent); the image of index k is the child "Avatar<k+1>" of the template "Prefabs/Entity/Avatars",
// 100 x 100 units, loaded with the game's other templates.
class Avatars {
public:
    static constexpr int Count = 8;
    static constexpr float Size = 100;  // the templates' own box

    static constexpr const char* TemplatePath = "Prefabs/Entity/Avatars";
    // "Avatar1" for 0: the template's child that draws it; an index out of range reads as 0.
    static std::string PartName(int index);
    // "Fox", "Cat", ...: what a picker or a screen reader says.
    static std::string_view Name(int index);
    // `index` when it is one, else 0.
    static int Sound(int index) { return index >= 0 && index < Count ? index : 0; }
    // The next one round the set, for a tap that cycles.
    static int Next(int index) { return (Sound(index) + 1) % Count; }

    // Shows avatar `index` in `slot` (a node with the size it should fill), replacing the one shown there before;
    // the avatar takes no touches, so the slot's own button still gets them. Null, with a warning, when the
    // template is not loaded.
    static engine::Node* Show(engine::Node* slot, int index);
    // The avatar shown in `slot`: its index, or -1 for none.
    static int Shown(const engine::Node* slot);

    static constexpr const char* NodeName = "Avatar";  // the child Show puts in the slot
};

}  // namespace ui
