/*
 * Ties the names used in templates to the UI component types and their members. A plain member is
 * bound with Field() and a named choice with Enum(), while Setter() takes a function for values
 * that need a resource load or a call on the component. The resource setters go through
 * ReadResource(), materials by way of ReadMaterial(). Both return false only for a value that
 * cannot be read, and the setters pass that on; a resource that does not load still counts as
 * success and leaves a null pointer.
 */
#include "engine/parts/UiPartsRegistry.hpp"

#include <memory>
#include <string>

#include "engine/parts/AudioSource.hpp"
#include "engine/parts/Camera.hpp"
#include "engine/data/ComponentRegistry.hpp"
#include "engine/parts/GroupOpacity.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/LineRenderer.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Resources.hpp"
#include "engine/parts/StaticCache.hpp"
#include "engine/parts/Text.hpp"
#include "engine/parts/PortraitPose.hpp"
#include "engine/parts/UIScaler.hpp"

namespace engine {
namespace {

using nlohmann::json;

// A resource named by path in a template, loaded now. null clears the field. A resource that is missing
// is a data problem, not a malformed template: the part goes without it (one warning naming the place).
template <class Asset>
bool ReadResource(const json& j, ResourceKind kind, std::shared_ptr<const Asset>& out, FieldContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    std::string path;
    // out is not touched on this path, so a value that is no readable path leaves the field as it
    // was.
    if (!ctx.Read(j, path)) return false;
    // An empty path means the same as null: the field is cleared without a load and without a
    // warning.
    if (path.empty()) {
        out.reset();
        return true;
    }
    // This text reaches the warning when the context has no Resources; otherwise LoadSync() gets
    // the string to report into.
    std::string error = "nothing to load resources with";
    std::shared_ptr<const Asset> asset;
    if (Resources* resources = ctx.Res())
        asset = std::dynamic_pointer_cast<const Asset>(resources->LoadSync(kind, path, &error));
    if (!asset) {
        // Covers a load that ends without a usable asset and without a reason, so the warning
        // still names the kind and the path.
        if (error.empty()) error = Format("{0} \"{1}\" could not be loaded", {ResourceKindName(kind), path});
        Log::Warning(Format("{0}: {1}: {2}; going on without it", {ctx.File(), ctx.Pointer(), error}));
        out.reset();
        return true;
    }
    out = std::move(asset);
    return true;
}

// Loads the asset but hands out the Material inside it, which is what Image and LineRenderer hold.
// A null, an empty path or a failed load gives a null material and still returns true.
bool ReadMaterial(const json& j, std::shared_ptr<Material>& out, FieldContext& ctx) {
    std::shared_ptr<const MaterialAsset> asset;
    if (!ReadResource(j, ResourceKind::Material, asset, ctx)) return false;
    out = asset ? asset->material : nullptr;
    return true;
}

}  // namespace

void RegisterUiParts() {
    ComponentRegistry::Register<LayoutRect>("LayoutRect")
        .Field("anchorMin", &LayoutRect::anchorMin)
        .Field("anchorMax", &LayoutRect::anchorMax)
        .Field("pivot", &LayoutRect::pivot)
        .Field("size", &LayoutRect::size)
        // Depends on the parent's rect, so it is applied when the tree is attached and created.
        .Setter("anchoredPosition", [](LayoutRect& r, const json& j, FieldContext& ctx) {
            Vec2 p;
            if (!ctx.Read(j, p)) return false;
            // The position is handed over through the template setter rather than
            // SetAnchoredPosition(), since the parent's rect may not be there yet while the
            // template is read.
            r.SetTemplateAnchoredPosition(p);
            return true;
        });

    // The shape is given by name, such as "RoundRect" for Shape::RoundRect. These strings are what
    // templates contain, so changing one breaks the templates that use it.
    ComponentRegistry::Register<Image>("Image")
        .Field("color", &Image::color)
        .Setter("sprite",
                [](Image& img, const json& j, FieldContext& ctx) {
                    // Read into a local first, so the image's sprite is assigned only after a
                    // successful read.
                    std::shared_ptr<const SpriteAsset> sprite;
                    if (!ReadResource(j, ResourceKind::Sprite, sprite, ctx)) return false;
                    img.sprite = std::move(sprite);
                    return true;
                })
        .Setter("material",
                [](Image& img, const json& j, FieldContext& ctx) {
                    std::shared_ptr<Material> m;
                    if (!ReadMaterial(j, m, ctx)) return false;
                    img.material = std::move(m);
                    return true;
                })
        .Setter("raycastTarget",
                [](Image& img, const json& j, FieldContext& ctx) {
                    // Starts from the present value and is assigned back only when ReadBool()
                    // succeeds, so a bad value does not change the flag.
                    bool target = img.raycastTarget;
                    if (!codec::ReadBool(j, target, ctx)) return false;
                    img.raycastTarget = target;
                    return true;
                })
        .Enum("shape", &Image::shape,
              {{"Rect", Shape::Rect},
               {"RoundRect", Shape::RoundRect},
               {"Circle", Shape::Circle},
               {"Ring", Shape::Ring},
               {"Star", Shape::Star},
               {"Triangle", Shape::Triangle}})
        .Field("radius", &Image::radius)
        .Field("points", &Image::points);

    ComponentRegistry::Register<Text>("Text")
        .Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Field("bold", &Text::bold)
        .Enum("align", &Text::align,
              {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}});

    ComponentRegistry::Register<GroupOpacity>("GroupOpacity").Field("alpha", &GroupOpacity::alpha);
    // These fields write the members directly, without the check in SetReferenceResolution(). They
    // take effect when OnCreate() calls Apply(), which warns about a resolution without area.
    ComponentRegistry::Register<UIScaler>("UIScaler")
        .Field("referenceResolution", &UIScaler::referenceResolution)
        .Field("portraitResolution", &UIScaler::portraitResolution);
    // Members that a template does not set stay at NaN, or at -1 for shown, and Fit() skips those.
    // The fields have to be filled before OnCreate() runs, as it applies them at once on a
    // portrait canvas.
    ComponentRegistry::Register<PortraitPose>("PortraitPose")
        .Field("position", &PortraitPose::position)
        .Field("scale", &PortraitPose::scale)
        .Field("size", &PortraitPose::size)
        .Field("anchorMin", &PortraitPose::anchorMin)
        .Field("anchorMax", &PortraitPose::anchorMax)
        .Field("shown", &PortraitPose::shown);
    ComponentRegistry::Register<Camera>("Camera")
        .Field("pixelWidth", &Camera::pixelWidth)
        .Field("pixelHeight", &Camera::pixelHeight);

    // The positions are bound as a whole list, so a template gives its points without a separate
    // count.
    ComponentRegistry::Register<LineRenderer>("LineRenderer")
        .Setter("material",
                [](LineRenderer& l, const json& j, FieldContext& ctx) {
                    std::shared_ptr<Material> m;
                    if (!ReadMaterial(j, m, ctx)) return false;
                    l.material = std::move(m);
                    return true;
                })
        .Field("positions", &LineRenderer::positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("color", &LineRenderer::color);

    // The clip is passed to ReadResource() without a local in between: null, an empty path or a
    // failed load clears it, and an unreadable value leaves it alone.
    ComponentRegistry::Register<AudioSource>("AudioSource")
        .Setter("clip", [](AudioSource& a, const json& j,
                           FieldContext& ctx) { return ReadResource(j, ResourceKind::AudioClip, a.clip, ctx); })
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume);

    // It has no fields, as its presence on a node is all it says.
    ComponentRegistry::Register<StaticCache>("StaticCache");
}

}  // namespace engine
