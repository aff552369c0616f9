/*
 * Carries RgbaImage to and from PNG files with libpng's simplified API, where one png_image struct
 * holds the size, format and error text of a transfer. Both directions use 8-bit RGBA, so a
 * picture written here reads back in the same layout. Failure is a false or an empty optional, and
 * the writing side also logs it.
 */
#include "engine/render/png_image.h"

#include <png.h>

#include <cstring>

#include "engine/sys/log.h"

namespace engine {

bool WritePng(const std::string& path, const RgbaImage& image) {
    // libpng gets a bare pointer, so the length is checked here: 2 x 3 pixels need exactly 24
    // bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::ErrorFormat("screenshot: nothing to write to {0}", path);
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
        Log::ErrorFormat("screenshot: cannot write {0}: {1}", path, std::string(png.message));
        return false;
    }
    return true;
}

std::optional<RgbaImage> ReadPng(const std::string& path) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
    // Must precede PNG_IMAGE_SIZE and the decoding, which both follow this format rather than the
    // file's own.
    png.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    out.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
