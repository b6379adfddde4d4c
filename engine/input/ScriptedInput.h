#pragma once
// Input fed from a script: events at given frame numbers. Text form, one event a line:
//   <frame> tap <x> <y> | down <x> <y> | up <x> <y> | move <x> <y> | wheel 0 <notches> | back | key <name>
// and, one event each (as recordings write them):
//   <frame> keydown <name> | keyup <name> | touchdown|touchmove|touchup <finger> <x> <y> | text <utf-8>
// Key names: back space return backspace left right up down f1 pause. Blank lines and lines starting
// with '#' are skipped; a '#' after an event (other than text) starts a comment. Frames are plain
// decimal numbers up to kMaxFrame, coordinates plain decimals within kMaxCoordinate, fingers 0 to
// kMaxFinger.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class ScriptedInput {
  public:
    static constexpr long long kMaxFrame = 1LL << 40;
    static constexpr float kMaxCoordinate = 100000.0f;
    static constexpr int kMaxFinger = 64;
    // A script of every frame of an hour at 60 frames a second fits with room to spare.
    static constexpr std::size_t kMaxScriptBytes = std::size_t(8) << 20;

    struct Entry {
        long long frame;
        InputEvent event;
        bool tap = false;
    };

    void Add(long long frame, InputEvent event) { entries_.push_back({frame, std::move(event), false}); }
    void AddTap(long long frame, const Vec2& position) {
        entries_.push_back({frame, {InputEvent::Type::PointerDown, position}, true});
    }
    // Parses the text form; on a bad line returns nullopt with `error` naming the line.
    static std::optional<ScriptedInput> Parse(std::string_view text, std::string* error);
    // One line of the text form that Parse reads back as exactly `event` at `frame`; empty for an event
    // the form cannot carry (a key without a name, text with a line break).
    static std::string Format(long long frame, const InputEvent& event);
    // Reads a script file through the file layer: a regular file of at most kMaxScriptBytes.
    static std::optional<ScriptedInput> Load(const std::string& path, std::string* error);
    // Feeds the events of each frame into `input`.
    void Attach(InputService& input);
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

}  // namespace engine
