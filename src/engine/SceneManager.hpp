#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/Coroutine.hpp"

namespace engine {

struct TemplateAsset;
class SceneHost;

// One scene on its way in. Progress: 0 when asked, 0.9 once its file is read, 1 when it is current.
// Read on the main thread.
class SceneLoad {
public:
    explicit SceneLoad(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool Failed() const { return done_ && !error_.empty(); }
    const std::string& Error() const { return error_; }
    // Calls fn once, on the main thread, when the load is done; at once when it already is.
    void OnCompleted(std::function<void()> fn);

private:
    friend class SceneManager;
    void Finish(std::string error);

    std::string name_;
    float progress_ = 0;
    bool done_ = false;
    std::string error_;
    std::vector<std::function<void()>> callbacks_;
};

// Scenes are templates at "Scenes/<name>". Switching destroys every node of the current scene;
// what lives outside the scene (services, caches, statics) stays.
class SceneManager {
public:
    // Loads through the host's resources and makes the scenes current there.
    explicit SceneManager(SceneHost& host) : host_(host) {}

    // Reads the scene in the background; in a later frame the old scene's nodes are destroyed and
    // the new roots are created. A scene that cannot be read or built fails and changes nothing.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    // The same at once (start-up, tools, tests). False, *error and one log line when it fails.
    bool LoadScene(const std::string& name, std::string* error = nullptr);

private:
    bool Switch(const TemplateAsset& tpl, const std::string& name, std::string* error);

    SceneHost& host_;
};

struct SceneLoadAwaiter {
    std::shared_ptr<SceneLoad> load;
    bool await_ready() const noexcept { return load->IsDone(); }
    void await_suspend(coro::coroutine_handle<> h) const {
        load->OnCompleted([h]() mutable { h.resume(); });
    }
    bool await_resume() const { return !load->Failed(); }
};
// In a task: bool switched = co_await load;
inline SceneLoadAwaiter operator co_await(std::shared_ptr<SceneLoad> load) {
    return {std::move(load)};
}

}  // namespace engine
