#pragma once
// The collection page of the nine artefacts: each tile in its found or not-found look, the artefact
// points and a bar with the share found. It only shows progress.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace tapway {

class LanguageChangerText;

class ArtefactObjectScript : public engine::Behaviour<ArtefactObjectScript> {
  public:
    engine::Ref<engine::Object> ArtefactUnlocked;
    engine::Ref<engine::Object> ArtefactLocked;

    void UpdateArtefactState(int lockState);
};

class ArtefactsPageScript : public engine::Behaviour<ArtefactsPageScript> {
  public:
    static constexpr int kArtefacts = 9;
    static constexpr int kPointsShownUpTo = 999999999;

    std::vector<engine::Ref<ArtefactObjectScript>> allArtefactsScripts;
    engine::Ref<LanguageChangerText> achivPointsText;
    engine::Ref<engine::ui::Image> progressOverviewFillBar;

    void Start() override { InitArtefactsPageInfo(); }
    void InitArtefactsPageInfo();

    int currentArtefactsUnlocked() const { return currentArtefactsUnlocked_; }
    int totalArtefacts() const { return totalArtefacts_; }
    // The points as the page writes them: plain decimal, or "+999999999" from there on.
    static std::string PointsText(int32_t points);

  private:
    // The record's own array, taken on each refresh.
    const std::array<int32_t, kArtefacts>* allArtefactsLockstate = nullptr;
    int currentArtefactsUnlocked_ = 0;
    int totalArtefacts_ = kArtefacts;
};

}  // namespace tapway
