#pragma once
// A multicast event. Subscriptions are identified by (object, member function), so that
// unsubscribing removes the last registration of the same pair. Raising calls subscribers in
// subscription order; subscribers added during a raise wait for the next one, and subscribers
// removed during a raise are skipped.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Platform {

namespace detail {
template <auto Method>
struct MethodTag {
    static inline const char id = 0;
};
}  // namespace detail

template <class... Args>
class Event {
  public:
    // Subscribes obj->Method.
    template <auto Method, class T>
    void Add(T* obj) {
        Entry e;
        e.obj = obj;
        e.tag = &detail::MethodTag<Method>::id;
        e.invoke = [](void* o, const std::function<void(Args...)>&, Args... args) {
            (static_cast<T*>(o)->*Method)(args...);
        };
        entries_.push_back(std::move(e));
        ++live_;
    }
    template <auto Method, class T>
    void Remove(T* obj) {
        RemoveLast(obj, &detail::MethodTag<Method>::id);
    }
    // Subscribes a function object under an explicit owner and key (for lambdas); remove it with
    // the same pair.
    void Add(const void* owner, const void* key, std::function<void(Args...)> fn) {
        Entry e;
        e.obj = const_cast<void*>(owner);
        e.tag = key;
        e.fn = std::move(fn);
        e.invoke = [](void*, const std::function<void(Args...)>& f, Args... args) { f(args...); };
        entries_.push_back(std::move(e));
        ++live_;
    }
    void Remove(const void* owner, const void* key) { RemoveLast(owner, key); }
    // Removes every registration of `owner`.
    void RemoveAll(const void* owner) {
        for (auto& e : entries_)
            if (e.obj == owner) Drop(e);
        Compact();
    }
    void Clear() {
        for (auto& e : entries_) Drop(e);
        Compact();
    }

    bool Empty() const { return live_ == 0; }
    int Count() const { return live_; }

    void Invoke(Args... args) {
        if (live_ == 0) return;
        const std::size_t n = entries_.size();
        ++depth_;
        struct Guard {
            Event* self;
            ~Guard() {
                if (--self->depth_ == 0) self->Compact();
            }
        } guard{this};
        for (std::size_t i = 0; i < n; ++i) {
            // Copy the call data: a subscriber may grow the list and move its entries.
            if (!entries_[i].alive) continue;
            void* obj = entries_[i].obj;
            auto invoke = entries_[i].invoke;
            if (entries_[i].fn) {
                auto fn = entries_[i].fn;
                invoke(obj, fn, args...);
            } else {
                invoke(obj, empty_, args...);
            }
        }
    }
    void operator()(Args... args) { Invoke(args...); }

    template <auto Method, class T>
    bool Contains(T* obj) const {
        for (const auto& e : entries_)
            if (e.alive && e.obj == obj && e.tag == &detail::MethodTag<Method>::id) return true;
        return false;
    }

  private:
    struct Entry {
        void* obj = nullptr;
        const void* tag = nullptr;
        void (*invoke)(void*, const std::function<void(Args...)>&, Args...) = nullptr;
        std::function<void(Args...)> fn;
        bool alive = true;
    };

    void RemoveLast(const void* obj, const void* tag) {
        for (std::size_t i = entries_.size(); i-- > 0;) {
            Entry& e = entries_[i];
            if (e.alive && e.obj == obj && e.tag == tag) {
                Drop(e);
                Compact();
                return;
            }
        }
    }
    void Drop(Entry& e) {
        if (!e.alive) return;
        e.alive = false;
        --live_;
        dirty_ = true;
    }
    void Compact() {
        if (depth_ > 0 || !dirty_) {
            live_ = CountLive();
            return;
        }
        std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
        dirty_ = false;
        live_ = static_cast<int>(entries_.size());
    }
    int CountLive() const {
        int c = 0;
        for (const auto& e : entries_) c += e.alive ? 1 : 0;
        return c;
    }

    std::vector<Entry> entries_;
    inline static const std::function<void(Args...)> empty_{};
    int live_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace Platform
