/*
 * Keeps the one set of launch options, default-made on first use until SetLaunchOptions replaces
 * it.
 */
#include "game/app_entry.h"

namespace game {
namespace {
LaunchOptions& Current() {
    static LaunchOptions options;
    return options;
}
}  // namespace

void SetLaunchOptions(LaunchOptions options) { Current() = std::move(options); }
const LaunchOptions& Launch() { return Current(); }

}  // namespace game
