/*
 * Synthesises the game's short effects and footsteps from tones and filtered noise. Each builder
 * sizes a mono Mix, layers hits into it at offsets in seconds and hands it to Finish, which takes
 * the samples out and sets their level. Chime, Brass and Drum are shared instruments, and Fanfare
 * arranges them into the three winning tunes. Noise seeds are fixed or derived from an index or a
 * start time, so variation between sounds does not depend on the run. The Render functions at the
 * end gather the results in a fixed order.
 */
#include <cmath>

#include "game/content/sounds/SoundSet.h"
#include "game/content/sounds/Synth.h"

namespace tapway::sounds {
namespace {

// The samples are moved out, so the mix must not be used afterwards. The extension in file is more
// than a name: Encode in SoundSet.cpp writes .wav as 16-bit WAV and other names as Ogg Vorbis.
Sound Finish(std::string file, std::string group, Mix& mix, float peakDb,
             SoundKind kind = SoundKind::Effect) {
    Sound s;
    s.file = std::move(file);
    s.group = std::move(group);
    s.kind = kind;
    s.channels = mix.channels();
    s.samples = std::move(mix.samples());
    FadeEdges(s.samples, s.channels, 0.001f, 0.004f);
    // The level is set last, so the peak is measured with the fades already applied. Nearer zero
    // is louder: the winning tunes use -3, the soft steps -9.
    Normalize(s.samples, peakDb);
    return s;
}

// Rounds up, so a fraction of a frame adds a frame instead of cutting the tail.
std::size_t Frames(float seconds) { return static_cast<std::size_t>(std::ceil(seconds * kSampleRate)); }

Sound Click() {
    Mix mix(1, Frames(0.06f), false);
    mix.AddTone(0.0, Tone{.wave = Wave::Sine,
                          .frequency = 1900,
                          .frequencyEnd = 1100,
                          .held = 0.004f,
                          .envelope = {0.001f, 0.003f, 0.6f, 0.035f},
                          .amplitude = 0.8f});
    // Sits at half the first tone's starting pitch and does not glide, which gives the falling
    // click some body.
    mix.AddTone(0.0, Tone{.wave = Wave::Triangle,
                          .frequency = 950,
                          .held = 0.003f,
                          .envelope = {0.001f, 0.002f, 0.5f, 0.02f},
                          .amplitude = 0.3f});
    mix.AddNoise(0.0, NoiseHit{.held = 0.002f,
                               .envelope = {0.0005f, 0.001f, 0.4f, 0.006f},
                               .amplitude = 0.25f,
                               .highPassHz = 3000,
                               .seed = 11});
    // WAV: Vorbis smears its 1 ms attack into a pop before the first sample.
    return Finish("click.wav", "click", mix, -6.0f);
}

Sound Turn() {
    Mix mix(1, Frames(0.24f), false);
    // A swish: noise whose colour brightens, over a soft rising tone.
    for (int i = 0; i < 6; ++i) {
        const float cutoff = 900.0f + 700.0f * float(i);
        // Bursts start 20 ms apart but take 15 ms to rise and 60 ms to fade, so they overlap into
        // one sweep. The filter edges climb together, from 360-900 Hz in the first to 1760-4400 Hz
        // in the sixth, and separate seeds keep the overlapping noise from repeating itself.
        mix.AddNoise(0.02 * i, NoiseHit{.held = 0.02f,
                                        .envelope = {0.015f, 0.01f, 0.8f, 0.06f},
                                        .amplitude = 0.35f,
                                        .lowPassHz = cutoff,
                                        .highPassHz = cutoff * 0.4f,
                                        .seed = 21u + std::uint32_t(i)});
    }
    mix.AddTone(0.0, Tone{.wave = Wave::Triangle,
                          .frequency = 520,
                          .frequencyEnd = 780,
                          .held = 0.08f,
                          .envelope = {0.01f, 0.05f, 0.5f, 0.1f},
                          .amplitude = 0.25f});
    return Finish("turn.ogg", "turn", mix, -5.0f);
}

Sound Jump() {
    Mix mix(1, Frames(0.3f), false);
    mix.AddTone(0.0, Tone{.wave = Wave::Square,
                          .frequency = 260,
                          .frequencyEnd = 900,
                          .held = 0.14f,
                          .envelope = {0.004f, 0.06f, 0.6f, 0.12f},
                          .amplitude = 0.35f,
                          .lowPassHz = 3500});
    // Begins and ends an octave under the square wave (130 to 450 against 260 to 900), so change
    // the two glides together.
    mix.AddTone(0.0, Tone{.wave = Wave::Sine,
                          .frequency = 130,
                          .frequencyEnd = 450,
                          .held = 0.1f,
                          .envelope = {0.003f, 0.05f, 0.5f, 0.08f},
                          .amplitude = 0.4f});
    mix.AddNoise(0.0, NoiseHit{.held = 0.01f,
                               .envelope = {0.001f, 0.01f, 0.3f, 0.03f},
                               .amplitude = 0.2f,
                               .lowPassHz = 2500,
                               .seed = 31});
    return Finish("jump.ogg", "jump", mix, -4.0f);
}

void Chime(Mix& mix, double at, int note, float amplitude, float ring) {
    const double f = NoteFrequency(note);
    mix.AddTone(at, Tone{.wave = Wave::Sine,
                         .frequency = f,
                         .held = 0.01f,
                         .envelope = {0.002f, 0.05f, 0.7f, ring},
                         .amplitude = amplitude});
    mix.AddTone(at, Tone{.wave = Wave::Sine,
                         .frequency = f * 2.0,
                         .held = 0.005f,
                         .envelope = {0.002f, 0.03f, 0.5f, ring * 0.5f},
                         .amplitude = amplitude * 0.35f});
    // 3.01 instead of 3 puts this partial just off the harmonic series, as in struck metal.
    mix.AddTone(at, Tone{.wave = Wave::Sine,
                         .frequency = f * 3.01,
                         .held = 0.003f,
                         .envelope = {0.001f, 0.02f, 0.4f, ring * 0.25f},
                         .amplitude = amplitude * 0.15f});
}

Sound Diamond() {
    Mix mix(1, Frames(0.5f), false);
    Chime(mix, 0.0, 88, 0.6f, 0.18f);   // E6
    // A fifth above the first note, started before that one has faded. It ends near 0.07 + 0.01 +
    // 0.35 = 0.43 s, within the 0.5 s mix.
    Chime(mix, 0.07, 95, 0.7f, 0.35f);  // B6
    // WAV, as the click: the chime's attack is too sharp for Vorbis to start in silence.
    return Finish("diamond.wav", "diamond", mix, -5.0f);
}

Sound Artefact() {
    Mix mix(1, Frames(1.2f), false);
    const int notes[] = {84, 88, 91, 96, 100, 103};  // C6 E6 G6 C7 E7 G7
    // Notes enter 60 ms apart but ring for half a second, so the run piles up into a chord. The
    // bound is the length of notes and must change with it.
    for (int i = 0; i < 6; ++i) Chime(mix, 0.06 * i, notes[i], 0.45f, 0.5f);
    Chime(mix, 0.42, 96, 0.5f, 0.7f);
    mix.AddTone(0.0, Tone{.wave = Wave::Triangle,
                          .frequency = NoteFrequency(60),
                          .held = 0.5f,
                          .envelope = {0.05f, 0.2f, 0.6f, 0.4f},
                          .amplitude = 0.25f,
                          .vibratoHz = 5.0f,
                          .vibratoSemitones = 0.1f});
    return Finish("artefact.ogg", "artefact", mix, -4.0f);
}

// Times are in seconds and the pitch is a MIDI number, 60 being middle C.
struct Note {
    double at;
    int note;
    float held;
};

// Doubles the note an octave lower at 60 % of the amplitude. Vibrato waits 0.15 s, so short melody
// notes stay nearly plain and it is heard mainly on the held chord.
void Brass(Mix& mix, const Note& n, float amplitude) {
    mix.AddTone(n.at, Tone{.wave = Wave::Pulse25,
                           .frequency = NoteFrequency(n.note),
                           .held = n.held,
                           .envelope = {0.01f, 0.08f, 0.65f, 0.12f},
                           .amplitude = amplitude,
                           .vibratoHz = 5.5f,
                           .vibratoSemitones = 0.08f,
                           .vibratoDelay = 0.15f,
                           .lowPassHz = 4000,
                           .detuneCents = 6});
    mix.AddTone(n.at, Tone{.wave = Wave::Triangle,
                           .frequency = NoteFrequency(n.note - 12),
                           .held = n.held,
                           .envelope = {0.01f, 0.1f, 0.7f, 0.15f},
                           .amplitude = amplitude * 0.6f});
}

void Drum(Mix& mix, double at, bool snare, float amplitude) {
    if (snare) {
        // The seed follows the start time in whole milliseconds, so the hits of a roll differ
        // while each render stays the same. It is converted to unsigned, so at must not be
        // negative.
        mix.AddNoise(at, NoiseHit{.held = 0.01f,
                                  .envelope = {0.001f, 0.04f, 0.3f, 0.1f},
                                  .amplitude = amplitude,
                                  .lowPassHz = 7000,
                                  .highPassHz = 900,
                                  .seed = 41u + std::uint32_t(at * 1000)});
        mix.AddTone(at, Tone{.wave = Wave::Sine,
                             .frequency = 200,
                             .frequencyEnd = 160,
                             .held = 0.01f,
                             .envelope = {0.001f, 0.03f, 0.4f, 0.06f},
                             .amplitude = amplitude * 0.6f});
    } else {
        mix.AddTone(at, Tone{.wave = Wave::Sine,
                             .frequency = 140,
                             .frequencyEnd = 45,
                             .held = 0.03f,
                             .envelope = {0.002f, 0.05f, 0.6f, 0.2f},
                             .amplitude = amplitude});
    }
}

Sound Fanfare(std::string file, std::string group, const std::vector<Note>& melody,
              const std::vector<int>& chord, double chordAt, float chordHeld, float seconds, int drumRoll) {
    Mix mix(1, Frames(seconds), false);
    for (const Note& n : melody) Brass(mix, n, 0.35f);
    for (int note : chord) Brass(mix, Note{chordAt, note, chordHeld}, 0.22f);
    // The roll counts back from the chord at 50 ms a hit, growing louder. Four hits before 0.86 s
    // fall at 0.66, 0.71, 0.76 and 0.81 with amplitudes 0.12 to 0.18; zero means no roll. Keep
    // chordAt at 0.05 * drumRoll or more, or the first hit would start before zero.
    for (int i = 0; i < drumRoll; ++i)
        Drum(mix, chordAt - 0.05 * (drumRoll - i), true, 0.12f + 0.02f * float(i));
    Drum(mix, chordAt, false, 0.6f);
    Chime(mix, chordAt, chord.back() + 12, 0.2f, 0.8f);
    return Finish(std::move(file), std::move(group), mix, -3.0f);
}

Sound LevelWon() {
    return Fanfare("level_won.ogg", "level_won", {{0.0, 72, 0.08f}, {0.1, 76, 0.08f}, {0.2, 79, 0.08f}},
                   {72, 76, 79, 84}, 0.32, 0.45f, 1.3f, 0);
}

Sound ChapterWon() {
    return Fanfare("chapter_won.ogg", "chapter_won",
                   {{0.0, 67, 0.1f},
                    {0.12, 72, 0.1f},
                    {0.24, 76, 0.1f},
                    {0.36, 79, 0.2f},
                    {0.6, 76, 0.1f},
                    {0.72, 79, 0.1f}},
                   {72, 76, 79, 84, 88}, 0.86, 0.7f, 2.2f, 4);
}

// The melody climbs a C major chord (60 64 67 72), repeats the shape on B flat (70 74 77 82), then
// steps through 79 and 81 back to C. The eight-hit roll starts at 1.42 s and so runs under those
// last two notes.
Sound WorldWon() {
    return Fanfare("world_won.ogg", "world_won",
                   {{0.0, 60, 0.12f},
                    {0.15, 64, 0.12f},
                    {0.3, 67, 0.12f},
                    {0.45, 72, 0.25f},
                    {0.75, 70, 0.12f},
                    {0.9, 74, 0.12f},
                    {1.05, 77, 0.12f},
                    {1.2, 82, 0.3f},
                    {1.55, 79, 0.1f},
                    {1.67, 81, 0.1f}},
                   {72, 76, 79, 84, 88, 91}, 1.82, 1.0f, 3.4f, 8);
}

Sound LevelLost() {
    Mix mix(1, Frames(1.7f), false);
    const Note notes[] = {{0.0, 67, 0.16f}, {0.22, 66, 0.16f}, {0.44, 65, 0.16f}};
    for (const Note& n : notes) {
        mix.AddTone(n.at, Tone{.wave = Wave::Square,
                               .frequency = NoteFrequency(n.note),
                               .held = n.held,
                               .envelope = {0.01f, 0.06f, 0.6f, 0.08f},
                               .amplitude = 0.3f,
                               .lowPassHz = 2200});
    }
    // The last note sags and wobbles: the classic "you lost".
    mix.AddTone(0.66, Tone{.wave = Wave::Square,
                           .frequency = NoteFrequency(64),
                           .frequencyEnd = NoteFrequency(59),
                           .held = 0.6f,
                           .envelope = {0.01f, 0.1f, 0.6f, 0.3f},
                           .amplitude = 0.3f,
                           .vibratoHz = 6.0f,
                           .vibratoSemitones = 0.3f,
                           .vibratoDelay = 0.1f,
                           .lowPassHz = 1800});
    // Two octaves below the sagging lead at both ends (40 to 35 against 64 to 59), with the same
    // hold and release so that they slide down together.
    mix.AddTone(0.66, Tone{.wave = Wave::Triangle,
                           .frequency = NoteFrequency(40),
                           .frequencyEnd = NoteFrequency(35),
                           .held = 0.6f,
                           .envelope = {0.01f, 0.1f, 0.7f, 0.3f},
                           .amplitude = 0.35f});
    return Finish("level_lost.ogg", "level_lost", mix, -3.0f);
}

// A character bought: a rising swish as it turns, then a bright run of chimes over a held chord.
Sound Purchase() {
    Mix mix(1, Frames(1.5f), false);
    mix.AddNoise(0.0, NoiseHit{.held = 0.25f,
                               .envelope = {0.18f, 0.1f, 0.5f, 0.2f},
                               .amplitude = 0.22f,
                               .lowPassHz = 5000,
                               .highPassHz = 1200,
                               .seed = 61});
    mix.AddTone(0.0, Tone{.wave = Wave::Sine,
                          .frequency = NoteFrequency(60),
                          .frequencyEnd = NoteFrequency(72),
                          .held = 0.3f,
                          .envelope = {0.15f, 0.1f, 0.5f, 0.15f},
                          .amplitude = 0.2f});
    const int run[] = {79, 83, 86, 91};  // G5 B5 D6 G6
    // The chimes start at 0.30, 0.37, 0.44 and 0.51, so the chord and top note at 0.58 arrive as
    // the next in the same spacing. Changing the spacing means moving 0.58 as well.
    for (int i = 0; i < 4; ++i) Chime(mix, 0.3 + 0.07 * i, run[i], 0.45f, 0.45f);
    for (const int note : {67, 71, 74})  // G4 B4 D5, held under the run
        mix.AddTone(0.58, Tone{.wave = Wave::Triangle,
                               .frequency = NoteFrequency(note),
                               .held = 0.35f,
                               .envelope = {0.02f, 0.15f, 0.6f, 0.4f},
                               .amplitude = 0.16f,
                               .vibratoHz = 5.5f,
                               .vibratoSemitones = 0.08f});
    Chime(mix, 0.58, 98, 0.35f, 0.7f);  // D7 sparkle on top
    return Finish("purchase.ogg", "purchase", mix, -4.0f);
}

// The index seeds all the variation, so each step comes out the same on every render. File names
// count from 1: index 0 becomes step_soft_1.ogg.
Sound SoftStep(int i) {
    Noise vary(100u + std::uint32_t(i));
    Mix mix(1, Frames(0.14f), false);
    // Values are drawn from vary in written order: release, low-pass edge, then the pitch of the
    // thud below. Adding or moving a draw shifts the later ones and changes the existing steps.
    mix.AddNoise(0.0, NoiseHit{.held = 0.01f,
                               .envelope = {0.002f, 0.02f, 0.4f, vary.Range(0.05f, 0.08f)},
                               .amplitude = 0.6f,
                               .lowPassHz = vary.Range(900.0f, 1500.0f),
                               .highPassHz = 120,
                               .seed = 200u + std::uint32_t(i)});
    mix.AddTone(0.0, Tone{.wave = Wave::Sine,
                          .frequency = vary.Range(95.0f, 125.0f),
                          .frequencyEnd = 60,
                          .held = 0.01f,
                          .envelope = {0.002f, 0.02f, 0.5f, 0.06f},
                          .amplitude = 0.5f});
    // A little grit, like sand under a sole.
    mix.AddNoise(0.012, NoiseHit{.held = 0.005f,
                                 .envelope = {0.001f, 0.01f, 0.3f, 0.03f},
                                 .amplitude = 0.15f,
                                 .highPassHz = 3500,
                                 .seed = 300u + std::uint32_t(i)});
    return Finish("step_soft_" + std::to_string(i + 1) + ".ogg", "footsteps_soft", mix, -9.0f,
                  SoundKind::Footstep);
}

// Four armour steps that differ as real ones do: which plate rings, how hard the heel lands, whether the toe
// follows with a second knock, and how long the ring lasts.
Sound MetalStep(int i) {
    // thud and ring are in Hz, decay and knockAfter in seconds; scrape scales the scraping noise
    // and ratios multiply ring. A zero knockAfter or scrape leaves that part out.
    struct Plate {
        float thud, ring, decay, knockAfter, scrape;
        float ratios[4];
    };
    static const Plate plates[] = {
        {82.0f, 1150.0f, 0.16f, 0.0f, 0.0f, {1.0f, 2.31f, 3.73f, 5.12f}},
        {68.0f, 820.0f, 0.22f, 0.055f, 0.0f, {1.0f, 2.76f, 4.07f, 6.33f}},
        {95.0f, 1480.0f, 0.11f, 0.0f, 0.35f, {1.0f, 1.93f, 3.17f, 4.48f}},
        {74.0f, 980.0f, 0.19f, 0.08f, 0.2f, {1.0f, 2.52f, 3.41f, 5.89f}},
    };
    const Plate& p = plates[i % 4];
    Noise vary(400u + std::uint32_t(i));
    Mix mix(1, Frames(0.3f), false);
    // One knock of the plate, with strength scaling each layer. vary is captured by reference, so
    // a second hit draws new values and does not simply copy the first.
    auto hit = [&](double at, float strength, std::uint32_t seed) {
        mix.AddTone(at, Tone{.wave = Wave::Sine,
                             .frequency = p.thud * vary.Range(0.95f, 1.05f),
                             .frequencyEnd = 45,
                             .held = 0.02f,
                             .envelope = {0.002f, 0.03f, 0.6f, 0.1f},
                             .amplitude = 0.7f * strength});
        mix.AddNoise(at, NoiseHit{.held = 0.008f,
                                  .envelope = {0.001f, 0.02f, 0.3f, 0.05f},
                                  .amplitude = 0.4f * strength,
                                  .lowPassHz = vary.Range(1800.0f, 3200.0f),
                                  .seed = seed});
        // Inharmonic partials give the clank of armour plates.
        for (int k = 0; k < 4; ++k) {
            // Higher partials are quieter and shorter: a decay of 0.16 s falls to about 0.074 s at
            // k = 3. The factor 1 - 0.18k turns negative from k = 6, which limits how many
            // partials this formula can serve.
            mix.AddTone(at + 0.002,
                        Tone{.wave = Wave::Sine,
                             .frequency = p.ring * p.ratios[k] * vary.Range(0.98f, 1.02f),
                             .held = 0.004f,
                             .envelope = {0.001f, 0.01f, 0.6f, p.decay * (1.0f - 0.18f * float(k))},
                             .amplitude = 0.18f * strength / float(k + 1)});
        }
    };
    hit(0.0, 1.0f, 500u + std::uint32_t(i));
    // The fourth plate's second knock rings until about 0.08 + 0.006 + 0.19 = 0.28 s, just inside
    // the 0.3 s mix, so longer values need a longer mix.
    if (p.knockAfter > 0) hit(p.knockAfter, 0.45f, 520u + std::uint32_t(i));
    if (p.scrape > 0)
        mix.AddNoise(0.01, NoiseHit{.held = 0.03f,
                                    .envelope = {0.005f, 0.02f, 0.5f, 0.04f},
                                    .amplitude = 0.2f * p.scrape,
                                    .lowPassHz = 6000,
                                    .highPassHz = 2500,
                                    .seed = 540u + std::uint32_t(i)});
    return Finish("step_metal_" + std::to_string(i + 1) + ".ogg", "footsteps_metal", mix, -8.0f,
                  SoundKind::Footstep);
}

}  // namespace

// The order here carries through RenderAll into the manifest.
std::vector<Sound> RenderEffects() {
    std::vector<Sound> out;
    out.push_back(Click());
    out.push_back(Turn());
    out.push_back(Jump());
    out.push_back(Diamond());
    out.push_back(Artefact());
    out.push_back(LevelWon());
    out.push_back(ChapterWon());
    out.push_back(WorldWon());
    out.push_back(LevelLost());
    out.push_back(Purchase());
    return out;
}

std::vector<Sound> RenderFootsteps() {
    std::vector<Sound> out;
    for (int i = 0; i < 4; ++i) out.push_back(SoftStep(i));
    for (int i = 0; i < 4; ++i) out.push_back(MetalStep(i));
    return out;
}

}  // namespace tapway::sounds
