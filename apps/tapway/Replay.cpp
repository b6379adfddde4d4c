/*
 * Turns a run into replay text and back, and checks a played-back run against its recording. The
 * recorder gathers input events as script lines numbered by the engine's frame count, and
 * WriteReplay takes such lines between the header and the trace. ParseReplay walks the same layout
 * in one pass, header up to `events`, events up to `trace`, then the trace, and gives up at the
 * first fault. CompareTraces counts on lines that start with a frame number, which ParseReplay has
 * checked for the recorded side.
 */
#include "apps/tapway/Replay.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "apps/tapway/Options.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"

namespace tapway {
namespace {

constexpr int kFormat = 2;
constexpr std::string_view kMagic = "tapway-replay";

// Takes a whole decimal within [min, max] and leaves `out` alone otherwise. The first-character
// test turns away the leading blanks and '+' that strtoll would accept; a lone '-' fails because
// strtoll stops on it.
bool ReadInteger(const std::string& text, long long min, long long max, long long& out) {
    if (text.empty() || !(text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) return false;
    char* end = nullptr;
    // strtoll reports overflow through errno but never clears it, so an older error would fail a
    // good number.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

long long FrameOf(const std::string& line) { return std::strtoll(line.c_str(), nullptr, 10); }

}  // namespace

std::optional<std::string> CompareTraces(const std::vector<std::string>& recorded,
                                         const std::vector<std::string>& replayed, long long frames) {
    // Drops lines at or past `frames` on both sides: ParseReplay may cap the run below what the
    // recorded trace covers.
    const auto within = [frames](const std::vector<std::string>& lines) {
        std::vector<std::string> kept;
        for (const std::string& line : lines)
            if (FrameOf(line) < frames) kept.push_back(line);
        return kept;
    };
    const std::vector<std::string> a = within(recorded), b = within(replayed);
    // Runs to the longer list, so a trace that ends early differs too: if the recording goes on
    // with a line at frame 120 and the replay has no more, the message names frame 120 and
    // 'nothing more'.
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string* was = i < a.size() ? &a[i] : nullptr;
        const std::string* now = i < b.size() ? &b[i] : nullptr;
        if (was && now && *was == *now) continue;
        const long long frame = std::min(was ? FrameOf(*was) : frames, now ? FrameOf(*now) : frames);
        return "the run parts from its recording at frame " + std::to_string(frame) + ": recorded '" +
               (was ? *was : std::string("nothing more")) + "', replayed '" +
               (now ? *now : std::string("nothing more")) + "'";
    }
    return std::nullopt;
}

std::string WriteReplay(const ReplayHeader& h, const std::vector<std::string>& eventLines,
                        const std::vector<std::string>& traceLines) {
    std::ostringstream out;
    char dt[64];
    // 17 significant digits bring back the exact double. From kMinFixedDt up, %g uses no exponent,
    // so the text stays a plain decimal for ParseFixedDt.
    std::snprintf(dt, sizeof dt, "%.17g", h.fixedDt);
    out << kMagic << ' ' << kFormat << '\n'
        << "game-version " << h.gameVersion << '\n'
        << "fixed-dt " << dt << '\n'
        << "seed " << h.seed << '\n'
        << "world " << h.world << '\n'
        << "chapter " << h.chapter << '\n'
        << "level " << h.level << '\n'
        << "chapters " << h.chapters << '\n'
        << "autoplay " << (h.autoplay ? 1 : 0) << '\n'
        << "online " << (h.online ? 1 : 0) << '\n'
        << "frames " << h.frames << '\n'
        << "record " << h.record << '\n'
        << "events\n";
    // Header values and these lines go out unescaped, so a line break inside one would split it
    // into two items when read back.
    for (const std::string& line : eventLines) out << line << '\n';
    out << "trace\n";
    for (const std::string& line : traceLines) out << line << '\n';
    return out.str();
}

std::optional<Replay> ParseReplay(std::string_view text, std::string* error) {
    Replay replay;
    ReplayHeader& h = replay.header;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    // Returns nullopt so that a caller can report and leave in one statement; `error` may be null,
    // and a lineNo of 0 leaves out the line prefix.
    auto fail = [&](const std::string& why) -> std::optional<Replay> {
        if (error) *error = (lineNo > 0 ? "line " + std::to_string(lineNo) + ": " : std::string()) + why;
        return std::nullopt;
    };
    if (!std::getline(in, line)) return fail("empty file, not a replay");
    ++lineNo;
    {
        std::istringstream first(line);
        std::string magic, format;
        long long version = 0;
        if (!(first >> magic >> format) || magic != kMagic || !ReadInteger(format, 1, 1000000, version))
            return fail("not a replay (it must start with '" + std::string(kMagic) + " <format>')");
        h.format = int(version);
    }
    bool sawFrames = false, sawRecord = false, sawEvents = false;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line == "events") {
            sawEvents = true;
            break;
        }
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        // Only the first space splits, so a record's JSON keeps its own spaces. Without a space
        // the whole line is the key and the value is empty.
        const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        long long n = 0;
        auto integer = [&](long long min, long long max) {
            if (!ReadInteger(value, min, max, n)) {
                fail("bad value '" + value + "' for " + key);
                return false;
            }
            return true;
        };
        if (key == "game-version") {
            h.gameVersion = value;
        } else if (key == "fixed-dt") {
            // The command line's rule: a replay runs no frame time a player could not ask for.
            if (!ParseFixedDt(value, h.fixedDt))
                return fail("bad value '" + value + "' for fixed-dt (seconds between 0.0001 and 1)");
        } else if (key == "seed") {
            // ReadInteger works in signed long long, so a seed goes up to 2^63 - 1.
            if (!integer(0, 0x7fffffffffffffffLL)) return fail("bad value '" + value + "' for seed");
            h.seed = (unsigned long long)n;
        } else if (key == "world" || key == "chapter" || key == "level" || key == "chapters") {
            const long long max = key == "world" ? 3 : key == "chapter" ? 10 : key == "level" ? 24 : 30;
            // 0 for world, chapter and level: the run starts at the main menu.
            if (!integer(key == "chapters" ? 1 : 0, max)) return fail("bad value '" + value + "' for " + key);
            (key == "world"     ? h.world
             : key == "chapter" ? h.chapter
             : key == "level"   ? h.level
                                : h.chapters) = int(n);
        } else if (key == "autoplay") {
            if (!integer(0, 1)) return fail("bad value '" + value + "' for autoplay");
            h.autoplay = n == 1;
        } else if (key == "online") {
            if (!integer(0, 1)) return fail("bad value '" + value + "' for online");
            h.online = n == 1;
        } else if (key == "frames") {
            if (!integer(1, 100000000)) return fail("bad value '" + value + "' for frames");
            h.frames = n;
            sawFrames = true;
        } else if (key == "record") {
            // Only the opening brace is checked here; the JSON itself is not parsed.
            if (value.empty() || value.front() != '{') return fail("the record must be a JSON object");
            h.record = value;
            sawRecord = true;
        }
        // Any other key comes from a newer game and is skipped.
    }
    // Checked first, because a file cut short in its header may lack the other two as well. Header
    // keys not checked here keep ReplayHeader's defaults when absent.
    if (!sawEvents) return fail("no 'events' line: the file is cut short");
    if (!sawFrames) return fail("no frame count in the header");
    if (!sawRecord) return fail("no starting record in the header");
    // World 2, chapter 0, level 5 gives one zero and is refused; three zeros or none pass.
    const int zeros = (h.world == 0) + (h.chapter == 0) + (h.level == 0);
    if (zeros != 0 && zeros != 3)
        return fail("world, chapter and level are all 0 (a start at the main menu) or all a level's");
    std::ostringstream events;
    for (std::string rest; std::getline(in, rest);) {
        ++lineNo;
        if (rest == "trace") {
            // Set even when no lines follow, so an empty trace can be told from a file without
            // one.
            replay.hasTrace = true;
            for (std::string entry; std::getline(in, entry);) {
                ++lineNo;
                if (entry.empty()) continue;
                const size_t space = entry.find(' ');
                long long frame = 0;
                if (space == std::string::npos ||
                    !ReadInteger(entry.substr(0, space), 0, engine::ScriptedInput::kMaxFrame, frame))
                    return fail("trace: '" + entry + "' does not start with a frame number");
                replay.trace.push_back(entry);
            }
            break;
        }
        events << rest << '\n';
    }
    replay.events = events.str();
    std::string scriptError;
    const auto script = engine::ScriptedInput::Parse(replay.events, &scriptError);
    if (!script) {
        // The line count now stands at the last line read, not at the script's error, so the
        // prefix is dropped.
        lineNo = 0;
        return fail("events: " + scriptError);
    }
    // What the file holds bounds how long it runs: a tiny file never keeps a core busy for hours.
    long long lastEvent = 0;
    for (const auto& entry : script->entries()) lastEvent = std::max(lastEvent, entry.frame);
    // With the last event at frame 500, a header asking for 100000 frames is cut to 36500, while
    // one asking for 300 keeps 300. Without events the limit is 36000.
    h.frames = std::min(h.frames, lastEvent + kMaxFramesAfterLastEvent);
    return replay;
}

// The observer holds `this`, so the recorder must stay alive and in place while the input service
// can call it. Events that Format gives no text for are left out.
void ReplayRecorder::Attach(engine::InputService& input) {
    input.SetObserver([this](const std::vector<engine::InputEvent>& events) {
        const long long frame = engine::Engine::Get().clock().frameCount();
        for (const engine::InputEvent& e : events) {
            std::string line = engine::ScriptedInput::Format(frame, e);
            if (!line.empty()) lines_.push_back(std::move(line));
        }
    });
}

}  // namespace tapway
