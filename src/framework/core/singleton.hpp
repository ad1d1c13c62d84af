#pragma once
// The manager accessor: `T::Instance()` finds the one active component of type T in the loaded
// scenes, caches it, and finds it again once the cached one has been destroyed. It never creates a
// component. With several candidates, whichever the engine's lookup returns first is shared by all.
// A lookup that found none is not repeated until the scenes' structure changes (an object or a
// component created, destroyed, switched on or off, re-parented): an optional manager that is
// absent costs nothing per call.
#include <cstdint>
#include <mutex>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/object.hpp"

namespace Vantor::Helpers {

namespace detail {

template <class T, class Base>
class SingletonOf : public Base {
  public:
    // None when no component of T exists; `->` on none throws NullReferenceError.
    static Platform::Ref<T> Instance() {
        if (applicationIsQuitting) return nullptr;
        // Managers are asked for many times a frame: while the one this thread was last handed
        // lives, it is the answer, and the lock is left for the lookups.
        thread_local Platform::Ref<T> handed;
        if (handed) return handed;
        std::lock_guard<std::mutex> hold(_lock);
        if (!_instance) {
            const std::uint64_t structure = Platform::SceneObject::structureVersion();
            if (_missed && _missedAt == structure) return nullptr;
            _instance = Platform::FindObjectOfType<T>();
            _missed = !_instance;
            _missedAt = structure;
        }
        handed = _instance;
        return _instance;
    }

    // While set, Instance() yields none. Nothing in the game sets it.
    static inline bool applicationIsQuitting = false;

  private:
    static inline std::mutex _lock;
    static inline Platform::Ref<T> _instance;
    static inline bool _missed = false;
    static inline std::uint64_t _missedAt = 0;
};

}  // namespace detail

template <class T>
class Singleton : public detail::SingletonOf<T, Platform::Component> {};

// The same accessor for components whose authored fields are kept by the serialisation layer;
// every component here is reflected, so the base is the plain component.
template <class T>
class SingletonS : public detail::SingletonOf<T, Platform::Component> {};

}  // namespace Vantor::Helpers
