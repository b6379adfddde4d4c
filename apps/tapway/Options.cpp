/*
 * Turns the command line into an Options value, or into one message saying what is wrong with it.
 * ParseOptions goes through the arguments once, checking each value as it is read with the strict
 * number parsers above it, and then tests which options may stand together. Those tests wait until
 * the loop is over, so the order of the options on the command line does not matter to them. The
 * first error ends the parse and no partly filled Options is returned.
 */
#include "apps/tapway/Options.h"

#include <charconv>
#include <optional>
#include <utility>

#include "engine/core/Decimal.h"

namespace tapway {
namespace {
// Plain decimal digits: no sign, space, leading zero or other base.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    // Eighteen digits always fit in a long long, so the conversion below cannot overflow. "0" is
    // accepted and "007" is not.
    if (text.empty() || text.size() > 18 || (text.size() > 1 && text[0] == '0')) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size() || v < min || v > max) return false;
    // Written only once everything has passed, so a refused text leaves the caller's value as it
    // was.
    out = v;
    return true;
}

// Plain decimal digits with an optional fraction ("0.016", "1"): no sign, exponent, space or other base.
bool ParseDouble(const std::string& text, double min, double max, double& out) {
    // With no dot, substr takes the whole text. "0.016" has the whole part "0" and passes; ".5"
    // has an empty one and "00.5" a leading zero, so both are refused, as is "1." by the test for
    // a dot at the end.
    const size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    if (whole.empty() || (whole.size() > 1 && whole[0] == '0')) return false;
    if (dot != std::string::npos && dot + 1 == text.size()) return false;
    // Only the first dot is excused, so "1.2.3" fails at its second one. Signs and exponents fail
    // here too, before the conversion sees them.
    for (size_t i = 0; i < text.size(); ++i)
        if (i != dot && (text[i] < '0' || text[i] > '9')) return false;
    double v = 0;
    const auto [end, ec] =
        engine::decimal::Read(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (ec != std::errc{} || end != text.data() + text.size() || !(v >= min && v <= max)) return false;
    out = v;
    return true;
}
}  // namespace

// Both limits are themselves allowed, and out changes only on success.
bool ParseFixedDt(const std::string& text, double& out) {
    return ParseDouble(text, kMinFixedDt, kMaxFixedDt, out);
}

// The defaults and ranges in this text are typed by hand: a change to a limit in ParseOptions or
// to a default in Options has to be made here as well.
std::string UsageText() {
    return R"(Usage: tapway [options]

Options that take a value accept it as the next argument or after "=": --frames 600, --frames=600.

  --help                 show this help and exit
  --version              show the version and exit
  --headless             no window and no sound; a fixed frame time; runs as fast as it can
  --offscreen            render without a display (SDL offscreen driver); for screenshots
  --frames N             quit after N frames
  --fixed-dt SECONDS     frame time of headless and offscreen runs (default 1/60)
  --data-dir DIR         keep the save file and the log in DIR
  --resources DIR        read the game's resources from DIR
  --online | --offline   force internet reachability on or off
  --seed N               seed of the random draws
  --window WxH           window size in pixels (default 540x960)
  --fullscreen           start in full screen
  --no-vsync             do not wait for the display's refresh
  --msaa N               anti-aliasing samples per pixel, 0 for none (default: 4 on a GPU,
                         none on a software rasterizer)
  --screenshot FILE      write the last rendered frame as PNG on exit
  --screenshot-every N DIR   write a PNG every N frames into DIR
  --input-script FILE    feed taps and keys from a script (frame event x y)
  --demo                 run the engine demo scene
  --debug-panel          the tester's panel (always there in a debug build)
  --scene generator      the road generator's test scene: generate, try and export roads
  --autoplay             tap by itself at the right moments
  --advise-taps          log "autoplayer: tap" where --autoplay would tap, and tap nothing: a test
                         that drives the game from outside (a browser) taps then
  --world W --chapter C --level L   start at that level (1-based), whatever is unlocked
  --chapters N           with --autoplay: play N chapters in a row, then quit
  --runs N               with --autoplay: stop after N runs (each ends with its level completed or lost)
  --autoplay-timing BIAS:JITTER   with --autoplay: tap as a person would, each tap BIAS ms late
                         (negative: early) plus up to JITTER ms either way, drawn from --seed
  --report FILE          with --autoplay or --replay: write a JSON summary of the run
  --record FILE          write the run's input to FILE as a replay, from the level given with
                         --world/--chapter/--level or else from the main menu
                         (the run uses a fixed frame time, see --fixed-dt)
  --replay FILE          play a recorded run back headless, on a copy of its starting record
  --language en|ar|fa|hi play in that language (kept in the save like a choice in the options)
)";
}

// Expects the arguments without the program's name, as it starts at index 0. --help and --version
// only set a flag and do not stop the parse, so "--help --bogus" is still an error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    auto fail = [&](const std::string& message) -> std::optional<Options> {
        if (error) *error = message;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        // "--name=value" is "--name value"; the value may be empty, which each option then refuses.
        const std::size_t equals = args[i].rfind("--", 0) == 0 ? args[i].find('=') : std::string::npos;
        const std::string a = args[i].substr(0, equals);
        // Optional, so that "--report=" (a value that is empty) differs from "--report" (no value,
        // take the next argument).
        std::optional<std::string> inlineValue;
        if (equals != std::string::npos) inlineValue = args[i].substr(equals + 1);
        // Gives the option's value, from after the "=" if there is one, else from the next
        // argument, which it steps over by moving i. The next argument is taken whatever it looks
        // like: "--data-dir --headless" names a directory called "--headless".
        auto value = [&](std::string& out) {
            if (inlineValue) {
                // Taking the inline value also clears it. A second call then reads the next
                // argument, and the check at the end of the loop can tell a used value from one
                // left over.
                out = *std::exchange(inlineValue, std::nullopt);
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--offscreen")
            o.offscreen = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--no-vsync")
            o.vsync = false;
        else if (a == "--online")
            o.online = true;
        else if (a == "--offline")
            o.online = false;
        else if (a == "--demo")
            o.demo = true;
        else if (a == "--debug-panel")
            o.debugPanel = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--advise-taps")
            o.adviseTaps = true;
        else if (a == "--scene") {
            if (!value(v) || v != "generator") return fail("--scene needs a scene name: generator");
            o.scene = v;
        } else if (a == "--frames") {
            if (!value(v) || !ParseInt(v, 0, 1LL << 40, n))
                return fail("--frames needs a number of frames (0 or more)");
            o.frames = n;
        } else if (a == "--fixed-dt") {
            if (!value(v) || !ParseFixedDt(v, o.fixedDt))
                return fail("--fixed-dt needs seconds between 0.0001 and 1");
            // Remembered apart from the value, because giving the option switches a windowed run
            // to the simulated clock even when the number equals the default.
            o.fixedDtGiven = true;
        } else if (a == "--seed") {
            // ParseInt's 18-digit limit is met before this maximum, so the largest seed accepted
            // is 999999999999999999.
            if (!value(v) || !ParseInt(v, 0, (1LL << 62), n))
                return fail("--seed needs a non-negative number");
            o.seed = (unsigned long long)n;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a directory");
        } else if (a == "--resources") {
            if (!value(o.resources) || o.resources.empty()) return fail("--resources needs a directory");
        } else if (a == "--msaa") {
            if (!value(v) || !ParseInt(v, 0, 16, n)) return fail("--msaa needs a sample count from 0 to 16");
            o.msaaSamples = int(n);
        } else if (a == "--window") {
            if (!value(v)) return fail("--window needs a size like 540x960");
            const auto x = v.find('x');
            long long w = 0, h = 0;
            // "540x960" splits at the first "x" into 540 and 960. A second "x" would land in the
            // height, where ParseInt refuses it, and so would a missing side, which is empty.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), 64, 16384, w) ||
                !ParseInt(v.substr(x + 1), 64, 16384, h))
                return fail("--window needs a size like 540x960 (each side 64 to 16384), not '" + v + "'");
            o.windowWidth = int(w);
            o.windowHeight = int(h);
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file name");
        } else if (a == "--screenshot-every") {
            if (!value(v) || !ParseInt(v, 1, 1 << 30, n))
                return fail("--screenshot-every needs a frame count and a directory");
            o.screenshotEvery = int(n);
            // The second value of the same option: "--screenshot-every=30 shots" takes 30 from
            // after the "=" and "shots" from the next argument.
            if (!value(o.screenshotDir) || o.screenshotDir.empty())
                return fail("--screenshot-every needs a frame count and a directory");
        } else if (a == "--input-script") {
            if (!value(o.inputScript) || o.inputScript.empty()) return fail("--input-script needs a file");
        } else if (a == "--world" || a == "--chapter" || a == "--level") {
            // The smallest number is 1 because 0 in these fields means "not given", both in the
            // checks below and where the run chooses between the menu and a level.
            const long long max = a == "--world" ? 3 : a == "--chapter" ? 10 : 24;
            if (!value(v) || !ParseInt(v, 1, max, n))
                return fail(a + " needs a number from 1 to " + std::to_string(max));
            (a == "--world" ? o.world : a == "--chapter" ? o.chapter : o.level) = int(n);
        } else if (a == "--chapters") {
            if (!value(v) || !ParseInt(v, 1, 30, n)) return fail("--chapters needs a number from 1 to 30");
            o.chapters = int(n);
        } else if (a == "--runs") {
            if (!value(v) || !ParseInt(v, 1, 1 << 20, n))
                return fail("--runs needs a number of runs (1 or more)");
            o.runs = int(n);
        } else if (a == "--autoplay-timing") {
            // BIAS may be negative (a tap ahead of time); JITTER is a spread either way.
            const std::string bad =
                "--autoplay-timing needs BIAS:JITTER in milliseconds, like 100:80 or -50:40";
            if (!value(v)) return fail(bad);
            const auto colon = v.find(':');
            if (colon == std::string::npos) return fail(bad);
            // The sign is stripped here since ParseInt takes none. For "-50:40" the colon is at 3,
            // so two characters from index 1 give 50, which is negated below, and the rest gives
            // 40. A leading "-" puts the colon at 1 or later, so the length cannot wrap below
            // zero.
            const bool negative = !v.empty() && v[0] == '-';
            long long bias = 0, jitter = 0;
            if (!ParseInt(v.substr(negative ? 1 : 0, colon - (negative ? 1 : 0)), 0, 5000, bias) ||
                !ParseInt(v.substr(colon + 1), 0, 5000, jitter))
                return fail(bad + " (each at most 5000), not '" + v + "'");
            // A flag of its own, because 0:0 is a valid timing that the two numbers could not tell
            // from none.
            o.timing = true;
            o.timingBiasMs = int(negative ? -bias : bias);
            o.timingJitterMs = int(jitter);
        } else if (a == "--language") {
            // The position in this list is the number stored and later passed to
            // SetLanguageForRun, so the order is part of the meaning.
            static const char* const codes[] = {"en", "ar", "fa", "hi"};
            // Cleared first, so that a bad second --language is refused and not hidden by a good
            // one before it.
            o.language = -1;
            if (value(v))
                for (int k = 0; k < 4; ++k)
                    if (v == codes[k]) o.language = k;
            if (o.language < 0) return fail("--language needs one of en, ar, fa, hi");
        } else if (a == "--report") {
            if (!value(o.report) || o.report.empty()) return fail("--report needs a file name");
        } else if (a == "--record") {
            if (!value(o.record) || o.record.empty()) return fail("--record needs a file name");
        } else if (a == "--replay") {
            if (!value(o.replay) || o.replay.empty()) return fail("--replay needs a file");
        } else {
            return fail("unknown option '" + a + "'");
        }
        // Still set only if the option never asked for a value, as in "--headless=1". In that case
        // i has not moved either, so args[i] is still this argument.
        if (inlineValue) return fail(a + " takes no value, not '" + args[i].substr(equals + 1) + "'");
    }
    if (o.headless && (!o.screenshot.empty() || o.screenshotEvery > 0))
        return fail("--headless draws nothing, so it cannot take screenshots; use --offscreen instead");
    if (o.headless && o.offscreen) return fail("--headless and --offscreen exclude each other");
    const bool levelGiven = o.world || o.chapter || o.level;
    // StartApp picks the demo and the generator scene ahead of the branch that attaches the
    // recorder, so a recording combined with them would hold no input.
    if (!o.record.empty() && (!o.replay.empty() || o.demo || !o.scene.empty()))
        return fail(
            "--record cannot be used with --replay, --demo or --scene: it records a level or the "
            "main menu, and those modes have neither");
    if ((o.timing || o.runs > 0) && !o.autoplay) return fail("--autoplay-timing and --runs need --autoplay");
    // The replay file supplies these itself. --seed, --frames, --fixed-dt and --data-dir are not
    // refused here, but PrepareReplay overwrites them with the recording's values and its
    // temporary folder.
    if (!o.replay.empty() && (o.autoplay || levelGiven || o.demo || !o.inputScript.empty()))
        return fail(
            "--replay brings its own level and input: drop --autoplay, --world/--chapter/--level, "
            "--demo and --input-script");
    return o;
}

}  // namespace tapway
