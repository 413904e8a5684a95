#include "engine/scene/Component.hpp"

#include "engine/scene/Node.hpp"

namespace engine {
void NoteDrawnChange(const Component* owner) {
    if (owner && owner->GetNode()) owner->GetNode()->NoteDrawChange();
}

Component::~Component() {
    if (wantsUpdate_ > 0) Node::NoteTreeChange();  // only such a one can be on the every-frame walk's list
    if (!started_) ++unstartedFrees_;
}
}  // namespace engine
