/*
 * Drives the running engine: it keeps the list of objects, delivers component callbacks, steps
 * routines and runs the frame. Callbacks are paced by flags on each component (awoken, enable
 * delivered, started, destroy queued), which are set before the callback runs so that re-entry
 * does not repeat it. Waking an object queues its components for Start, and a later pass empties
 * that queue before they take part in the update passes. Destroy calls only mark their targets;
 * the removal step sends the last callbacks, then frees the memory. Callbacks may add objects,
 * components or routines, so many loops go by index or over a copy.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {
namespace {
// The engine constructed last and still alive. Each engine remembers the one before it and puts it
// back on destruction, so engines must be destroyed in reverse order of construction.
Engine* g_current = nullptr;

// The test for Start, routines and broadcasts. An object queued for destruction fails it at once,
// although it stays in memory until removal.
bool Updatable(const Object& o) { return o.isLive() && !o.destroyQueued() && o.activeInHierarchy(); }
}  // namespace

namespace detail {
// Routine waits are measured on the running engine's clock, the one RoutineReady compares them
// with, so these three need an engine to exist.
double RoutineGameTime() { return Engine::Get().clock().time(); }
double RoutineRealTime() { return Engine::Get().clock().realtimeSinceStartup(); }
long long RoutineFrame() { return Engine::Get().clock().frameCount(); }
}  // namespace detail

// The members are built before g_current changes, so Get() does not yet return this engine while
// they are being constructed.
Engine::Engine(EngineConfig config)
    : config_(config), clock_(config.simulatedClock, config.frameTime), scenes_(*this) {
    previous_ = g_current;
    g_current = this;
    Random::InitState(config.seed);
}

// Marking every object first makes Updatable false for all of them, so StartRoutine refuses
// requests from OnDisable or OnDestroy during the teardown.
Engine::~Engine() {
    // Components may still talk to services while they go.
    for (auto& o : objects_) o->destroyQueued_ = true;
    // Roots only: DestroyNow walks down to the children itself.
    for (auto& o : objects_)
        if (!o->transform().parent()) DestroyNow(*o);
    // Objects go before routines and services; the services are then dropped last added first, so
    // one may rely on those added before it.
    objects_.clear();
    routines_.clear();
    while (!services_.empty()) services_.pop_back();
    g_current = previous_;
}

// Requires a running engine; callers that may run without one use TryGet and check for null.
Engine& Engine::Get() {
    assert(g_current && "no engine is running");
    return *g_current;
}

Engine* Engine::TryGet() { return g_current; }

// ---- objects ----

Object& Engine::NewObject(std::string name, Scene& scene, Transform* parent) {
    auto owned = std::make_unique<Object>(*this, scene, std::move(name));
    Object& o = *owned;
    // Serials only grow and objects are only appended, so objects_ stays in creation order. The
    // callback lists take the same serial as a sort key.
    o.serial_ = nextSerial_++;
    objects_.push_back(std::move(owned));
    // With a parent, its scene and template flag win over the scene argument, so a tree never
    // starts out split between scenes.
    if (parent) {
        o.scene_ = &parent->gameObject().scene();
        o.isTemplate_ = parent->gameObject().isTemplate();
        o.transform_.SetParent(parent, false);
    }
    return o;
}

Object& Engine::CreateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), scenes_.TargetScene(), parent);
}

// The flag is set after creation, and children made later under this object inherit it through
// NewObject.
Object& Engine::CreateTemplate(std::string name, Transform* parent) {
    Object& o = NewObject(std::move(name), scenes_.TargetScene(), parent);
    o.isTemplate_ = true;
    return o;
}

// Includes inactive roots and templates; only objects already queued for destruction are left out.
std::vector<const Object*> Engine::RootsOf(const Scene& scene) const {
    std::vector<const Object*> out;
    for (auto& o : objects_)
        if (&o->scene() == &scene && !o->transform().parent() && !o->destroyQueued()) out.push_back(o.get());
    return out;
}

// A linear scan in creation order: among active objects of the same name the oldest wins.
Object* Engine::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (Findable(*o, false) && o->name() == name) return o.get();
    return nullptr;
}

// Copies one object and, recursively, its children, recording original-to-copy pairs in `map`. No
// callback runs here; Instantiate wakes the copies once the whole tree exists. Anything queued for
// destruction is not copied.
Object& Engine::CloneTree(const Object& original, Transform* parent, detail::CloneMap& map,
                          bool& isTemplate) {
    Scene& scene = parent ? parent->gameObject().scene() : scenes_.TargetScene();
    // The parent is linked by hand below, because the scene and template flag are already settled.
    // The flag comes from the new parent, not the original, which is how a template yields live
    // copies.
    Object& copy = NewObject(original.name(), scene, nullptr);
    copy.isTemplate_ = isTemplate;
    copy.tag_ = original.tag_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    if (parent) {
        copy.transform_.parent_ = parent;
        parent->children_.push_back(&copy.transform_);
    }
    copy.transform_.MarkDirty();
    map.objects[&original] = &copy;
    for (auto& c : original.components_) {
        if (c->destroyQueued_) continue;
        std::unique_ptr<Component> cc = c->Clone();
        if (!cc) {
            log::Error("Instantiate: component on '", original.name(), "' cannot be copied; it is left out");
            continue;
        }
        map.components[c.get()] = cc.get();
        cc->object_ = &copy;
        // Copies do not pass through OnComponentAttached, so they get their serial here. Awake,
        // enable and start flags keep their defaults, so a copy goes through its lifecycle from
        // the beginning.
        cc->serial_ = nextComponentSerial_++;
        copy.components_.push_back(std::move(cc));
    }
    for (Transform* child : original.transform_.children_) {
        if (child->gameObject().destroyQueued_) continue;
        CloneTree(child->gameObject(), &copy.transform_, map, isTemplate);
    }
    return copy;
}

// Works in three stages: copy the tree, redirect references inside it, then wake it. Waking
// earlier would let Awake see references that have not been redirected yet.
Object& Engine::Instantiate(const Object& original, Transform* parent) {
    detail::CloneMap map;
    // The previous map is restored on both exits, so a nested or failed copy does not leave
    // g_cloneMap pointing at a local that is gone.
    detail::CloneMap* previous = detail::g_cloneMap;
    detail::g_cloneMap = &map;
    bool isTemplate = parent && parent->gameObject().isTemplate();
    const size_t first = objects_.size();
    Object* copy;
    try {
        copy = &CloneTree(original, parent, map, isTemplate);
    } catch (...) {
        detail::g_cloneMap = previous;
        throw;
    }
    detail::g_cloneMap = previous;
    Object::InvalidateActivation();
    // These fixes need the complete map, since a reference may point to an object copied later
    // than the one holding it.
    auto pending = std::move(map.pending);
    for (auto& [ref, fix] : pending) fix(ref, map);
    if (copy->isLive()) {
        // The end is fixed before the first Awake. With 10 objects before and 3 copied, indices 10
        // to 12 are visited; objects that Awake creates from 13 on are woken by their own
        // creation.
        const size_t last = objects_.size();
        for (size_t i = first; i < last; ++i) {
            Object& o = *objects_[i];
            if (o.activeInHierarchy()) AwakeAndEnable(o);
        }
    }
    return *copy;
}

Object& Engine::Instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                            Transform* parent) {
    // Place the copy before it wakes, so Awake sees its final pose.
    const bool wasActive = original.activeSelf_;
    // The copy takes over activeSelf_, so switching the original off for a moment yields an
    // inactive copy that the inner Instantiate does not wake. The flag is restored on failure too.
    const_cast<Object&>(original).activeSelf_ = false;
    Object::InvalidateActivation();
    Object* copy;
    try {
        copy = &Instantiate(original, parent);
    } catch (...) {
        const_cast<Object&>(original).activeSelf_ = wasActive;
        Object::InvalidateActivation();
        throw;
    }
    const_cast<Object&>(original).activeSelf_ = wasActive;
    Object::InvalidateActivation();
    copy->transform_.SetPosition(position);
    copy->transform_.SetRotation(rotation);
    // This is where Awake and OnEnable run. A copy of an inactive original stays inactive and gets
    // them when it is first activated.
    if (wasActive) copy->SetActive(true);
    return *copy;
}

void Engine::MarkDestroyed(Object& o) {
    o.destroyQueued_ = true;
    for (Transform* c : o.transform_.children_) MarkDestroyed(c->gameObject());
}

// The whole subtree is marked at once, so lookups and update passes skip it from now on, while
// pointers to it hold until RemoveDestroyed runs.
void Engine::Destroy(Object& object) {
    ++componentsEpoch_;
    if (object.destroyQueued_) return;
    MarkDestroyed(object);
    destroyPending_ = true;
}

void Engine::Destroy(Component& component) {
    ++componentsEpoch_;
    component.destroyQueued_ = true;
    destroyPending_ = true;
}

// Moves the whole tree from its root, not just the given object, because parent and children must
// share a scene.
void Engine::DontDestroyOnLoad(Object& object) {
    ++componentsEpoch_;
    Object& root = object.transform().root().gameObject();
    const bool wasLive = root.isLive();
    struct Move {
        static void Tree(Object& o, Scene& s) {
            o.scene_ = &s;
            for (Transform* c : o.transform_.children_) Tree(c->gameObject(), s);
        }
    };
    Move::Tree(root, scenes_.PersistentScene());
    // An object from a scene not yet activated becomes live by this move and will miss
    // ActivateScene, so it is woken here.
    if (!wasLive && root.isLive() && root.activeInHierarchy()) OnActivationChanged(root, true);
}

// ---- lifecycle ----

void Engine::SetEnableDelivered(Component& c, bool delivered) {
    // Callers set this before OnEnable or OnDisable runs. If OnEnable disables its own component,
    // the change is then seen as a delivered enable to take back, and OnDisable follows.
    c.enableCalled_ = delivered;
    const std::uint8_t callbacks = c.frameCallbacks();
    // Bit i of the mask matches list i: a mask of 6 (Update 2 + LateUpdate 4) skips list 0 and
    // joins lists 1 and 2. Adding and removing must use the same serials.
    for (int i = 0; i < 3; ++i) {
        if (!(callbacks & (1 << i))) continue;
        if (delivered)
            callbacks_[i].Add(&c, c.gameObject().serial(), c.serial_);
        else
            callbacks_[i].Remove(&c, c.gameObject().serial(), c.serial_);
    }
    const int kind = c.registryKind();
    if (kind < 0) return;
    if (size_t(kind) >= registries_.size()) registries_.resize(size_t(kind) + 1);
    if (delivered)
        registries_[size_t(kind)].Add(&c, c.gameObject().serial(), c.serial_);
    else
        registries_[size_t(kind)].Remove(&c, c.gameObject().serial(), c.serial_);
}

// On an object that is not live or not active, only the serial is assigned; the callbacks wait for
// activation.
void Engine::OnComponentAttached(Component& c) {
    ++componentsEpoch_;
    c.serial_ = nextComponentSerial_++;
    Object& o = c.gameObject();
    if (!o.isLive() || !o.activeInHierarchy()) return;
    c.awoken_ = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
    // Checked again after Awake, which may have disabled or destroyed the component, deactivated
    // the object or already caused OnEnable.
    if (c.enabled_ && !c.destroyQueued_ && o.activeInHierarchy() && !c.enableCalled_) {
        SetEnableDelivered(c, true);
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    }
    // Queued even when disabled: RunPendingStarts drops it then, and enabling it later queues it
    // again.
    if (!c.started_) pendingStart_.push_back({&c, c.lifeToken()});
}

// Can be called repeatedly on the same object, since the flags skip what was already delivered. A
// component may be queued for Start twice; started_ lets only the first entry through. Disabled
// components still get Awake, but not OnEnable.
void Engine::AwakeAndEnable(Object& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroyQueued_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            Guarded(c, "Awake", [&] { c.Awake(); });
        }
        if (!o.activeInHierarchy()) return;  // Awake may deactivate its own object
        if (c.enabled_ && !c.enableCalled_) {
            SetEnableDelivered(c, true);
            Guarded(c, "OnEnable", [&] { c.OnEnable(); });
        }
        if (!c.started_) pendingStart_.push_back({&c, c.lifeToken()});
    }
}

// Stops the routines of disabled components as well, while OnDisable goes only to those that had
// OnEnable. Children switched off themselves are skipped, as they were disabled when that
// happened.
void Engine::DisableTree(Object& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        for (auto& r : routines_)
            if (r->owner == &c) r->stopped = true;
        if (c.enableCalled_) {
            SetEnableDelivered(c, false);
            Guarded(c, "OnDisable", [&] { c.OnDisable(); });
        }
    }
    for (size_t i = 0; i < o.transform_.children_.size(); ++i) {
        Object& child = o.transform_.children_[i]->gameObject();
        if (child.activeSelf_) DisableTree(child);
    }
}

void Engine::OnActivationChanged(Object& root, bool nowActive) {
    if (!nowActive) {
        DisableTree(root);
        return;
    }
    struct Walk {
        static void Tree(Engine& e, Object& o) {
            // An inactive child ends the walk on its branch: nothing below it is active in the
            // hierarchy.
            if (!o.activeSelf_ || o.destroyQueued_) return;
            e.AwakeAndEnable(o);
            for (size_t i = 0; i < o.transform_.children_.size(); ++i)
                Tree(e, o.transform_.children_[i]->gameObject());
        }
    };
    Walk::Tree(*this, root);
}

// Compares the setting with what was delivered, so setting the same value twice sends nothing. On
// an inactive object the setting is only stored, and AwakeAndEnable reads it later.
void Engine::OnComponentEnabledChanged(Component& c) {
    Object& o = c.gameObject();
    if (!o.isLive() || !o.activeInHierarchy()) return;
    if (c.enabled_ && !c.enableCalled_) {
        if (!c.awoken_) {
            c.awoken_ = true;
            Guarded(c, "Awake", [&] { c.Awake(); });
        }
        SetEnableDelivered(c, true);
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
        if (!c.started_) pendingStart_.push_back({&c, c.lifeToken()});
    } else if (!c.enabled_ && c.enableCalled_) {
        SetEnableDelivered(c, false);
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Engine::RunPendingStarts() {
    // A Start may create components that need their own Start; they land in the emptied queue and
    // are handled by the next turn of this loop, within the same call.
    while (!pendingStart_.empty()) {
        std::vector<PendingStart> batch;
        batch.swap(pendingStart_);
        for (const PendingStart& pending : batch) {
            // The token comes first, because the component pointer may be read only while it is
            // alive.
            if (!pending.token->alive) continue;
            Component& c = *pending.component;
            if (c.started_ || c.destroyQueued_ || !c.enabled_ || !Updatable(c.gameObject())) continue;
            c.started_ = true;
            Guarded(c, "Start", [&] { c.Start(); });
        }
    }
}

void Engine::ActivateScene(Scene& scene) {
    ++componentsEpoch_;
    // Must precede the callbacks: objects that an Awake creates in this scene are then woken as
    // they are created, which is why the loop can stop at the old count.
    scene.live_ = true;
    const size_t n = objects_.size();
    for (size_t i = 0; i < n; ++i) {
        Object& o = *objects_[i];
        if (&o.scene() == &scene && !o.isTemplate() && !o.destroyQueued_ && o.activeInHierarchy())
            AwakeAndEnable(o);
    }
}

void Engine::UnloadScene(Scene& scene) {
    ++componentsEpoch_;
    scene.unloading_ = true;
    for (auto& o : objects_)
        if (&o->scene() == &scene) o->destroyQueued_ = true;
    destroyPending_ = true;
    RemoveDestroyed();
    // Cleared last, since DestroyNow sends OnDisable only to objects that are still live.
    scene.live_ = false;
}

// Sends the final callbacks and detaches the tree, but frees nothing; the caller does that. The
// whole tree gets OnDisable before the first OnDestroy, and a component that never woke gets
// neither.
void Engine::DestroyNow(Object& o) {
    if (o.isLive() && o.activeInHierarchy()) DisableTree(o);
    struct Finish {
        static void Tree(Engine& e, Object& obj) {
            for (auto& c : obj.components_) {
                for (auto& r : e.routines_)
                    if (r->owner == c.get()) r->stopped = true;
                if (c->awoken_) {
                    c->awoken_ = false;
                    Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
                }
            }
            for (size_t i = 0; i < obj.transform_.children_.size(); ++i)
                Tree(e, obj.transform_.children_[i]->gameObject());
        }
    };
    Finish::Tree(*this, o);
    if (Transform* p = o.transform_.parent_) {
        // A parent that is going too keeps its child list, which the walk over its tree still
        // uses.
        if (!p->gameObject().destroyQueued_) p->RemoveChild(&o.transform_);
        o.transform_.parent_ = nullptr;
    }
}

void Engine::RemoveDestroyed() {
    ++componentsEpoch_;
    int rounds = 0;
    // A component destroyed from within a callback sets the flag again and brings another round.
    // After 16 rounds the flag stays set and the rest waits for the next call, so an endless chain
    // cannot hang the frame.
    while (destroyPending_ && rounds++ < 16) {
        destroyPending_ = false;
        // A component removed before its first Start (even in its own Awake) must not wait for one.
        pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                           [](const PendingStart& p) {
                                               return !p.token->alive || p.component->destroyQueued_ ||
                                                      p.component->gameObject().destroyQueued_;
                                           }),
                            pendingStart_.end());
        // Single components first.
        for (size_t i = 0; i < objects_.size(); ++i) {
            Object& o = *objects_[i];
            if (o.destroyQueued_) continue;
            for (size_t j = 0; j < o.components_.size(); ++j) {
                Component& c = *o.components_[j];
                if (!c.destroyQueued_ || !c.token_->alive) continue;
                if (c.enableCalled_) {
                    SetEnableDelivered(c, false);
                    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
                }
                for (auto& r : routines_)
                    if (r->owner == &c) r->stopped = true;
                if (c.awoken_) {
                    c.awoken_ = false;
                    Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
                }
                c.token_->alive = false;
            }
            auto& comps = o.components_;
            // A component queued after the loop had passed it still has a live token and stays for
            // the next round, so it is not freed without its callbacks.
            comps.erase(std::remove_if(comps.begin(), comps.end(),
                                       [](auto& c) { return c->destroyQueued_ && !c->token_->alive; }),
                        comps.end());
        }
        // An object moved under a destroyed parent during the frame goes with it (it would keep a freed
        // parent).
        for (auto& o : objects_)
            if (o->destroyQueued_)
                for (Transform* child : o->transform_.children_) MarkDestroyed(child->gameObject());
        // Only the tops of marked trees: if A and its child B are both marked, B is left out,
        // because DestroyNow(A) covers it.
        std::vector<Object*> roots;
        for (auto& o : objects_)
            if (o->destroyQueued_ &&
                (!o->transform_.parent_ || !o->transform_.parent_->gameObject().destroyQueued_))
                roots.push_back(o.get());
        for (Object* r : roots) DestroyNow(*r);
        for (auto& o : objects_)
            if (o->destroyQueued_) o->token_->alive = false;
        objects_.erase(
            std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyQueued_; }),
            objects_.end());
        // A routine that is executing right now keeps its entry even when stopped, since its
        // coroutine must not be destroyed while it runs.
        routines_.erase(
            std::remove_if(routines_.begin(), routines_.end(),
                           [](auto& r) { return !r->running && (r->stopped || !r->ownerToken->alive); }),
            routines_.end());
    }
}

// ---- routines ----

void Engine::StartRoutine(Component& owner, std::string name, Routine routine) {
    if (!routine.valid()) return;
    if (!Updatable(owner.gameObject())) {
        log::Warning("Routine '", name, "' not started: '", owner.gameObject().name(), "' is inactive");
        return;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->owner = &owner;
    entry->ownerToken = owner.lifeToken();
    entry->name = std::move(name);
    entry->routine = std::move(routine);
    // Entries are held by pointer, so this reference survives if the routine starts others and
    // routines_ grows. The routine runs at once up to its first wait, before StartRoutine returns.
    RoutineEntry& e = *entry;
    routines_.push_back(std::move(entry));
    ResumeRoutine(e);
}

void Engine::StopRoutines(const Component& owner, std::string_view name, bool all) {
    // Only sets a flag; the entry is erased later. A routine that stops itself therefore runs on
    // to its next suspension and is not resumed after that.
    for (auto& r : routines_)
        if (r->owner == &owner && (all || r->name == name)) r->stopped = true;
}

bool Engine::IsRoutineRunning(const Component& owner, std::string_view name) const {
    for (auto& r : routines_)
        if (r->owner == &owner && r->name == name && !r->stopped && !r->routine.done()) return true;
    return false;
}

// Timed waits, NextFrame and Until need a later frame than the one they began in: a wait begun in
// frame 10 ends in frame 11 at the earliest, even with zero duration. The 1e-9 absorbs rounding in
// the summed time, so a wait until 0.5 also ends at 0.4999999999.
bool Engine::RoutineReady(const Routine::promise_type& p, bool endOfFrame) const {
    const long long frame = clock_.frameCount();
    switch (p.wait) {
        case WaitKind::None:
            return !endOfFrame;
        case WaitKind::EndOfFrame:
            return endOfFrame;
        case WaitKind::Child:
            return false;
        case WaitKind::NextFrame:
            return !endOfFrame && frame > p.frame;
        case WaitKind::GameTime:
            return !endOfFrame && frame > p.frame && clock_.time() + 1e-9 >= p.until;
        case WaitKind::RealTime:
            return !endOfFrame && frame > p.frame && clock_.realtimeSinceStartup() + 1e-9 >= p.until;
        case WaitKind::Until:
            return !endOfFrame && frame > p.frame && p.predicate && p.predicate();
    }
    return false;
}

void Engine::ResumeRoutine(RoutineEntry& e) {
    auto& root = e.routine.handle().promise();
    // The coroutine to resume is the one recorded as active, which need not be the root itself.
    Routine::Handle active = root.active;
    if (!active || active.done()) return;
    active.promise().wait = WaitKind::None;
    e.running = true;
    active.resume();
    e.running = false;
    if (root.error) {
        try {
            std::rethrow_exception(root.error);
        } catch (const std::exception& ex) {
            log::Error("Routine '", e.name, "' failed: ", ex.what());
        } catch (...) {
            log::Error("Routine '", e.name, "' failed");
        }
        root.error = nullptr;
        e.stopped = true;
    }
    if (e.routine.done()) e.stopped = true;
}

void Engine::StepRoutines(bool endOfFrame) {
    // Routines started during this pass already ran to their first wait, so they are left for the
    // next pass.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.stopped || !e.ownerToken->alive || e.routine.done()) continue;
        if (!Updatable(e.owner->gameObject())) continue;
        const auto& root = e.routine.handle().promise();
        if (!root.active || !RoutineReady(root.active.promise(), endOfFrame)) continue;
        ResumeRoutine(e);
    }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(),
                       [](auto& r) { return !r->running && (r->stopped || !r->ownerToken->alive); }),
        routines_.end());
}

// ---- frame ----

// The components that override the callback and are enabled on an active object, in scene order; what
// joins during the pass waits for the next one.
template <class F>
void Engine::ForEachUpdatable(std::uint8_t callback, F call) {
    const int list = callback == Component::kFixedUpdate ? 0 : callback == Component::kUpdate ? 1 : 2;
    // Callbacks may enable or disable components and so change the list; the pass goes over a copy
    // and checks each component again just before its call.
    std::vector<Component*>& batch = passBatch_;
    batch.clear();
    for (const ComponentRegistry::Entry& e : callbacks_[list].entries()) batch.push_back(e.component);
    for (Component* c : batch) {
        if (!c->enableCalled_ || !c->enabled_ || !c->started_ || c->destroyQueued_) continue;
        const Object& o = c->gameObject();
        if (o.destroyQueued_ || !o.activeInHierarchy()) continue;
        call(*c);
    }
}

void Engine::Frame() {
    clock_.BeginFrame();
    scenes_.BeginFrame();
    for (auto& s : services_) s->BeginFrame();
    RunPendingStarts();

    const int steps = clock_.TakeFixedSteps();
    for (int s = 0; s < steps; ++s) {
        clock_.BeginFixedStep();
        ForEachUpdatable(Component::kFixedUpdate,
                         [](Component& c) { Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
        for (auto& svc : services_) svc->FixedStep(float(Clock::kFixedDeltaTime));
        clock_.EndFixedStep();
        // Lets components created in a fixed step get Start before the next step and this frame's
        // Update. One created in Update has started_ false, so it misses this LateUpdate and
        // starts next frame.
        RunPendingStarts();
    }

    ForEachUpdatable(Component::kUpdate, [](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); });
    StepRoutines(false);
    ForEachUpdatable(Component::kLateUpdate,
                     [](Component& c) { Guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });
    for (auto& s : services_) s->AfterUpdate();
    for (auto& s : services_) s->Render();
    StepRoutines(true);
    for (auto& s : services_) s->EndFrame();
    RemoveDestroyed();
    scenes_.EndFrame();
}

// Quit is checked between frames only, so the frame that requests it still completes, including
// the removal of destroyed objects.
long long Engine::Run(long long maxFrames) {
    long long frames = 0;
    while (!quitRequested_ && (maxFrames < 0 || frames < maxFrames)) {
        Frame();
        ++frames;
    }
    return frames;
}

void Engine::Broadcast(void (*call)(Component&, bool), bool value) {
    const size_t n = objects_.size();
    for (size_t i = 0; i < n; ++i) {
        Object& o = *objects_[i];
        if (!Updatable(o)) continue;
        for (size_t j = 0; j < o.components_.size(); ++j) {
            Component& c = *o.components_[j];
            // Disabled components are notified too; only those that never woke or are being
            // removed are skipped.
            if (c.destroyQueued_ || !c.awoken_) continue;
            call(c, value);
        }
    }
}

void Engine::NotifyFocus(bool hasFocus) {
    Broadcast(
        [](Component& c, bool v) { Guarded(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(v); }); },
        hasFocus);
}

void Engine::NotifyPause(bool paused) {
    Broadcast(
        [](Component& c, bool v) { Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(v); }); },
        paused);
}

void Engine::NotifyQuit() {
    if (quitNotified_) return;
    // Set before the broadcast, so an OnApplicationQuit that calls back into here does not start a
    // second one.
    quitNotified_ = true;
    Broadcast([](Component& c, bool) { Guarded(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); },
              false);
}

}  // namespace engine
