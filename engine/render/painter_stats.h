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
    size_t layerTilesDrawn = 0;            // tiles drawn again under a see-through fill over all (see DrawList)
    bool drawnWhole = false;               // every tile drawn (the first frame, a new size, a split stretched copy)
    size_t made = 0;                       // pictures, texts and shape textures made in this frame (first use)
    float recordUs = 0;                    // walking the scene into the frame's commands
    float playUs = 0;                      // playing them onto the target
    float presentUs = 0;                   // showing the frame (a window only)
};

}  // namespace engine
