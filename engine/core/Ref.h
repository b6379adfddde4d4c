#pragma once
// Checked handles to scene objects and components: a Ref reads empty once its target is destroyed.
// Refs copied while a template is being instantiated are redirected to the matching parts of the copy.
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>

namespace engine {

class Object;
class Component;
class Transform;

struct LifeToken {
    bool alive = true;
};

namespace detail {

enum class AnchorKind : unsigned char { None, Object, Component };

struct Anchor {
    const void* anchor = nullptr;
    AnchorKind kind = AnchorKind::None;
    std::shared_ptr<LifeToken> token;
};

Anchor AnchorOf(const Object* object);
Anchor AnchorOf(const Component* component);
Anchor AnchorOf(const Transform* transform);

using RefFixer = void (*)(void* ref, struct CloneMap& map);

struct CloneMap {
    std::unordered_map<const Object*, Object*> objects;
    std::unordered_map<const Component*, Component*> components;
    std::unordered_map<void*, RefFixer> pending;
    // Returns the copy of `anchor` (an Object or Component), or nullptr when it lies outside the copy.
    void* Map(const void* anchor, AnchorKind kind) const;
    static std::shared_ptr<LifeToken> TokenFor(void* anchor, AnchorKind kind);
};

// Set while Instantiate copies components.
extern thread_local CloneMap* g_cloneMap;

}  // namespace detail

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    Ref(T& target) { Assign(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        if (U* p = other.get()) Assign(p);
    }
    Ref(const Ref& other) : ptr_(other.ptr_), anchor_(other.anchor_) { Track(); }
    Ref(Ref&& other) noexcept : ptr_(other.ptr_), anchor_(std::move(other.anchor_)) { Track(); }
    Ref& operator=(const Ref& other) {
        ptr_ = other.ptr_;
        anchor_ = other.anchor_;
        Track();
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        ptr_ = other.ptr_;
        anchor_ = std::move(other.anchor_);
        Track();
        return *this;
    }
    Ref& operator=(T* target) {
        Assign(target);
        return *this;
    }
    ~Ref() { Untrack(); }

    T* get() const { return anchor_.token && anchor_.token->alive ? ptr_ : nullptr; }
    T* operator->() const {
        assert(get() && "dereferenced an empty Ref");
        return get();
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        anchor_ = {};
    }

  private:
    template <class U>
    friend class Ref;

    void Assign(T* target) {
        ptr_ = target;
        anchor_ = target ? detail::AnchorOf(target) : detail::Anchor{};
    }
    void Track() {
        if (detail::g_cloneMap && ptr_) detail::g_cloneMap->pending[this] = &Fix;
    }
    void Untrack() {
        if (detail::g_cloneMap) detail::g_cloneMap->pending.erase(this);
    }
    // The copy has the same most-derived type as the original, so the target's offset from its anchor
    // carries over.
    static void Fix(void* self, detail::CloneMap& map) {
        auto* ref = static_cast<Ref*>(self);
        if (!ref->ptr_) return;
        void* copy = map.Map(ref->anchor_.anchor, ref->anchor_.kind);
        if (!copy) return;
        const std::ptrdiff_t offset =
            reinterpret_cast<const char*>(ref->ptr_) - static_cast<const char*>(ref->anchor_.anchor);
        T* target = reinterpret_cast<T*>(static_cast<char*>(copy) + offset);
        ref->ptr_ = target;
        ref->anchor_.anchor = copy;
        ref->anchor_.token = map.TokenFor(copy, ref->anchor_.kind);
    }

    T* ptr_ = nullptr;
    detail::Anchor anchor_;
};

}  // namespace engine
