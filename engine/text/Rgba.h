#pragma once

namespace engine::text {

// Straight (not premultiplied) colour, each channel 0..1.
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Rgba&) const = default;
};

}  // namespace engine::text
