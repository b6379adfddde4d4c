#pragma once
// Sets the world's ambient light, fog and sky colour once when the gameplay scene starts.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tapway {

// The colours in force, and how they reach the renderer and the camera.
struct WorldLighting {
    engine::Vec4 ambientColor{0.45f, 0.45f, 0.5f, 1};
    engine::Vec4 fogColor{0.7f, 0.8f, 0.9f, 1};
    engine::Vec4 cameraBackground{0.7f, 0.8f, 0.9f, 1};
    static WorldLighting& Current();
    using Apply = std::function<void(const WorldLighting&, engine::Object* camera)>;
    static void SetApply(Apply apply);
    static void ApplyTo(engine::Object* camera);
};

class AmbientFogAndLightChanger : public engine::Behaviour<AmbientFogAndLightChanger> {
  public:
    struct FogAndLightClass {
        std::string fogAndLightingName;
        engine::Vec4 ambientColor{1};
        engine::Vec4 fogColor{1};
    };

    engine::Ref<engine::Object> GameCamera;
    std::vector<FogAndLightClass> fogAndLights;

    void Awake() override;
    void ApplySettings(int index);
};

}  // namespace tapway
