/*
 * Picks the artefact template for the current world and chapter, and fills the popup when one is
 * picked up. Awake copies the stored lock states, and that copy is what tells a new find from a
 * repeated one, since the store is already updated when the popup opens.
 */
#include "game/gameplay/ArtefactsManagementScript.h"

#include "engine/core/Transform.h"
#include "game/core/DataManager.h"
#include "game/gameplay/GameplayAnalytics.h"

namespace tapway {

void ArtefactsManagementScript::Awake() {
    allArtefactsLockState.clear();
    if (DataManager* data = DataManager::Instance())
        allArtefactsLockState.assign(data->CurrentGlobalData.ArtefactsLockState.begin(),
                                     data->CurrentGlobalData.ArtefactsLockState.end());
}

engine::Object* ArtefactsManagementScript::RetrunRequiredArtefact() const {
    DataManager* data = DataManager::Instance();
    if (!data) return nullptr;
    const int world = data->CurrentGameplayWorld;
    const int chapter = data->CurrentGameplayChapter;
    // Chapters 0 to 2 use the first template, 3 to 5 the second and later ones the third, so
    // chapter 4 gives group 1.
    const size_t group = chapter <= 2 ? 0 : chapter <= 5 ? 1 : 2;
    if (world < 0 || size_t(world) >= artefactsPrefabsToReturn.size()) return nullptr;
    const auto& prefabs = artefactsPrefabsToReturn[size_t(world)].artefactPrefabs;
    return group < prefabs.size() ? prefabs[group].get() : nullptr;
}

void ArtefactsManagementScript::OnArtefactPickup(int artefactIndex) {
    // A negative index becomes a huge value here, so the bounds tests below reject it too.
    const size_t index = size_t(artefactIndex);
    if (index < artefactsPopupInfo.size() && artefactPopupImage) {
        engine::Object* picture = artefactsPopupInfo[index].ArtefactSprite.get();
        for (engine::Transform* child : artefactPopupImage->transform().children())
            child->gameObject().SetActive(&child->gameObject() == picture);
    }
    for (auto& text : artefactNameTextsStatic)
        if (text) text->SetActive(false);
    if (index < artefactNameTextsStatic.size() && artefactNameTextsStatic[index])
        artefactNameTextsStatic[index]->SetActive(true);
    for (auto& text : artefactStatusStaticTexts)
        if (text) text->SetActive(false);

    int stored = 1;
    if (DataManager* data = DataManager::Instance()) stored = data->ReturnArtefactLockState(artefactIndex);
    // A copied 0 against a stored 1 means a new find; a copied 1 means it was found before this
    // scene began. An index beyond the copy counts as new.
    const bool foundBefore = index < allArtefactsLockState.size() && allArtefactsLockState[index] == stored;
    if (foundBefore) {
        if (artefactStatusStaticTexts[1]) artefactStatusStaticTexts[1]->SetActive(true);
    } else {
        if (artefactStatusStaticTexts[0]) artefactStatusStaticTexts[0]->SetActive(true);
        gameplay_analytics::OnContentUnlockedEvent("Artefact Number " + std::to_string(artefactIndex + 1) +
                                                   " Unlocked");
    }
    if (artefactPopupWindow) artefactPopupWindow->SetActive(true);
}

void ArtefactsManagementScript::ForceCloseArtefactPopup() {
    if (artefactPopupWindow) artefactPopupWindow->SetActive(false);
}

}  // namespace tapway
