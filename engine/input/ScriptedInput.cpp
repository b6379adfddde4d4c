/*
 * Reads input scripts into entries stamped with a frame number, replays them, and writes events
 * back as script lines. Load hands the file's text to Parse, which gives up at the first bad line.
 * Attach registers a source that queues the entries whose frame equals the engine clock's count.
 * Format and Parse share one key name table, so recorded key names read back as the same keys.
 */
#include "engine/input/ScriptedInput.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <utility>

#include "engine/core/Decimal.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

// The array size must match the rows, since a spare slot would hold a null name that KeyNamed then
// compares with. Key::Other has no row because KeyNamed returns it for an unknown name.
constexpr std::array<std::pair<Key, const char*>, 13> kKeyNames{{{Key::Back, "back"},
                                                                 {Key::Space, "space"},
                                                                 {Key::Return, "return"},
                                                                 {Key::Backspace, "backspace"},
                                                                 {Key::Left, "left"},
                                                                 {Key::Right, "right"},
                                                                 {Key::Up, "up"},
                                                                 {Key::Down, "down"},
                                                                 {Key::F1, "f1"},
                                                                 {Key::Pause, "pause"},
                                                                 {Key::Tab, "tab"},
                                                                 {Key::BackTab, "backtab"},
                                                                 {Key::Fullscreen, "fullscreen"}}};

Key KeyNamed(const std::string& name) {
    for (const auto& [key, keyName] : kKeyNames)
        if (name == keyName) return key;
    return Key::Other;
}

const char* NameOf(Key key) {
    for (const auto& [k, keyName] : kKeyNames)
        if (k == key) return keyName;
    return nullptr;
}

// Plain decimal digits, no sign or leading zero, at most kMaxFrame: a frame and the one after it (a
// key's release) always fit.
bool ReadFrame(const std::string& text, long long& out) {
    // "0" passes but "007" does not, so a frame number has one spelling. Testing for empty first
    // also protects the look at text[0].
    if (text.empty() || (text.size() > 1 && text[0] == '0')) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // A digit string too long for long long comes back as an error code, and out is compared with
    // the limit only once the read has succeeded.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && out <= ScriptedInput::kMaxFrame;
}

// A plain decimal coordinate: no hexadecimal, no infinity or NaN, within +-kMaxCoordinate.
bool ReadCoordinate(const std::string& text, float& out) {
    if (text.empty()) return false;
    // The filter turns away "inf", "nan" and "0x10" before the number is read, yet lets "1e3"
    // through as 1000.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+'))
            return false;
    const auto [end, ec] =
        decimal::Read(text.data(), text.data() + text.size(), out, std::chars_format::general);
    // Reading must reach the end of the word, so "1.2.3" fails although it starts with a valid
    // number.
    return ec == std::errc{} && end == text.data() + text.size() && std::isfinite(out) &&
           std::fabs(out) <= ScriptedInput::kMaxCoordinate;
}

}  // namespace

std::optional<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string* error) {
    ScriptedInput script;
    // The size is checked before the text is copied into a stream.
    if (text.size() > kMaxScriptBytes) {
        if (error) *error = "input script larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return std::nullopt;
    }
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    // Captures lineNo by reference, so the message names the line being read at the time of the
    // call. The nullopt it returns converts to Parse's result type.
    auto fail = [&](const std::string& why) {
        if (error) *error = "input script line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string first;
        // Extraction skips leading blanks, so a line of spaces and an indented '#' line are both
        // passed over.
        if (!(ls >> first) || first[0] == '#') continue;
        long long frame = 0;
        if (!ReadFrame(first, frame))
            return fail("bad frame number '" + first + "' (0 to " + std::to_string(kMaxFrame) + ")");
        std::string verb;
        if (!(ls >> verb)) return fail("missing event");
        using T = InputEvent::Type;
        // True when another word follows that does not open a comment: "back # note" is accepted,
        // "back now" is refused.
        const auto rest = [&ls] {
            std::string extra;
            return (ls >> extra) && extra[0] != '#';
        };
        if (verb == "back") {
            if (rest()) return fail("'back' takes nothing after it");
            // The press and its release are separate entries: "10 back" goes down in frame 10 and
            // up in 11. Without the second one the key would stay held and later presses of it
            // would be ignored.
            script.Add(frame, {T::KeyDown, {}, 0, Key::Back});
            script.Add(frame + 1, {T::KeyUp, {}, 0, Key::Back});
            continue;
        }
        if (verb == "key" || verb == "keydown" || verb == "keyup") {
            std::string name;
            // A missing name leaves the string empty, which matches no row and is reported as an
            // unknown key.
            ls >> name;
            const Key key = KeyNamed(name);
            if (key == Key::Other) return fail("unknown key '" + name + "'");
            if (rest()) return fail("'" + verb + "' takes one name");
            // "key" adds both a press and a release one frame later, while "keydown" and "keyup"
            // add a single entry at the given frame.
            if (verb != "keyup") script.Add(frame, {T::KeyDown, {}, 0, key});
            if (verb == "key") script.Add(frame + 1, {T::KeyUp, {}, 0, key});
            if (verb == "keyup") script.Add(frame, {T::KeyUp, {}, 0, key});
            continue;
        }
        if (verb == "text") {
            std::string typed;
            // Takes everything up to the end of the line, inner spaces and '#' included, which is
            // why rest() is not consulted here. Blanks before the first character are lost.
            std::getline(ls >> std::ws, typed);
            if (typed.empty()) return fail("'text' needs its characters");
            InputEvent e{T::Text};
            e.text = typed;
            script.Add(frame, std::move(e));
            continue;
        }
        const bool touch = verb == "touchdown" || verb == "touchmove" || verb == "touchup";
        if (!touch && verb != "tap" && verb != "down" && verb != "up" && verb != "move" && verb != "wheel")
            return fail("unknown event '" + verb + "'");
        int finger = 0;
        // The finger is read only for touch verbs; for the others the next word is already x.
        if (touch && (!(ls >> finger) || finger < 0 || finger > kMaxFinger))
            return fail("'" + verb + "' needs a finger id from 0 to " + std::to_string(kMaxFinger));
        // Coordinates are taken as words first, so that ReadCoordinate can apply its rules and the
        // message can quote what was written.
        std::string xs, ys;
        float x = 0, y = 0;
        if (!(ls >> xs >> ys)) return fail("'" + verb + "' needs x and y");
        if (!ReadCoordinate(xs, x) || !ReadCoordinate(ys, y))
            return fail("'" + verb + "' needs x and y as plain numbers within " +
                        std::to_string(int(kMaxCoordinate)) + ", not '" + xs + " " + ys + "'");
        if (rest()) return fail("'" + verb + "' takes only " + (touch ? "a finger, x and y" : "x and y"));
        // A tap stays one entry and gets its release from QueueTap during replay; the other verbs
        // here become one event each.
        const Vec2 p{x, y};
        if (touch)
            script.Add(frame, {verb == "touchdown"   ? T::TouchDown
                               : verb == "touchmove" ? T::TouchMove
                                                     : T::TouchUp,
                               p, finger});
        else if (verb == "tap")
            script.AddTap(frame, p);
        else if (verb == "down")
            script.Add(frame, {T::PointerDown, p});
        else if (verb == "up")
            script.Add(frame, {T::PointerUp, p});
        else if (verb == "wheel")
            script.Add(frame, {T::Wheel, p});
        else
            script.Add(frame, {T::PointerMove, p});
    }
    return script;
}

std::string ScriptedInput::Format(long long frame, const InputEvent& e) {
    using T = InputEvent::Type;
    // Room enough for the longest numeric line: 20 characters of frame, 9 of verb, 11 of finger
    // id, 15 for each coordinate and 4 spaces make 74.
    char line[160];
    // Nine significant digits carry a float exactly.
    auto point = [&](const char* verb) {
        std::snprintf(line, sizeof line, "%lld %s %.9g %.9g", frame, verb, double(e.position.x),
                      double(e.position.y));
        return std::string(line);
    };
    auto touch = [&](const char* verb) {
        std::snprintf(line, sizeof line, "%lld %s %d %.9g %.9g", frame, verb, e.id, double(e.position.x),
                      double(e.position.y));
        return std::string(line);
    };
    switch (e.type) {
        case T::PointerDown:
            return point("down");
        case T::PointerUp:
            return point("up");
        case T::PointerMove:
            return point("move");
        case T::Wheel:
            return point("wheel");
        case T::TouchDown:
            return touch("touchdown");
        case T::TouchMove:
            return touch("touchmove");
        case T::TouchUp:
            return touch("touchup");
        case T::KeyDown:
        case T::KeyUp: {
            // Key::Other has no name, so such an event gives an empty line.
            const char* name = NameOf(e.key);
            if (!name) return {};
            return std::to_string(frame) + (e.type == T::KeyDown ? " keydown " : " keyup ") + name;
        }
        case T::Text:
            // Parse skips blanks before the text, so " hi" would come back as "hi", and a line
            // break would split the event over two lines. Text has no length limit, so it is
            // joined as a string and not put through the fixed buffer.
            if (e.text.empty() || e.text.find_first_of("\r\n") != std::string::npos ||
                e.text.front() == ' ' || e.text.front() == '\t')
                return {};
            return std::to_string(frame) + " text " + e.text;
    }
    return {};
}

std::optional<ScriptedInput> ScriptedInput::Load(const std::string& path, std::string* error) {
    files::ReadResult file = files::ReadUserFile(path, kMaxScriptBytes);
    if (!file) {
        if (error) *error = file.error;
        return std::nullopt;
    }
    return Parse(file.data, error);
}

void ScriptedInput::Attach(InputService& input) {
    // The source holds its own shared copy, so it keeps working after this object is gone, and
    // entries added after Attach are not replayed.
    auto entries = std::make_shared<std::vector<Entry>>(entries_);
    input.AddSource([entries](InputService& in) {
        const long long frame = Engine::Get().clock().frameCount();
        // The whole list is scanned each frame, so entries need not be sorted by frame; those of
        // one frame are queued in list order. An entry whose frame the clock never shows to the
        // source is not replayed.
        for (const Entry& e : *entries) {
            if (e.frame != frame) continue;
            if (e.tap)
                in.QueueTap(e.event.position);
            else
                in.Queue(e.event);
        }
    });
}

}  // namespace engine
