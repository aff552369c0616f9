#pragma once
// Sounds made from a clip's name, for clips that come without a sound file:
// short tones and chirps for effects, a soft chord pattern for music. The
// same name and length give the same samples every time.
#include <string_view>

#include "engine/render/sdl_audio_mixer.h"

namespace engine {

// Clips of 4 s and more, and the "login" and "main" themes, are music.
bool IsMusicClip(std::string_view name, double lengthSeconds);

// Music is a chord pattern that repeats a whole number of times over the
// clip, seamlessly, so a looping clip wraps without a seam; effects fade out
// by their end.
ClipSound SynthesizeClip(std::string_view name, float lengthSeconds);

}  // namespace engine
