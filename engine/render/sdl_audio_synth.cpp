/*
 * Makes up a sound for a clip from its name and length alone. SynthesizeClip picks a music pattern
 * or an effect, which builds a Score, a plain list of tones and noises with start times. A Canvas
 * then draws the score into stereo samples, running each tone through an Oscillator and an
 * Envelope and each noise through a filter. Random choices come from Dice seeded with the name's
 * hash, so the same name and length give the same sound again. Music is drawn as one period that
 * the player repeats; an effect covers the whole clip.
 */
#include "engine/render/sdl_audio_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr int kRate = ClipSound::kRate;
constexpr double kTwoPi = 6.283185307179586;

// Note 69 is 440 Hz and 12 more double it, so 81 is 880 Hz. Fractions work: 79.5 lies halfway
// between two semitones.
double NoteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

uint32_t NameHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    // Reading the bytes as unsigned keeps the hash the same whether or not plain char is signed.
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// A small deterministic generator for noise and melodies (xorshift32).
class Dice {
public:
    // Xorshift never leaves a state of 0, so a seed of 0 becomes 1.
    explicit Dice(uint32_t seed) : state_(seed ? seed : 1u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // The top 24 bits fit a float exactly; they map to -1 up to just below 1.
    float Signed() { return static_cast<float>(Next() >> 8) / 8388608.f - 1.f; }
    // Gives 0 to n - 1; n must be above 0.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

private:
    uint32_t state_;
};

// Sine by table: a music pattern evaluates millions of partials.
class SineTable {
public:
    // One entry more than kSize, so that interpolation can read i + 1 in the last step.
    SineTable() {
        for (size_t i = 0; i <= kSize; ++i)
            table_[i] = static_cast<float>(std::sin(kTwoPi * static_cast<double>(i) / kSize));
    }
    // phase in cycles
    float operator()(double phase) const {
        // Dropping the whole cycles works for negative phases too. Phase 1.25 gives x = 1024, a
        // quarter of the table, where the sine is 1.
        double x = (phase - std::floor(phase)) * kSize;
        auto i = static_cast<size_t>(x);
        // For a tiny negative phase the fraction can round up to 1, which would index past the
        // last step.
        if (i >= kSize) i = kSize - 1;
        float f = static_cast<float>(x - static_cast<double>(i));
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

private:
    static constexpr size_t kSize = 4096;
    std::array<float, kSize + 1> table_{};
};

const SineTable& Sine() {
    // Built on first use. Initialising a local static is thread-safe, which matters because music
    // and effects may be made on different threads.
    static const SineTable table;
    return table;
}

enum class Wave { Sine, Soft, Triangle, Square, Bell };

// One note: a waveform with a pitch glide, vibrato and an
// attack / exponential decay / release envelope.
struct Tone {
    double start = 0;     // seconds
    double length = 0.1;  // seconds, release included
    double hz = 440;
    double hzEnd = 0;  // glides (exponentially) to this over the length; 0 holds the pitch
    Wave wave = Wave::Sine;
    float gain = 0.2f;
    double attack = 0.005;
    double decay = 0;  // seconds to fall to 1/e; 0 holds
    double release = 0.02;
    double vibratoHz = 0;
    double vibratoDepth = 0;  // share of the pitch
    float pan = 0;            // -1 left .. 1 right

    // Canvas compares notes with this to reuse rendered ones. Being defaulted, it takes in new
    // fields by itself.
    bool operator==(const Tone&) const = default;
};

// Filtered noise: whooshes, hats, the grit of a shot.
struct Noise {
    double start = 0;
    double length = 0.1;
    float gain = 0.05f;
    double attack = 0.002;
    double decay = 0;
    double release = 0.02;
    double cutoffHz = 2000;
    double cutoffEndHz = 0;  // 0 keeps the cutoff
    bool highPass = false;
    float pan = 0;
};

// Order matters for the noises: they draw from one Dice in turn, so moving one changes the random
// samples of those after it.
struct Score {
    std::vector<Tone> tones;
    std::vector<Noise> noises;
};

// The envelope of a note at t seconds into it, stepped sample by sample.
class Envelope {
public:
    // The decay is a constant factor per sample: with decay 0.1 s, 4410 steps multiply to 1/e. A
    // decay of 0 makes the factor 1, so the level holds.
    Envelope(double attack, double decay, double release, double length)
        : attack_(attack),
          release_(release),
          length_(length),
          decayStep_(decay > 0 ? static_cast<float>(std::exp(-1.0 / (decay * kRate))) : 1.f),
          decays_(decay > 0) {}
    // Call it once per sample, in order: each call after the attack also moves the decay on.
    // Attack and release are straight lines multiplied onto the decay, and the release reaches 0
    // at length.
    float At(double t) {
        float a = attack_ > 0 && t < attack_ ? static_cast<float>(t / attack_) : 1.f;
        float r = release_ > 0 && t > length_ - release_
                      ? static_cast<float>(std::max(0.0, (length_ - t) / release_))
                      : 1.f;
        float v = a * r * level_;
        if (t >= attack_) level_ *= decayStep_;
        return v;
    }
    // The decay left nothing audible.
    bool Faded() const { return decays_ && level_ < 1e-4f; }

private:
    double attack_, release_, length_;
    float decayStep_;
    bool decays_;
    float level_ = 1.f;
};

// The waveforms as sums of partials. The bell's inharmonic partials die
// faster than its fundamental, as a struck bar's do.
class Oscillator {
public:
    // The bell's second partial falls to 1/e in 1/7 s, the third in 1/14 s, whatever the pitch.
    explicit Oscillator(Wave wave)
        : wave_(wave),
          bell2Step_(static_cast<float>(std::exp(-7.0 / kRate))),
          bell3Step_(static_cast<float>(std::exp(-14.0 / kRate))) {}
    // cycles is the pitch divided by the sample rate. Adding up the phase, instead of computing it
    // from the time, keeps the wave continuous while glide and vibrato change the pitch.
    float Next(double cycles) {
        phase_ += cycles;
        const SineTable& s = Sine();
        double p = phase_;
        switch (wave_) {
            case Wave::Sine:
                return s(p);
            case Wave::Soft:
                return (s(p) + 0.25f * s(2 * p) + 0.1f * s(3 * p)) / 1.2f;
            case Wave::Triangle:
                // Odd partials at 1/n² with alternating signs approach a triangle; the square
                // below uses odd partials at 1/n. Stopping after a few terms leaves the corners
                // rounded.
                return s(p) - s(3 * p) / 9.f + s(5 * p) / 25.f;
            case Wave::Square:
                return 0.8f * (s(p) + s(3 * p) / 3.f + s(5 * p) / 5.f + s(7 * p) / 7.f);
            case Wave::Bell: {
                float v = s(p) + 0.35f * bell2_ * s(2.76 * p) + 0.15f * bell3_ * s(5.4 * p);
                bell2_ *= bell2Step_;
                bell3_ *= bell3Step_;
                return v;
            }
        }
        return 0.f;
    }

private:
    Wave wave_;
    double phase_ = 0;
    float bell2_ = 1.f, bell3_ = 1.f;
    float bell2Step_, bell3Step_;
};

// Where a score is written: one period of stereo frames. Music wraps what
// runs past the end of the period to its start, so the period repeats
// without a seam; effects cut it.
class Canvas {
public:
    // Samples start at zero because everything drawn is added on top.
    Canvas(size_t frames, bool wrap) : frames_(frames), wrap_(wrap), samples_(frames * 2, 0.f) {}

    void Draw(const Score& score, Dice& dice) {
        for (const Tone& tone : score.tones) Add(tone);
        for (const Noise& noise : score.noises) Add(noise, dice);
    }
    // Moves the samples out, so it must be the last use of the canvas.
    std::vector<float> Take() { return std::move(samples_); }

private:
    // The frame index for frame i of something that starts at first, or
    // frames_ when it falls outside.
    size_t Index(size_t first, size_t i) const {
        // With 1000 frames, frame 150 of a note that starts at 900 lands on 50 when wrapping;
        // otherwise the result is 1000, meaning outside.
        size_t f = first + i;
        if (f < frames_) return f;
        return wrap_ && frames_ > 0 ? f % frames_ : frames_;
    }
    // Panning lowers the far side and leaves the near one alone: pan 0.3 gives left 0.7 and right
    // 1.
    void Put(size_t at, float v, float pan) {
        samples_[at * 2] += v * (1.f - std::max(0.f, pan));
        samples_[at * 2 + 1] += v * (1.f + std::min(0.f, pan));
    }

    void Add(const Tone& tone) {
        // The reference points into rendered_ and holds until the next new note is added there, so
        // it is used up within this call.
        const std::vector<float>& mono = Rendered(tone);
        size_t first = ClipFrames(tone.start);
        for (size_t i = 0; i < mono.size(); ++i) {
            size_t at = Index(first, i);
            // Without wrapping, the later frames lie outside as well.
            if (at >= frames_) break;
            Put(at, mono[i], tone.pan);
        }
    }

    // Patterns play the same note many times: each is computed once.
    const std::vector<float>& Rendered(const Tone& tone) {
        Tone shape = tone;
        // Start and pan affect only where a note is put, not its samples, so they are cleared to
        // let more notes match.
        shape.start = 0;
        shape.pan = 0;
        for (const auto& [known, samples] : rendered_)
            if (known == shape) return samples;
        rendered_.emplace_back(shape, Render(shape));
        return rendered_.back().second;
    }

    static std::vector<float> Render(const Tone& tone) {
        size_t count = ClipFrames(tone.length);
        std::vector<float> out;
        // A pitch of 0 or less gives no samples; the glide below divides by it.
        if (count == 0 || tone.hz <= 0) return out;
        out.reserve(count);
        Envelope env(tone.attack, tone.decay, tone.release, tone.length);
        Oscillator osc(tone.wave);
        double hz = tone.hz;
        // The factor applied per sample so that count steps multiply to hzEnd / hz. For 1300 to
        // 900 Hz over 0.06 s, 2646 equal ratios make up the fall, which the ear hears as an even
        // slide.
        double glide = tone.hzEnd > 0 ? std::pow(tone.hzEnd / tone.hz, 1.0 / count) : 1.0;
        // Stops once the decay is inaudible, so the result may be shorter than count.
        for (size_t i = 0; i < count && !env.Faded(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double now = hz;
            // Vibrato bends just this sample's pitch; hz itself carries the glide on undisturbed.
            if (tone.vibratoDepth > 0) now *= 1.0 + tone.vibratoDepth * Sine()(tone.vibratoHz * t);
            float e = env.At(t);
            out.push_back(osc.Next(now / kRate) * tone.gain * e);
            hz *= glide;
        }
        return out;
    }

    void Add(const Noise& noise, Dice& dice) {
        size_t first = ClipFrames(noise.start), count = ClipFrames(noise.length);
        // Also keeps the sweep below from dividing by zero.
        if (count == 0) return;
        Envelope env(noise.attack, noise.decay, noise.release, noise.length);
        double cutoff = noise.cutoffHz;
        double sweep =
            noise.cutoffEndHz > 0 ? std::pow(noise.cutoffEndHz / noise.cutoffHz, 1.0 / count) : 1.0;
        float low = 0.f;
        for (size_t i = 0; i < count; ++i) {
            size_t at = Index(first, i);
            // An early end takes fewer numbers from dice, so changing one noise's length or decay
            // can alter the noises drawn after it.
            if (at >= frames_ || env.Faded()) break;
            float x = dice.Signed();
            // A one-pole low-pass: low moves the share k of the way to each new random sample. At
            // 2000 Hz k is about 0.25; a higher cutoff brings it closer to 1. What the low-pass
            // leaves out serves as the high-pass.
            auto k = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoff / kRate));
            low += k * (x - low);
            float v = noise.highPass ? x - low : low;
            Put(at, v * noise.gain * env.At(static_cast<double>(i) / kRate), noise.pan);
            cutoff *= sweep;
        }
    }

    size_t frames_;
    bool wrap_;
    std::vector<float> samples_;
    std::vector<std::pair<Tone, std::vector<float>>> rendered_;
};

// ---- effects ----

Tone Sweep(double start, double length, double fromHz, double toHz, Wave wave, float gain,
           double decay) {
    // A toHz of 0 holds the pitch and a decay of 0 the level. Attack and release keep Tone's
    // defaults unless the caller changes them afterwards.
    return Tone{.start = start,
                .length = length,
                .hz = fromHz,
                .hzEnd = toHz,
                .wave = wave,
                .gain = gain,
                .decay = decay};
}

// A note at a steady pitch (midi note number).
Tone Beep(double start, double length, double midi, Wave wave, float gain, double decay,
          float pan = 0) {
    Tone t = Sweep(start, length, NoteHz(midi), 0, wave, gain, decay);
    t.pan = pan;
    return t;
}

Noise Hiss(double start, double length, float gain, double cutoffHz, double cutoffEndHz,
           double decay) {
    return Noise{.start = start,
                 .length = length,
                 .gain = gain,
                 .decay = decay,
                 .cutoffHz = cutoffHz,
                 .cutoffEndHz = cutoffEndHz};
}

// Notes one after another, spacing seconds apart, each ringing for ring seconds.
void Run(Score& s, std::initializer_list<double> notes, double start, double spacing, double ring,
         Wave wave, float gain, double decay, float panFrom = 0, float panTo = 0) {
    size_t i = 0, n = notes.size();
    for (double midi : notes) {
        // Pans evenly from first to last: three notes from -0.3 to 0.3 sit at -0.3, 0 and 0.3. A
        // single note takes panFrom, as n - 1 would be 0.
        float pan = n > 1 ? panFrom + (panTo - panFrom) * static_cast<float>(i) / (n - 1) : panFrom;
        s.tones.push_back(Beep(start + spacing * i, ring, midi, wave, gain, decay, pan));
        ++i;
    }
}

// Two falling sines together; the higher one is quieter and dies sooner, so it colours just the
// onset.
Score Click() {
    Score s;
    s.tones.push_back(Sweep(0, 0.06, 1300, 900, Wave::Sine, 0.32f, 0.014));
    s.tones.push_back(Sweep(0, 0.03, 2600, 2000, Wave::Sine, 0.08f, 0.005));
    return s;
}

Score Warning() {
    Score s;
    for (int k = 0; k < 4; ++k) {
        // Alternates notes 81 and 76. Each lasts 0.15 s of a 0.19 s step, which leaves short gaps
        // between them.
        Tone t = Beep(k * 0.19, 0.15, k % 2 ? 76 : 81, Wave::Square, 0.13f, 0);
        t.release = 0.03;
        s.tones.push_back(t);
    }
    return s;
}

Score Get() {
    Score s;
    // The notes start 0.07 s apart but ring for 0.45 s, so they pile up into a chord.
    Run(s, {84, 88, 91}, 0, 0.07, 0.45, Wave::Bell, 0.17f, 0.16, -0.2f, 0.2f);
    return s;
}

Score Success() {
    Score s;
    Run(s, {72, 76, 79}, 0, 0.09, 0.3, Wave::Triangle, 0.16f, 0.18, -0.3f, 0.3f);
    // The run's last note starts at 0.18 s; the same three notes plus the octave then sound
    // together from 0.3 s.
    for (double midi : {72.0, 76.0, 79.0, 84.0})
        s.tones.push_back(Beep(0.3, 0.9, midi, Wave::Triangle, 0.08f, 0.38));
    s.tones.push_back(Beep(0.3, 0.8, 96, Wave::Bell, 0.05f, 0.25));
    return s;
}

Score Fail() {
    Score s;
    Run(s, {67, 63}, 0, 0.25, 0.28, Wave::Triangle, 0.13f, 0);
    Tone last = Beep(0.5, 0.5, 60, Wave::Triangle, 0.13f, 0.35);
    // The last note sags by one and a half semitones while it fades.
    last.hzEnd = NoteHz(58.5);
    last.vibratoHz = 5;
    last.vibratoDepth = 0.008;
    last.release = 0.15;
    s.tones.push_back(last);
    return s;
}

Score LevelUp() {
    Score s;
    // Nine notes 0.055 s apart: the last starts at 0.44 s, just ahead of the closing chord at 0.55
    // s.
    Run(s, {72, 74, 76, 79, 81, 84, 86, 88, 91}, 0, 0.055, 0.25, Wave::Soft, 0.11f, 0.1, -0.5f,
        0.5f);
    for (double midi : {84.0, 88.0, 91.0})
        s.tones.push_back(Beep(0.55, 0.95, midi, Wave::Bell, 0.09f, 0.35));
    Tone sparkle = Beep(0.55, 0.9, 96, Wave::Sine, 0.04f, 0.3);
    sparkle.vibratoHz = 7;
    sparkle.vibratoDepth = 0.006;
    s.tones.push_back(sparkle);
    return s;
}

Score Skill() {
    Score s;
    Tone rise = Sweep(0, 0.5, 300, 1400, Wave::Sine, 0.13f, 0);
    rise.attack = 0.05;
    rise.release = 0.15;
    rise.vibratoHz = 12;
    rise.vibratoDepth = 0.03;
    s.tones.push_back(rise);
    Noise whoosh = Hiss(0, 0.6, 0.14f, 500, 3500, 0);
    // Attack 0.2 and release 0.35 fill nearly all of the 0.6 s, so the noise swells and dies with
    // hardly a steady part.
    whoosh.attack = 0.2;
    whoosh.release = 0.35;
    s.noises.push_back(whoosh);
    s.tones.push_back(Beep(0.42, 0.28, 88, Wave::Bell, 0.1f, 0.12));
    return s;
}

Score Buy() {
    Score s;
    s.tones.push_back(Sweep(0, 0.06, 350, 800, Wave::Sine, 0.24f, 0.02));
    s.tones.push_back(Beep(0.05, 0.2, 88, Wave::Bell, 0.13f, 0.08, -0.15f));
    s.tones.push_back(Beep(0.12, 0.28, 95, Wave::Bell, 0.11f, 0.1, 0.15f));
    return s;
}

// The first note ends exactly where the second begins. Effect passes a rising pair for one clip
// name, and Sell uses the same pair falling.
Score Coin(double first, double second) {
    Score s;
    Tone a = Beep(0, 0.08, first, Wave::Square, 0.15f, 0);
    a.release = 0.01;
    s.tones.push_back(a);
    s.tones.push_back(Beep(0.08, 0.4, second, Wave::Square, 0.15f, 0.14));
    return s;
}

Score Sell() {
    Score s = Coin(88, 83);
    Noise ching = Hiss(0, 0.08, 0.05f, 5000, 0, 0.03);
    ching.highPass = true;
    s.noises.push_back(ching);
    return s;
}

Score Merge() {
    Score s;
    Tone rise = Sweep(0, 0.17, 400, 1600, Wave::Sine, 0.12f, 0);
    rise.attack = 0.01;
    rise.release = 0.04;
    s.tones.push_back(rise);
    s.noises.push_back(Hiss(0, 0.2, 0.06f, 800, 4000, 0.08));
    // A spacing of 0 starts all three notes together, as the rise is ending.
    Run(s, {79, 86, 91}, 0.15, 0, 0.45, Wave::Bell, 0.09f, 0.16, -0.3f, 0.3f);
    return s;
}

Score Alarm() {
    Score s;
    Tone siren = Beep(0, 1.6, 79.5, Wave::Square, 0.1f, 0);
    siren.attack = 0.03;
    siren.release = 0.1;
    // The vibrato is the siren itself: 2.5 swings a second of 14% around about 807 Hz, so roughly
    // 694 to 920 Hz, four times in 1.6 s.
    siren.vibratoHz = 2.5;
    siren.vibratoDepth = 0.14;
    s.tones.push_back(siren);
    // Copied after the vibrato is set, so the octave below swings in step.
    Tone under = siren;
    under.hz /= 2;
    under.wave = Wave::Sine;
    under.gain = 0.06f;
    s.tones.push_back(under);
    return s;
}

// The wheel's pegs ticking past the pointer, slower and slower.
Score Turntable(double length) {
    Score s;
    double gap = 0.05;
    // Each gap is 9% longer than the one before: ticks fall at 0, 0.05, 0.1045, 0.164 s and so on.
    // They stop 0.1 s before the end, so a clip of 0.1 s or less has none.
    for (double t = 0; t < length - 0.1; t += gap, gap *= 1.09) {
        s.tones.push_back(Sweep(t, 0.03, 2200, 1600, Wave::Sine, 0.14f, 0.006));
        s.tones.push_back(Sweep(t, 0.03, 1100, 900, Wave::Sine, 0.05f, 0.008));
    }
    return s;
}

Score Lose() {
    Score s;
    Run(s, {67, 66, 65}, 0, 0.35, 0.34, Wave::Triangle, 0.12f, 0);
    Tone last = Beep(1.05, 0.75, 64, Wave::Triangle, 0.12f, 0);
    last.hzEnd = NoteHz(63.3);
    last.vibratoHz = 5;
    last.vibratoDepth = 0.015;
    last.release = 0.4;
    s.tones.push_back(last);
    // A slower attack on all four notes, the last one included, softens their onsets.
    for (Tone& t : s.tones) t.attack = 0.02;
    return s;
}

// A hero's shot: frequent, so short and soft.
Score Attack() {
    Score s;
    s.tones.push_back(Sweep(0, 0.14, 1400, 280, Wave::Square, 0.085f, 0.06));
    s.noises.push_back(Hiss(0, 0.05, 0.05f, 3000, 0, 0.015));
    return s;
}

// Any other short clip: two or three bell notes of a pentatonic scale.
Score Chirp(uint32_t hash, double length) {
    static constexpr std::array<int, 5> kPentatonic = {0, 2, 4, 7, 9};
    Dice dice(hash);
    Score s;
    int notes = 2 + dice.Below(2);
    bool up = dice.Below(2) == 0;
    int step = dice.Below(5);
    // Short clips squeeze the notes together so that each starts inside the clip: three notes in
    // 0.2 s start 0.05 s apart.
    double spacing = std::min(0.08, length / (notes + 1));
    for (int i = 0; i < notes; ++i) {
        // Walks up or down the same neighbouring scale steps. The degree reaches 6 at most, and
        // the next line carries 5 and above into the next octave: 6 becomes 72 + 12 + 2 = 86.
        int degree = up ? step + i : step + notes - 1 - i;
        double midi = 72 + 12 * (degree / 5) + kPentatonic[degree % 5];
        double start = spacing * i;
        // Every note rings to the end of the clip, so later ones are shorter.
        s.tones.push_back(Beep(start, length - start, midi, Wave::Bell, 0.14f, length / 3));
    }
    return s;
}

// Reached only for clips that IsMusicClip turns down; a clip with one of these names that lasts 4
// s or more gets music instead. Names match exactly, including case, and others fall through to
// Chirp.
Score Effect(std::string_view name, double length) {
    if (name == "click") return Click();
    if (name == "warning") return Warning();
    if (name == "get") return Get();
    if (name == "success") return Success();
    if (name == "fail") return Fail();
    if (name == "levelup") return LevelUp();
    if (name == "skill") return Skill();
    if (name == "sunflower") return Buy();
    if (name == "money") return Coin(83, 88);
    if (name == "sell") return Sell();
    if (name == "merge") return Merge();
    if (name == "alarm") return Alarm();
    if (name == "turntable") return Turntable(length);
    if (name == "lose") return Lose();
    if (name == "attack") return Attack();
    return Chirp(NameHash(name), length);
}

// ---- music ----

struct Chord {
    int bass;                // midi
    std::array<int, 4> pad;  // midi, close voicing
};

struct MusicStyle {
    // The two styles below are filled in by position, so a field added or moved here must be added
    // or moved there too.
    std::array<Chord, 4> chords;
    Wave pad = Wave::Triangle;
    Wave arp = Wave::Bell;
    double padAttack = 0.5;
    double arpDecay = 0.35;
    float arpGain = 0.05f;
    // Chord tones by eighth: 0-3 the pad an octave up, 4-7 two octaves up, -1 a rest.
    std::array<int, 8> arpFirst;
    std::array<int, 8> arpSecond;
    std::array<int, 8> bassEighths;  // 1 where the bass plays
    bool drums = false;
};

// Calm: F major, I - vi - IV - V, slow bell arpeggios.
const MusicStyle kCalm = {
    {{{41, {65, 69, 72, 76}},
      {38, {62, 65, 69, 72}},
      {34, {62, 65, 70, 72}},
      {36, {64, 67, 72, 74}}}},
    Wave::Triangle,
    Wave::Bell,
    0.6,
    0.45,
    0.05f,
    {0, 1, 2, 3, 4, 3, 2, 1},
    {0, 2, 1, 3, -1, 2, 4, -1},
    {1, 0, 0, 0, 1, 0, 0, 0},
    false,
};

// Light and steady: C major, vi - IV - I - V, plucked arpeggios, a soft beat.
const MusicStyle kLively = {
    {{{45, {57, 60, 64, 67}},
      {41, {57, 60, 64, 65}},
      {48, {55, 60, 64, 67}},
      {43, {55, 59, 62, 67}}}},
    Wave::Soft,
    Wave::Soft,
    0.3,
    0.22,
    0.045f,
    {0, 1, 2, 3, 4, 3, 2, 1},
    {0, 2, 4, 2, 1, 3, 5, 3},
    {1, 0, 0, 1, 1, 0, 1, 0},
    true,
};

// Changes the style in place, so pass a copy of a shared one. Bass and pad move together, which
// keeps the harmony intact.
void Transpose(MusicStyle& style, int semitones) {
    for (Chord& c : style.chords) {
        c.bass += semitones;
        for (int& p : c.pad) p += semitones;
    }
}

// One period of music: the four chords twice (arpeggio and a melody vary the
// second pass) when the period is long enough, once otherwise.
Score Music(const MusicStyle& style, double period, uint32_t hash) {
    Score s;
    Dice dice(hash);
    // Keeps bars at a similar length: 16 s gives eight bars of 2 s with eighths of 0.25 s, and 8 s
    // gives four bars of 2 s.
    const int bars = period >= 12 ? 8 : 4;
    const double bar = period / bars, eighth = bar / 8;
    static constexpr std::array<float, 4> kPadPan = {-0.35f, -0.1f, 0.1f, 0.35f};
    for (int b = 0; b < bars; ++b) {
        const Chord& chord = style.chords[b % 4];
        const bool second = b >= 4;
        const double t0 = b * bar;
        for (size_t i = 0; i < chord.pad.size(); ++i) {
            // Each pad outlasts its bar by half a second, so it fades out under the next chord's
            // slow attack. The last bar's tail wraps round to the start of the period.
            Tone pad = Beep(t0, bar + 0.5, chord.pad[i], style.pad, 0.034f, 0, kPadPan[i]);
            pad.attack = style.padAttack;
            pad.release = 0.6;
            // Slightly different rates, 4.5 to 5.4 Hz, keep the four voices from wavering in step.
            pad.vibratoHz = 4.5 + 0.3 * i;
            pad.vibratoDepth = 0.002;
            s.tones.push_back(pad);
        }
        for (int e = 0; e < 8; ++e) {
            if (style.bassEighths[e]) {
                // The bass is stronger on the first eighth of a bar, which marks where the chord
                // changes.
                Tone bass = Beep(t0 + e * eighth, eighth * 2.5, chord.bass, Wave::Soft,
                                 e == 0 ? 0.13f : 0.09f, bar * 0.35);
                bass.attack = 0.01;
                bass.release = 0.08;
                s.tones.push_back(bass);
            }
            int idx = (second ? style.arpSecond : style.arpFirst)[e];
            if (idx >= 0) {
                // Index 5 is pad note 5 % 4 = 1, raised by 12 for 5 / 4 and by 12 more: two
                // octaves up. Negative entries are rests and must not get here.
                double midi = chord.pad[idx % 4] + 12 * (idx / 4) + 12;
                Tone arp = Beep(t0 + e * eighth, eighth * 4, midi, style.arp, style.arpGain,
                                style.arpDecay, e % 2 ? 0.3f : -0.3f);
                arp.attack = 0.004;
                arp.release = 0.05;
                s.tones.push_back(arp);
            }
            // The kick falls on eighths 0 and 4, the hat on the odd ones between.
            if (style.drums && e % 4 == 0) {
                Tone kick = Sweep(t0 + e * eighth, 0.2, 130, 45, Wave::Sine, 0.16f, 0.08);
                kick.attack = 0.002;
                s.tones.push_back(kick);
            }
            if (style.drums && e % 2 == 1) {
                Noise hat = Hiss(t0 + e * eighth, 0.05, 0.03f, 7000, 0, 0.012);
                hat.highPass = true;
                hat.pan = 0.2f;
                s.noises.push_back(hat);
            }
        }
        if (second) {
            // A few long bell notes on the beats, chosen from the chord per name.
            for (int beat = 0; beat < 4; ++beat) {
                // The first beat always has a note; each later one is left out about one time in
                // three.
                if (beat > 0 && dice.Below(3) == 0) continue;
                double midi = chord.pad[dice.Below(4)] + 12;
                // A beat is two eighths but the note lasts five, so neighbouring notes overlap.
                s.tones.push_back(
                    Beep(t0 + beat * 2 * eighth, eighth * 5, midi, Wave::Bell, 0.06f, 0.6));
            }
        }
    }
    return s;
}

// Only ever turns sound down: a peak of 1.8 with a ceiling of 0.9 halves every sample, while
// quieter sounds and silence stay as they are.
void Normalize(std::vector<float>& samples, float ceiling) {
    float peak = 0;
    for (float v : samples) peak = std::max(peak, std::abs(v));
    if (peak > ceiling)
        for (float& v : samples) v *= ceiling / peak;
}

}  // namespace

// Used twice: here to choose pattern or effect, and by the backend to decide whether a worker
// thread makes the sound. The two named clips count as music at any length.
bool IsMusicClip(std::string_view name, double lengthSeconds) {
    return name == "login" || name == "main" || lengthSeconds >= 4.0;
}

ClipSound SynthesizeClip(std::string_view name, float lengthSeconds) {
    ClipSound sound;
    double length = std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0.0;
    sound.lengthFrames = ClipFrames(length);
    // With no frames there is nothing to draw, and the fade and period arithmetic below is
    // skipped.
    if (sound.lengthFrames == 0) return sound;
    uint32_t hash = NameHash(name);
    // Serves the noises; Music and Chirp start generators of their own from the same hash, so
    // their choices do not depend on how many noise samples are drawn.
    Dice dice(hash);
    if (IsMusicClip(name, length)) {
        // The pattern repeats a whole number of times over the clip.
        size_t repeats = std::max<size_t>(1, static_cast<size_t>(std::lround(length / 16.0)));
        // Periods stay near 16 s: a 40 s clip gives 2.5, rounded to 3, so 588000 frames or 13.3 s
        // each. Frames left over by the division are filled from the start of the period again.
        size_t period = sound.lengthFrames / repeats;
        MusicStyle style = name == "login"  ? kCalm
                           : name == "main" ? kLively
                                            : (hash & 1 ? kCalm : kLively);
        if (name != "login" && name != "main")
            Transpose(style, static_cast<int>(hash >> 4 & 3) - 1);
        Canvas canvas(period, true);
        canvas.Draw(Music(style, static_cast<double>(period) / kRate, hash), dice);
        // Holds one period while lengthFrames covers the whole clip; ClipSound::At repeats it.
        sound.samples = canvas.Take();
    } else {
        Canvas canvas(sound.lengthFrames, false);
        canvas.Draw(Effect(name, length), dice);
        sound.samples = canvas.Take();
        // The last 8 ms fade out, so an effect cut by its length ends without a click.
        size_t fade = std::min(sound.lengthFrames, ClipFrames(0.008));
        for (size_t i = 0; i < fade; ++i) {
            // Counts backwards from the end: the last frame gets 0 and the factor rises towards 1
            // going back. A clip shorter than 8 ms fades over its whole length.
            float k = static_cast<float>(i) / static_cast<float>(fade);
            size_t at = sound.lengthFrames - 1 - i;
            sound.samples[at * 2] *= k;
            sound.samples[at * 2 + 1] *= k;
        }
    }
    // Many overlapping notes can add up past full scale; this leaves headroom before the sound
    // joins others in the mix.
    Normalize(sound.samples, 0.9f);
    return sound;
}

}  // namespace engine
