#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Node.hpp"
#include "engine/data/Resource.hpp"

namespace engine {

class Resources;

// JSON text read without exceptions; nullopt and *error "<file>: line L, column C: <why>" when it is not JSON.
std::optional<nlohmann::json> ParseJson(std::string_view text, const std::string& file, std::string* error);
// A template from its text. Its shape is checked when it is instantiated.
std::shared_ptr<TemplateAsset> ParseTemplate(std::string_view text, const std::string& file, std::string* error);

// Builds the template's tree detached, sets every field (references resolved within the template),
// then attaches it as the last child of parent (nullptr: a root of the main host's current scene) and runs
// creation. Resources it names load through the host of the scene it goes into.
// A malformed template gives nullptr, *error "<file>: <JSON pointer>: <why>" and one log line,
// and leaves nothing behind. The format is described in assets/README.md.
Node* Instantiate(const TemplateAsset& tpl, Node* parent, std::string* error = nullptr);

// A scene built from its template, roots set but not yet created (nothing runs until they are):
// {"name": ..., "roots": [node, ...]} with references that start with a root's name, or a single node.
// Nullptr and *error when malformed; it does not log.
// Resources it names load from `resources`.
std::unique_ptr<Scene> BuildScene(const TemplateAsset& tpl, const std::string& sceneName, Resources& resources,
                                  std::string* error);

}  // namespace engine
