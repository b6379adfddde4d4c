#include "game/gameplay/TapControlArea.h"

#include "engine/input/Input.h"

namespace tapway {

void TapControlArea::Update() {
    engine::InputService* input = engine::Input::Service();
    if (!input || !input->tapDown()) return;
    ++presses_;
    // Entries may be added or removed by what they run.
    const std::vector<Entry> entries = triggers;
    for (const Entry& e : entries)
        if (e) e();
}

}  // namespace tapway
