#pragma once

#include <functional>
#include <memory>

#include "engine/base/Math.hpp"

namespace engine {

class Node;
class Component;
class Scene;
class TweenManager;
class PointerInput;
class Resources;
class AudioBackend;

// What the nodes of a scene reach through it: the lifecycle queues of the frame loop and the services their
// parts use. The frame loop implements it; a node asks its scene's host, so nothing below needs the loop.
class SceneHost {
public:
    virtual ~SceneHost();

    // The host of the running frame loop, for the few calls that have no node to ask
    // (a tree not yet in a scene, a tween without a node). Null when none runs.
    static SceneHost* Main();

    // ---- lifecycle queues
    virtual void NotifyCreated(Component& component) = 0;    // starts in the next frame
    // Left the start queue while its node was inactive, and the node just became active: starts in the next pass.
    virtual void NotifyWoken(Component& component) = 0;
    virtual void QueueFree(std::unique_ptr<Node> node) = 0;  // freed at the end of the frame
    virtual void QueueDestroyInPlace(Node& node) = 0;        // released and freed at the end of the frame
    // Never within this call, never after the owner is destroyed; seconds <= 0 waits for the next frame.
    virtual void DelayCall(Component* owner, float seconds, std::function<void()> action) = 0;
    // Thread-safe: runs fn on the main thread at the start of the next frame.
    virtual void Post(std::function<void()> fn) = 0;
    virtual Scene& CurrentScene() = 0;
    virtual void SetScene(std::unique_ptr<Scene> scene) = 0;

    // ---- services
    virtual double UnscaledTime() const = 0;
    virtual TweenManager& Tweens() = 0;
    virtual PointerInput& Pointer() = 0;
    virtual Resources& Res() = 0;
    virtual AudioBackend& Audio() = 0;
    // The display canvas in canvas units: 1920 by 1080 on a wide screen, taller than wide on an upright one.
    virtual Vec2 CanvasSize() const { return {1920, 1080}; }

protected:
    SceneHost();  // the newest host alive is the main one
    SceneHost(const SceneHost&) = delete;
    SceneHost& operator=(const SceneHost&) = delete;

private:
    SceneHost* previous_ = nullptr;
};

}  // namespace engine
