#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.hpp"
#include "engine/scene/Node.hpp"
#include "engine/time/TaskFwd.hpp"

namespace core {

class CommonUtils {
public:
    static constexpr const char* GreyMaterialPath = "Material/UIImageGrey";

    // The host app's string resource `name`, or `fallback` when it has none or it is empty.
    static std::string GetHostString(const std::string& name, const std::string& fallback);
    // Whether the host runtime can open a class of that name; false on any failure.
    static bool HasHostClass(const std::string& className);

    // Detaches and destroys every child, last to first.
    static void ClearChildren(engine::Node* node);
    // Grows the node by 0.1 in x and y over 0.3 s, then pulses back and forth by 0.1 every 0.6 s, endlessly.
    static void PulseScale(engine::Node* node);

    // Greys the node's UI image (the material "Material/UIImageGrey") or restores its default look.
    // Fire and forget; a node without an image is left alone, and a material that fails to load is logged.
    static engine::Task<void> SetImageGray(engine::Node* node, bool isGray);
    // The node and its direct children.
    static void SetImageGrayWithChildren(engine::Node* node, bool isGray);

    static engine::Vec3 WorldToLocal(engine::Vec3 point, const engine::Node* node);

    // Every step-th point, then the last point and `end` unless the list already ends (within 1e-5) there.
    // A step below 1 is taken as 1.
    static std::vector<engine::Vec3> SubsamplePath(const std::vector<engine::Vec3>* points, int step,
                                                   std::optional<engine::Vec3> end = std::nullopt);
    static std::vector<engine::Vec3> SubsamplePath(const std::vector<engine::Vec3>& points, int step,
                                                   std::optional<engine::Vec3> end = std::nullopt) {
        return SubsamplePath(&points, step, end);
    }
};

}  // namespace core
