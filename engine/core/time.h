#pragma once
// Frame time of the running world. Set by the frame loop at the start of each frame.
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime;          // scaled seconds of this frame
    static float unscaledDeltaTime;  // real seconds of this frame
    static float timeScale;          // 1 = normal speed, 0 = paused
    static double time;              // scaled seconds since the world began
    static double unscaledTime;      // real seconds since the world began
    static int64_t frameCount;       // frames begun so far
    static int targetFrameRate;      // frames per second the host should aim for

    static void Reset();
};

}  // namespace engine
