/*
 * Generates tones and noise hits and adds them into a sample buffer. Mix::AddTone runs an
 * oscillator through optional filters and an envelope, while Mix::AddNoise does the same with a
 * seeded noise source; both pass each sample to Mix::Add, which handles wrapping and channels.
 * Adding does not limit the level, so Normalize is there to scale the finished buffer. FadeEdges
 * ramps the ends of a buffer.
 */
#include "game/content/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tapway::sounds {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// Removes the step of a naive square or saw at the discontinuity.
double PolyBlep(double t, double dt) {
    // t is the phase from 0 to 1 and dt the phase covered by one sample. Only the samples within
    // dt of the jump are corrected.
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        // Runs from -1 at the jump to 0 one sample later. A pulse at phase 0 thus gets 1 - 1 = 0,
        // the middle of its step.
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Also brings negative values into range: -0.25 becomes 0.75.
double Wrap01(double x) { return x - std::floor(x); }

// Centred on zero: a pulse narrower than half its period otherwise carries its mean, 2 x width - 1, as a
// DC offset that thumps when the note starts and stops.
float Pulse(double phase, double dt, double width) {
    double v = phase < width ? 1.0 : -1.0;
    v += PolyBlep(phase, dt);
    // Shifts the phase so that the falling edge at width lands on 0, where PolyBlep expects the
    // jump.
    v -= PolyBlep(Wrap01(phase + 1.0 - width), dt);
    // At width 0.25 the levels become 1.5 and -0.5, so a narrow pulse peaks above 1.
    return static_cast<float>(v - (2.0 * width - 1.0));
}

}  // namespace

// A xorshift generator: each state follows from the last, so a seed fixes the whole sequence. The
// state must not be zero, as zero would only produce zero.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(double(state_) / 2147483647.5 - 1.0);
}

float Noise::Range(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

int Noise::Index(int count) {
    const int i = static_cast<int>((Next() * 0.5f + 0.5f) * float(count));
    // Next() can return exactly 1, which would give count itself. Index(5) therefore clamps 5 to
    // 4.
    return std::clamp(i, 0, count - 1);
}

float Oscillator(Wave wave, double phase, double phaseStep) {
    phase = Wrap01(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(kTau * phase));
        case Wave::Triangle:
            return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case Wave::Square:
            return Pulse(phase, phaseStep, 0.5);
        case Wave::Pulse25:
            return Pulse(phase, phaseStep, 0.25);
        case Wave::Saw:
            // Subtracts the correction because a saw falls at the wrap, where a pulse rises.
            return static_cast<float>(2.0 * phase - 1.0 - PolyBlep(phase, phaseStep));
    }
    return 0.0f;
}

// MIDI note 69 is 440 Hz and 12 notes make an octave, so note 57 gives 220 Hz.
double NoteFrequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

// Level at t seconds for a note released at heldFor. Stages of zero length are skipped by the
// comparisons before any division by them.
float Envelope::At(float t, float heldFor) const {
    if (t < 0.0f) return 0.0f;
    auto sustained = [&](float u) {
        if (u < attack) {
            // Smooth start: half a raised cosine.
            return 0.5f - 0.5f * std::cos(float(std::numbers::pi) * u / attack);
        }
        if (u < attack + decay) return 1.0f + (sustain - 1.0f) * ((u - attack) / decay);
        return sustain;
    };
    if (t < heldFor) return sustained(t);
    // Releases from the level actually reached, so a note let go early does not jump. With attack
    // 0.01, decay 0.1, sustain 0.5 and a hold of 0.06, the release starts at 0.75.
    const float level = sustained(heldFor);
    const float r = t - heldFor;
    if (r >= release) return 0.0f;
    const float x = r / release;
    return level * (1.0f - x) * (1.0f - x);
}

// Turns a cutoff into a smoothing coefficient between 0 and 1; a higher cutoff brings it closer to
// 1.
OnePole OnePole::LowPass(float cutoffHz) {
    OnePole f;
    f.coefficient = static_cast<float>(1.0 - std::exp(-kTau * double(cutoffHz) / kSampleRate));
    return f;
}

Mix::Mix(int channels, std::size_t frames, bool wrap)
    : channels_(channels), frames_(frames), wrap_(wrap), samples_(frames * std::size_t(channels), 0.0f) {}

void Mix::Add(std::size_t frame, float left, float right) {
    if (frame >= frames_) {
        // A wrapping mix of 1000 frames puts frame 1005 at frame 5; otherwise the tail is cut. The
        // test for zero frames prevents a modulo by zero.
        if (!wrap_ || frames_ == 0) return;
        frame %= frames_;
    }
    if (channels_ == 1) {
        samples_[frame] += 0.5f * (left + right);
    } else {
        samples_[2 * frame] += left;
        samples_[2 * frame + 1] += right;
    }
}

// Adds one note on top of what the buffer already holds. The start must not be negative, because
// it becomes an unsigned frame index.
void Mix::AddTone(double startSeconds, const Tone& tone) {
    const std::size_t start = static_cast<std::size_t>(std::llround(startSeconds * kSampleRate));
    const float total = tone.held + tone.envelope.release;
    const std::size_t count = static_cast<std::size_t>(std::ceil(total * kSampleRate));
    // Equal-power panning: the centre gives 0.707 on each side, so the squares sum to one. Pan
    // must stay within -1 to 1 or a square root goes negative.
    const float gainL = tone.amplitude * std::sqrt(0.5f * (1.0f - tone.pan));
    const float gainR = tone.amplitude * std::sqrt(0.5f * (1.0f + tone.pan));
    const double detune = std::pow(2.0, tone.detuneCents / 1200.0);
    OnePole filter = OnePole::LowPass(tone.lowPassHz > 0.0f ? tone.lowPassHz : 20000.0f);
    // A second filter in series makes the roll-off steeper. It is a copy because each filter
    // carries its own state.
    OnePole filter2 = filter;
    double phase = 0.0;
    double phase2 = 0.25;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = float(i) / kSampleRate;
        double f = tone.frequency;
        // Glides by equal ratios, which the ear hears as even: from 150 to 42 Hz the midpoint is
        // about 79 Hz, not 96.
        if (tone.frequencyEnd > 0.0)
            f *= std::pow(tone.frequencyEnd / tone.frequency, std::min(1.0, t / double(total)));
        if (tone.vibratoSemitones > 0.0f && t > tone.vibratoDelay) {
            f *= std::pow(2.0, tone.vibratoSemitones / 12.0 *
                                   std::sin(kTau * tone.vibratoHz * double(t - tone.vibratoDelay)));
        }
        const double step = f / kSampleRate;
        float v = Oscillator(tone.wave, phase, step);
        if (tone.detuneCents != 0.0f) v = 0.5f * (v + Oscillator(tone.wave, phase2, step * detune));
        // The phase is accumulated rather than computed from t, so glides and vibrato change the
        // pitch without a click.
        phase = Wrap01(phase + step);
        phase2 = Wrap01(phase2 + step * detune);
        if (tone.lowPassHz > 0.0f) v = filter2.Process(filter.Process(v));
        const float e = tone.envelope.At(t, tone.held);
        Add(start + i, v * e * gainL, v * e * gainR);
    }
}

void Mix::AddNoise(double startSeconds, const NoiseHit& hit) {
    const std::size_t start = static_cast<std::size_t>(std::llround(startSeconds * kSampleRate));
    const float total = hit.held + hit.envelope.release;
    const std::size_t count = static_cast<std::size_t>(std::ceil(total * kSampleRate));
    const float gainL = hit.amplitude * std::sqrt(0.5f * (1.0f - hit.pan));
    const float gainR = hit.amplitude * std::sqrt(0.5f * (1.0f + hit.pan));
    Noise noise(hit.seed);
    OnePole low = OnePole::LowPass(hit.lowPassHz > 0.0f ? hit.lowPassHz : 20000.0f);
    OnePole high = OnePole::LowPass(hit.highPassHz > 0.0f ? hit.highPassHz : 1.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = float(i) / kSampleRate;
        float v = noise.Next();
        if (hit.lowPassHz > 0.0f) v = low.Process(v);
        // Subtracting the low-passed signal leaves the highs, which makes a high-pass filter.
        if (hit.highPassHz > 0.0f) v -= high.Process(v);
        const float e = hit.envelope.At(t, hit.held);
        Add(start + i, v * e * gainL, v * e * gainR);
    }
}

void Normalize(std::vector<float>& samples, float peakDb) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    // Silence has no peak to scale by, and dividing by it would fail.
    if (peak <= 0.0f) return;
    const float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
    for (float& s : samples) s *= gain;
}

// The outermost frame at each end gets gain 0; a four-frame fade uses 0, 0.25, 0.5 and 0.75. Fades
// are cut to the buffer's length, and where they overlap both gains apply. A fade of zero frames
// skips its loop and the division.
void FadeEdges(std::vector<float>& samples, int channels, float fadeInSeconds, float fadeOutSeconds) {
    const std::size_t frames = samples.size() / std::size_t(channels);
    const std::size_t in = std::min(frames, std::size_t(fadeInSeconds * kSampleRate));
    const std::size_t out = std::min(frames, std::size_t(fadeOutSeconds * kSampleRate));
    for (std::size_t i = 0; i < in; ++i) {
        const float g = float(i) / float(in);
        for (int c = 0; c < channels; ++c) samples[i * std::size_t(channels) + std::size_t(c)] *= g;
    }
    for (std::size_t i = 0; i < out; ++i) {
        const float g = float(i) / float(out);
        const std::size_t frame = frames - 1 - i;
        for (int c = 0; c < channels; ++c) samples[frame * std::size_t(channels) + std::size_t(c)] *= g;
    }
}

}  // namespace tapway::sounds
