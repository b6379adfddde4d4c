#pragma once
// The two singleton shapes of the game's managers.
#include "engine/core/Engine.h"

namespace engine {

// The first instance becomes Instance and survives scene changes; a later duplicate removes its own object.
// Call ClaimInstance from Awake and stop there when it returns false.
template <class T>
class PersistentSingleton {
  public:
    static T* Instance() { return instance_.get(); }

  protected:
    bool ClaimInstance(T& self) {
        if (T* live = instance_.get(); live && live != &self) {
            Destroy(self.gameObject());
            return false;
        }
        instance_ = &self;
        DontDestroyOnLoad(self.gameObject());
        return true;
    }
    // Hands Instance over (for the rare manager that must replace a live one).
    static void SetInstance(T* self) { instance_ = self; }

  private:
    static inline Ref<T> instance_;
};

// A manager of one scene: Instance is looked up in the loaded scenes on first use and kept while it lives.
// A lookup that found none is not repeated until a component is added or removed somewhere, so code that
// asks for an absent manager every frame (a menu asking for the level flow) costs nothing.
template <class T>
class SceneSingleton {
  public:
    static T* Instance() {
        if (!instance_) {
            Engine* e = Engine::TryGet();
            if (e && (e != searchedIn_ || e->componentsEpoch() != searchedAt_)) {
                instance_ = e->FindObjectOfType<T>(true);
                searchedIn_ = e;
                searchedAt_ = e->componentsEpoch();
            }
        }
        return instance_.get();
    }

  protected:
    static void SetInstance(T* self) { instance_ = self; }

  private:
    static inline Ref<T> instance_;
    static inline const Engine* searchedIn_ = nullptr;
    static inline unsigned long long searchedAt_ = 0;
};

}  // namespace engine
