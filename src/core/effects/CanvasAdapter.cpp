/*
 * Works out a reference resolution and hands it to the canvas scaler in two separate steps joined
 * by `resolution`. ComputeResolution has to succeed first, since ApplyResolution passes on
 * whatever the field holds; a failed computation leaves the earlier value there.
 */
#include "core/effects/CanvasAdapter.hpp"

#include <cstdio>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"

namespace core {
namespace {
std::string VectorText(engine::Vec2 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y));
    return buf;
}
}  // namespace

bool CanvasAdapter::ComputeResolution() {
    const engine::Camera* camera = targetCamera.Get();
    // The camera is needed only if at least one side is not fixed. This check is what allows the
    // two lines below to dereference it.
    if ((!isFixWidth || !isFixHeight) && !camera) {
        engine::Log::Warning(engine::Format("CanvasAdapter on \"{0}\": no target camera", {GetNode()->Name()}));
        return false;
    }
    float width = isFixWidth ? fixedWidth : static_cast<float>(camera->pixelWidth);
    float height = isFixHeight ? fixedHeight : static_cast<float>(camera->pixelHeight);
    // The percentage applies to a fixed side as well: a width of 1920 with a value of 50 becomes
    // 960.
    if (percentWidth) width = width / 100 * percentWidthValue;
    if (percentHeight) height = height / 100 * percentHeightValue;
    resolution = {width, height};
    engine::Log::Info(engine::Format("resolution:{0}", {VectorText(resolution)}));
    return true;
}

bool CanvasAdapter::ApplyResolution() {
    engine::UIScaler* scaler = canvasScaler.Get();
    if (!scaler) {
        engine::Log::Warning(engine::Format("CanvasAdapter on \"{0}\": no canvas scaler", {GetNode()->Name()}));
        return false;
    }
    scaler->SetReferenceResolution(resolution);
    return true;
}

}  // namespace core
