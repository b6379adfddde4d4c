#pragma once
// The game's icon, painted by the same shape code as the interface sprites: the logo's badge (an
// orange rounded square with a dark arrow up and a white arrow right, a road that turns).
#include <cstdint>
#include <vector>

namespace tapway {

// RGBA rows, top first, `size` x `size` pixels with transparent corners.
std::vector<std::uint8_t> PaintAppIcon(int size);

}  // namespace tapway
