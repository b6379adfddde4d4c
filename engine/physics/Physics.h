#pragma once
// Rigid bodies, colliders and trigger volumes on Bullet, stepped by the engine's fixed step.
//
// Triggers follow the usual rule: an overlap is reported when at least one of the two objects has a
// Rigidbody. OnTriggerEnter/Exit go to every component of both objects, each naming the other collider.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
class PhysicsService;

class Collider : public Component {
  public:
    bool isTrigger = false;
    Vec3 center{0, 0, 0};
    float friction = 0.6f;

    // The Rigidbody on this object, or null.
    Rigidbody* attachedRigidbody() const;
    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

  protected:
    Collider() = default;
    Collider(const Collider& o)
        : Component(o), isTrigger(o.isTrigger), center(o.center), friction(o.friction) {}

  private:
    friend class PhysicsService;
    // Shape in the object's local space, scaled by `scale`; Bullet types stay in the .cpp.
    virtual void* CreateShape(const Vec3& scale) const = 0;
    struct State;
    std::shared_ptr<State> state_;
    // attachedRigidbody's last answer, asked for at every step: looked up again only once a component
    // was added to the object or the body found is gone or on its way out.
    mutable Ref<Rigidbody> body_;
    mutable bool bodyFound_ = false;
    mutable unsigned long long bodyLookedUpAt_ = ~0ull;
};

class BoxCollider : public Collider {
  public:
    Vec3 size{1, 1, 1};
    std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxCollider>(*this); }

  private:
    void* CreateShape(const Vec3& scale) const override;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<SphereCollider>(*this); }

  private:
    void* CreateShape(const Vec3& scale) const override;
};

// Upright capsule (along y); height includes both caps.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<CapsuleCollider>(*this); }

  private:
    void* CreateShape(const Vec3& scale) const override;
};

enum class ForceMode { Force, Impulse, VelocityChange };

class Rigidbody : public Behaviour<Rigidbody> {
  public:
    float mass = 1.0f;
    bool useGravity = true;
    bool freezeRotation = false;

    Rigidbody() = default;
    Rigidbody(const Rigidbody& o)
        : Behaviour<Rigidbody>(o),
          mass(o.mass),
          useGravity(o.useGravity),
          freezeRotation(o.freezeRotation),
          kinematic_(o.kinematic_) {}
    ~Rigidbody() override;

    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsService;
    bool kinematic_ = false;
    Vec3 pendingVelocity_{0, 0, 0};
    Vec3 pendingForce_{0, 0, 0};  // accumulated until the next step
    Vec3 pendingImpulse_{0, 0, 0};
    struct State;
    std::shared_ptr<State> state_;
};

class PhysicsService : public Service {
  public:
    PhysicsService();
    ~PhysicsService() override;
    void FixedStep(float dt) override;

    void SetGravity(const Vec3& g);
    Vec3 gravity() const { return gravity_; }
    static PhysicsService* Get();
    size_t bodyCount() const;

    // Internal: components register themselves.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b);
    void ApplyKinematic(Rigidbody& b);
    void ApplyVelocity(Rigidbody& b);
    Vec3 ReadVelocity(const Rigidbody& b) const;

  private:
    struct World;
    void Sync();
    void BuildBody(Rigidbody& b);
    void BuildCollider(Collider& c);
    void DropBody(Rigidbody& b);
    void DropCollider(Collider& c);
    void DeliverTriggers();

    std::unique_ptr<World> world_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    Vec3 gravity_{0, -9.81f, 0};
};

}  // namespace engine
