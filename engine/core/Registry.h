#pragma once
// The enabled components of one kind, kept by the engine as they are enabled and disabled, so a service
// reads what is there instead of searching the scene every frame. A kind joins by overriding
// Component::registryKind() with RegistryKindOf<T>(). Entries stay in scene order (the object's creation,
// then the component's), the order a search of the scene met them in.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

namespace detail {
inline int NextRegistryKind() {
    static int next = 0;
    return next++;
}
}  // namespace detail

// A small number per registered kind: the index of its list in the engine.
template <class T>
int RegistryKindOf() {
    static const int kind = detail::NextRegistryKind();
    return kind;
}

class ComponentRegistry {
  public:
    struct Entry {
        Component* component;
        std::uint64_t object;  // creation serial of the object
        std::uint64_t order;   // creation serial of the component
        bool operator<(const Entry& o) const {
            return object != o.object ? object < o.object : order < o.order;
        }
    };

    void Add(Component* c, std::uint64_t object, std::uint64_t order) {
        const Entry e{c, object, order};
        // Usually the newest: a fresh object waking up.
        if (entries_.empty() || entries_.back() < e) {
            entries_.push_back(e);
            return;
        }
        entries_.insert(std::lower_bound(entries_.begin(), entries_.end(), e), e);
    }
    void Remove(Component* c, std::uint64_t object, std::uint64_t order) {
        const Entry e{c, object, order};
        auto it = std::lower_bound(entries_.begin(), entries_.end(), e);
        if (it != entries_.end() && it->component == c) entries_.erase(it);
    }
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

}  // namespace engine
