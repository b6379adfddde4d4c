#pragma once
// Chooses the chapter's artefact template and shows the popup when an artefact is picked up.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tapway {

class ArtefactsManagementScript : public engine::Behaviour<ArtefactsManagementScript> {
  public:
    struct ArtefactPopupInfoClass {
        std::string ArtefactName;
        engine::Ref<engine::Object> ArtefactSprite;  // the picture, a child of artefactPopupImage
    };
    struct ArtefactPrefabsClass {
        std::string WorldName;
        std::vector<engine::Ref<engine::Object>> artefactPrefabs;  // three templates
    };

    std::vector<ArtefactPopupInfoClass> artefactsPopupInfo;
    std::vector<ArtefactPrefabsClass> artefactsPrefabsToReturn;
    engine::Ref<engine::Object> artefactPopupWindow;
    engine::Ref<engine::Object> artefactPopupImage;  // the popup's picture frame: one picture shown
    std::vector<engine::Ref<engine::Object>> artefactNameTextsStatic;
    std::array<engine::Ref<engine::Object>, 2> artefactStatusStaticTexts;

    void Awake() override;

    engine::Object* RetrunRequiredArtefact() const;
    void OnArtefactPickup(int artefactIndex);
    void ForceCloseArtefactPopup();

    const std::vector<int32_t>& lockStateAtStart() const { return allArtefactsLockState; }

  private:
    std::vector<int32_t> allArtefactsLockState;
};

}  // namespace tapway
