#include "game/tools/LevelPathGenerator.h"

namespace tapway {

void LevelPathGenerator::Start() {
    GenerateLevel();
    if (generateButton) {
        engine::Ref<LevelPathGenerator> self(*this);
        generateButton->onClick.AddListener([self] {
            if (self) self->GenerateLevel();
        });
    }
}

const LevelLayout& LevelPathGenerator::GenerateLevel() {
    layout_ = GenerateLevelLayout(Settings(), draw);
    if (builder) builder(layout_);
    return layout_;
}

}  // namespace tapway
