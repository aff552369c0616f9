/*
 * Holds the frame clock as static values shared by the whole program; Reset puts back the values
 * they start with here.
 */
#include "engine/core/time.h"

namespace engine {

float Time::deltaTime = 0.f;
float Time::unscaledDeltaTime = 0.f;
float Time::timeScale = 1.f;
double Time::time = 0.0;
double Time::unscaledTime = 0.0;
int64_t Time::frameCount = 0;
int Time::targetFrameRate = -1;

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0.f;
    timeScale = 1.f;
    time = unscaledTime = 0.0;
    frameCount = 0;
    targetFrameRate = -1;
}

}  // namespace engine
