#include "engine/SceneManager.hpp"

#include "engine/base/Log.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/Template.hpp"
#include "engine/scene/SceneHost.hpp"

namespace engine {

void SceneLoad::OnCompleted(std::function<void()> fn) {
    if (!fn) return;
    if (done_) {
        fn();
        return;
    }
    callbacks_.push_back(std::move(fn));
}

void SceneLoad::Finish(std::string error) {
    if (done_) return;
    done_ = true;
    error_ = std::move(error);
    if (error_.empty())
        progress_ = 1;
    else
        Log::Error(error_);
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(callbacks_);
    for (auto& fn : callbacks) fn();
}

bool SceneManager::Switch(const TemplateAsset& tpl, const std::string& name, std::string* error) {
    std::unique_ptr<Scene> scene = BuildScene(tpl, name, host_.Res(), error);
    if (!scene) return false;
    std::vector<Node*> roots;
    for (auto& r : scene->Roots()) roots.push_back(r.get());
    host_.SetScene(std::move(scene));
    // Created only once current, so that their creation steps see the scene they live in.
    for (Node* r : roots) r->RunCreation();
    return true;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>(name);
    auto request = host_.Res().LoadAsync(ResourceKind::Template, "Scenes/" + name);
    // The request calls back only while it lives, so a plain pointer to it will do.
    request->OnCompleted([this, load, r = request.get()] {
        auto tpl = std::dynamic_pointer_cast<TemplateAsset>(r->Result());
        if (!tpl) {
            load->Finish("cannot load scene \"" + load->Name() + "\": " + r->Error());
            return;
        }
        load->progress_ = 0.9f;
        // The switch waits for the next frame, so that whoever polls sees the file read first.
        host_.Post([this, load, tpl] {
            std::string error;
            if (!Switch(*tpl, load->Name(), &error)) {
                load->Finish("cannot load scene \"" + load->Name() + "\": " + error);
                return;
            }
            load->Finish("");
        });
    });
    return load;
}

bool SceneManager::LoadScene(const std::string& name, std::string* error) {
    std::string why;
    auto resource = host_.Res().LoadSync(ResourceKind::Template, "Scenes/" + name, &why);
    auto tpl = std::dynamic_pointer_cast<TemplateAsset>(resource);
    if (tpl && Switch(*tpl, name, &why)) return true;
    const std::string message = "cannot load scene \"" + name + "\": " + why;
    Log::Error(message);
    if (error) *error = message;
    return false;
}

}  // namespace engine
