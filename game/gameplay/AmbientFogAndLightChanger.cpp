/*
 * Copies one world's ambient and fog colours into a single shared lighting record, then passes
 * that record and the camera to a callback. The callback has to be registered through SetApply
 * beforehand; without one the colours are stored but nobody is told.
 */
#include "game/gameplay/AmbientFogAndLightChanger.h"

#include "engine/core/Engine.h"
#include "game/core/DataManager.h"

namespace tapway {
namespace {
WorldLighting::Apply& ApplyHook() {
    static WorldLighting::Apply apply;
    return apply;
}
}  // namespace

WorldLighting& WorldLighting::Current() {
    static WorldLighting current;
    return current;
}

void WorldLighting::SetApply(Apply apply) { ApplyHook() = std::move(apply); }

void WorldLighting::ApplyTo(engine::Object* camera) {
    if (ApplyHook()) ApplyHook()(Current(), camera);
}

void AmbientFogAndLightChanger::Awake() {
    if (DataManager* data = DataManager::Instance()) ApplySettings(data->CurrentGameplayWorld);
    // The object goes away even when no settings were applied.
    engine::Destroy(gameObject());
}

void AmbientFogAndLightChanger::ApplySettings(int index) {
    // An index outside the list leaves the colours already in force untouched.
    if (index < 0 || size_t(index) >= fogAndLights.size()) return;
    WorldLighting& lighting = WorldLighting::Current();
    lighting.ambientColor = fogAndLights[size_t(index)].ambientColor;
    lighting.fogColor = fogAndLights[size_t(index)].fogColor;
    lighting.cameraBackground = lighting.fogColor;
    WorldLighting::ApplyTo(GameCamera.get());
}

}  // namespace tapway
