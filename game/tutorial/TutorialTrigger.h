#pragma once
// The tutorial's invisible stops on the road: each stops the character once, with the chat overlay or with
// the tap prompt only. TutorialRoadTriggers lays them along the level the scene starts on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"
#include "game/tutorial/TutorialRoad.h"

namespace tapway {

class TutorialTrigger : public engine::Behaviour<TutorialTrigger> {
  public:
    bool showTapTriggerOnly = false;

    void OnTriggerEnter(engine::Collider& other) override;
};

// On the tutorial's trigger holder: when the holder is first shown, one trigger per stop of the current
// level's road, and the two move chats worded for the moves they prompt.
class TutorialRoadTriggers : public engine::Behaviour<TutorialRoadTriggers> {
  public:
    engine::Ref<engine::ui::Text> firstMoveText;
    engine::Ref<engine::ui::Text> secondMoveText;

    void OnEnable() override;

    const TutorialPlan& plan() const { return plan_; }

  private:
    TutorialPlan plan_;
    bool laid_ = false;
};

}  // namespace tapway
