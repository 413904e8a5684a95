#pragma once

#include <memory>

#include "engine/parts/Image.hpp"
#include "engine/data/Resource.hpp"

namespace core {

// Effects write material properties every frame. An image shares its material read-only, so an effect takes
// its own copy (a fresh default one when the image has none) and puts it on the image.
class EffectMaterial {
public:
    static std::shared_ptr<engine::Material> Own(engine::Image& image);
};

}  // namespace core
