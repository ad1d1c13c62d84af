#pragma once
// Interface events that content can wire: a control's event (a button's click, a toggle's change)
// holds authored calls — a target component, a method name and an argument — besides the
// listeners code adds at run time.
//
// Methods become callable by name once registered:
//     UiActions::Register<&Screens::RestartButton>("RestartButton");   // void (bool)
// A registered method takes no argument or one bool, int, float or string. An authored call
// passes a constant of that kind, or the event's own value ("Dynamic": a toggle's new state).
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/reflect.hpp"

namespace Platform {

enum class CallArgument { None, Bool, Int, Float, String, Dynamic };

struct CallValue {
    CallArgument kind = CallArgument::None;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string_view stringValue;
};

// One authored call. The method is looked up on the target component's type, then on the other
// components of the target's object.
struct AuthoredCall {
    Ref<Component> target;
    std::string method;
    CallArgument argument = CallArgument::None;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;

    template <class V>
    void Reflect(V& v) {
        v("target", target);
        v("method", method);
        v("argument", argument);
        v("boolValue", boolValue);
        v("intValue", intValue);
        v("floatValue", floatValue);
        v("stringValue", stringValue);
    }
};

class UiActions {
  public:
    template <auto Method>
    static void Register(std::string_view name);

    // Calls the method `name` with `value` on `target` or another component of its object.
    // Problems (no such method, an argument of the wrong kind) are logged as errors, and an
    // exception from the method is logged with the component's name; returns whether it ran.
    static bool Call(Component& target, std::string_view name, const CallValue& value);
    // Why `call`, authored on an event whose own value is of kind `dynamic`, would do nothing when
    // the event fires: no target, no method, or no registered method of that name taking its
    // argument on the target's object. Empty when it would run.
    static std::string ProblemOf(const AuthoredCall& call, CallArgument dynamic);

  private:
    using Accepts = bool (*)(const Component& target);
    using Invoker = void (*)(Component& target, const CallValue& value);
    static void Add(std::string_view name, CallArgument parameter, Accepts accepts, Invoker invoke);

    template <class A>
    static constexpr CallArgument KindOf() {
        using T = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<T, bool>)
            return CallArgument::Bool;
        else if constexpr (std::is_same_v<T, int>)
            return CallArgument::Int;
        else if constexpr (std::is_same_v<T, float>)
            return CallArgument::Float;
        else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>)
            return CallArgument::String;
        else
            static_assert(sizeof(T) == 0, "registered methods take a bool, int, float or string");
    }
    template <class A>
    static A Extract(const CallValue& v) {
        using T = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<T, bool>)
            return v.boolValue;
        else if constexpr (std::is_same_v<T, int>)
            return v.intValue;
        else if constexpr (std::is_same_v<T, float>)
            return v.floatValue;
        else if constexpr (std::is_same_v<T, std::string>)
            return std::string(v.stringValue);
        else
            return v.stringValue;
    }

    template <class M>
    struct Traits;
    template <class C>
    struct Traits<void (C::*)()> {
        using Class = C;
        static constexpr CallArgument kind = CallArgument::None;
    };
    template <class C, class A>
    struct Traits<void (C::*)(A)> {
        using Class = C;
        using Arg = A;
        static constexpr CallArgument kind = KindOf<A>();
    };
};

template <auto Method>
void UiActions::Register(std::string_view name) {
    using T = Traits<decltype(Method)>;
    using C = typename T::Class;
    Add(
        name, T::kind, [](const Component& target) { return dynamic_cast<const C*>(&target) != nullptr; },
        [](Component& target, const CallValue& value) {
            C* c = static_cast<C*>(dynamic_cast<C*>(&target));
            if constexpr (T::kind == CallArgument::None) {
                (void)value;
                (c->*Method)();
            } else {
                (c->*Method)(Extract<typename T::Arg>(value));
            }
        });
}

namespace detail {
void InvokeAuthoredCalls(const std::vector<AuthoredCall>& calls, const CallValue& dynamic);

inline CallValue DynamicValue() {
    return {};
}

template <class A0>
CallValue DynamicValue(const A0& a) {
    using A = std::remove_cvref_t<A0>;
    CallValue v;
    {
        if constexpr (std::is_same_v<A, bool>) {
            v.kind = CallArgument::Bool;
            v.boolValue = a;
        } else if constexpr (std::is_same_v<A, int>) {
            v.kind = CallArgument::Int;
            v.intValue = a;
        } else if constexpr (std::is_same_v<A, float>) {
            v.kind = CallArgument::Float;
            v.floatValue = a;
        } else if constexpr (std::is_same_v<A, std::string>) {
            v.kind = CallArgument::String;
            v.stringValue = a;
        } else {
            (void)a;  // an argument content cannot pass on (pointer data): calls get constants only
        }
    }
    return v;
}
}  // namespace detail

// A control's event: authored calls run first, in order, then the run-time listeners
// (Event<Args...>: Add<&T::Method>(this), Remove, Add(owner, key, fn)). Copying an event (cloning a
// control) copies the authored calls only; run-time listeners belong to the original. Moving
// keeps both.
template <class... Args>
class ActionEvent : public Event<Args...> {
  public:
    std::vector<AuthoredCall> calls;

    ActionEvent() = default;
    ActionEvent(const ActionEvent& other) : Event<Args...>(), calls(other.calls) {}
    ActionEvent& operator=(const ActionEvent& other) {
        calls = other.calls;
        return *this;
    }
    // Moving (a list of events growing) keeps everything.
    ActionEvent(ActionEvent&& other) noexcept
        : Event<Args...>(std::move(other)), calls(std::move(other.calls)) {}
    ActionEvent& operator=(ActionEvent&& other) noexcept {
        Event<Args...>::operator=(std::move(other));
        calls = std::move(other.calls);
        return *this;
    }

    void Invoke(Args... args) {
        if (!calls.empty()) detail::InvokeAuthoredCalls(calls, detail::DynamicValue(args...));
        Event<Args...>::Invoke(args...);
    }
    void operator()(Args... args) { Invoke(args...); }
    int ListenerCount() const { return static_cast<int>(calls.size()) + Event<Args...>::Count(); }

    template <class V>
    void Reflect(V& v) {
        v("calls", calls);
    }
};

}  // namespace Platform

PLATFORM_ENUM_NAMES(Platform::CallArgument, "None", "Bool", "Int", "Float", "String", "Dynamic");
