#pragma once
// The level's finish and the two portals after a chapter's last level.
#include "engine/core/Component.h"

namespace tapway {

class FinishLevelTrigger : public engine::Behaviour<FinishLevelTrigger> {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};

class FinishChapterTrigger : public engine::Behaviour<FinishChapterTrigger> {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};

class FinishWorldTrigger : public engine::Behaviour<FinishWorldTrigger> {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace tapway
