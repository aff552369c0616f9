/*
 * Checks the sound path from the bottom up: samples made from a clip's name or read from a WAV
 * file, the mixer that adds voices together, the backend that audio sources drive, and the SDL
 * device. Outside the device tests nothing plays in real time: a test pulls frames with Render,
 * and sound time moves only by the frames it asks for. Mixer tests use a rising ramp, so an output
 * sample tells which frame was played at which gain. Backend tests share the global world, audio
 * state and clip registry, and so reset them before and after.
 */
#include "engine/render/sdl_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/sdl_audio_synth.h"
#include "engine/sys/log.h"

namespace {

using engine::AudioMixer;
using engine::ClipSound;
using engine::ClipSoundPtr;

constexpr int kRate = ClipSound::kRate;
// Checks for silence start this many frames in, so that the tail of a fade is not taken for sound.
constexpr size_t kRamp = 256;  // frames a gain change needs (5 ms is 221)

// The buffer holds left and right in turn, two floats per frame. The mixer keeps its place between
// calls, so a second Mix goes on where the first ended.
std::vector<float> Mix(AudioMixer& mixer, size_t frames) {
    std::vector<float> out(frames * 2);
    mixer.Render(out.data(), frames);
    return out;
}

// The offset counts frames, hence the factor 2. It returns 0 if the offset lies past the end.
float Peak(const std::vector<float>& v, size_t fromFrame = 0) {
    float peak = 0;
    for (size_t i = fromFrame * 2; i < v.size(); ++i) peak = std::max(peak, std::abs(v[i]));
    return peak;
}

// The test sound's sample at a frame: small enough to stay below the mix's
// knee for 80000 frames, and telling which frame played at which gain.
float R(size_t frame) {
    // Counting from frame + 1 keeps frame 0 from being silent: it is 0.00001, and frame 79999
    // reaches 0.8.
    return static_cast<float>(frame + 1) * 1e-5f;
}

// Frame i holds R(i) on the left and -R(i) on the right.
ClipSoundPtr Ramp(size_t frames) {
    // Opposite signs on the two sides reveal swapped or merged channels.
    auto s = std::make_shared<ClipSound>();
    s->lengthFrames = frames;
    for (size_t i = 0; i < frames; ++i) {
        s->samples.push_back(R(i));
        s->samples.push_back(-R(i));
    }
    return s;
}

const int kA = 1, kB = 2;  // their addresses tell two sources apart

// ---- synthesis ----

std::vector<engine::AudioClip> CatalogueClips() {
    // An unreadable file or bad JSON gives an empty list rather than a failure here; the caller's
    // minimum count turns that into one.
    std::ifstream in(std::string(PROJECT_ASSETS_DIR) + "/Audio/clips.json");
    std::stringstream text;
    text << in.rdbuf();
    auto doc = engine::json::Parse(text.str());
    std::vector<engine::AudioClip> clips;
    if (doc && doc->is_array())
        for (const auto& item : *doc) clips.push_back(item.get<engine::AudioClip>());
    return clips;
}

TEST(SynthesizeClip, EveryCatalogueClipSoundsWithinRangeAndEndsOrLoopsCleanly) {
    auto clips = CatalogueClips();
    ASSERT_GE(clips.size(), 10u);
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip.name);
        ClipSound s = engine::SynthesizeClip(clip.name, clip.length);
        // Fatal, because the frame indices used below are worked out from this length.
        ASSERT_EQ(s.lengthFrames, static_cast<size_t>(std::llround(clip.length * kRate)));
        float peak = 0;
        double energy = 0;
        for (float v : s.samples) {
            // Checked first because a NaN would slip through the peak: std::max keeps the old
            // value when the comparison is false.
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::abs(v));
            energy += double(v) * v;
        }
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 0.9f);
        // The mean square over all samples, left and right. A single short click could pass the
        // peak check but not this one.
        EXPECT_GT(energy / s.samples.size(), 1e-5);  // more than a blip
        size_t last = s.lengthFrames - 1;
        // Length alone decides which rules apply: from 4 seconds on a clip counts as music that
        // loops.
        if (clip.length >= 4) {
            // Music loops: from the last frame into the first the wave bends
            // no more than it does on average inside the clip.
            for (int ch = 0; ch < 2; ++ch) {
                // The second difference, which is 0 on a straight line and large at a jump: 0.1,
                // 0.2, 0.3 gives 0, while 0.1, 0.2, -0.3 gives 0.6.
                auto bend = [&](size_t a, size_t b, size_t c) {
                    return std::abs(s.At(a, ch) - 2 * s.At(b, ch) + s.At(c, ch));
                };
                double inside = 0;
                for (size_t f = 2; f <= last; ++f) inside += bend(f - 2, f - 1, f);
                // The loop ran from f = 2 to last, which is last - 1 terms.
                inside /= static_cast<double>(last - 1);
                // Two triples of neighbouring frames straddle the seam, one with two frames before
                // it and one with two after; both have to be smooth.
                EXPECT_LE(bend(last - 1, last, 0), 4 * inside) << "channel " << ch;
                EXPECT_LE(bend(last, 0, 1), 4 * inside) << "channel " << ch;
            }
        } else {
            // Effects end in silence, without a click.
            for (size_t f = last - 20; f <= last; ++f) EXPECT_LT(std::abs(s.At(f, 0)), 0.01f);
        }
    }
}

TEST(SynthesizeClip, SameNameSameSamplesOtherNameOtherSound) {
    struct Case {
        const char* a;
        const char* b;
        float length;
    };
    for (Case c : {Case{"click", "merge", 0.5f}, Case{"whistle", "bell", 0.5f},
                   Case{"login", "main", 8.f}, Case{"theme1", "theme2", 6.f}}) {
        SCOPED_TRACE(c.a);
        ClipSound first = engine::SynthesizeClip(c.a, c.length);
        ClipSound again = engine::SynthesizeClip(c.a, c.length);
        ClipSound other = engine::SynthesizeClip(c.b, c.length);
        // Exact equality: making the same clip twice must give identical samples. The other clip
        // has the same length, so only its name can cause the difference.
        EXPECT_EQ(first.samples, again.samples);
        EXPECT_EQ(first.lengthFrames, other.lengthFrames);
        EXPECT_NE(first.samples, other.samples);
    }
}

TEST(SynthesizeClip, MusicRepeatsAPatternOverTheWholeLength) {
    ClipSound s = engine::SynthesizeClip("main", 48.f);
    EXPECT_EQ(s.lengthFrames, size_t(48) * kRate);
    // Only one period is kept and At repeats it, so a long track needs less memory than its length
    // suggests.
    EXPECT_LT(s.periodFrames(), s.lengthFrames);
    // A whole number of periods fits, so the loop seam falls where the pattern starts over.
    EXPECT_EQ(s.lengthFrames % s.periodFrames(), 0u);
    size_t p = s.periodFrames();
    EXPECT_EQ(s.At(p + 1234, 0), s.At(1234, 0));
    EXPECT_EQ(s.At(s.lengthFrames, 0), 0.f);  // nothing past the end
}

TEST(SynthesizeClip, EmptyOrInvalidLengthIsSilentNotACrash) {
    // NAN is listed because every ordering comparison with it is false: a check for length <= 0
    // alone would let it through.
    for (float length : {0.f, -1.f, NAN}) {
        ClipSound s = engine::SynthesizeClip("click", length);
        EXPECT_EQ(s.lengthFrames, 0u);
        EXPECT_EQ(s.At(0, 0), 0.f);
    }
}

// ---- WAV files ----

std::string Wav16Mono(int rate, const std::vector<int16_t>& frames) {
    // Writes the lowest byte first, as WAV requires, whatever the byte order of the machine. The
    // 16-bit helper does the same: 0x0102 becomes 02 01.
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i) & 0xff));
    };
    auto u16 = [](std::string& s, uint16_t v) {
        s.push_back(static_cast<char>(v & 0xff));
        s.push_back(static_cast<char>(v >> 8));
    };
    uint32_t data = static_cast<uint32_t>(frames.size() * 2);
    std::string w = "RIFF";
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk with its
    // header and 8 for the data header make 36, plus the samples.
    u32(w, 36 + data);
    w += "WAVEfmt ";
    u32(w, 16);
    u16(w, 1);  // PCM
    u16(w, 1);  // mono
    u32(w, static_cast<uint32_t>(rate));
    // Bytes per second, at 2 bytes per mono frame; the next two fields are the bytes per frame and
    // the bits per sample.
    u32(w, static_cast<uint32_t>(rate * 2));
    u16(w, 2);
    u16(w, 16);
    w += "data";
    u32(w, data);
    // The cast keeps the bit pattern of negative samples, so -1 is written as ff ff.
    for (int16_t f : frames) u16(w, static_cast<uint16_t>(f));
    return w;
}

TEST(DecodeWav, ConvertsToStereoAtTheMixRateAndKeepsTheClipLength) {
    // 0.1 s of a steady half-scale mono signal at 22.05 kHz, for a 0.2 s clip.
    std::vector<int16_t> frames(2205, 16384);
    // 2205 frames at 22050 Hz last 0.1 s, and 16384 of 32768 is a level of 0.5.
    auto sound = engine::DecodeWav(Wav16Mono(22050, frames), 0.2f);
    ASSERT_TRUE(sound);
    // The length follows the clip's 0.2 s, not the 0.1 s of the file.
    EXPECT_EQ(sound->lengthFrames, size_t(0.2 * kRate));
    size_t mid = kRate / 20;  // 50 ms in: inside the file's sound
    // The mono signal has to arrive on both sides. The tolerance leaves room for resampling.
    EXPECT_NEAR(sound->At(mid, 0), 0.5f, 0.01f);
    EXPECT_NEAR(sound->At(mid, 1), 0.5f, 0.01f);
    EXPECT_EQ(sound->At(kRate * 3 / 20, 0), 0.f);  // 150 ms: past the file, padding
}

TEST(DecodeWav, GarbageIsRefusedWithAnError) {
    // Collects the log while in scope, so the refusals can be counted: at least one error for each
    // of the two inputs.
    engine::ScopedLogCapture log;
    EXPECT_FALSE(engine::DecodeWav("RIFF\x10\0\0\0WAVEnope", 1.f));
    EXPECT_FALSE(engine::DecodeWav("", 1.f));
    EXPECT_GE(log->ErrorCount(), 2u);
}

// ---- the mixer ----

TEST(AudioMixer, PlayingSourceSoundsAndStopFadesToSilence) {
    AudioMixer mixer;
    mixer.Play(&kA, Ramp(kRate), 1.f, false);
    auto out = Mix(mixer, 512);
    // A voice starts at full gain from its very first frame, without fading in.
    EXPECT_FLOAT_EQ(out[0], R(0));
    EXPECT_FLOAT_EQ(out[1], -R(0));
    EXPECT_FLOAT_EQ(out[2 * 100], R(100));
    EXPECT_EQ(mixer.Voices(&kA), 1u);

    mixer.Stop(&kA);
    // A stopped voice leaves the count at once, although its fade is still to be rendered.
    EXPECT_EQ(mixer.Voices(&kA), 0u);
    out = Mix(mixer, 1024);
    EXPECT_GT(Peak(out), 0.f);         // the fade
    // Index 2 is the left sample of the block's second frame, which is frame 513 of the ramp after
    // the 512 already mixed.
    EXPECT_LT(out[2], R(513));         // starts at once
    EXPECT_EQ(Peak(out, kRamp), 0.f);  // then nothing
    EXPECT_EQ(Peak(Mix(mixer, 256)), 0.f);
}

TEST(AudioMixer, VolumeAndListenerVolumeScaleTheMix) {
    struct Case {
        float volume;
        float listener;
    };
    auto reference = Ramp(300);
    AudioMixer full;
    full.Play(&kA, reference, 1.f, false);
    auto loud = Mix(full, 300);
    for (Case c : {Case{0.5f, 1.f}, Case{1.f, 0.25f}, Case{0.5f, 0.5f}, Case{0.f, 1.f}}) {
        AudioMixer mixer;
        // Set before Play so that the voice starts at its final gain; a change during play would
        // be ramped and spoil the sample-by-sample comparison.
        mixer.SetListener(c.listener, false);
        mixer.Play(&kA, reference, c.volume, false);
        auto out = Mix(mixer, 300);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_FLOAT_EQ(out[i], loud[i] * c.volume * c.listener) << "sample " << i;
    }
}

TEST(AudioMixer, LoopingClipWrapsAndAPlainOneEnds) {
    AudioMixer mixer;
    mixer.Play(&kA, Ramp(100), 1.f, true);
    mixer.Play(&kB, Ramp(100), 1.f, false);
    auto out = Mix(mixer, 250);
    // Frames 0..99 both play; then only the loop, from its first frame again.
    EXPECT_FLOAT_EQ(out[2 * 99], 2 * R(99));
    // After 100 frames the loop is back at frame 0, so output frame 249 is its frame 49.
    EXPECT_FLOAT_EQ(out[2 * 100], R(0));
    EXPECT_FLOAT_EQ(out[2 * 249], R(49));
    EXPECT_EQ(mixer.Voices(&kA), 1u);
    EXPECT_EQ(mixer.Voices(&kB), 0u);

    // Loop turned off: the clip plays to its end and the voice is gone.
    mixer.Update(&kA, 1.f, false, 0.0);
    // The loop stood at frame 50, so 50 frames remain and the last of them, R(99), comes out at
    // index 49. Because the loop flag changed, the time of 0.0 in that update did not send the
    // clip back to its start.
    out = Mix(mixer, 100);
    EXPECT_FLOAT_EQ(out[2 * 49], R(99));
    EXPECT_EQ(Peak(out, 50), 0.f);
    EXPECT_EQ(mixer.Voices(), 0u);
}

TEST(AudioMixer, MuteSilencesWhileTheClipGoesOn) {
    AudioMixer mixer;
    mixer.Play(&kA, Ramp(10000), 1.f, false);
    Mix(mixer, 100);
    mixer.Update(&kA, 0.f, false, 0.0);  // muted
    auto out = Mix(mixer, 1000);
    // The change to volume 0 is ramped, so silence is only expected after it.
    EXPECT_EQ(Peak(out, kRamp), 0.f);
    EXPECT_EQ(mixer.Voices(&kA), 1u);
    mixer.Update(&kA, 1.f, false, 0.0);  // unmuted: on from frame 1100, not from the start
    out = Mix(mixer, 1000);
    // 100 frames before the mute, 1000 during it and 500 after make 1600; by then the ramp back to
    // full gain is over.
    EXPECT_FLOAT_EQ(out[2 * 500], R(1600));
}

TEST(AudioMixer, SamePartsChangedMeansTheSourceJumpedInTime) {
    AudioMixer mixer;
    mixer.Play(&kA, Ramp(kRate), 1.f, false);
    Mix(mixer, 10);
    // Time is obeyed here because neither volume nor loop differs from the last call. Where one of
    // them differs, as in the mute test, the clip keeps its place.
    mixer.Update(&kA, 1.f, false, 0.5);  // volume and loop as before: a jump to 0.5 s
    auto out = Mix(mixer, 1);
    EXPECT_FLOAT_EQ(out[0], R(kRate / 2));
}

TEST(AudioMixer, PausedSourceAndPausedListenerHoldTheirPlace) {
    AudioMixer mixer;
    mixer.Play(&kA, Ramp(10000), 1.f, false);
    Mix(mixer, 100);
    mixer.SetPaused(&kA, true);
    // Measured from the first frame: a pause cuts off at once, unlike a stop or a volume change.
    EXPECT_EQ(Peak(Mix(mixer, 500)), 0.f);
    mixer.SetPaused(&kA, false);
    // The 500 paused frames do not count, so the next frame is 100. Reading it moves on by one,
    // hence 101 after the listener's pause.
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], R(100));

    mixer.SetListener(1.f, true);
    EXPECT_EQ(Peak(Mix(mixer, 500)), 0.f);
    mixer.SetListener(1.f, false);
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], R(101));
}

TEST(AudioMixer, OneShotsMixOverTheClipAndFollowTheSourceVolume) {
    AudioMixer mixer;
    mixer.Play(&kA, Ramp(10000), 1.f, true);
    mixer.PlayOneShot(&kA, Ramp(10000), 0.5f, 1.f);
    // Both sounds are at frame 0, the clip at gain 1 and the one-shot at 0.5, which adds up to
    // 1.5.
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], R(0) * 1.5f);
    EXPECT_EQ(mixer.Voices(&kA), 2u);

    mixer.Update(&kA, 0.f, true, 0.0);  // muting the source mutes its one-shots
    EXPECT_EQ(Peak(Mix(mixer, 1000), kRamp), 0.f);
    // Restarting the clip keeps the one-shot; Stop ends both.
    mixer.Update(&kA, 1.f, true, 0.0);
    mixer.Play(&kA, Ramp(10000), 1.f, true);
    // The restarted clip replaces the old one rather than adding a third voice.
    EXPECT_EQ(mixer.Voices(&kA), 2u);
    mixer.Stop(&kA);
    // Lets the fades run out, so the next block must be silent and no voice is left.
    Mix(mixer, kRamp);
    EXPECT_EQ(Peak(Mix(mixer, 100)), 0.f);
    EXPECT_EQ(mixer.Voices(), 0u);
}

TEST(AudioMixer, LoudMixBendsInsteadOfClipping) {
    AudioMixer mixer;
    auto loud = std::make_shared<ClipSound>();
    loud->lengthFrames = 10;
    loud->samples.assign(20, 0.7f);
    // The values do not matter: the four elements have different addresses and so count as four
    // sources.
    const int sources[4] = {};
    for (const int& source : sources) mixer.Play(&source, loud, 1.f, false);
    auto out = Mix(mixer, 10);
    // Four voices at 0.7 add up to 2.8. The result has to stay loud yet never exceed 1.
    EXPECT_GT(out[0], 0.8f);
    EXPECT_LE(out[0], 1.f);
}

// ---- the backend, driven by sources ----

class SdlAudioBackendTest : public ::testing::Test {
protected:
    // World, audio state and clip registry are global, so whatever earlier tests left is dropped
    // first. The fresh backend is installed before any source exists.
    void SetUp() override {
        engine::World::Reset();
        engine::Audio::Reset();
        engine::AudioClips::Clear();
        backend = std::make_shared<engine::SdlAudioBackend>();
        engine::Audio::SetBackend(backend);
        engine::AudioClips::Register("click", 0.15f);
        engine::AudioClips::Register("main", 8.f);
    }
    void TearDown() override {
        engine::World::Reset();
        engine::Audio::Reset();
        engine::AudioClips::Clear();
    }
    // Play on awake is turned off, so a source sounds only when the test calls Play. The clip has
    // to be registered beforehand, as SetUp does for "click" and "main".
    engine::AudioSource* Source(const std::string& clip, bool loop = false) {
        auto* s = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
        s->playOnAwake = false;
        s->clip = engine::AudioClips::Find(clip);
        s->loop = loop;
        return s;
    }
    // Pulls the backend's mix on the test's own thread; no device is opened. Inside the fixture
    // this hides the free Mix that takes a mixer.
    std::vector<float> Mix(size_t frames) {
        std::vector<float> out(frames * 2);
        backend->Render(out.data(), frames);
        return out;
    }

    std::shared_ptr<engine::SdlAudioBackend> backend;
};

TEST_F(SdlAudioBackendTest, SourcesReachTheMix) {
    auto* music = Source("main", true);
    music->volume = 0.8f;
    music->Play();
    // Without the wait, the first block could be rendered before the worker has the samples ready.
    backend->WaitForSounds();  // music is made on a worker
    EXPECT_GT(Peak(Mix(4096)), 0.01f);
    EXPECT_EQ(backend->voices(), 1u);

    music->mute = true;
    // Setting mute changes only the source. Pause, UnPause and Stop below need no such step.
    engine::World::Step(1.f / 60);  // the source tells the backend at its update
    EXPECT_EQ(Peak(Mix(4096), kRamp), 0.f);
    music->mute = false;
    engine::World::Step(1.f / 60);
    EXPECT_GT(Peak(Mix(4096), kRamp), 0.01f);

    engine::Audio::SetPaused(true);
    EXPECT_EQ(Peak(Mix(4096)), 0.f);
    engine::Audio::SetPaused(false);

    music->Pause();
    EXPECT_EQ(Peak(Mix(4096)), 0.f);
    music->UnPause();
    EXPECT_GT(Peak(Mix(4096)), 0.01f);

    music->Stop();
    // Plays out the fade of the stopped voice before silence is checked.
    Mix(kRamp);
    EXPECT_EQ(Peak(Mix(4096)), 0.f);
    EXPECT_EQ(backend->voices(), 0u);
}

TEST_F(SdlAudioBackendTest, ListenerVolumeIsTakenAtStartAndFollowed) {
    // Set before the new backend is installed, so that backend has to pick up the current volume
    // and not assume 1.
    engine::Audio::SetVolume(0.5f);
    auto quiet = std::make_shared<engine::SdlAudioBackend>();
    engine::Audio::SetBackend(quiet);
    auto* s = Source("click");
    s->Play();
    std::vector<float> half(1000 * 2);
    quiet->Render(half.data(), 1000);
    s->Stop();
    std::vector<float> fade(kRamp * 2);
    // Uses up the fade of the first run, which would otherwise be mixed into the second.
    quiet->Render(fade.data(), kRamp);

    engine::Audio::SetVolume(1.f);
    s->Play();
    std::vector<float> full(1000 * 2);
    quiet->Render(full.data(), 1000);
    EXPECT_GT(Peak(full), 0.05f);
    // Holds from sample 0 only if both runs start at their final volume, without a ramp.
    for (size_t i = 0; i < full.size(); ++i) ASSERT_FLOAT_EQ(half[i], full[i] * 0.5f) << i;
}

TEST_F(SdlAudioBackendTest, EffectEndsOnItsOwnAndADestroyedSourceFallsQuiet) {
    auto* click = Source("click");
    click->Play();
    // 0.2 s is longer than the 0.15 s clip, so the voice ends by itself within this block.
    auto out = Mix(size_t(0.2 * kRate));
    EXPECT_GT(Peak(out), 0.05f);
    EXPECT_EQ(backend->voices(), 0u);

    auto* music = Source("main", true);
    music->Play();
    music->PlayOneShot(engine::AudioClips::Find("click"));
    // The clip and its one-shot are counted right after the calls, with no wait for the music to
    // be made.
    EXPECT_EQ(backend->voices(), 2u);
    // The source is destroyed while both voices play. After one step and the length of a fade,
    // nothing of them may be left.
    engine::GameObject::Destroy(music->gameObject());
    engine::World::Step(1.f / 60);
    Mix(kRamp);
    EXPECT_EQ(Peak(Mix(1024)), 0.f);
    EXPECT_EQ(backend->voices(), 0u);
}

TEST_F(SdlAudioBackendTest, SameClipIsMadeOnce) {
    auto clip = engine::AudioClips::Find("click");
    // Compares pointers: the second call must return the very same sound, not an equal copy.
    EXPECT_EQ(backend->SoundFor(*clip), backend->SoundFor(*clip));
}

TEST_F(SdlAudioBackendTest, ClipWithAMissingFileFallsBackToAMadeSound) {
    engine::ScopedLogCapture log;
    auto clip = engine::AudioClips::Register("coin", 0.3f, "Audio/no_such_sound.wav");
    auto sound = backend->SoundFor(*clip);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->samples, engine::SynthesizeClip("coin", 0.3f).samples);
    EXPECT_TRUE(log->ContainsError("coin"));
}

// ---- the device ----

TEST(SdlAudioDevice, OpensTheDummyDriverAndMixesIntoIt) {
    // Set before Open, since SDL reads the variable when its audio starts up.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::ScopedLogCapture log;
    engine::AudioClips::Clear();
    auto clip = engine::AudioClips::Register("click", 0.05f);
    auto shared = std::make_shared<engine::SdlAudioBackend>();
    engine::SdlAudioBackend& backend = *shared;
    engine::Audio::SetBackend(shared);
    if (!backend.Open()) {
        engine::Audio::Reset();
        // A build of SDL without the dummy driver: the one line says so.
        EXPECT_EQ(log->Lines().size(), 1u);
        EXPECT_EQ(log->ErrorCount(), 0u);
        GTEST_SKIP() << "no dummy audio driver";
    }
    EXPECT_TRUE(backend.isOpen());
    auto* s = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
    s->clip = clip;
    s->playOnAwake = false;
    s->Play();
    // The device pulls the mix on its own thread until the short clip is over.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (backend.voices() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(backend.voices(), 0u);
    s->Stop();
    // The device is closed before the global audio state is reset, so its thread no longer asks
    // for sound by then.
    backend.Close();
    EXPECT_FALSE(backend.isOpen());
    engine::World::Reset();
    engine::Audio::Reset();
    engine::AudioClips::Clear();
}

TEST(SdlAudioDevice, NoDeviceMeansOneInfoLineAndSilence) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::ScopedLogCapture log;
    // Never installed as the audio backend, so it can live on the stack.
    engine::SdlAudioBackend backend;
    EXPECT_FALSE(backend.Open());
    EXPECT_FALSE(backend.isOpen());
    // Fatal: a missing device must log exactly one line, and not as an error.
    ASSERT_EQ(log->Lines().size(), 1u);
    EXPECT_EQ(log->ErrorCount(), 0u);
    EXPECT_TRUE(log->Contains("silently"));
    backend.Close();  // harmless when nothing opened
    // Puts a usable driver name back for tests that run later in the same process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
