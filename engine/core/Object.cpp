/*
 * Implements activation, component attachment and lifetime tracking for scene objects, and the
 * lookups that redirect references when a template is copied. State changes are stored here first
 * and then reported to the engine, which also runs the routines that components start. Life tokens
 * are cleared on destruction, so a Ref held elsewhere reads empty.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"

namespace engine {

namespace detail {
// While this is set, Refs that are copied on this thread add themselves to its pending list; while
// null they do not.
thread_local CloneMap* g_cloneMap = nullptr;

Anchor AnchorOf(const Object* object) { return {object, AnchorKind::Object, object->lifeToken()}; }
Anchor AnchorOf(const Component* component) {
    return {component, AnchorKind::Component, component->lifeToken()};
}
// A transform is a member of its Object, so it shares that object's token and its place inside the
// object carries over to a copy.
Anchor AnchorOf(const Transform* transform) { return AnchorOf(&transform->gameObject()); }

void* CloneMap::Map(const void* anchor, AnchorKind kind) const {
    if (kind == AnchorKind::Object) {
        auto it = objects.find(static_cast<const Object*>(anchor));
        return it == objects.end() ? nullptr : it->second;
    }
    if (kind == AnchorKind::Component) {
        auto it = components.find(static_cast<const Component*>(anchor));
        return it == components.end() ? nullptr : it->second;
    }
    return nullptr;
}

// The kind must match what the anchor really points at, since the cast from void* checks nothing.
std::shared_ptr<LifeToken> CloneMap::TokenFor(void* anchor, AnchorKind kind) {
    if (kind == AnchorKind::Object) return static_cast<Object*>(anchor)->lifeToken();
    if (kind == AnchorKind::Component) return static_cast<Component*>(anchor)->lifeToken();
    return {};
}
}  // namespace detail

Object::Object(Engine& engine, Scene& scene, std::string name)
    : engine_(&engine), scene_(&scene), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
    // Tokens are cleared before the components are destroyed, so a component's destructor already
    // sees its siblings' Refs as empty.
    token_->alive = false;
    for (auto& c : components_) {
        c->token_->alive = false;
        if (c->enableCalled_) engine_->SetEnableDelivered(*c, false);  // never left a list behind
    }
}

bool Object::activeInHierarchy() const {
    // The cached answer holds until the shared epoch moves on; then the parents are asked in turn,
    // each refreshing its own cache.
    if (activeEpoch_ != activationEpoch_) {
        const Transform* parent = transform_.parent();
        activeCached_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
        activeEpoch_ = activationEpoch_;
    }
    return activeCached_;
}

bool Object::isLive() const { return scene_->live() && !isTemplate_; }

void Object::SetActive(bool active) {
    if (active == activeSelf_) return;
    // The old state must be read before the flag changes. Under an inactive parent the result is
    // false before and after, so the engine is not told.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    InvalidateActivation();
    OnHierarchyActivationChanged(was);
}

void Object::OnHierarchyActivationChanged(bool wasActiveInHierarchy) {
    const bool now = activeInHierarchy();
    if (now != wasActiveInHierarchy && isLive()) engine_->OnActivationChanged(*this, now);
}

int Object::RootIndex() const {
    int index = 0;
    for (const Object* o : engine_->RootsOf(*scene_)) {
        if (o == this) return index;
        ++index;
    }
    // An object that is not among the roots gets the number of roots.
    return index;
}

void Object::Attach(std::unique_ptr<Component> component) {
    ++componentsAdded_;
    // The owner must be set before the engine hears of the component, because calls such as
    // transform() go through it.
    component->object_ = this;
    Component& c = *component;
    components_.push_back(std::move(component));
    engine_->OnComponentAttached(c);
}

Component::~Component() { token_->alive = false; }

Transform& Component::transform() const { return object_->transform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    // The flag changes before the engine is told, so isActiveAndEnabled already gives the new
    // answer during that call.
    enabled_ = enabled;
    object_->engine().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::StartRoutine(std::string name, Routine routine) {
    object_->engine().StartRoutine(*this, std::move(name), std::move(routine));
}

void Component::StopRoutine(std::string_view name) { object_->engine().StopRoutines(*this, name, false); }

void Component::StopAllRoutines() { object_->engine().StopRoutines(*this, {}, true); }

bool Component::IsRoutineRunning(std::string_view name) const {
    return object_->engine().IsRoutineRunning(*this, name);
}

}  // namespace engine
