#pragma once
// The one-shot voices both backends keep per source; when the pool is full the oldest gives way.
#include <cstddef>
#include <cstdint>

namespace engine::audio_detail {

// Finds the oldest one-shot over a map of sources whose values hold `oneShots` with a `serial`.
template <class SourceMap, class Source>
bool FindOldestOneShot(SourceMap& sources, Source*& owner, std::size_t& index) {
    std::uint64_t oldest = UINT64_MAX;
    owner = nullptr;
    for (auto& [id, s] : sources) {
        for (std::size_t i = 0; i < s.oneShots.size(); ++i) {
            if (s.oneShots[i].serial < oldest) {
                oldest = s.oneShots[i].serial;
                owner = &s;
                index = i;
            }
        }
    }
    return owner != nullptr;
}

}  // namespace engine::audio_detail
