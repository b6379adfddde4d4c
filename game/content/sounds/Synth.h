#pragma once
// Building blocks of the game's sounds: oscillators, envelopes, filters and a mix buffer that can wrap
// around so a music loop is seamless.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tapway::sounds {

constexpr int kSampleRate = 44100;

// Same seed, same noise, on every build.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float Next();  // uniform in [-1, 1]
    float Range(float lo, float hi);
    int Index(int count);  // [0, count)

  private:
    std::uint32_t state_;
};

enum class Wave { Sine, Triangle, Square, Pulse25, Saw };

// Square, pulse and saw are band-limited so high notes do not alias into hiss.
float Oscillator(Wave wave, double phase, double phaseStep);

double NoteFrequency(int midiNote);

// Attack, decay to sustain, hold, then release to silence; never steps, so nothing clicks.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.05f;
    float At(float t, float held) const;
};

struct OnePole {
    float coefficient = 1.0f;
    float state = 0.0f;
    static OnePole LowPass(float cutoffHz);
    float Process(float x) {
        state += coefficient * (x - state);
        return state;
    }
};

struct Tone {
    Wave wave = Wave::Sine;
    double frequency = 440.0;
    double frequencyEnd = 0.0;  // 0: no sweep; otherwise an exponential glide over the whole note
    float held = 0.1f;
    Envelope envelope;
    float amplitude = 0.5f;
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;
    float vibratoDelay = 0.0f;
    float lowPassHz = 0.0f;    // 0: open
    float pan = 0.0f;          // -1 left .. 1 right
    float detuneCents = 0.0f;  // a second oscillator this far off, for width
};

struct NoiseHit {
    float held = 0.01f;
    Envelope envelope{0.001f, 0.05f, 0.0f, 0.02f};
    float amplitude = 0.5f;
    float lowPassHz = 0.0f;
    float highPassHz = 0.0f;
    float pan = 0.0f;
    std::uint32_t seed = 1;
};

class Mix {
  public:
    // `wrap`: frames past the end come back at the start (music loops).
    Mix(int channels, std::size_t frames, bool wrap);
    void Add(std::size_t frame, float left, float right);
    void AddTone(double startSeconds, const Tone& tone);
    void AddNoise(double startSeconds, const NoiseHit& hit);
    std::size_t frames() const { return frames_; }
    int channels() const { return channels_; }
    std::vector<float>& samples() { return samples_; }

  private:
    int channels_;
    std::size_t frames_;
    bool wrap_;
    std::vector<float> samples_;
};

// Scales to the given peak (dBFS); silence stays silence.
void Normalize(std::vector<float>& samples, float peakDb);
// Short fades at both ends so a clip never starts or stops on a step.
void FadeEdges(std::vector<float>& samples, int channels, float fadeInSeconds, float fadeOutSeconds);

}  // namespace tapway::sounds
