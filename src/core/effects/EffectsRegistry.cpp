/*
 * Tells the engine's component registry how to fill each effect component from data: a type is
 * registered under a name, and its data keys are bound to members. Two kinds of binding need more
 * than a plain member: the adaptation type is read through a table of names, and the texture list
 * goes through a setter that loads sprites. That setter is only handed over during registration;
 * it runs when a "textures" value is read.
 */
#include "core/effects/EffectsRegistry.hpp"

#include <memory>
#include <string>
#include <vector>

#include "core/effects/BgAdapt.hpp"
#include "core/effects/CanvasAdapter.hpp"
#include "core/effects/ClipFade.hpp"
#include "core/effects/HermiteLine.hpp"
#include "core/effects/Rotator.hpp"
#include "core/effects/TextureCycler.hpp"
#include "engine/data/ComponentRegistry.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Resources.hpp"

namespace core {
namespace {

using nlohmann::json;

// Pairs each spelling accepted in data with its enum value. Both BgAdapt keys use this table.
const std::vector<std::pair<std::string, AdaptType>> AdaptNames = {
    {"Auto", AdaptType::Auto}, {"FixedWidth", AdaptType::FixedWidth}, {"FixedHeight", AdaptType::FixedHeight}};

// Sprite paths, loaded now. A missing one is a data problem: it is left out with a warning naming the place.
bool ReadTextures(TextureCycler& self, const json& j, engine::FieldContext& ctx) {
    std::vector<std::string> paths;
    // A value that can't be read as a list of strings fails here, before the component is changed.
    if (!ctx.Read(j, paths)) return false;
    std::vector<std::shared_ptr<const engine::SpriteAsset>> textures;
    for (const std::string& path : paths) {
        std::string error;
        // The resources of the scene the template goes into, else the running game's.
        engine::Resources& res = ctx.Res() ? *ctx.Res() : engine::Engine::Get().Res();
        // The cast gives null for a resource of another type too, so that case takes the same
        // warning path as a failed load.
        auto sprite = std::dynamic_pointer_cast<const engine::SpriteAsset>(
            res.LoadSync(engine::ResourceKind::Sprite, path, &error));
        if (!sprite) {
            engine::Log::Warning(engine::Format("{0}: {1}: sprite \"{2}\" could not be loaded; left out",
                                                {ctx.File(), ctx.Pointer(), path}));
            // Skipping leaves no gap: of three paths with the second missing, the third sprite
            // lands at index 1. The component's index therefore counts loaded sprites, not listed
            // paths.
            continue;
        }
        textures.push_back(std::move(sprite));
    }
    // Replaces the whole list at the end, so reading the value again doesn't append to the earlier
    // sprites.
    self.textures = std::move(textures);
    return true;
}

}  // namespace

void RegisterEffectComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<HermiteLine>("HermiteLine")
        .Field("lineRenderer", &HermiteLine::lineRenderer)
        .Field("points", &HermiteLine::points);
    ComponentRegistry::Register<ClipFade>("ClipFade")
        .Field("image", &ClipFade::image)
        .Field("from", &ClipFade::from)
        .Field("to", &ClipFade::to)
        .Field("speed", &ClipFade::speed)
        .Field("progress", &ClipFade::progress);
    ComponentRegistry::Register<TextureCycler>("TextureCycler")
        .Setter("textures", ReadTextures)
        .Field("index", &TextureCycler::index);
    ComponentRegistry::Register<Rotator>("Rotator").Field("rotationSpeed", &Rotator::rotationSpeed);
    // Both keys write the same member, so data may use either one.
    ComponentRegistry::Register<BgAdapt>("BgAdapt")
        .Enum("_adaptType", &BgAdapt::_adaptType, AdaptNames)
        .Enum("adaptType", &BgAdapt::_adaptType, AdaptNames);
    ComponentRegistry::Register<CanvasAdapter>("CanvasAdapter")
        .Field("resolution", &CanvasAdapter::resolution)
        .Field("isFixWidth", &CanvasAdapter::isFixWidth)
        .Field("fixedWidth", &CanvasAdapter::fixedWidth)
        .Field("isFixHeight", &CanvasAdapter::isFixHeight)
        .Field("fixedHeight", &CanvasAdapter::fixedHeight)
        .Field("percentWidth", &CanvasAdapter::percentWidth)
        .Field("percentWidthValue", &CanvasAdapter::percentWidthValue)
        .Field("percentHeight", &CanvasAdapter::percentHeight)
        .Field("percentHeightValue", &CanvasAdapter::percentHeightValue)
        .Field("targetCamera", &CanvasAdapter::targetCamera)
        .Field("canvasScaler", &CanvasAdapter::canvasScaler);
}

}  // namespace core
