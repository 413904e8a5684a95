#pragma once

namespace engine {

// Instants closer than this count as reached, so sums of frame steps do not miss an end by a rounding error
// (the same slack as the engine's delayed calls).
inline constexpr double TimeEpsilon = 1e-6;

}  // namespace engine
