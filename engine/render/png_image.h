#pragma once
// RGBA pictures and their PNG files (libpng; SDL2_image in the browser build).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // rows top to bottom, 4 bytes a pixel (R, G, B, A)

    struct Pixel {
        uint8_t r, g, b, a;
        bool operator==(const Pixel&) const = default;
    };
    Pixel At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Writes the picture as a PNG file; false (logged) when it cannot be written.
bool WritePng(const std::string& path, const RgbaImage& image);
// Reads a PNG file as RGBA; nothing when it is missing or not a PNG.
std::optional<RgbaImage> ReadPng(const std::string& path);

}  // namespace engine
