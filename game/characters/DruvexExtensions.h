#pragma once
// Small colour helpers of the shop's popups.
#include "engine/core/Math.h"

namespace tapway {

struct DruvexExtensions {
    // A colour from 0-255 channels.
    static engine::Vec4 ReturnColorByRGBA(float r, float g, float b, float a) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

}  // namespace tapway
