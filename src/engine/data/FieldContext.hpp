#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Math.hpp"
#include "engine/scene/Drawn.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"

namespace engine {

// The registry's name of a component type ("Image"), for messages; the C++ name when unregistered.
std::string ComponentTypeName(std::type_index type);

class Resources;

// What a field setter sees while a template is read: where the value sits, and the template's nodes.
class FieldContext {
public:
    using NodeFinder = std::function<Node*(std::string_view path)>;
    FieldContext(std::string file, NodeFinder find, Resources* resources = nullptr)
        : file_(std::move(file)), find_(std::move(find)), resources_(resources) {}

    // Where resources named in the template are loaded from; null when there are none to load.
    Resources* Res() const { return resources_; }

    // The node at a path of child names from the template's root ("" is the root), or nullptr.
    Node* FindNode(std::string_view path) const { return find_ ? find_(path) : nullptr; }
    // Reads {"ref": "path"} and finds its node; nullptr (and the failure recorded) otherwise.
    Node* ReadRef(const nlohmann::json& j, std::string* path = nullptr);
    // Records why the value at the current place is wrong. Returns false, for `return ctx.Fail(...)`.
    bool Fail(std::string_view message);
    bool HasError() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }  // "<file>: <place>: <why>"
    const std::string& File() const { return file_; }
    const std::string& Pointer() const { return pointer_; }  // JSON pointer of the value being read
    void SetPointer(std::string pointer) { pointer_ = std::move(pointer); }

    // Reads any value type that fields may have (for setters of properties).
    template <class F>
    bool Read(const nlohmann::json& j, F& out);

    // One key or index deeper for as long as it lives.
    class Step {
    public:
        Step(FieldContext& ctx, std::string_view key) : ctx_(ctx), size_(ctx.pointer_.size()) {
            ctx.pointer_ += '/';
            ctx.pointer_ += EscapeKey(key);
        }
        Step(FieldContext& ctx, size_t index) : ctx_(ctx), size_(ctx.pointer_.size()) {
            ctx.pointer_ += '/';
            ctx.pointer_ += std::to_string(index);
        }
        ~Step() { ctx_.pointer_.resize(size_); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        FieldContext& ctx_;
        size_t size_;
    };

    // A key as it appears in a JSON pointer ("~" and "/" escaped).
    static std::string EscapeKey(std::string_view key);

private:
    std::string file_;
    std::string pointer_;
    std::string error_;
    NodeFinder find_;
    Resources* resources_ = nullptr;
};

// How a field type is read from JSON: static bool Read(const json&, F&, FieldContext&).
template <class F, class = void>
struct FieldCodec {
    static_assert(sizeof(F) == 0,
                  "a template field must be bool, int32_t, float, double, std::string, Vec2, Vec3, "
                  "Color, Ref<Node>, Ref<Component type>, or an optional, vector or array of those");
};

namespace codec {
bool ReadBool(const nlohmann::json& j, bool& out, FieldContext& ctx);
bool ReadInt(const nlohmann::json& j, int32_t& out, FieldContext& ctx);
bool ReadDouble(const nlohmann::json& j, double& out, FieldContext& ctx);
bool ReadFloat(const nlohmann::json& j, float& out, FieldContext& ctx);
bool ReadString(const nlohmann::json& j, std::string& out, FieldContext& ctx);
bool ReadVec2(const nlohmann::json& j, Vec2& out, FieldContext& ctx);
bool ReadVec3(const nlohmann::json& j, Vec3& out, FieldContext& ctx, float defaultZ = 0);
bool ReadColor(const nlohmann::json& j, Color& out, FieldContext& ctx);
bool ExpectArray(const nlohmann::json& j, FieldContext& ctx, size_t exactSize = SIZE_MAX);
}  // namespace codec

template <>
struct FieldCodec<bool> {
    static bool Read(const nlohmann::json& j, bool& out, FieldContext& ctx) { return codec::ReadBool(j, out, ctx); }
};
template <>
struct FieldCodec<int32_t> {
    static bool Read(const nlohmann::json& j, int32_t& out, FieldContext& ctx) { return codec::ReadInt(j, out, ctx); }
};
template <>
struct FieldCodec<float> {
    static bool Read(const nlohmann::json& j, float& out, FieldContext& ctx) { return codec::ReadFloat(j, out, ctx); }
};
template <>
struct FieldCodec<double> {
    static bool Read(const nlohmann::json& j, double& out, FieldContext& ctx) { return codec::ReadDouble(j, out, ctx); }
};
template <>
struct FieldCodec<std::string> {
    static bool Read(const nlohmann::json& j, std::string& out, FieldContext& ctx) {
        return codec::ReadString(j, out, ctx);
    }
};
template <>
struct FieldCodec<Vec2> {
    static bool Read(const nlohmann::json& j, Vec2& out, FieldContext& ctx) { return codec::ReadVec2(j, out, ctx); }
};
template <>
struct FieldCodec<Vec3> {
    static bool Read(const nlohmann::json& j, Vec3& out, FieldContext& ctx) { return codec::ReadVec3(j, out, ctx); }
};
template <>
struct FieldCodec<Color> {
    static bool Read(const nlohmann::json& j, Color& out, FieldContext& ctx) { return codec::ReadColor(j, out, ctx); }
};

// {"ref": "child/grandchild"} or null. For a component type, the first component of that type on the node.
template <class C>
struct FieldCodec<Ref<C>> {
    static bool Read(const nlohmann::json& j, Ref<C>& out, FieldContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        std::string path;
        Node* node = ctx.ReadRef(j, &path);
        if (!node) return false;
        if constexpr (std::is_same_v<C, Node>) {
            out = node;
        } else {
            static_assert(std::is_base_of_v<Component, C>, "Ref fields point at nodes or components");
            C* c = node->GetComponent<C>();
            if (!c) return ctx.Fail("node \"" + path + "\" has no " + ComponentTypeName(typeid(C)));
            out = c;
        }
        return true;
    }
};

// A drawing part's field reads as its value.
template <class X>
struct FieldCodec<Drawn<X>> {
    static bool Read(const nlohmann::json& j, Drawn<X>& out, FieldContext& ctx) {
        X value = out.Get();
        if (!FieldCodec<X>::Read(j, value, ctx)) return false;
        out = std::move(value);
        return true;
    }
};

template <class X>
struct FieldCodec<std::optional<X>> {
    static bool Read(const nlohmann::json& j, std::optional<X>& out, FieldContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        X value{};
        if (!FieldCodec<X>::Read(j, value, ctx)) return false;
        out = std::move(value);
        return true;
    }
};

template <class X>
struct FieldCodec<std::vector<X>> {
    static bool Read(const nlohmann::json& j, std::vector<X>& out, FieldContext& ctx) {
        if (!codec::ExpectArray(j, ctx)) return false;
        std::vector<X> items;
        items.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            FieldContext::Step step(ctx, i);
            X value{};
            if (!FieldCodec<X>::Read(j[i], value, ctx)) return false;
            items.push_back(std::move(value));
        }
        out = std::move(items);
        return true;
    }
};

template <class X, size_t N>
struct FieldCodec<std::array<X, N>> {
    static bool Read(const nlohmann::json& j, std::array<X, N>& out, FieldContext& ctx) {
        if (!codec::ExpectArray(j, ctx, N)) return false;
        std::array<X, N> items{};
        for (size_t i = 0; i < N; ++i) {
            FieldContext::Step step(ctx, i);
            if (!FieldCodec<X>::Read(j[i], items[i], ctx)) return false;
        }
        out = std::move(items);
        return true;
    }
};

template <class F>
bool FieldContext::Read(const nlohmann::json& j, F& out) {
    return FieldCodec<F>::Read(j, out, *this);
}

}  // namespace engine
