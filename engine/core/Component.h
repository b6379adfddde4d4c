#pragma once
// Base of every behaviour attached to an object.
//
// Lifecycle, as the engine calls it (all on the main thread):
//   Awake        once, when the object is first active in a live scene (at once for AddComponent on an active
//                object; for a scene being loaded, when the scene is activated).
//   OnEnable     after Awake, and whenever the component or its object becomes active again.
//   Start        once, before the component's first FixedUpdate or Update.
//   FixedUpdate  every fixed step (0.02 s of scaled time; none while the time scale is 0), before physics.
//                A long frame catches up at most 1/3 s of real time and 20 steps; the rest is dropped.
//   OnTriggerEnter / OnTriggerExit  after the physics step that began / ended an overlap with a trigger.
//   Update       every frame, after the fixed steps.
//   routines     stepped after Update; see Routine.h.
//   LateUpdate   every frame, after routines; then the frame is rendered, end-of-frame routines resume,
//                and objects destroyed during the frame are removed.
//   FixedUpdate, Update and LateUpdate reach components in scene order (objects by creation, then their
//   components); one enabled during a pass gets its call from the next pass on, one disabled is skipped.
//   OnDisable    when the component or its object becomes inactive, and before OnDestroy.
//   OnDestroy    when the object or component is removed (end of the frame of Destroy, or scene unload).
//   OnApplicationFocus / OnApplicationPause / OnApplicationQuit  on every component of an active object.
// Deactivating an object stops the routines of its components.
// A failure (exception) inside a callback ends that callback and goes to the error log.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Object;
class Transform;
class Collider;

class Component {
  public:
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    Object& gameObject() const { return *object_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Destroy was called; it goes at the end of the frame.
    bool destroyQueued() const { return destroyQueued_; }

    template <class T>
    T* GetComponent() const;

    // Routines run on this component's object; `name` lets StopRoutine find them.
    void StartRoutine(Routine routine) { StartRoutine({}, std::move(routine)); }
    void StartRoutine(std::string name, Routine routine);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Copy for template instantiation; Behaviour<T> provides it.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    // The per-frame callbacks a class overrides: the frame loop calls only the components that have them.
    enum FrameCallback : std::uint8_t {
        kFixedUpdate = 1,
        kUpdate = 2,
        kLateUpdate = 4,
        kAllFrameCallbacks = 7
    };
    virtual std::uint8_t frameCallbacks() const { return kAllFrameCallbacks; }
    template <class T>
    static constexpr std::uint8_t FrameCallbacksOf() {
        using Plain = void (Component::*)();
        std::uint8_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) mask |= kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) mask |= kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>) mask |= kLateUpdate;
        return mask;
    }

    // The engine's list this kind joins while enabled on an active object (Registry.h), or -1.
    virtual int registryKind() const { return -1; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

  protected:
    Component() = default;
    // Copies settings only; the engine attaches the copy to its object.
    Component(const Component& other) : enabled_(other.enabled_) {}

  private:
    friend class Object;
    friend class Engine;

    Object* object_ = nullptr;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable delivered, OnDisable not yet
    bool destroyQueued_ = false;
    std::uint64_t serial_ = 0;  // creation order among all components
};

// Derive game components from Behaviour<YourClass> so templates holding them can be instantiated.
template <class T>
class Behaviour : public Component {
  public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    std::uint8_t frameCallbacks() const override { return FrameCallbacksOf<T>(); }
};

}  // namespace engine
