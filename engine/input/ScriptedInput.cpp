#include "engine/input/ScriptedInput.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

// Digits only, no sign and no leading zero, within 0..kMaxFrame.
bool ReadFrame(const std::string& text, long long& out) {
    if (text.empty() || (text.size() > 1 && text[0] == '0')) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && out <= ScriptedInput::kMaxFrame;
}

// A plain decimal coordinate: no hexadecimal, no infinity or NaN, within +-kMaxCoordinate.
bool ReadCoordinate(const std::string& text, float& out) {
    if (text.empty()) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+'))
            return false;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
    return ec == std::errc{} && end == text.data() + text.size() && std::isfinite(out) &&
           std::fabs(out) <= ScriptedInput::kMaxCoordinate;
}

}  // namespace

std::optional<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string* error) {
    ScriptedInput script;
    if (text.size() > kMaxScriptBytes) {
        if (error) *error = "input script larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return std::nullopt;
    }
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "input script line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string first;
        if (!(ls >> first) || first[0] == '#') continue;
        long long frame = 0;
        if (!ReadFrame(first, frame))
            return fail("bad frame number '" + first + "' (0 to " + std::to_string(kMaxFrame) + ")");
        std::string verb;
        if (!(ls >> verb)) return fail("missing event");
        using T = InputEvent::Type;
        const auto rest = [&ls] {
            std::string extra;
            return (ls >> extra) && extra[0] != '#';
        };
        if (verb == "back") {
            if (rest()) return fail("'back' takes nothing after it");
            script.Add(frame, {T::KeyDown, {}, 0, Key::Back});
            script.Add(frame + 1, {T::KeyUp, {}, 0, Key::Back});
            continue;
        }
        if (verb == "key") {
            std::string name;
            ls >> name;
            Key key = name == "space"    ? Key::Space
                      : name == "return" ? Key::Return
                      : name == "f1"     ? Key::F1
                                         : Key::Other;
            if (key == Key::Other) return fail("unknown key '" + name + "'");
            if (rest()) return fail("'key' takes one name");
            script.Add(frame, {T::KeyDown, {}, 0, key});
            script.Add(frame + 1, {T::KeyUp, {}, 0, key});
            continue;
        }
        if (verb != "tap" && verb != "down" && verb != "up" && verb != "move")
            return fail("unknown event '" + verb + "'");
        std::string xs, ys;
        float x = 0, y = 0;
        if (!(ls >> xs >> ys)) return fail("'" + verb + "' needs x and y");
        if (!ReadCoordinate(xs, x) || !ReadCoordinate(ys, y))
            return fail("'" + verb + "' needs x and y as plain numbers within " +
                        std::to_string(int(kMaxCoordinate)) + ", not '" + xs + " " + ys + "'");
        if (rest()) return fail("'" + verb + "' takes only x and y");
        const Vec2 p{x, y};
        if (verb == "tap")
            script.AddTap(frame, p);
        else if (verb == "down")
            script.Add(frame, {T::PointerDown, p});
        else if (verb == "up")
            script.Add(frame, {T::PointerUp, p});
        else
            script.Add(frame, {T::PointerMove, p});
    }
    return script;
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
    auto entries = std::make_shared<std::vector<Entry>>(entries_);
    input.AddSource([entries](InputService& in) {
        const long long frame = Engine::Get().clock().frameCount();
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
