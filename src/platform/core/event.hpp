#pragma once
// A multicast event. Subscriptions are identified by (subscriber, member function), so that
// unsubscribing removes the last registration of the same pair. Raising calls subscribers in
// subscription order; subscribers added during a raise wait for the next one, and subscribers
// removed during a raise are skipped.
//
// A subscription ends with its subscriber. An engine object (a component, a data asset) is
// remembered by its id: once the object is gone its entries are skipped and dropped, whether or
// not it unsubscribed. Anything else receives a Connection and stays subscribed while it holds it:
//
//     Add<&Pad::Pressed>(this);                       // a component: nothing to keep
//     Connection c = event.Add(this, key, [] {...});  // a plain object: keep the connection
//
// Each component subscriber runs inside the engine's fault boundary, so one that throws is logged
// under its own name and the others still run. Raising allocates nothing.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/safe_call.hpp"

namespace Platform {

template <class... Args>
class Event;

// Keeps a subscription of a subscriber that is not an engine object; the subscription ends when
// the connection is destroyed or disconnected. Outliving its event is harmless.
class [[nodiscard]] Connection {
  public:
    Connection() = default;
    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&&) noexcept = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Disconnect() { token_.reset(); }

  private:
    template <class... Args>
    friend class Event;
    explicit Connection(std::shared_ptr<const void> token) : token_(std::move(token)) {}

    std::shared_ptr<const void> token_;
};

namespace detail {

// The member function's own name ("StartX" for &Timer::StartX), for fault reports.
template <auto Method>
constexpr std::string_view MethodName() {
    constexpr std::string_view fallback = "an event handler";
    std::string_view s = __PRETTY_FUNCTION__;
    const std::size_t at = s.find("Method = ");
    if (at == std::string_view::npos) return fallback;
    s.remove_prefix(at + 9);
    s = s.substr(0, s.find_first_of(";]"));
    const std::size_t scope = s.rfind("::");
    if (scope != std::string_view::npos) s.remove_prefix(scope + 2);
    return s.empty() ? fallback : s;
}

template <auto Method>
struct MethodTag {
    static inline const char id = 0;
    static constexpr std::string_view view = MethodName<Method>();
    // Null-terminated, for the fault logger.
    static constexpr auto name = [] {
        std::array<char, view.size() + 1> text{};
        for (std::size_t i = 0; i < view.size(); ++i) text[i] = view[i];
        return text;
    }();
};

}  // namespace detail

template <class... Args>
class Event {
  public:
    Event() = default;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;
    // Subscriptions belong to one event: a copy starts empty.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    // Subscribes obj->Method. Returns a Connection when T is not an engine object.
    template <auto Method, class T>
    auto Add(T* obj) {
        Entry& e = Push(obj, &detail::MethodTag<Method>::id);
        e.invoke = [](void* o, Function*, Args... args) {
            T* self = static_cast<T*>(o);
            if constexpr (std::is_base_of_v<Component, T>)
                SafeCall(self, detail::MethodTag<Method>::name.data(), [&] { (self->*Method)(args...); });
            else
                (self->*Method)(args...);
        };
        return Finish<T>(e);
    }
    template <auto Method, class T>
    void Remove(T* obj) {
        RemoveLast(obj, &detail::MethodTag<Method>::id);
    }

    // Subscribes a function object under an owner and a key (for lambdas); remove it with the same
    // pair. Returns a Connection when the owner is not an engine object.
    template <class T>
    auto Add(T* owner, const void* key, std::function<void(Args...)> fn) {
        Entry& e = Push(owner, key);
        e.fn = std::make_unique<Function>(std::move(fn));
        e.invoke = [](void* o, Function* f, Args... args) {
            if constexpr (std::is_base_of_v<Component, T>)
                SafeCall(static_cast<T*>(o), "an event handler", [&] { (*f)(args...); });
            else
                (*f)(args...);
        };
        return Finish<T>(e);
    }
    void Remove(const void* owner, const void* key) { RemoveLast(owner, key); }

    // Removes every registration of `owner`.
    void RemoveAll(const void* owner) {
        for (auto& e : entries_)
            if (e.subscriber == owner) Drop(e);
        Compact();
    }
    void Clear() {
        for (auto& e : entries_) Drop(e);
        Compact();
    }

    // Live subscriptions: entries of subscribers that are gone do not count.
    int Count() const {
        int n = 0;
        for (const auto& e : entries_) n += Live(e) ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    template <auto Method, class T>
    bool Contains(T* obj) const {
        for (const auto& e : entries_)
            if (Live(e) && e.subscriber == obj && e.tag == &detail::MethodTag<Method>::id) return true;
        return false;
    }

    void Invoke(Args... args) {
        const std::size_t n = entries_.size();
        if (n == 0) return;
        ++depth_;
        struct Guard {
            Event* self;
            ~Guard() {
                if (--self->depth_ == 0) self->Compact();
            }
        } guard{this};
        for (std::size_t i = 0; i < n; ++i) {
            Entry& e = entries_[i];
            if (!Live(e)) {
                Drop(e);
                continue;
            }
            // A subscriber may grow the list and move its entries: call through copies. The
            // function object itself stays put until the outermost raise has ended.
            void* subscriber = const_cast<void*>(e.subscriber);
            Invoker invoke = e.invoke;
            Function* fn = e.fn.get();
            invoke(subscriber, fn, args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

  private:
    using Function = std::function<void(Args...)>;
    using Invoker = void (*)(void*, Function*, Args...);

    struct Entry {
        const void* subscriber = nullptr;
        const void* tag = nullptr;
        ObjectId object;                  // set: the entry lives as long as this engine object
        std::weak_ptr<const void> token;  // otherwise: as long as its connection
        Invoker invoke = nullptr;
        std::unique_ptr<Function> fn;
        bool removed = false;
    };

    static bool Live(const Entry& e) {
        if (e.removed) return false;
        return e.object.IsValid() ? Object::IsAlive(e.object) : !e.token.expired();
    }

    template <class T>
    Entry& Push(T* subscriber, const void* tag) {
        // Ended subscriptions are dropped here too, so that an event that is rarely raised does
        // not gather them.
        if (depth_ == 0 && entries_.size() == entries_.capacity()) {
            dirty_ = true;
            Compact();
        }
        Entry& e = entries_.emplace_back();
        e.subscriber = static_cast<const void*>(subscriber);
        e.tag = tag;
        return e;
    }
    template <class T>
    auto Finish(Entry& e) {
        if constexpr (std::is_base_of_v<Object, T>) {
            e.object = static_cast<const Object*>(static_cast<const T*>(e.subscriber))->id();
        } else {
            auto token = std::make_shared<char>();
            e.token = token;
            return Connection(std::move(token));
        }
    }

    void RemoveLast(const void* subscriber, const void* tag) {
        for (std::size_t i = entries_.size(); i-- > 0;) {
            Entry& e = entries_[i];
            if (Live(e) && e.subscriber == subscriber && e.tag == tag) {
                Drop(e);
                Compact();
                return;
            }
        }
    }
    void Drop(Entry& e) {
        e.removed = true;
        dirty_ = true;
    }
    // Entries are erased only outside a raise: the raise loop and a running function object
    // refer to them.
    void Compact() {
        if (depth_ > 0 || !dirty_) return;
        std::erase_if(entries_, [](const Entry& e) { return !Live(e); });
        dirty_ = false;
    }

    std::vector<Entry> entries_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace Platform
