/*
 * Turns a Value into display text through a visitor with one overload per kind; nodes and
 * components show a node name, or "null" without a target.
 */
#include "engine/scene/Value.hpp"

#include <cstdio>

namespace engine {

std::string ToText(const Value& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(float f) const {
            // %g keeps six significant digits and drops trailing zeros: 1.0 gives "1", 0.5 gives
            // "0.5", 1234567 gives "1.23457e+06".
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
            return buf;
        }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Ref<Node>& n) const { return n ? n->Name() : "null"; }
        std::string operator()(const Ref<Component>& c) const { return c ? c->GetNode()->Name() : "null"; }
        std::string operator()(const Callback&) const { return "Callback"; }
    };
    return std::visit(Visitor{}, v);
}

}  // namespace engine
