#pragma once
// Replays: a run's input frame by frame with what it started from, so playing the file back headless
// gives the same run. Text form, one item a line:
//   tapway-replay <format>              format 2 (1 had no trace); a newer game reads every older format
//   <key> <value>                       header: game-version, fixed-dt, seed, world, chapter, level,
//                                       chapters, autoplay, online, frames, record (the starting progress
//                                       record as compact JSON); unknown keys (from a newer game) are skipped
//   events
//   <frame> <event> ...                 the input script form (engine/input/ScriptedInput.h)
//   trace                               (format 2) what the run did, compared when it is played back:
//   <frame> <what> ...                  the autoplayer's trace lines (game/scenes/Autoplayer.h)
// A recording always runs on a fixed frame time, so a frame is also a fixed number of physics ticks.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace tapway {

struct ReplayHeader {
    int format = 1;
    std::string gameVersion;
    double fixedDt = 1.0 / 60.0;
    unsigned long long seed = 1;
    int world = 1, chapter = 1, level = 1;  // 1-based; all 0: the run starts at the main menu
    int chapters = 1;
    bool autoplay = false;  // recorded from the autoplayer (its taps are in the events)
    bool online = false;    // internet reachability during the run
    long long frames = 0;   // the run's length; the replay stops there
    std::string record;     // compact JSON of the progress record at the start
};

struct Replay {
    ReplayHeader header;
    std::string events;              // input script text
    std::vector<std::string> trace;  // empty for a format 1 file
    bool hasTrace = false;
};

// A replay file holds at most this much: its events are an input script's (8 MB) and its trace.
constexpr std::size_t kMaxReplayBytes = std::size_t(16) << 20;
// A replay runs at most this many frames past its last event (10 minutes at 60 frames a second).
constexpr long long kMaxFramesAfterLastEvent = 36000;

std::string WriteReplay(const ReplayHeader& header, const std::vector<std::string>& eventLines,
                        const std::vector<std::string>& traceLines = {});

// Compares a replayed run's trace with the recorded one over the first `frames` frames: nothing when they
// agree, else a message naming the first frame where they part and what each holds there.
std::optional<std::string> CompareTraces(const std::vector<std::string>& recorded,
                                         const std::vector<std::string>& replayed, long long frames);
// A broken file gives nothing, with `error` saying what is wrong and where. The frame count read is
// capped at kMaxFramesAfterLastEvent past the last event.
std::optional<Replay> ParseReplay(std::string_view text, std::string* error);

// Collects every frame's input events as script lines while it is attached.
class ReplayRecorder {
  public:
    void Attach(engine::InputService& input);
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
};

}  // namespace tapway
