#pragma once
// An SVG file as an RGBA picture, without SDL in sight (for tests and tools).
#include <optional>
#include <string>

#include "engine/render/png_image.h"

namespace engine {

// The SVG file rasterised at exactly that size, as the renderer draws it;
// nothing when it cannot be read.
std::optional<RgbaImage> RasteriseSvgFile(const std::string& path, int width, int height);

}  // namespace engine
