#include "game/content/looks/WorldPalette.h"

#include <algorithm>
#include <array>

namespace tapway::looks {

using engine::Vec4;

const Palette& WorldPalette(int world) {
    static const std::array<Palette, 3> palettes{{
        // Meadow: warm stone road, green hills, a clear blue sky deep enough for the light road to stand out.
        {{0.93f, 0.86f, 0.72f, 1},
         {0.5f, 0.38f, 0.26f, 1},
         {0.86f, 0.55f, 0.35f, 1},
         {0.98f, 0.95f, 0.85f, 1},
         {0.3f, 0.62f, 0.32f, 1},
         {0.5f, 0.8f, 0.4f, 1},
         {0.45f, 0.7f, 0.4f, 1},
         {0.3f, 0.52f, 0.82f, 1},
         {0.55f, 0.55f, 0.6f, 1},
         {0.22f, 0.42f, 0.78f, 1}},
        // Desert dusk: terracotta road, cacti, a dark red dusk the road stands out from.
        {{0.85f, 0.55f, 0.38f, 1},
         {0.5f, 0.28f, 0.2f, 1},
         {0.95f, 0.78f, 0.4f, 1},
         {0.98f, 0.85f, 0.65f, 1},
         {0.35f, 0.55f, 0.3f, 1},
         {0.95f, 0.5f, 0.6f, 1},
         {0.9f, 0.72f, 0.5f, 1},
         {0.5f, 0.2f, 0.22f, 1},
         {0.6f, 0.5f, 0.45f, 1},
         {0.34f, 0.12f, 0.2f, 1}},
        // Night ice: blue-white road, crystals, deep violet fog.
        {{0.75f, 0.85f, 0.95f, 1},
         {0.45f, 0.55f, 0.75f, 1},
         {0.55f, 0.9f, 0.95f, 1},
         {0.9f, 0.95f, 1.0f, 1},
         {0.55f, 0.45f, 0.85f, 1},
         {0.75f, 0.95f, 1.0f, 1},
         {0.25f, 0.28f, 0.45f, 1},
         {0.22f, 0.2f, 0.38f, 1},
         {0.35f, 0.35f, 0.5f, 1},
         {0.1f, 0.1f, 0.3f, 1}},
    }};
    return palettes[size_t(std::clamp(world, 0, 2))];
}

}  // namespace tapway::looks
