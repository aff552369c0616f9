#pragma once
// RGBA pictures and their PNG files (libpng).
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
    Pixel At(int x, int y) const;
};

// Writes the picture as a PNG file; false (logged) when it cannot be written.
bool WritePng(const std::string& path, const RgbaImage& image);
// Reads a PNG file as RGBA; nothing when it is missing or not a PNG.
std::optional<RgbaImage> ReadPng(const std::string& path);

}  // namespace engine
