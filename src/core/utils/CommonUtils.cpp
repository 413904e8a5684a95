/*
 * Helper functions for scene nodes, host strings and point paths, independent of each other except
 * that the grey switch for a node with children uses the one for a single node. Most accept a null
 * node and then do nothing. The grey material comes through ResLoader, so it is loaded once and
 * then served from the cache.
 */
#include "core/utils/CommonUtils.hpp"

#include "core/effects/TweenEffects.hpp"
#include "core/services/ResLoader.hpp"
#include "engine/platform/Bridge.hpp"
#include "engine/Engine.hpp"
#include "engine/parts/Image.hpp"
#include "engine/base/Log.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"

namespace core {
namespace {

// Compares squared lengths, so points closer than about 0.00001 units count as equal.
bool ApproximatelyEqual(engine::Vec3 a, engine::Vec3 b) { return (a - b).SqrLength() < 9.9999994e-11f; }

// The host platform's strings and classes: a service of the running game, looked up here only.
engine::StringBridge& HostBridge() { return engine::Engine::Get().Bridge(); }

}  // namespace

// The fallback is returned when there is no activity, no such identifier, or no text or an empty
// one.
std::string CommonUtils::GetHostString(const std::string& name, const std::string& fallback) {
    engine::StringBridge& bridge = HostBridge();
    std::optional<std::string> package;
    if (bridge.HasActivity()) package = bridge.PackageName();
    if (!package) {
        engine::Log::Warning("GetHostString: no running activity to read \"" + name + "\" from");
        return fallback;
    }
    const int id = bridge.GetIdentifier(name, "string", *package);
    if (id == 0) return fallback;
    std::string result = fallback;
    if (auto text = bridge.GetString(id); text && !text->empty()) result = *text;
    engine::Log::Info("value:" + result);
    return result;
}

bool CommonUtils::HasHostClass(const std::string& className) {
    return HostBridge().OpenClass(className);
}

// Removes from the end; the loop relies on Destroy with true taking the child out of the list at
// once.
void CommonUtils::ClearChildren(engine::Node* node) {
    if (!node) return;
    while (node->ChildCount() > 0) engine::Node::Destroy(node->Child(node->ChildCount() - 1), true);
}

// From scale 1, x and y grow to 1.1 in 0.3 seconds, then swing between 1.1 and 1.0, 0.6 seconds
// each way, until that tween is stopped; z stays as it is.
void CommonUtils::PulseScale(engine::Node* node) {
    if (!node) return;
    node->Host()->Tweens().KillTarget(node);
    const engine::Vec3 s = node->LocalScale();
    engine::Ref<engine::Node> ref(node);
    engine::ScaleLocal(node, {s.x + 0.1f, s.y + 0.1f, s.z}, 0.3f)
        ->SetEase(engine::Ease::InSine)
        ->OnKill([ref] {
            // Completed or stopped, the pulse starts from wherever the grow left the node.
            engine::Node* n = ref.Get();
            if (!n) return;
            const engine::Vec3 c = n->LocalScale();
            engine::ScaleLocal(n, {c.x - 0.1f, c.y - 0.1f, c.z}, 0.6f)
                ->SetEase(engine::Ease::InSine)
                ->SetLoops(-1, engine::LoopType::Yoyo)
                ->SetPace(TweenEffects::EndlessPace);
        });
}

engine::Task<void> CommonUtils::SetImageGray(engine::Node* node, bool isGray) {
    engine::Image* image = node ? node->GetComponent<engine::Image>() : nullptr;
    if (!image) co_return;
    if (!isGray) {
        image->material = nullptr;
        co_return;
    }
    const engine::Ref<engine::Image> ref(image);  // the image may go while the material loads
    auto loaded = co_await ResLoader::LoadAsync<engine::MaterialAsset>(GreyMaterialPath);
    if (!loaded) {
        engine::Log::Error(loaded.error());
        // Ends the task as failed. The error is logged first because SetImageGrayWithChildren
        // drops its tasks, and no caller would see it there.
        co_await engine::Fail(loaded.error());
    }
    engine::Image* target = ref.Get();
    // The loaded value is null when the path is cached as another kind of resource; the image then
    // keeps its material.
    if (target && loaded.value()) target->material = loaded.value()->material;
}

// Reaches the node and its direct children, not deeper descendants.
void CommonUtils::SetImageGrayWithChildren(engine::Node* node, bool isGray) {
    if (!node) return;
    SetImageGray(node, isGray);
    for (size_t i = 0; i < node->ChildCount(); ++i) SetImageGray(node->Child(i), isGray);
}

engine::Vec3 CommonUtils::WorldToLocal(engine::Vec3 point, const engine::Node* node) {
    return node ? node->WorldToLocal(point) : point;
}

// Keeps every step-th point and makes sure the last one is there: six points with step 2 give
// indices 0, 2, 4 and then 5, while five give 0, 2, 4 with nothing repeated. The optional end
// follows unless it coincides with the last point kept. Null or empty points give an empty result,
// even when an end is passed.
std::vector<engine::Vec3> CommonUtils::SubsamplePath(const std::vector<engine::Vec3>* points, int step,
                                                     std::optional<engine::Vec3> end) {
    std::vector<engine::Vec3> result;
    if (!points || points->empty()) return result;
    // A step of 0 would never advance; nothing passes one, but it must not hang.
    const size_t stride = step < 1 ? 1 : static_cast<size_t>(step);
    for (size_t i = 0; i < points->size(); i += stride) result.push_back((*points)[i]);
    if (!ApproximatelyEqual(result.back(), points->back())) result.push_back(points->back());
    if (end && !ApproximatelyEqual(result.back(), *end)) result.push_back(*end);
    return result;
}

}  // namespace core
