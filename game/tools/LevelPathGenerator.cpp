/*
 * Connects the road generator to a scene: each run stores the new layout and then hands it to the
 * builder, if one is set.
 */
#include "game/tools/LevelPathGenerator.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace tapway {

void LevelPathGenerator::Start() {
    GenerateLevel();
    if (generateButton) {
        // The listener holds a Ref and tests it on each click, since the button may outlive this
        // component.
        engine::Ref<LevelPathGenerator> self(*this);
        generateButton->onClick.AddListener([self] {
            if (self) self->GenerateLevel();
        });
    }
}

void LevelPathGenerator::RestorePickableObjects() {
    if (!levelJewelsHolder) return;
    for (engine::Transform* jewel : levelJewelsHolder->children()) jewel->gameObject().SetActive(true);
}

const LevelLayout& LevelPathGenerator::GenerateLevel() {
    layout_ = GenerateLevelLayout(Settings(), draw);
    if (builder) builder(layout_);
    return layout_;
}

}  // namespace tapway
