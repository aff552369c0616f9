// PNG files in the browser build, through SDL2_image (its own PNG code; no libpng).
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/render/png_image.h"
#include "engine/sys/log.h"

namespace engine {

bool WritePng(const std::string& path, const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::ErrorFormat("screenshot: nothing to write to {0}", path);
        return false;
    }
    // The surface borrows the image's pixels without a copy, so it must not outlive them, and
    // freeing it leaves them alone. ABGR8888 names a packed 32-bit value; on a little-endian
    // machine its bytes lie in memory as R, G, B, A.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.pixels.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_ABGR8888);
    bool ok = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::ErrorFormat("screenshot: cannot write {0}: {1}", path, std::string(SDL_GetError()));
    SDL_FreeSurface(surface);
    return ok;
}

std::optional<RgbaImage> ReadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return std::nullopt;
    // The loaded surface may have a palette or no alpha; converting it gives the 4 bytes a pixel
    // that the copy below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    RgbaImage out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    // Copied row by row because a surface's pitch may be wider than its pixels, while out is
    // packed: at width 3, row 2 starts at byte 24.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.pixels[static_cast<size_t>(y) * out.width * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(out.width) * 4);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace engine
