/*
 * Walks every node tree of the scene depth first, on an explicit stack instead of recursion, and
 * writes the output size, cut to whole pixels, into each camera found.
 */
#include "app/CameraFit.hpp"

#include <vector>

#include "engine/parts/Camera.hpp"
#include "engine/scene/Node.hpp"

namespace app {

void CameraFit::Follow(engine::Scene& scene, engine::Vec2 size) {
    // The root count stands in for the scene's contents, so an unchanged frame costs three
    // comparisons.
    if (&scene == scene_ && scene.Roots().size() == roots_ && size == size_) return;
    scene_ = &scene;
    roots_ = scene.Roots().size();
    size_ = size;
    std::vector<engine::Node*> stack;
    for (const auto& root : scene.Roots()) stack.push_back(root.get());
    while (!stack.empty()) {
        engine::Node* n = stack.back();
        stack.pop_back();
        for (engine::Camera* cam : n->GetComponents<engine::Camera>()) {
            cam->pixelWidth = static_cast<int>(size.x);
            cam->pixelHeight = static_cast<int>(size.y);
        }
        for (const auto& c : n->Children()) stack.push_back(c.get());
    }
}

}  // namespace app
