#pragma once
// Components of the procedural looks: the arrow's two materials, the particle glow, the characters' motion.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/visuals/GameplayVisuals.h"

namespace tapway::looks {

class ArrowLook : public ArrowVisual {
  public:
    engine::Ref<engine::MeshRenderer> renderer;
    engine::MaterialPtr arrowNormalMaterial;
    engine::MaterialPtr arrowSelectedMaterial;
    engine::MeshPtr turnMesh;  // an arrow
    engine::MeshPtr jumpMesh;  // chevrons

    void ShowSelectedMaterial(bool selected) override;
    void SetShown(bool shown) override;
    void ShowJumpMark(bool jump) override;
    bool showsJumpMark() const { return jump_; }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<ArrowLook>(*this); }

  private:
    bool jump_ = false;
};

class ParticleGlow : public GlowEmitter {
  public:
    engine::Ref<engine::ParticleSystem> particles;

    void SetEmission(bool on) override;
    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<ParticleGlow>(*this);
    }
};

// Keeps a shadow disc on the road under its target: smaller as the target rises in a jump, gone once it has
// dropped below the road.
class BlobShadow : public engine::Behaviour<BlobShadow> {
  public:
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> blob;  // the disc, scaled
    float groundHeight = 0;               // where the disc lies
    float restHeight = 1;                 // the target's height when it stands on the road

    void LateUpdate() override;
};

// Drives a character model's parts from its animator: a run cycle scaled by "WalkSpeed", a breathing idle
// while "IdleAnimationBool" holds, and a tuck on "JumpAnimationTrigger".
class CharacterMotion : public engine::Behaviour<CharacterMotion> {
  public:
    engine::Ref<engine::Transform> body, legLeft, legRight, armLeft, armRight;
    float bodyRestHeight = 0;

    void Update() override;

  private:
    float phase_ = 0;
    float jumpTimer_ = 0;
};

}  // namespace tapway::looks
