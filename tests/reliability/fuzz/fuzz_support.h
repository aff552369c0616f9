#pragma once
// Shared set-up of the fuzz targets: quiet logs, the shipped assets (the
// settings file holds the save key), and the bytes as text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/io/resources.h"
#include "engine/sys/log.h"

namespace fuzzing {

inline void Prepare() {
    engine::Log::SetStderr(false);
    engine::Resources::SetRoot(PROJECT_ASSETS_DIR);
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzing
