/*
 * Keeps a Bullet world and the engine's transforms in step. Enabling a component only lists it and
 * gives it a state; the Bullet object behind it is built by the next fixed step, in Sync. A step
 * runs in a fixed order: Sync pushes scale, pose and force changes into Bullet, the world
 * advances, moving bodies write their poses back, and trigger overlaps are compared with the
 * previous step's. The last pose kept in each state tells a move made by game code from one the
 * simulation wrote itself. States belong to the components, while the world belongs to the
 * service, so Bullet objects are taken out of the world before either goes.
 */
#include "engine/physics/Physics.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
// The constructors disagree on order: Bullet takes w last, Quat takes it first.
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Scale is left out, since a btTransform holds only rotation and origin. It is baked into the
// shapes instead.
btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

// The comparison is exact, without a tolerance. That works because the stored pose is always read
// back from the same transform, so an untouched object compares equal bit for bit.
bool SamePose(const Transform& t, const Vec3& p, const Quat& r) {
    return t.position() == p && t.rotation() == r;
}

// Collision groups: ghosts never pair with static pieces, which keeps a long road cheap.
constexpr int kStatic = btBroadphaseProxy::StaticFilter;
// Bullet pairs two objects only when each one's mask contains the other's group. A kinematic
// body's mask is dynamic and sensor, so it never meets a static piece, and two triggers never meet
// each other.
constexpr int kDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kSensor = btBroadphaseProxy::SensorTrigger;

// The compound refers to `inner` by bare pointer and does not own it, so both have to live as long
// as the collision object that was given get().
struct Shape {
    std::unique_ptr<btCollisionShape> inner;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* get() const {
        return compound ? static_cast<btCollisionShape*>(compound.get()) : inner.get();
    }
};

// Takes ownership of `raw`. Bullet shapes are centred on their origin, so an off-centre collider
// is wrapped in a compound with one shifted child: center (0, 1, 0) at scale (2, 2, 2) puts the
// child at (0, 2, 0). A centred one skips the wrapper.
Shape MakeShape(const Collider& c, void* raw, const Vec3& scale) {
    Shape s;
    s.inner.reset(static_cast<btCollisionShape*>(raw));
    const Vec3 offset = c.center * scale;
    if (offset != Vec3(0)) {
        s.compound = std::make_unique<btCompoundShape>();
        s.compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(offset)), s.inner.get());
    }
    return s;
}
}  // namespace

// `shape` is declared before `object` so that the object, which points at the shape, is destroyed
// first.
struct Collider::State {
    Shape shape;
    std::unique_ptr<btCollisionObject> object;  // static piece or ghost; empty when part of a body
    bool ghost = false;
    Vec3 lastPosition{};
    Quat lastRotation{};
    Vec3 lastScale{};
    // What touched this trigger at the last step. DeliverTriggers finds enters and exits by
    // comparing against it.
    std::vector<Ref<Collider>> overlaps;
};

struct Rigidbody::State {
    Shape shape;
    std::unique_ptr<btRigidBody> body;
    // The collider the shape was made from. When it is unregistered, the body has to be dropped
    // with it.
    Ref<Collider> collider;
    Vec3 lastPosition{};
    Quat lastRotation{};
    Vec3 lastScale{};
};

namespace {
// Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms (about 4 MB, all of it
// touched when the pools are linked up). A level has a runner and a few dozen pickups touching at once,
// so small pools serve every step; should a moment need more, Bullet takes the rest from the heap.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}
}  // namespace

// The world keeps pointers to the members above it, so it must stay last: built after them,
// destroyed before them.
struct PhysicsService::World {
    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostCallback;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    World() {
        // Bullet fills a ghost's own list of overlapping objects through this callback. Without it
        // the list stays empty and no trigger would fire.
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
        // Only moving bodies get their bounds refreshed each step; Sync refreshes a static piece or
        // trigger volume when game code moves it.
        world.setForceUpdateAllAabbs(false);
    }
};

// ---- components ----

Collider::~Collider() {
    if (PhysicsService* p = PhysicsService::Get(); p && state_) p->Unregister(*this);
}

// A missing body is remembered as well: with bodyFound_ false, nothing is looked up again until
// the object's count of added components changes. The initial count of ~0 makes the first call
// look it up.
Rigidbody* Collider::attachedRigidbody() const {
    const Object& object = gameObject();
    Rigidbody* body = body_.get();
    const bool stale = bodyFound_ && (!body || body->destroyQueued());
    if (stale || bodyLookedUpAt_ != object.componentsAdded()) {
        body = object.GetComponent<Rigidbody>();
        body_ = body;
        bodyFound_ = body != nullptr;
        bodyLookedUpAt_ = object.componentsAdded();
    }
    return body;
}

void Collider::OnEnable() {
    if (PhysicsService* p = PhysicsService::Get()) p->Register(*this);
}

void Collider::OnDisable() {
    if (PhysicsService* p = PhysicsService::Get()) p->Unregister(*this);
}

void* BoxCollider::CreateShape(const Vec3& scale) const {
    // Bullet wants half extents, and the absolute value keeps a mirrored scale from giving
    // negative ones: size (2, 1, 1) at scale (1, -3, 1) becomes (1, 1.5, 0.5).
    const Vec3 half = glm::abs(size * scale) * 0.5f;
    return new btBoxShape(ToBt(half));
}

void* SphereCollider::CreateShape(const Vec3& scale) const {
    // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 3, 2)
    // gives 1.5.
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return new btSphereShape(radius * s);
}

void* CapsuleCollider::CreateShape(const Vec3& scale) const {
    const float r = radius * std::max(std::abs(scale.x), std::abs(scale.z));
    const float h = height * std::abs(scale.y);
    // Bullet's capsule height runs between the cap centres, so both radii come off: height 2 with
    // radius 0.5 leaves 1. A capsule shorter than its two caps is clamped to 0, which makes it a
    // sphere.
    return new btCapsuleShape(r, std::max(0.0f, h - 2 * r));
}

Rigidbody::~Rigidbody() {
    if (PhysicsService* p = PhysicsService::Get(); p && state_) p->Unregister(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsService* p = PhysicsService::Get()) p->Register(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsService* p = PhysicsService::Get()) p->Unregister(*this);
}

// Before a body is built only the flag is stored, and BuildBody reads it later.
void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (PhysicsService* p = PhysicsService::Get(); p && state_ && state_->body) p->ApplyKinematic(*this);
}

// The live body answers while there is one. Otherwise it is the last value set, or the one
// DropBody saved, so velocity survives disabling and rebuilding.
Vec3 Rigidbody::velocity() const {
    if (PhysicsService* p = PhysicsService::Get(); p && state_ && state_->body) return p->ReadVelocity(*this);
    return pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    pendingVelocity_ = v;
    if (PhysicsService* p = PhysicsService::Get(); p && state_ && state_->body) p->ApplyVelocity(*this);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (kinematic_) return;
    // Like velocity writes, forces and impulses wait for the next physics step.
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Impulse:
            pendingImpulse_ += force;
            break;
        case ForceMode::VelocityChange:
            // Bullet divides an impulse by the mass, so multiplying here cancels it: a change of 3
            // on a mass of 2 is stored as 6 and comes out as 3.
            pendingImpulse_ += force * mass;
            break;
    }
}

// ---- service ----

PhysicsService::PhysicsService() : world_(std::make_unique<World>()) {
    world_->world.setGravity(ToBt(gravity_));
}

PhysicsService::~PhysicsService() {
    // Everything leaves the world here, while world_ still exists; the components may live on with
    // their emptied states.
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) DropBody(*b);
    for (Collider* c : std::vector<Collider*>(colliders_)) DropCollider(*c);
}

PhysicsService* PhysicsService::Get() {
    Engine* e = Engine::TryGet();
    return e ? e->GetService<PhysicsService>() : nullptr;
}

void PhysicsService::SetGravity(const Vec3& g) {
    gravity_ = g;
    world_->world.setGravity(ToBt(g));
}

// Counts static pieces and triggers as well as bodies, and only those already built by a step.
size_t PhysicsService::bodyCount() const { return size_t(world_->world.getNumCollisionObjects()); }

// Enabling twice does not list a collider twice, and a state from an earlier enable is reused.
void PhysicsService::Register(Collider& c) {
    if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end()) colliders_.push_back(&c);
    if (!c.state_) c.state_ = std::make_shared<Collider::State>();
}

void PhysicsService::Unregister(Collider& c) {
    DropCollider(c);
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    // A body borrowing this collider's shape goes too. The next Sync rebuilds it from another
    // enabled solid collider, or leaves it without a body if there is none.
    for (Rigidbody* b : bodies_)
        if (b->state_ && b->state_->collider.get() == &c) DropBody(*b);
}

void PhysicsService::Register(Rigidbody& b) {
    if (std::find(bodies_.begin(), bodies_.end(), &b) == bodies_.end()) bodies_.push_back(&b);
    if (!b.state_) b.state_ = std::make_shared<Rigidbody::State>();
}

void PhysicsService::Unregister(Rigidbody& b) {
    DropBody(b);
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
}

void PhysicsService::DropBody(Rigidbody& b) {
    if (!b.state_ || !b.state_->body) return;
    // Saved for BuildBody to restore. Angular velocity is not kept across a rebuild.
    b.pendingVelocity_ = FromBt(b.state_->body->getLinearVelocity());
    world_->world.removeRigidBody(b.state_->body.get());
    b.state_->body.reset();
    b.state_->shape = {};
    b.state_->collider.reset();
}

// The object leaves the world before it is freed, and the shape goes after the object using it.
// Forgetting the overlaps sends no exits, and a rebuilt trigger reports an enter again for
// whatever still touches it.
void PhysicsService::DropCollider(Collider& c) {
    if (!c.state_ || !c.state_->object) return;
    world_->world.removeCollisionObject(c.state_->object.get());
    c.state_->object.reset();
    c.state_->shape = {};
    c.state_->overlaps.clear();
}

void PhysicsService::BuildBody(Rigidbody& b) {
    Collider* shapeCollider = nullptr;
    // The first enabled solid collider gives the body its whole shape; further ones on the object
    // add nothing. With none, the body stays unbuilt and Sync tries again at the next step.
    for (Collider* c : b.gameObject().GetComponents<Collider>())
        if (c->isActiveAndEnabled() && !c->isTrigger) {
            shapeCollider = c;
            break;
        }
    if (!shapeCollider) return;
    auto& st = *b.state_;
    const Transform& t = b.transform();
    st.lastScale = t.lossyScale();
    st.shape = MakeShape(*shapeCollider, shapeCollider->CreateShape(st.lastScale), st.lastScale);
    st.collider = shapeCollider;
    // Bullet takes mass 0 to mean immovable, which suits a kinematic body. A dynamic one is held
    // at 1e-4 or more so that it still moves.
    const float mass = b.kinematic_ ? 0.0f : std::max(b.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) st.shape.get()->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, st.shape.get(), inertia);
    info.m_friction = shapeCollider->friction;
    info.m_restitution = 0;
    info.m_startWorldTransform = PoseOf(t);
    st.body = std::make_unique<btRigidBody>(info);
    // The pointer is the collider, not the body, because DeliverTriggers casts every user pointer
    // back to Collider.
    st.body->setUserPointer(shapeCollider);
    if (b.freezeRotation) st.body->setAngularFactor(0);
    // The body never falls asleep, so forces and velocities set at any moment take effect.
    st.body->setActivationState(DISABLE_DEACTIVATION);
    // Must be set before the body joins the world, as addRigidBody gives the world's gravity to
    // bodies without this flag. Later gravity changes skip it too.
    if (!b.useGravity) st.body->setFlags(st.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (b.kinematic_) {
        st.body->setCollisionFlags(st.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        world_->world.addRigidBody(st.body.get(), kKinematic, kDynamic | kSensor);
    } else {
        world_->world.addRigidBody(st.body.get(), kDynamic, btBroadphaseProxy::AllFilter);
        if (!b.useGravity) st.body->setGravity(btVector3(0, 0, 0));
        st.body->setLinearVelocity(ToBt(b.pendingVelocity_));
    }
    st.lastPosition = t.position();
    st.lastRotation = t.rotation();
}

void PhysicsService::ApplyKinematic(Rigidbody& b) {
    btRigidBody* body = b.state_->body.get();
    // Bullet reads group and mask only when a body is added, so switching kind means taking it out
    // and adding it again.
    world_->world.removeRigidBody(body);
    if (b.kinematic_) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        const float mass = std::max(b.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        body->getCollisionShape()->calculateLocalInertia(mass, inertia);
        // Has to come before the body is added back: Bullet stores gravity as a force worked out
        // from the mass, and a non-zero mass also clears the static flag that mass 0 had set.
        body->setMassProps(mass, inertia);
        if (b.freezeRotation) body->setAngularFactor(0);
    }
    body->updateInertiaTensor();
    body->setActivationState(DISABLE_DEACTIVATION);
    if (b.kinematic_) {
        world_->world.addRigidBody(body, kKinematic, kDynamic | kSensor);
    } else {
        world_->world.addRigidBody(body, kDynamic, btBroadphaseProxy::AllFilter);
        if (!b.useGravity) body->setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsService::ApplyVelocity(Rigidbody& b) {
    // A kinematic body moves by its transform alone. The value stays in pendingVelocity_ but does
    // not reach Bullet.
    if (b.kinematic_) return;
    b.state_->body->setLinearVelocity(ToBt(b.pendingVelocity_));
}

Vec3 PhysicsService::ReadVelocity(const Rigidbody& b) const {
    if (b.kinematic_) return Vec3(0);
    return FromBt(b.state_->body->getLinearVelocity());
}

void PhysicsService::BuildCollider(Collider& c) {
    auto& st = *c.state_;
    const Transform& t = c.transform();
    st.lastScale = t.lossyScale();
    st.shape = MakeShape(c, c.CreateShape(st.lastScale), st.lastScale);
    // A trigger becomes a ghost, which tracks what overlaps it but pushes nothing. Anything else
    // is a static piece that bodies collide with.
    if (c.isTrigger) {
        auto ghost = std::make_unique<btPairCachingGhostObject>();
        ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        st.object = std::move(ghost);
        st.ghost = true;
    } else {
        st.object = std::make_unique<btCollisionObject>();
        st.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        st.object->setFriction(c.friction);
        st.ghost = false;
    }
    st.object->setCollisionShape(st.shape.get());
    st.object->setWorldTransform(PoseOf(t));
    st.object->setUserPointer(&c);
    // Never simulated, so never active: Bullet leaves its bounds alone. The state cannot be woken by
    // contacts, and pairs with the (always active) bodies are still found and solved.
    st.object->forceActivationState(DISABLE_SIMULATION);
    if (st.ghost)
        world_->world.addCollisionObject(st.object.get(), kSensor, kDynamic | kKinematic);
    else
        world_->world.addCollisionObject(st.object.get(), kStatic, kDynamic);
    st.lastPosition = t.position();
    st.lastRotation = t.rotation();
}

void PhysicsService::Sync() {
    for (Rigidbody* b : bodies_) {
        auto& st = *b->state_;
        const Transform& t = b->transform();
        // Scale is baked into the shape, so a new scale means a new body. Size, center and
        // friction are not watched: edits to them show only after a rebuild.
        if (st.body && t.lossyScale() != st.lastScale) DropBody(*b);
        if (!st.body) BuildBody(*b);
        if (!st.body) continue;
        if (!SamePose(t, st.lastPosition, st.lastRotation)) {
            // Moved by game code: teleport, keeping the velocity.
            st.body->setWorldTransform(PoseOf(t));
            // Bullet derives a kinematic body's velocity from the gap between these two poses.
            // Setting both makes the move a jump that gives no push.
            st.body->setInterpolationWorldTransform(PoseOf(t));
            st.lastPosition = t.position();
            st.lastRotation = t.rotation();
        }
        if (!b->kinematic_) {
            if (b->pendingForce_ != Vec3(0)) st.body->applyCentralForce(ToBt(b->pendingForce_));
            if (b->pendingImpulse_ != Vec3(0)) st.body->applyCentralImpulse(ToBt(b->pendingImpulse_));
        }
        // Cleared for kinematic bodies too, so a force queued before the switch is not applied
        // after it. A body not built yet keeps its forces until it is.
        b->pendingForce_ = b->pendingImpulse_ = Vec3(0);
    }
    for (Collider* c : colliders_) {
        if (!c->isTrigger) {
            Rigidbody* rb = c->attachedRigidbody();
            if (rb && rb->isActiveAndEnabled()) continue;  // part of that body
        }
        auto& st = *c->state_;
        const Transform& t = c->transform();
        if (st.object && t.lossyScale() != st.lastScale) DropCollider(*c);
        if (!st.object) {
            BuildCollider(*c);
            continue;
        }
        if (!SamePose(t, st.lastPosition, st.lastRotation)) {
            st.object->setWorldTransform(PoseOf(t));
            // Without this the broadphase would go on pairing the object at its old place.
            world_->world.updateSingleAabb(st.object.get());
            st.lastPosition = t.position();
            st.lastRotation = t.rotation();
        }
    }
}

namespace {
struct OverlapTest : btCollisionWorld::ContactResultCallback {
    bool hit = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // The broadphase pairs by bounding box, and Bullet also reports points that are merely
        // close, with a positive distance. Only touching or penetrating points count.
        if (cp.getDistance() <= 0) hit = true;
        return 0;
    }
};
}  // namespace

void PhysicsService::DeliverTriggers() {
    struct Event {
        Ref<Collider> trigger;
        Ref<Collider> other;
        bool enter;
    };
    // Events are collected first and delivered afterwards, because handlers run game code that may
    // enable, disable or destroy colliders and so change the lists walked here.
    std::vector<Event> events;
    for (Collider* c : colliders_) {
        auto& st = *c->state_;
        if (!st.object || !st.ghost) continue;
        auto* ghost = static_cast<btPairCachingGhostObject*>(st.object.get());
        std::vector<Ref<Collider>> now;
        for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
            btCollisionObject* other = ghost->getOverlappingObject(i);
            auto* otherCollider = static_cast<Collider*>(other->getUserPointer());
            if (!otherCollider || otherCollider == c) continue;
            // Only pairs with a rigid body report overlaps.
            if (!btRigidBody::upcast(other) && !c->attachedRigidbody()) continue;
            OverlapTest test;
            world_->world.contactPairTest(ghost, other, test);
            if (test.hit) now.emplace_back(otherCollider);
        }
        // With {A, B} stored and {B, C} found now, C enters and A exits while B stays silent. A
        // collider destroyed in the meantime has an empty reference and gets no exit.
        for (auto& o : now)
            if (std::find(st.overlaps.begin(), st.overlaps.end(), o) == st.overlaps.end())
                events.push_back({c, o, true});
        for (auto& o : st.overlaps)
            if (o && std::find(now.begin(), now.end(), o) == now.end()) events.push_back({c, o, false});
        st.overlaps = std::move(now);
    }
    auto deliver = [](Collider& to, Collider& about, bool enter) {
        Object& obj = to.gameObject();
        // Goes by index and asks for the size each time, since a handler may add components.
        // Delivery stops once a handler has deactivated the object.
        for (size_t i = 0; i < obj.components().size(); ++i) {
            Component& comp = *obj.components()[i];
            if (!obj.activeInHierarchy()) return;
            if (enter)
                Guarded(comp, "OnTriggerEnter", [&] { comp.OnTriggerEnter(about); });
            else
                Guarded(comp, "OnTriggerExit", [&] { comp.OnTriggerExit(about); });
        }
    };
    for (Event& e : events) {
        if (!e.trigger || !e.other) continue;
        deliver(*e.trigger, *e.other, e.enter);
        // Checked again because the first side's handlers may have destroyed either collider.
        if (!e.trigger || !e.other) continue;
        deliver(*e.other, *e.trigger, e.enter);
    }
}

void PhysicsService::FixedStep(float dt) {
    Sync();
    // With 0 substeps Bullet takes one step of exactly `dt`, with no leftover time carried over or
    // interpolated.
    world_->world.stepSimulation(dt, 0, dt);
    for (Rigidbody* b : bodies_) {
        auto& st = *b->state_;
        if (!st.body || b->kinematic_) continue;
        const btTransform& w = st.body->getWorldTransform();
        Transform& t = b->transform();
        t.SetPosition(FromBt(w.getOrigin()));
        if (!b->freezeRotation) t.SetRotation(FromBt(w.getRotation()));
        // Read back from the transform, not from Bullet, so that rounding in SetPosition cannot
        // look like a move by game code at the next Sync.
        st.lastPosition = t.position();
        st.lastRotation = t.rotation();
    }
    // Comes last so that handlers see this step's poses. Whatever they move is picked up by the
    // next Sync.
    DeliverTriggers();
}

}  // namespace engine
