/*
 * Finds the canvas, computes a size from the canvas and the sprite's pixels, and sets it on the
 * node's layout rectangle. This runs once on creation, so a later change of mode, sprite or canvas
 * needs another call to Adapt. Whenever something needed is missing, the rectangle keeps its size.
 */
#include "core/effects/BgAdapt.hpp"

#include "engine/scene/SceneHost.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"

namespace core {

void BgAdapt::SetAdaptType(AdaptType value) {
    if (value != _adaptType) _adaptType = value;
}

std::optional<engine::Vec2> BgAdapt::FitSize(AdaptType mode, engine::Vec2 canvas, engine::Vec2 texture) {
    const float w = canvas.x, h = canvas.y, tw = texture.x, th = texture.y;
    // Written as negated comparisons so that NaN is refused too.
    if (!(w > 0) || !(h > 0) || !(tw > 0) || !(th > 0)) return std::nullopt;
    // On a 1920x1080 canvas in Auto, a 2000x1000 texture is the wider shape and becomes 2160x1080,
    // while a 1000x1000 one becomes 1920x1920. A fixed mode skips this test and may leave a gap:
    // FixedWidth makes the first 1920x960.
    if (mode == AdaptType::FixedHeight || (mode == AdaptType::Auto && tw / th > w / h))
        return engine::Vec2{h * tw / th, h};
    return engine::Vec2{w, w * (th / tw)};
}

void BgAdapt::Adapt() {
    engine::Node* self = GetNode();
    engine::Scene* scene = self->GetScene();
    // A node without a scene of its own falls back to its host's current one.
    if (!scene && self->Host()) scene = &self->Host()->CurrentScene();
    if (!scene) return;
    engine::Node* canvas = scene->Find("Canvas");
    if (!canvas) canvas = scene->Find("Canvas(Environment)");
    if (!canvas) return;

    const engine::Image* img = self->GetComponent<engine::Image>();
    engine::LayoutRect* rect = self->GetComponent<engine::LayoutRect>();
    if (!img || !img->sprite || !rect) {
        engine::Log::Warning(
            engine::Format("BgAdapt on \"{0}\": needs an image with a sprite and a layout rectangle", {self->Name()}));
        return;
    }
    const engine::Vec2 texture{static_cast<float>(img->sprite->width), static_cast<float>(img->sprite->height)};
    const auto size = FitSize(_adaptType, engine::LayoutRect::SizeOf(canvas), texture);
    if (!size) {
        engine::Log::Warning(engine::Format("BgAdapt on \"{0}\": canvas or sprite \"{1}\" has no area",
                                            {self->Name(), img->sprite->path}));
        return;
    }
    rect->SetSize(*size);
}

}  // namespace core
