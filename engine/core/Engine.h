#pragma once
// The running engine: objects of the loaded scenes, the frame loop, routines, services.
//
// A frame: services' BeginFrame (input, UI events) -> fixed steps (FixedUpdate, physics, triggers)
// -> Update -> routines -> LateUpdate -> AfterUpdate -> Render -> end-of-frame routines -> EndFrame
// -> removal of destroyed objects -> pending scene change. FixedUpdate, Update and LateUpdate each go to
// a list of the enabled components on active objects that override them, in scene order (the objects'
// creation, then their components'); what is inactive, or has no such callback, costs nothing.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"

namespace engine {

struct EngineConfig {
    bool simulatedClock = true;  // headless: both clocks advance by frameTime per frame
    double frameTime = 1.0 / 60.0;
    unsigned long long seed = 1;
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet();

    // Objects.
    Object& CreateObject(std::string name, Transform* parent = nullptr);
    // A template lives in the current scene, is never updated and is copied by Instantiate.
    Object& CreateTemplate(std::string name, Transform* parent = nullptr);
    Object& Instantiate(const Object& original, Transform* parent = nullptr);
    Object& Instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
    void Destroy(Object& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(Object& object);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (!Findable(*o, includeInactive)) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (!Findable(*o, includeInactive)) continue;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    // Calls `f` for each enabled T on an active object, in scene order, skipping those being removed; the
    // kind must override registryKind(). `f` must not enable or disable components of that kind.
    template <class T, class F>
    void ForEachEnabled(F&& f) const {
        const size_t kind = size_t(RegistryKindOf<T>());
        if (kind >= registries_.size()) return;
        for (const ComponentRegistry::Entry& e : registries_[kind].entries())
            if (!Leaving(*e.component)) f(static_cast<T&>(*e.component));
    }
    // The first of them, or null.
    template <class T>
    T* FirstEnabled() const {
        const size_t kind = size_t(RegistryKindOf<T>());
        if (kind >= registries_.size()) return nullptr;
        for (const ComponentRegistry::Entry& e : registries_[kind].entries())
            if (!Leaving(*e.component)) return static_cast<T*>(e.component);
        return nullptr;
    }
    Object* Find(std::string_view name) const;  // active object by name
    size_t objectCount() const { return objects_.size(); }
    // Changes whenever what FindObjectOfType can find may have changed (a component added or removed, an
    // object destroyed or moved to the lasting scene, a scene activated or unloaded).
    unsigned long long componentsEpoch() const { return componentsEpoch_; }

    // Frame loop.
    void Frame();
    // Runs frames until quit is requested or `maxFrames` (<0: no limit) have run; returns frames run.
    long long Run(long long maxFrames = -1);
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Application notifications, delivered to every component of an active object.
    void NotifyFocus(bool hasFocus);
    void NotifyPause(bool paused);
    void NotifyQuit();

    Clock& clock() { return clock_; }
    SceneManager& scenes() { return scenes_; }

    template <class T, class... Args>
    T& AddService(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        serviceIndex_[std::type_index(typeid(T))] = s.get();
        services_.push_back(std::move(s));
        return ref;
    }
    // Registers `service` under the interface type I as well.
    template <class I>
    void ExposeService(I& service) {
        serviceIndex_[std::type_index(typeid(I))] = &service;
    }
    template <class T>
    T* GetService() const {
        auto it = serviceIndex_.find(std::type_index(typeid(T)));
        return it == serviceIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Internal: used by Object, Component and SceneManager.
    void OnComponentAttached(Component& c);
    void OnActivationChanged(Object& root, bool nowActive);
    void OnComponentEnabledChanged(Component& c);
    void ActivateScene(Scene& scene);
    void UnloadScene(Scene& scene);
    void StartRoutine(Component& owner, std::string name, Routine routine);
    void StopRoutines(const Component& owner, std::string_view name, bool all);
    bool IsRoutineRunning(const Component& owner, std::string_view name) const;
    std::vector<const Object*> RootsOf(const Scene& scene) const;
    // Marks OnEnable as delivered (or taken back) and keeps the kind's list in step.
    void SetEnableDelivered(Component& c, bool delivered);

  private:
    struct RoutineEntry {
        Component* owner;
        std::shared_ptr<LifeToken> ownerToken;
        std::string name;
        Routine routine;
        bool stopped = false;
        bool running = false;
    };

    Object& NewObject(std::string name, Scene& scene, Transform* parent);
    Object& CloneTree(const Object& original, Transform* parent, detail::CloneMap& map, bool& isTemplate);
    static bool Leaving(const Component& c) { return c.destroyQueued_ || c.gameObject().destroyQueued(); }
    bool Findable(const Object& o, bool includeInactive) const {
        return !o.isTemplate() && !o.destroyQueued() && o.scene().live() &&
               (includeInactive || o.activeInHierarchy());
    }
    template <class F>
    void ForEachUpdatable(std::uint8_t callback, F call);
    void AwakeAndEnable(Object& object);
    void DisableTree(Object& object);
    void RunPendingStarts();
    void StepRoutines(bool endOfFrame);
    bool RoutineReady(const Routine::promise_type& p, bool endOfFrame) const;
    void ResumeRoutine(RoutineEntry& e);
    void RemoveDestroyed();
    void DestroyNow(Object& object);
    static void MarkDestroyed(Object& object);  // with everything below it
    void Broadcast(void (*call)(Component&, bool), bool value);

    EngineConfig config_;
    Clock clock_;
    SceneManager scenes_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    // With each component its life token, taken when it is queued: a scene unloaded before the next
    // Start pass frees the component, and the token is then the only thing safe to read.
    struct PendingStart {
        Component* component;
        std::shared_ptr<LifeToken> token;
    };
    std::vector<PendingStart> pendingStart_;
    std::vector<std::unique_ptr<Service>> services_;
    std::unordered_map<std::type_index, void*> serviceIndex_;
    std::vector<ComponentRegistry> registries_;  // by registry kind
    ComponentRegistry callbacks_[3];             // overriding FixedUpdate, Update, LateUpdate
    std::vector<Component*> passBatch_;
    std::uint64_t nextComponentSerial_ = 1;
    bool destroyPending_ = false;
    unsigned long long componentsEpoch_ = 1;
    bool quitRequested_ = false;
    bool quitNotified_ = false;
    unsigned long long nextSerial_ = 1;
    Engine* previous_ = nullptr;
};

// Shorthands on the running engine.
inline Object& CreateObject(std::string name, Transform* parent = nullptr) {
    return Engine::Get().CreateObject(std::move(name), parent);
}
inline Object& Instantiate(const Object& original, Transform* parent = nullptr) {
    return Engine::Get().Instantiate(original, parent);
}
inline Object& Instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                           Transform* parent = nullptr) {
    return Engine::Get().Instantiate(original, position, rotation, parent);
}
inline void Destroy(Object& object) { Engine::Get().Destroy(object); }
inline void Destroy(Component& component) { Engine::Get().Destroy(component); }
inline void DontDestroyOnLoad(Object& object) { Engine::Get().DontDestroyOnLoad(object); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Get().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Get().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
