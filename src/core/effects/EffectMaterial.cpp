/*
 * Copies an image's material, or makes a default one, fills in a missing shader name and puts the
 * result on the image.
 */
#include "core/effects/EffectMaterial.hpp"

namespace core {

std::shared_ptr<engine::Material> EffectMaterial::Own(engine::Image& image) {
    auto own =
        image.material ? std::make_shared<engine::Material>(*image.material.Get()) : std::make_shared<engine::Material>();
    if (own->shader.empty()) own->shader = "UI/Default";
    image.material = own;
    return own;
}

}  // namespace core
