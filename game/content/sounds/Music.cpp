/*
 * Composes the looping background tunes from short descriptions: key, tempo, chord progressions,
 * form and seed. Composer expands the form into a flat list of bars, sizes a stereo mix to their
 * length and lays drums, bass, harmony and lead over it in separate passes. The passes share the
 * bar list and a clock of sixteenth steps, which is what keeps them in time and on the same chord.
 * Only the lead draws from the random generator, and its seed is fixed for each song, so a tune
 * comes out the same on every render.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/content/sounds/SoundSet.h"
#include "game/content/sounds/Synth.h"

namespace tapway::sounds {
namespace {

// Semitones above the tonic for scale degrees 0 to 6. Chords and melody stay in degrees until
// Degree turns them into notes, so the choice of table sets the mode of a whole tune.
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
// A step is a sixteenth note, so a beat is four steps.
constexpr int kStepsPerBar = 16;

// Chord degrees count from 0 and each entry lasts one bar. Keep both sections an even number of
// bars long, since Lead works in two-bar phrases and takes a phrase's section from its first bar.
struct Song {
    std::string file;
    std::string group;
    double bpm;
    int tonic;  // MIDI note of the key's root, bass octave
    bool minor;
    std::vector<int> progression;  // scale degree of each bar's chord, main section
    std::vector<int> middle;       // the same for the middle section
    std::string form;              // sections in order: 'A' main, 'B' middle
    std::uint32_t seed;
    bool driving;  // gameplay: four on the floor, eighth-note bass, sixteenth arpeggio
};

struct Bar {
    int degree;
    bool middle;
};

// AABA with four-chord sections gives 16 bars, of which 8 to 11 are middle. A letter other than B
// plays the main section.
std::vector<Bar> Bars(const Song& song) {
    std::vector<Bar> bars;
    for (char section : song.form)
        for (int degree : section == 'B' ? song.middle : song.progression)
            bars.push_back({degree, section == 'B'});
    return bars;
}

// Both are in sixteenth steps, with start counted from the beginning of the two-bar phrase, so 0
// to 31.
struct Step {
    int start;
    int length;
};

// Two-bar rhythms for the lead.
const std::vector<Step> kRhythmBusy = {{0, 2},  {2, 2},  {4, 4},  {8, 2},  {10, 2}, {12, 4},
                                       {16, 2}, {18, 2}, {20, 2}, {22, 2}, {24, 8}};
const std::vector<Step> kRhythmSwing = {{0, 3},  {3, 3},  {6, 2},  {8, 4}, {12, 4},
                                        {16, 3}, {19, 3}, {22, 2}, {24, 8}};
const std::vector<Step> kRhythmCalm = {{0, 6}, {6, 2}, {8, 8}, {16, 4}, {20, 4}, {24, 8}};

// Renders one song and keeps a reference to it, so the Song must outlive the Composer. Members are
// initialised in the order they are declared: the mix length needs stepSeconds_ and bars_, and
// bars_ needs barList_, so that order has to stay.
class Composer {
  public:
    explicit Composer(const Song& song)
        : song_(song),
          scale_(song.minor ? kMinor : kMajor),
          stepSeconds_(60.0 / song.bpm / 4.0),
          barList_(Bars(song)),
          bars_(static_cast<int>(barList_.size())),
          mix_(2, static_cast<std::size_t>(std::llround(bars_ * kStepsPerBar * stepSeconds_ * kSampleRate)),
               true),
          rng_(song.seed) {}

    // Call it once, because the samples are moved out of the mix. The edges are not faded as they
    // are for effects: a fade would be heard as a dip each time the loop comes round.
    Sound Render() {
        Drums();
        Bass();
        Harmony();
        Lead();
        Sound s;
        s.file = song_.file;
        s.group = song_.group;
        s.kind = SoundKind::Music;
        s.channels = 2;
        s.loop = true;
        s.samples = std::move(mix_.samples());
        Normalize(s.samples, -3.0f);
        return s;
    }

  private:
    // Degrees outside 0 to 6 move by whole octaves. With tonic 48 in major, degree 9 has d = 2 and
    // o = 1, giving 48 + 12 + 4 = 64; degree -1 has d = 6 and o = -1, giving 48 - 12 + 11 = 47.
    // The + 7 is needed because % keeps the sign of a negative number.
    int Degree(int degree, int octave = 0) const {
        const int d = ((degree % 7) + 7) % 7;
        const int o = (degree - d) / 7;
        return song_.tonic + 12 * (octave + o) + scale_[static_cast<std::size_t>(d)];
    }
    double At(int step) const { return step * stepSeconds_; }
    float Steps(int n) const { return static_cast<float>(n * stepSeconds_); }

    void Drums() {
        for (int bar = 0; bar < bars_; ++bar) {
            // last is set in the final bar and wherever main and middle meet, so AABA over 16 bars
            // sets it in bars 7, 11 and 15. The final bar is tested first to keep bar + 1 inside
            // the list.
            const int b = bar * kStepsPerBar;
            // A fill closes every section; the middle section breathes: half time, or hats alone.
            const bool last = bar == bars_ - 1 ||
                              barList_[std::size_t(bar)].middle != barList_[std::size_t(bar + 1)].middle;
            const bool middle = barList_[std::size_t(bar)].middle;
            for (int s = 0; s < kStepsPerBar; ++s) {
                bool kick = song_.driving ? s % 4 == 0 : (s == 0 || s == 10);
                bool snare = song_.driving ? (s == 4 || s == 12 || (last && s >= 13)) : s == 8;
                const bool hat = song_.driving ? (s % 2 == 0 || last) : s % 4 == 2;
                // Replaces only kick and snare; the hats keep the pattern chosen above.
                if (middle) {
                    kick = song_.driving ? (s == 0 || s == 10) : s == 0;
                    snare = song_.driving ? (s == 8 || (last && s >= 12)) : false;
                }
                if (kick) Kick(b + s);
                if (snare) Snare(b + s, song_.driving ? 0.3f : 0.14f);
                if (hat) Hat(b + s, (s % 4 == 2) ? 0.09f : 0.05f);
            }
        }
    }

    void Kick(int step) {
        mix_.AddTone(At(step), Tone{.wave = Wave::Sine,
                                    .frequency = 150,
                                    .frequencyEnd = 42,
                                    .held = 0.04f,
                                    .envelope = {0.002f, 0.06f, 0.7f, 0.18f},
                                    .amplitude = song_.driving ? 0.55f : 0.35f});
    }

    void Snare(int step, float amplitude) {
        // The step is part of the seed, so successive hits do not repeat the same noise.
        mix_.AddNoise(At(step), NoiseHit{.held = 0.01f,
                                         .envelope = {0.001f, 0.03f, 0.35f, 0.12f},
                                         .amplitude = amplitude,
                                         .lowPassHz = 8000,
                                         .highPassHz = 1000,
                                         .seed = song_.seed * 31u + std::uint32_t(step)});
        mix_.AddTone(At(step), Tone{.wave = Wave::Triangle,
                                    .frequency = 190,
                                    .frequencyEnd = 150,
                                    .held = 0.01f,
                                    .envelope = {0.001f, 0.02f, 0.4f, 0.06f},
                                    .amplitude = amplitude * 0.5f});
    }

    void Hat(int step, float amplitude) {
        mix_.AddNoise(At(step), NoiseHit{.held = 0.004f,
                                         .envelope = {0.0008f, 0.01f, 0.3f, 0.035f},
                                         .amplitude = amplitude,
                                         .highPassHz = 7000,
                                         .pan = 0.3f,
                                         .seed = song_.seed * 17u + std::uint32_t(step)});
    }

    void Bass() {
        for (int bar = 0; bar < bars_; ++bar) {
            const int root = Degree(barList_[std::size_t(bar)].degree);
            const int b = bar * kStepsPerBar;
            if (song_.driving) {
                for (int s = 0; s < kStepsPerBar; s += 2) {
                    // Bounces between octaves: after the - 12 below, a root of 43 plays 31 on the
                    // beat and 43 off it.
                    const int note = root + ((s % 4 == 2) ? 12 : 0);
                    mix_.AddTone(At(b + s), Tone{.wave = Wave::Saw,
                                                 .frequency = NoteFrequency(note - 12),
                                                 .held = Steps(2) * 0.7f,
                                                 .envelope = {0.004f, 0.05f, 0.7f, 0.04f},
                                                 .amplitude = 0.28f,
                                                 .lowPassHz = 700});
                }
            } else {
                // Two notes a bar, the second a fixed seven semitones up, not looked up in the
                // scale.
                for (int s = 0; s < kStepsPerBar; s += 8) {
                    mix_.AddTone(At(b + s), Tone{.wave = Wave::Triangle,
                                                 .frequency = NoteFrequency(root - 12 + (s ? 7 : 0)),
                                                 .held = Steps(7),
                                                 .envelope = {0.01f, 0.2f, 0.6f, 0.12f},
                                                 .amplitude = 0.35f});
                }
            }
        }
    }

    void Harmony() {
        for (int bar = 0; bar < bars_; ++bar) {
            const int degree = barList_[std::size_t(bar)].degree;
            // Taking every other scale degree makes a triad, major or minor as the scale decides.
            // Degree 5 with tonic 48 in major gives 69, 72 and 76, an A minor chord.
            const int chord[3] = {Degree(degree, 1), Degree(degree + 2, 1), Degree(degree + 4, 1)};
            const int b = bar * kStepsPerBar;
            const bool middle = barList_[std::size_t(bar)].middle;
            if (!song_.driving || middle) {
                // A soft pad whose release runs into the next bar (and, for the last, into the first).
                for (int k = 0; k < 3; ++k) {
                    mix_.AddTone(At(b), Tone{.wave = Wave::Saw,
                                             .frequency = NoteFrequency(chord[k]),
                                             .held = Steps(kStepsPerBar) - 0.1f,
                                             .envelope = {0.25f, 0.3f, 0.8f, 0.4f},
                                             .amplitude = 0.07f,
                                             .lowPassHz = 1100,
                                             .pan = -0.5f + 0.5f * float(k),
                                             .detuneCents = 9});
                }
            }
            // Sixteenths in a driving main section, eighths elsewhere. Dividing s by this counts
            // notes instead of steps, so the 0 1 2 1 pattern and the left-right panning work at
            // either rate.
            const int every = song_.driving && !middle ? 1 : 2;
            const int pattern[4] = {0, 1, 2, 1};
            for (int s = 0; s < kStepsPerBar; s += every) {
                const int note = chord[pattern[(s / every) % 4]] + 12;
                mix_.AddTone(At(b + s), Tone{.wave = song_.driving ? Wave::Pulse25 : Wave::Triangle,
                                             .frequency = NoteFrequency(note),
                                             .held = 0.01f,
                                             .envelope = {0.002f, 0.04f, 0.3f, song_.driving ? 0.07f : 0.16f},
                                             .amplitude = song_.driving ? 0.06f : 0.09f,
                                             .lowPassHz = 3500,
                                             .pan = ((s / every) % 2) ? 0.45f : -0.45f});
            }
        }
    }

    // Finds the closest root, third or fifth of the chord in any octave, which is at most one
    // degree away. The strict < makes the lower one win a tie: degree 1 over chord 0 gives 0, not
    // 2. The result can be -1, as for degree 0 over chord 6, and Degree accepts that.
    int NearestChordTone(int degree, int chordDegree) const {
        int best = degree;
        int bestDistance = 99;
        for (int d = degree - 3; d <= degree + 3; ++d) {
            const int rel = ((d - chordDegree) % 7 + 7) % 7;
            if ((rel == 0 || rel == 2 || rel == 4) && std::abs(d - degree) < bestDistance) {
                best = d;
                bestDistance = std::abs(d - degree);
            }
        }
        return best;
    }

    void Lead() {
        // In driving tunes an odd seed picks the busy rhythm and an even one the swing, so a new
        // seed can change the rhythm as well as the melody.
        const std::vector<Step>& rhythm =
            song_.driving ? (song_.seed % 2 ? kRhythmBusy : kRhythmSwing) : kRhythmCalm;
        // One motif in scale degrees per section, each varied in its second half for alternate phrases.
        auto makeMotif = [&](int start) {
            std::vector<int> motif;
            int d = start;
            for (std::size_t i = 0; i < rhythm.size(); ++i) {
                motif.push_back(d);
                d = std::clamp(d + rng_.Index(5) - 2, 0, 9);
            }
            std::vector<int> variation = motif;
            // Half of the notes, not of the time: of the busy rhythm's 11 notes the first five
            // stay, and those from step 12 on may change.
            for (std::size_t i = rhythm.size() / 2; i < rhythm.size(); ++i)
                variation[i] = std::clamp(variation[i] + rng_.Index(5) - 2, 0, 9);
            return std::pair{motif, variation};
        };
        // Both motifs draw from one generator, so their order matters to both.
        const auto mainMotif = makeMotif(4);
        const auto middleMotif = makeMotif(2);
        const int phrases = bars_ / 2;
        for (int p = 0; p < phrases; ++p) {
            const bool middle = barList_[std::size_t(2 * p)].middle;
            const auto& motifs = middle ? middleMotif : mainMotif;
            const std::vector<int>& source = (p % 2) ? motifs.second : motifs.first;
            for (std::size_t i = 0; i < rhythm.size(); ++i) {
                const int step = p * 2 * kStepsPerBar + rhythm[i].start;
                const int bar = step / kStepsPerBar;
                // Looked up for each note because a phrase spans two chords: in phrase 3 a start
                // of 24 is step 120, in bar 7.
                const int chordDegree = barList_[std::size_t(bar)].degree;
                int degree = source[i];
                // Only notes starting on a half bar are pulled onto the chord; the others keep the
                // motif's degree and pass between.
                if (rhythm[i].start % 8 == 0) degree = NearestChordTone(degree, chordDegree);
                // Comes after the snap to the chord, which could otherwise move the last note off
                // the tonic.
                if (p == phrases - 1 && i + 1 == rhythm.size()) degree = 7;  // home on the tonic
                // The middle section sings an octave lower on a softer voice.
                const bool bright = song_.driving && !middle;
                mix_.AddTone(At(step), Tone{.wave = bright ? Wave::Square : Wave::Triangle,
                                            .frequency = NoteFrequency(Degree(degree, middle ? 1 : 2)),
                                            .held = Steps(rhythm[i].length) * 0.85f,
                                            .envelope = {0.008f, 0.08f, 0.7f, 0.09f},
                                            .amplitude = bright ? 0.13f : 0.2f,
                                            .vibratoHz = 5.0f,
                                            .vibratoSemitones = 0.12f,
                                            .vibratoDelay = 0.18f,
                                            .lowPassHz = bright ? 2800.0f : 0.0f,
                                            .pan = -0.15f});
            }
        }
    }

    const Song& song_;
    const std::array<int, 7>& scale_;
    double stepSeconds_;
    std::vector<Bar> barList_;
    int bars_;
    Mix mix_;
    Noise rng_;
};

}  // namespace

// Length follows from tempo and form: 16 bars of 16 steps at 60 / 92 / 4 s make about 41.7 s for
// the first menu tune.
std::vector<Sound> RenderMusic() {
    // Each tune runs over 40 s: its main section, a middle section on other chords, and the main again.
    const Song songs[] = {
        {"music_menu_1.ogg", "menu", 92.0, 48, false, {0, 5, 3, 4}, {3, 4, 5, 4}, "AABA", 7, false},
        {"music_menu_2.ogg", "menu", 84.0, 45, true, {0, 5, 2, 6}, {5, 3, 6, 4}, "AABA", 8, false},
        {"music_gameplay_1.ogg",
         "gameplay",
         132.0,
         43,
         false,
         {0, 4, 5, 3, 0, 4, 5, 3},
         {5, 3, 0, 4, 5, 3, 1, 4},
         "ABA",
         9,
         true},
        {"music_gameplay_2.ogg",
         "gameplay",
         140.0,
         40,
         true,
         {0, 5, 6, 0, 3, 5, 6, 6},
         {3, 6, 0, 4, 3, 5, 4, 4},
         "ABA",
         10,
         true},
    };
    std::vector<Sound> out;
    for (const Song& song : songs) out.push_back(Composer(song).Render());
    return out;
}

}  // namespace tapway::sounds
