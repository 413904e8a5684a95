/*
 * Turns JSON text into node trees, either one template placed in a running scene or a whole new
 * scene. ParseJson and ParseTemplate check syntax only; the shape is checked when Instantiate or
 * BuildScene hands the JSON to a Builder. The Builder first makes every node and component, then
 * SetFields fills the components in, so a field may name a node that stands later in the file.
 * Nodes stay detached until all of that has succeeded, so a failure leaves the scene as it was.
 */
#include "engine/data/Template.hpp"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/ComponentRegistry.hpp"
#include "engine/scene/SceneHost.hpp"
#include "engine/data/FieldContext.hpp"
#include "engine/data/InputFile.hpp"
#include "engine/base/Log.hpp"

namespace engine {
using nlohmann::json;

namespace {

// Deeper trees are taken for garbage rather than risking the stack.
constexpr int MaxDepth = 64;

// Finds where parsing failed; only run on text already known to be broken.
class ErrorLocator : public nlohmann::json_sax<json> {
public:
    std::string message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." -> "line 1, ..."
        const std::string what = ex.what();
        const size_t at = what.find("at line ");
        // It quotes the bytes it read, which may be anything: made safe for a terminal.
        message = InputFile::Printable(
            at != std::string::npos ? what.substr(at + 3) : "byte " + std::to_string(position) + ": " + what, 400);
        return false;
    }
};

const json& RootOf(const TemplateAsset& tpl) {
    static const json empty;  // null: reported as a malformed template
    return tpl.root ? *tpl.root : empty;
}

std::string FileOf(const TemplateAsset& tpl) {
    if (!tpl.file.empty()) return tpl.file;
    return tpl.path.empty() ? std::string("template") : tpl.path;
}

// Joins the two passes. The pointers own nothing: the component belongs to its node, and the
// object lies inside the template's JSON, so both tree and template must outlive SetFields. The
// pointer string is the object's place in the file, such as /children/0/components/1, kept for
// error messages.
struct PendingComponent {
    Component* component;
    const ComponentRegistry::TypeInfo* type;
    const json* object;
    std::string pointer;
    bool fromRect;  // the "rect" shorthand has no "type" key
};

// Two passes: build every node and component, then set fields, so that references can point anywhere.
class Builder {
public:
    // The lookup lambda holds this, so a Builder must stay where it was made.
    Builder(std::string file, Resources* resources)
        : ctx_(
              std::move(file), [this](std::string_view path) { return FindNode(path); }, resources) {}

    // The caller owns the tree; roots_ keeps only the address, which moving the unique_ptr does
    // not change. After a null result SetFields must not run, because pending_ may still point at
    // components of the destroyed tree.
    std::unique_ptr<Node> BuildRoot(const json& j, const std::string& pointer) {
        std::unique_ptr<Node> root;
        if (!MakeNode(j, pointer, nullptr, &root, 0)) return nullptr;
        roots_.push_back(root.get());
        return root;
    }
    void SetSceneForm() { sceneForm_ = true; }
    bool SetFields();
    bool Fail(const std::string& pointer, std::string_view message) {
        ctx_.SetPointer(pointer);
        return ctx_.Fail(message);
    }
    Node* FailNode(const std::string& pointer, std::string_view message) {
        Fail(pointer, message);
        return nullptr;
    }
    const std::string& Error() const { return ctx_.Error(); }

private:
    // With a parent the node is owned by it and root is not used; without one, *root receives the
    // node.
    Node* MakeNode(const json& j, const std::string& pointer, Node* parent, std::unique_ptr<Node>* root, int depth);
    bool AddComponent(Node& node, const std::string& typeName, const json& object, const std::string& pointer,
                      bool fromRect);
    Node* FindNode(std::string_view path) const;

    FieldContext ctx_;
    std::vector<PendingComponent> pending_;
    std::vector<Node*> roots_;
    bool sceneForm_ = false;
};

// Follows child names down from a node: "Panel/Button" takes the child Panel, then its child
// Button. An empty path gives the node itself, while an empty name, as in "/a" or "a//b", gives
// null, as does a missing child.
Node* Walk(Node* node, std::string_view path) {
    while (node && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (name.empty()) return nullptr;
        node = node->FindChild(name);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
        if (path.empty()) return nullptr;  // a trailing "/"
    }
    return node;
}

// In a template the path starts below the root, so the root's own name is not part of it; in a
// scene "Menu/Title" is the child Title of the root Menu. When two roots share a name the first
// decides, even if only the second has the rest of the path.
Node* Builder::FindNode(std::string_view path) const {
    if (roots_.empty()) return nullptr;
    if (!sceneForm_) return Walk(roots_.front(), path);
    // In a scene the first name picks the root.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Node* r : roots_) {
        if (r->Name() != first) continue;
        if (slash == std::string_view::npos) return r;
        const std::string_view rest = path.substr(slash + 1);
        return rest.empty() ? nullptr : Walk(r, rest);
    }
    return nullptr;
}

// Keys such as "_comment" let a file carry remarks: they are skipped in scenes, nodes and
// components, where an unknown key is otherwise an error.
bool IsNote(const std::string& key) {
    return !key.empty() && key[0] == '_';
}

// Makes one node and, by recursion, its children, stopping at the first error. Keys are checked
// before the node exists, and absent optional keys leave what Node's constructor set. Components
// are only attached here; their fields wait in pending_.
Node* Builder::MakeNode(const json& j, const std::string& pointer, Node* parent, std::unique_ptr<Node>* root,
                        int depth) {
    // The root has depth 0, so 65 levels pass and a node at depth 65 is refused.
    if (depth > MaxDepth) return FailNode(pointer, "nodes nested too deeply");
    if (!j.is_object()) return FailNode(pointer, "a node must be a JSON object");
    static const char* const keys[] = {"name",  "active", "position",   "rotation",
                                       "scale", "rect",   "components", "children"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (IsNote(it.key()) || std::find(std::begin(keys), std::end(keys), it.key()) != std::end(keys)) continue;
        Fail(pointer + "/" + FieldContext::EscapeKey(it.key()),
             "unknown node key (a node has name, active, position, rotation, scale, rect, components, children)");
        return nullptr;
    }
    auto name = j.find("name");
    if (name == j.end()) return FailNode(pointer, "a node needs a \"name\"");
    if (!name->is_string()) return FailNode(pointer + "/name", "expected a text");

    Node* node = nullptr;
    if (parent) {
        node = parent->AddChild(name->get<std::string>());
    } else {
        *root = std::make_unique<Node>(name->get<std::string>());
        node = root->get();
    }
    // The reads below report relative to this pointer. Children must come after them, as each
    // child moves the pointer to itself.
    ctx_.SetPointer(pointer);
    if (auto it = j.find("active"); it != j.end()) {
        FieldContext::Step step(ctx_, "active");
        bool active = true;
        if (!codec::ReadBool(*it, active, ctx_)) return nullptr;
        node->SetActive(active);
    }
    if (auto it = j.find("position"); it != j.end()) {
        FieldContext::Step step(ctx_, "position");
        Vec3 p;
        if (!codec::ReadVec3(*it, p, ctx_)) return nullptr;
        node->SetLocalPosition(p);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        FieldContext::Step step(ctx_, "rotation");
        float degrees = 0;
        if (!codec::ReadFloat(*it, degrees, ctx_)) return nullptr;
        node->SetLocalRotation(degrees);
    }
    if (auto it = j.find("scale"); it != j.end()) {
        FieldContext::Step step(ctx_, "scale");
        Vec3 s;
        if (!codec::ReadVec3(*it, s, ctx_, 1)) return nullptr;
        node->SetLocalScale(s);
    }
    if (auto it = j.find("rect"); it != j.end()) {
        if (!it->is_object()) return FailNode(pointer + "/rect", "expected an object of layout fields");
        if (!AddComponent(*node, "LayoutRect", *it, pointer + "/rect", true)) return nullptr;
    }
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) return FailNode(pointer + "/components", "expected an array of components");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& c = (*it)[i];
            const std::string at = pointer + "/components/" + std::to_string(i);
            if (!c.is_object()) return FailNode(at, "a component must be a JSON object");
            auto type = c.find("type");
            if (type == c.end()) return FailNode(at, "a component needs a \"type\"");
            if (!type->is_string()) return FailNode(at + "/type", "expected a text");
            if (!AddComponent(*node, type->get<std::string>(), c, at, false)) return nullptr;
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) return FailNode(pointer + "/children", "expected an array of nodes");
        for (size_t i = 0; i < it->size(); ++i)
            if (!MakeNode((*it)[i], pointer + "/children/" + std::to_string(i), node, nullptr, depth + 1))
                return nullptr;
    }
    return node;
}

// Only creates and attaches. The JSON object is remembered by address, so callers must pass the
// template's own value and not a copy.
bool Builder::AddComponent(Node& node, const std::string& typeName, const json& object, const std::string& pointer,
                           bool fromRect) {
    const auto* type = ComponentRegistry::Find(typeName);
    const std::string at = fromRect ? pointer : pointer + "/type";
    if (!type) return Fail(at, "unknown component type \"" + typeName + "\"");
    if (!type->create) return Fail(at, "component type \"" + typeName + "\" cannot be created on its own");
    std::unique_ptr<Component> c = type->create();
    Component* raw = node.AttachComponent(std::move(c), false);
    pending_.push_back({raw, type, &object, pointer, fromRect});
    return true;
}

// Runs after every root is built. All keys of a component are checked before its fields are set,
// so a misspelt key is an error and not a silently lost value. Fields are then set in the order
// the registry lists them, whatever their order in the file. A failure can leave earlier
// components filled in, so callers throw the tree away.
bool Builder::SetFields() {
    for (const PendingComponent& p : pending_) {
        const auto fields = ComponentRegistry::AllFields(*p.type);
        for (auto it = p.object->begin(); it != p.object->end(); ++it) {
            const std::string& key = it.key();
            if ((key == "type" && !p.fromRect) || IsNote(key)) continue;
            const bool known = std::any_of(fields.begin(), fields.end(), [&](const auto* f) { return f->name == key; });
            if (!known)
                return Fail(p.pointer + "/" + FieldContext::EscapeKey(key), p.type->name + " has no such field");
        }
        for (const auto* field : fields) {
            auto value = p.object->find(field->name);
            if (value == p.object->end()) continue;
            ctx_.SetPointer(p.pointer + "/" + FieldContext::EscapeKey(field->name));
            if (!field->set(*p.component, *value, ctx_)) {
                if (!ctx_.HasError()) ctx_.Fail("invalid value");
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// The first parse throws nothing on bad text and gives a discarded value; a second pass then finds
// the place for the message. On success the error string is left as it was, so test the result and
// not the string.
std::optional<json> ParseJson(std::string_view text, const std::string& file, std::string* error) {
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (!j.is_discarded()) return j;
    ErrorLocator locator;
    json::sax_parse(text.begin(), text.end(), &locator);
    if (error) *error = file + ": " + (locator.message.empty() ? std::string("not valid JSON") : locator.message);
    return std::nullopt;
}

// Text like [1, 2] is accepted here and refused only when a node is built from it. The JSON is
// const from here on, so one template can be built many times.
std::shared_ptr<TemplateAsset> ParseTemplate(std::string_view text, const std::string& file, std::string* error) {
    auto j = ParseJson(text, file, error);
    if (!j) return nullptr;
    auto tpl = std::make_shared<TemplateAsset>();
    tpl->root = std::make_shared<const json>(std::move(*j));
    tpl->file = file;
    return tpl;
}

// Places the built tree under parent, or as a root of the main host's current scene when parent is
// null. A failure is logged as well as copied to error.
Node* Instantiate(const TemplateAsset& tpl, Node* parent, std::string* error) {
    SceneHost* host = parent ? parent->Host() : SceneHost::Main();
    if (!host) {
        const std::string message = FileOf(tpl) + ": no scene to instantiate into";
        Log::Error(message);
        if (error) *error = message;
        return nullptr;
    }
    Builder builder(FileOf(tpl), &host->Res());
    std::unique_ptr<Node> root = builder.BuildRoot(RootOf(tpl), "");
    if (!root || !builder.SetFields()) {
        // The detached tree goes with `root`: nothing was created, so nothing is told.
        Log::Error(builder.Error());
        if (error) *error = builder.Error();
        return nullptr;
    }
    // A parent outside any scene still has a host, whose current scene then takes the node.
    Scene* scene = parent && parent->GetScene() ? parent->GetScene() : &host->CurrentScene();
    Node* node = scene->AdoptRoot(std::move(root));
    if (parent) node->SetParent(parent);
    // Last, so that creation finds the fields set and the node in its final place.
    node->RunCreation();
    return node;
}

// Accepts an object with "roots", or a single node that becomes the only root. The scene is named
// by sceneName: a "name" in the file must be a text but is not used. Unlike Instantiate, this
// neither logs the error nor runs creation itself.
std::unique_ptr<Scene> BuildScene(const TemplateAsset& tpl, const std::string& sceneName, Resources& resources,
                                  std::string* error) {
    Builder builder(FileOf(tpl), &resources);
    std::vector<std::unique_ptr<Node>> roots;
    const json& j = RootOf(tpl);
    bool ok = true;
    if (j.is_object() && j.contains("roots")) {
        builder.SetSceneForm();
        for (auto it = j.begin(); ok && it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "roots" || IsNote(key)) continue;
            if (key == "name" && it->is_string()) continue;
            std::string at = "/";
            at += FieldContext::EscapeKey(key);
            ok = builder.Fail(at, key == "name" ? "expected a text" : "unknown scene key (a scene has name and roots)");
        }
        const json& list = *j.find("roots");
        if (ok && !list.is_array()) ok = builder.Fail("/roots", "expected an array of nodes");
        for (size_t i = 0; ok && i < list.size(); ++i) {
            auto root = builder.BuildRoot(list[i], std::string("/roots/").append(std::to_string(i)));
            ok = root != nullptr;
            if (ok) roots.push_back(std::move(root));
        }
    } else {
        auto root = builder.BuildRoot(j, "");
        ok = root != nullptr;
        if (ok) roots.push_back(std::move(root));
    }
    if (!ok || !builder.SetFields()) {
        if (error) *error = builder.Error();
        return nullptr;
    }
    // Made only now, so a broken file does not yield a half-filled scene.
    auto scene = std::make_unique<Scene>(sceneName);
    for (auto& r : roots) scene->AdoptRoot(std::move(r));
    return scene;
}

}  // namespace engine
