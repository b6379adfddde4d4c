#pragma once
// Root of a placed level: its waypoints, jewels, finish and running speed.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace tapway {

class LevelHolderScript : public engine::Behaviour<LevelHolderScript> {
  public:
    int32_t TotalJewels = 0;
    engine::Ref<engine::Transform> LevelWaypointsHolder;
    engine::Ref<engine::Transform> LevelJewelsHolder;
    engine::Ref<engine::Transform> LevelEndPoint;
    float PlayerSpeedInThisLevel = 2.3f;

    void OnEnable() override;

    void RestorePickableObjects();
    engine::Vec3 ReturnArtefactPosAndRemoveJewel();
    void SpawnClusterOfJewelsAndRemoveJewel();

  private:
    // Takes a random counted jewel away for good; false when none is left.
    bool RemoveRandomJewel(engine::Vec3& position);
    bool clusterChecked_ = false;
};

}  // namespace tapway
