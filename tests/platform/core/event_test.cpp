#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/event.hpp"

using Platform::Event;

namespace {

struct Listener {
    std::vector<std::string>* out;
    std::string name;
    Event<>* ev = nullptr;
    void A() { out->push_back(name + ".A"); }
    void B() { out->push_back(name + ".B"); }
    void RemovesSelf() {
        out->push_back(name + ".RemovesSelf");
        ev->Remove<&Listener::RemovesSelf>(this);
    }
    void AddsA() {
        out->push_back(name + ".AddsA");
        ev->Add<&Listener::A>(this);
    }
};

}  // namespace

TEST(Event, CallsInOrderAndRemovesTheLastMatchingRegistration) {
    std::vector<std::string> out;
    Event<> ev;
    Listener x{&out, "x"}, y{&out, "y"};
    ev.Add<&Listener::A>(&x);
    ev.Add<&Listener::B>(&x);
    ev.Add<&Listener::A>(&y);
    ev.Add<&Listener::A>(&x);
    ev.Remove<&Listener::A>(&x);  // the last x.A goes
    ev.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"x.A", "x.B", "y.A"}));
    ev.Remove<&Listener::B>(&y);  // not subscribed: nothing happens
    EXPECT_EQ(ev.Count(), 3);
}

TEST(Event, ToleratesChangesDuringARaise) {
    std::vector<std::string> out;
    Event<> ev;
    Listener x{&out, "x", &ev}, y{&out, "y", &ev};
    ev.Add<&Listener::RemovesSelf>(&x);
    ev.Add<&Listener::AddsA>(&y);
    ev.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"x.RemovesSelf", "y.AddsA"}))
        << "added ones wait for the next raise";
    out.clear();
    ev.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"y.AddsA", "y.A"}));
}

TEST(Event, FunctionObjectsWithOwnerAndKey) {
    int calls = 0;
    Event<int> ev;
    int owner = 0;
    static const char key = 0;
    ev.Add(&owner, &key, [&](int v) { calls += v; });
    ev.Invoke(3);
    ev.Remove(&owner, &key);
    ev.Invoke(3);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(ev.Empty());
}
