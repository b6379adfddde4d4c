/*
 * Holds an object's components and answers typed lookups over them, over its children and over its
 * parents. Lookups use dynamic_cast, so a base class or interface works as the type, and they skip
 * components queued for destruction. Results are plain pointers that the object still owns; keep a
 * Ref to notice when one dies. Whether an object is active depends on its parents too, so that
 * answer is cached against a counter shared by all objects.
 */
#pragma once
// A scene object: name, tag, active flag, a transform and components. Owned by its scene.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;
class Scene;

// Cannot be copied, because its transform and components point back to this address.
class Object {
  public:
    Object(Engine& engine, Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        // The component is built before it has an owner, so its constructor must not use the
        // object; Attach links it and tells the engine.
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        // Components are searched in the order they were added, so with several matches the oldest
        // wins.
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object makes its whole subtree inactive, so the search can stop here without
        // visiting the children.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        // Starts at this object itself and ignores active flags on the way up.
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Counts the components ever added here, so a cached lookup knows when to look again.
    unsigned long long componentsAdded() const { return componentsAdded_; }

    Engine& engine() const { return *engine_; }
    Scene& scene() const { return *scene_; }
    bool isTemplate() const { return isTemplate_; }
    // Lifecycle callbacks reach this object (live scene, not a template, not being removed).
    bool isLive() const;
    bool destroyQueued() const { return destroyQueued_; }
    unsigned long long serial() const { return serial_; }  // creation order
    // Shared so that a Ref can still read the token after the object is gone.
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

    // Internal to the engine.
    void OnHierarchyActivationChanged(bool wasActiveInHierarchy);
    // Forgets every object's cached activeInHierarchy; called whenever an active flag or a parent changes.
    static void InvalidateActivation() { ++activationEpoch_; }
    int RootIndex() const;

  private:
    // The template, destroy and serial fields have no public setter; these two classes can write
    // them directly.
    friend class Engine;
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    // Appends to one shared vector through the recursion, giving a parent's components before
    // those of its children.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
        for (Transform* c : transform_.children()) c->gameObject().CollectInChildren(out, includeInactive);
    }

    Engine* engine_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool isTemplate_ = false;
    bool destroyQueued_ = false;
    // Declared before components_, so it is destroyed after them and component destructors can
    // still reach the transform.
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    unsigned long long componentsAdded_ = 0;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
    unsigned long long serial_ = 0;  // creation order
    // Starts at 0 while the shared epoch starts at 1, so the first query computes the answer
    // instead of trusting activeCached_.
    mutable unsigned long long activeEpoch_ = 0;
    mutable bool activeCached_ = false;
    // One counter serves every object: a single increment makes all cached answers stale without
    // walking the tree.
    static inline unsigned long long activationEpoch_ = 1;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace engine
