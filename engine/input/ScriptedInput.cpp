#include "engine/input/ScriptedInput.h"

#include <memory>
#include <sstream>

#include "engine/core/Engine.h"

namespace engine {

std::optional<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string* error) {
    ScriptedInput script;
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
        long long frame;
        try {
            size_t used = 0;
            frame = std::stoll(first, &used);
            if (used != first.size() || frame < 0) return fail("bad frame number '" + first + "'");
        } catch (...) {
            return fail("bad frame number '" + first + "'");
        }
        std::string verb;
        if (!(ls >> verb)) return fail("missing event");
        using T = InputEvent::Type;
        if (verb == "back") {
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
            script.Add(frame, {T::KeyDown, {}, 0, key});
            script.Add(frame + 1, {T::KeyUp, {}, 0, key});
            continue;
        }
        float x, y;
        if (!(ls >> x >> y)) return fail("'" + verb + "' needs x and y");
        const Vec2 p{x, y};
        if (verb == "tap")
            script.AddTap(frame, p);
        else if (verb == "down")
            script.Add(frame, {T::PointerDown, p});
        else if (verb == "up")
            script.Add(frame, {T::PointerUp, p});
        else if (verb == "move")
            script.Add(frame, {T::PointerMove, p});
        else
            return fail("unknown event '" + verb + "'");
    }
    return script;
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
