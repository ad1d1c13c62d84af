/*
 * Runs the calls that content authored on control events, by looking method names up in one
 * process-wide table of type-erased callers. A firing event hands its list to InvokeAuthoredCalls,
 * which builds a CallValue for each usable call and passes it to UiActions::Call. That runs the
 * first entry whose argument kind and component type both fit. ProblemOf applies the same matching
 * without running anything, so a change to the matching in one belongs in the other too. A name
 * has to be registered before an event that uses it fires.
 */
#include "platform/ui/ui_action.hpp"

#include <map>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"

namespace Platform {

namespace {

// One name may have several entries, for different classes or argument kinds. The invoker uses its
// cast result unchecked, so accepts must have returned true for that same component first.
struct Entry {
    CallArgument parameter;
    bool (*accepts)(const Component&);
    void (*invoke)(Component&, const CallValue&);
};

// Built on first use, so a registration made during static initialization still finds a
// constructed table.
std::multimap<std::string, Entry, std::less<>>& Table() {
    static std::multimap<std::string, Entry, std::less<>> table;
    return table;
}

const char* KindName(CallArgument k) {
    return EnumNames<CallArgument>::names[static_cast<std::size_t>(k)].data();
}

}  // namespace

void UiActions::Add(std::string_view name, CallArgument parameter, Accepts accepts, Invoker invoke) {
    // The invoker's address stands for the method, as Register creates a separate one for each;
    // the same method under another name gets its own entry.
    auto [first, last] = Table().equal_range(name);
    for (auto it = first; it != last; ++it)
        if (it->second.invoke == invoke) return;  // registered twice
    Table().emplace(std::string(name), Entry{parameter, accepts, invoke});
}

bool UiActions::Call(Component& target, std::string_view name, const CallValue& value) {
    const std::string method(name);
    const auto range = Table().equal_range(method);
    const auto first = range.first, last = range.second;
    if (first == last) {
        Log::Error("no interface action named '" + method + "' is registered");
        return false;
    }
    // The target itself first, then the other components of its object.
    auto tryOn = [&](Component& c) {
        for (auto it = first; it != last; ++it) {
            const Entry& e = it->second;
            // Kinds must match exactly: an Int value never reaches a float method. Among entries
            // that fit, the earliest registered wins.
            if (e.parameter != value.kind || !e.accepts(c)) continue;
            SafeCall(&c, method.c_str(), [&] { e.invoke(c, value); });
            return true;
        }
        return false;
    };
    if (tryOn(target)) return true;
    // The search ends as soon as a method has run, so the component list is not walked further
    // after that method may have changed it.
    for (const auto& c : target.gameObject().components())
        if (c.get() != &target && tryOn(*c)) return true;
    std::string kinds;
    for (auto it = first; it != last; ++it) {
        if (!kinds.empty()) kinds += ", ";
        kinds += KindName(it->second.parameter);
    }
    Log::Error("interface action '" + method + "' with argument " + KindName(value.kind) +
               " found no matching method on '" + target.name() + "' (registered with " + kinds + ")");
    return false;
}

std::string UiActions::ProblemOf(const AuthoredCall& call, CallArgument dynamic) {
    const Component* target = call.target.get();
    if (!target) return "the call of '" + call.method + "' has no target";
    if (call.method.empty()) return "a call has no method";
    // Plain names, not a structured binding: the lambda below captures them.
    const auto range = Table().equal_range(call.method);
    const auto first = range.first, last = range.second;
    if (first == last) return "no interface action named '" + call.method + "' is registered";
    // Dynamic stands for the event's own kind: on a bool event it needs a method registered with
    // Bool.
    const CallArgument kind = call.argument == CallArgument::Dynamic ? dynamic : call.argument;
    auto accepts = [&](const Component& c) {
        for (auto it = first; it != last; ++it)
            if (it->second.parameter == kind && it->second.accepts(c)) return true;
        return false;
    };
    if (accepts(*target)) return {};
    for (const auto& c : target->gameObject().components())
        if (accepts(*c)) return {};
    return "interface action '" + call.method + "' with argument " + KindName(kind) +
           " finds no matching method on '" + target->name() + "'";
}

namespace detail {

void InvokeAuthoredCalls(const std::vector<AuthoredCall>& calls, const CallValue& dynamic) {
    // Index and size are read afresh each round, since a call that changes this list would
    // invalidate iterators.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const AuthoredCall& call = calls[i];
        Component* target = call.target.get();
        if (!target || call.method.empty()) continue;  // a destroyed or unset target is skipped
        CallValue v;
        switch (call.argument) {
            case CallArgument::None:
                break;
            case CallArgument::Bool:
                v.kind = CallArgument::Bool;
                v.boolValue = call.boolValue;
                break;
            case CallArgument::Int:
                v.kind = CallArgument::Int;
                v.intValue = call.intValue;
                break;
            case CallArgument::Float:
                v.kind = CallArgument::Float;
                v.floatValue = call.floatValue;
                break;
            case CallArgument::String:
                v.kind = CallArgument::String;
                v.stringValue = call.stringValue;
                break;
            case CallArgument::Dynamic:
                // If the event's value is of a type content cannot receive, its kind is None and
                // only methods without an argument match.
                v = dynamic;
                break;
        }
        const std::string method = call.method;  // the call may change the list it is in
        UiActions::Call(*target, method, v);
    }
}

}  // namespace detail

}  // namespace Platform
