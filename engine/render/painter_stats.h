#pragma once
// What one drawn frame held, for tests and benchmarks.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct FrameStats {
    size_t pictures = 0;                   // SVG pictures copied
    size_t shapes = 0;                     // shape-and-label looks drawn (sprites without a picture)
    size_t shapesFromCache = 0;            // of those, copied from a texture made before
    std::vector<std::string> shapeLabels;  // the labels those shapes carried, in drawing order
    size_t tiles = 0;                      // tiles of the target (see DrawList)
    size_t tilesDrawn = 0;                 // of those, drawn again because what reached them changed
    bool drawnWhole = false;               // every tile drawn (the first frame, a new size, a split stretched copy)
};

}  // namespace engine
