#include <cstdio>

#include "engine/sys/log.h"

int main() {
    engine::Log::Info("game: starting");
    return 0;
}
