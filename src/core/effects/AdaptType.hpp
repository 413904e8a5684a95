#pragma once

#include <cstdint>

namespace core {

// How BgAdapt fits a background to the canvas.
enum class AdaptType : int32_t { Auto = 0, FixedWidth = 1, FixedHeight = 2 };

}  // namespace core
