#include "engine/scene/Component.hpp"

#include "engine/scene/Node.hpp"

namespace engine {
Component::~Component() { Node::NoteTreeChange(); }  // the every-frame walk may hold it
}  // namespace engine
