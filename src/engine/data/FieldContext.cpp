/*
 * Turns JSON values from a template into C++ values and keeps one error text saying where and why
 * reading failed. The readers check the shape first, write the result only once the whole value is
 * good, and otherwise return false through Fail. Vectors and colours pass through ReadNumbers,
 * ReadFloat and ReadDouble, so each element gets the same range checks as a lone float. The place
 * in the message comes from the pointer text, which Step lengthens and shortens around each
 * element.
 */
#include "engine/data/FieldContext.hpp"

#include <cfloat>
#include <cmath>

namespace engine {

// One pass over the input, so the "~" written for a slash is not escaped again: "a/b~c" becomes
// "a~1b~0c".
std::string FieldContext::EscapeKey(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Returns false even when an earlier error is kept, so a caller can return the result directly. An
// empty pointer, the root value, is shown as "/".
bool FieldContext::Fail(std::string_view message) {
    // The first failure is the one worth reading; later ones are its consequences.
    if (error_.empty())
        error_ = file_ + ": " + (pointer_.empty() ? std::string("/") : pointer_) + ": " + std::string(message);
    return false;
}

// The object must hold "ref" and nothing else; an extra key is refused rather than ignored.
Node* FieldContext::ReadRef(const nlohmann::json& j, std::string* path) {
    if (!j.is_object() || j.size() != 1 || !j.contains("ref") || !j.find("ref")->is_string()) {
        Fail("expected a reference {\"ref\": \"child/grandchild\"}");
        return nullptr;
    }
    const std::string& target = j.find("ref")->get_ref<const std::string&>();
    Node* node = FindNode(target);
    if (!node) Fail("no node \"" + target + "\"");
    // Set even when the lookup failed; only a malformed reference leaves it untouched.
    if (path) *path = target;
    return node;
}

namespace codec {

bool ReadBool(const nlohmann::json& j, bool& out, FieldContext& ctx) {
    if (!j.is_boolean()) return ctx.Fail("expected true or false");
    out = j.get<bool>();
    return true;
}

bool ReadInt(const nlohmann::json& j, int32_t& out, FieldContext& ctx) {
    // The parser stores non-negative integers as unsigned. They are compared as uint64_t, because
    // a value above the int64_t range would turn negative if read as signed. 3000000000 exceeds
    // 2147483647 and fails here.
    if (j.is_number_unsigned()) {
        const uint64_t v = j.get<uint64_t>();
        if (v > uint64_t(INT32_MAX)) return ctx.Fail("integer out of range");
        out = static_cast<int32_t>(v);
        return true;
    }
    // A number written as 5.0 is a floating-point value in JSON terms and is refused, not rounded.
    if (!j.is_number_integer()) return ctx.Fail("expected an integer");
    const int64_t v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return ctx.Fail("integer out of range");
    out = static_cast<int32_t>(v);
    return true;
}

bool ReadDouble(const nlohmann::json& j, double& out, FieldContext& ctx) {
    if (!j.is_number()) return ctx.Fail("expected a number");
    const double v = j.get<double>();
    if (!std::isfinite(v)) return ctx.Fail("expected a finite number");
    out = v;
    return true;
}

// 1e39 is finite as a double and passes ReadDouble, but lies beyond the largest float, about
// 3.4e38.
bool ReadFloat(const nlohmann::json& j, float& out, FieldContext& ctx) {
    double v = 0;
    if (!ReadDouble(j, v, ctx)) return false;
    // Converting a double beyond the float range is undefined, not infinite.
    if (std::fabs(v) > double(FLT_MAX)) return ctx.Fail("number out of range");
    out = static_cast<float>(v);
    return true;
}

bool ReadString(const nlohmann::json& j, std::string& out, FieldContext& ctx) {
    if (!j.is_string()) return ctx.Fail("expected a text");
    out = j.get<std::string>();
    return true;
}

// SIZE_MAX stands for any length, so an empty array passes then.
bool ExpectArray(const nlohmann::json& j, FieldContext& ctx, size_t exactSize) {
    if (!j.is_array())
        return ctx.Fail(exactSize == SIZE_MAX ? std::string("expected an array")
                                              : "expected an array of " + std::to_string(exactSize));
    if (exactSize != SIZE_MAX && j.size() != exactSize)
        return ctx.Fail("expected an array of " + std::to_string(exactSize) + ", got " + std::to_string(j.size()));
    return true;
}

namespace {
// Slots past the end of the array keep what the caller put there, which is how a default z or
// alpha survives. A failure midway leaves earlier slots overwritten, so callers pass a local array
// with room for maxCount values.
bool ReadNumbers(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, FieldContext& ctx,
                 const char* what) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return ctx.Fail(std::string("expected ") + what);
    for (size_t i = 0; i < j.size(); ++i) {
        FieldContext::Step step(ctx, i);
        if (!ReadFloat(j[i], out[i], ctx)) return false;
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool ReadVec2(const nlohmann::json& j, Vec2& out, FieldContext& ctx) {
    float v[2] = {0, 0};
    if (!ReadNumbers(j, v, 2, 2, ctx, "a vector [x, y]")) return false;
    out = {v[0], v[1]};
    return true;
}

// With two elements the third slot keeps defaultZ: [3, 4] gives {3, 4, defaultZ}.
bool ReadVec3(const nlohmann::json& j, Vec3& out, FieldContext& ctx, float defaultZ) {
    float v[3] = {0, 0, defaultZ};
    if (!ReadNumbers(j, v, 2, 3, ctx, "a vector [x, y] or [x, y, z]")) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool ReadColor(const nlohmann::json& j, Color& out, FieldContext& ctx) {
    static const char* const shape = "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1";
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // Only these two lengths leave whole pairs after the "#", so s[i + 1] below stays inside
        // the text.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return ctx.Fail(shape);
        float c[4] = {1, 1, 1, 1};
        // For "#FF8000", i takes 1, 3 and 5: the channels become 1, 128/255 (about 0.502) and 0,
        // and alpha stays 1.
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return ctx.Fail(shape);
            c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    float c[4] = {1, 1, 1, 1};
    if (!j.is_array()) return ctx.Fail(shape);
    if (!ReadNumbers(j, c, 3, 4, ctx, "a colour [r, g, b] or [r, g, b, a]")) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (c[i] < 0 || c[i] > 1) {
            // The steps taken in ReadNumbers have ended by now, so the index is added again for
            // the message.
            FieldContext::Step step(ctx, i);
            return ctx.Fail("colour channels go from 0 to 1");
        }
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace codec
}  // namespace engine
