#pragma once
// Scene-wide look, set by the scene: ambient light, one directional light, linear fog and the sky gradient.
#include "engine/core/Math.h"

namespace engine {

struct RenderSettings {
    static inline Vec4 ambientLight{0.45f, 0.45f, 0.5f, 1};
    static inline bool fog = false;
    static inline Vec4 fogColor{0.7f, 0.8f, 0.9f, 1};
    static inline float fogStartDistance = 20;
    static inline float fogEndDistance = 60;
    // A camera that clears to the sky draws this vertical gradient.
    static inline Vec4 skyTopColor{0.35f, 0.55f, 0.9f, 1};
    static inline Vec4 skyBottomColor{0.85f, 0.9f, 1.0f, 1};
    // The direction the light travels.
    static inline Vec3 lightDirection{0.4f, -1.0f, 0.6f};
    static inline Vec4 lightColor{1, 0.97f, 0.9f, 1};
    static inline float lightIntensity = 0.75f;

    static void Reset() {
        ambientLight = {0.45f, 0.45f, 0.5f, 1};
        fog = false;
        fogColor = {0.7f, 0.8f, 0.9f, 1};
        fogStartDistance = 20;
        fogEndDistance = 60;
        skyTopColor = {0.35f, 0.55f, 0.9f, 1};
        skyBottomColor = {0.85f, 0.9f, 1.0f, 1};
        lightDirection = {0.4f, -1.0f, 0.6f};
        lightColor = {1, 0.97f, 0.9f, 1};
        lightIntensity = 0.75f;
    }
    // Fog blend at view distance `d`: 1 = fully the object's colour, 0 = fully fog.
    static float FogFactor(float d) {
        if (!fog) return 1;
        if (fogEndDistance <= fogStartDistance) return d < fogStartDistance ? 1.0f : 0.0f;
        return glm::clamp((fogEndDistance - d) / (fogEndDistance - fogStartDistance), 0.0f, 1.0f);
    }
};

}  // namespace engine
