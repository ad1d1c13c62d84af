/*
 * Checks how an event keeps, calls and drops its subscribers. Listeners are components that write
 * "name.Method" into a shared list, so a test compares one list of lines to see who was called and
 * in which order. Some listeners change the event or destroy each other while it is being raised.
 * Engine objects are dropped by the event when they die, while other subscribers stay only as long
 * as they hold the connection they were given.
 */
#include "platform/core/event.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

using namespace Platform;

namespace {

// Points to the running test's list and is null between tests. Being global, it can be reached
// from lambdas that capture nothing.
std::vector<std::string>* g_heard = nullptr;

// A component subscriber; `ev` is the event it changes from inside a raise.
class Listener : public Component {
  public:
    Event<>* ev = nullptr;
    // A Ref and not a plain pointer, so it reads as null once the other listener has been
    // destroyed.
    Ref<Listener> other;
    void A() { Note(".A"); }
    void B() { Note(".B"); }
    void RemovesSelf() {
        Note(".RemovesSelf");
        ev->Remove<&Listener::RemovesSelf>(this);
    }
    void RemovesOther() {
        Note(".RemovesOther");
        ev->Remove<&Listener::A>(other.get());
    }
    void AddsA() {
        Note(".AddsA");
        ev->Add<&Listener::A>(this);
    }
    void DestroysOther() {
        Note(".DestroysOther");
        // The check matters from the second raise on, when the first has already destroyed the
        // other object.
        if (other) DestroyImmediate(&other->gameObject());
    }
    void Boom() {
        Note(".Boom");
        // Thrown after the note is written, so the list still shows that the call took place.
        throw std::runtime_error("listener broke");
    }

  private:
    void Note(const char* what) {
        if (g_heard) g_heard->push_back(name() + what);
    }
};

// A subscriber that is not an engine object.
struct Plain {
    std::vector<std::string>* out;
    void Heard(int v) { out->push_back("plain " + std::to_string(v)); }
};

class EventTest : public ::testing::Test {
  protected:
    Engine engine;
    MemorySink log;
    ScopedLogSink sink{log};
    std::vector<std::string> heard;
    Event<> ev;

    EventTest() { g_heard = &heard; }
    // Runs before the members are destroyed. The engine is declared first and so goes last, after
    // `heard`; a listener called during that teardown must find null here and not a dead list.
    ~EventTest() override { g_heard = nullptr; }

    Listener* Make(const char* name) {
        auto* l = SceneObject::Create(name)->AddComponent<Listener>();
        l->ev = &ev;
        return l;
    }
    using Lines = std::vector<std::string>;
};

}  // namespace

TEST_F(EventTest, CallsInOrderAndRemovesTheLastMatchingRegistration) {
    Listener* x = Make("x");
    Listener* y = Make("y");
    ev.Add<&Listener::A>(x);
    ev.Add<&Listener::B>(x);
    ev.Add<&Listener::A>(y);
    ev.Add<&Listener::A>(x);
    ev.Add<&Listener::B>(y);
    // Five registrations become four: of x.A, x.B, y.A, x.A, y.B the fourth is removed, so x.A is
    // still called first.
    ev.Remove<&Listener::A>(x);  // the last x.A goes, the first stays
    ev.Invoke();
    EXPECT_EQ(heard, (Lines{"x.A", "x.B", "y.A", "y.B"}));
    ev.Remove<&Listener::B>(Make("z"));  // not subscribed: nothing happens
    // The component is subscribed, but not with this method, so nothing matches and the count
    // stays at 4.
    ev.Remove<&Listener::RemovesSelf>(y);
    EXPECT_EQ(ev.Count(), 4);
    EXPECT_TRUE(ev.Contains<&Listener::A>(x));
}

TEST_F(EventTest, ChangesDuringARaiseTakeEffectForLaterSubscribersAndTheNextRaise) {
    Listener* x = Make("x");
    Listener* y = Make("y");
    Listener* z = Make("z");
    Listener* gone = Make("gone");
    y->other = z;
    x->other = gone;
    ev.Add<&Listener::RemovesSelf>(x);
    ev.Add<&Listener::RemovesOther>(y);   // z.A, later in this raise, is skipped
    ev.Add<&Listener::DestroysOther>(x);  // gone.A, later in this raise, is skipped
    ev.Add<&Listener::AddsA>(y);          // waits for the next raise
    ev.Add<&Listener::A>(z);
    ev.Add<&Listener::A>(gone);
    ev.Invoke();
    EXPECT_EQ(heard, (Lines{"x.RemovesSelf", "y.RemovesOther", "x.DestroysOther", "y.AddsA"}));
    // In the second raise x.RemovesSelf, z.A and gone.A are no longer there. The y.A added in the
    // first raise is now heard, while the one added during this raise waits for a third.
    heard.clear();
    ev.Invoke();
    EXPECT_EQ(heard, (Lines{"y.RemovesOther", "x.DestroysOther", "y.AddsA", "y.A"}));
}

TEST_F(EventTest, AnEngineObjectsSubscriptionsEndWithItWithoutUnsubscribing) {
    struct Case {
        const char* name;
        void (*destroy)(SceneObject*, Engine&);
    };
    const Case cases[] = {
        {"destroyed at once", [](SceneObject* o, Engine&) { DestroyImmediate(o); }},
        {"destroyed at the end of the frame",
         [](SceneObject* o, Engine& e) {
             Destroy(o);
             e.Step(1.0 / 60.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        Listener* stays = Make("stays");
        Listener* leaves = Make("leaves");
        ev.Add<&Listener::A>(leaves);
        ev.Add<&Listener::A>(stays);
        // Registered under its owner and a key. The returned connection may be dropped, because
        // the owner is an engine object and its lifetime decides.
        ev.Add(leaves, "lambda", [] { g_heard->push_back("leaves' lambda"); });
        c.destroy(&leaves->gameObject(), engine);
        // Both entries of `leaves`, the method and the lambda, are gone; only stays.A is left.
        EXPECT_EQ(ev.Count(), 1);

        // A new subscriber may reuse the freed memory; the old entries must not reach it.
        Listener* next = Make("next");
        ev.Invoke();
        EXPECT_EQ(heard, (Lines{"stays.A"}));
        EXPECT_FALSE(ev.Contains<&Listener::A>(next));
        // The event is shared by the cases; without this the next one would count the earlier
        // `stays` as well.
        ev.Clear();
    }
}

TEST_F(EventTest, AThrowingComponentIsLoggedUnderItsOwnNameAndTheOthersStillRun) {
    Listener* first = Make("first");
    Listener* broken = Make("broken");
    Listener* last = Make("last");
    ev.Add<&Listener::A>(first);
    ev.Add<&Listener::Boom>(broken);
    ev.Add(broken, "lambda", [] { throw std::runtime_error("lambda broke"); });
    ev.Add<&Listener::A>(last);
    ev.Invoke();
    EXPECT_EQ(heard, (Lines{"first.A", "broken.Boom", "last.A"}));
    // Must stop the test on a mismatch, because the entries are indexed below. They come in
    // calling order: the method first, then the lambda.
    ASSERT_EQ(log.Count(LogLevel::Error), 2);
    const std::string& boom = log.Entries()[0].message;
    EXPECT_NE(boom.find("Boom of 'broken'"), std::string::npos) << boom;
    EXPECT_NE(boom.find("listener broke"), std::string::npos) << boom;
    const std::string& lambda = log.Entries()[1].message;
    EXPECT_NE(lambda.find("'broken'"), std::string::npos) << lambda;
    EXPECT_NE(lambda.find("lambda broke"), std::string::npos) << lambda;
}

TEST_F(EventTest, OtherSubscribersStayWhileTheyHoldTheirConnection) {
    Event<int> numbers;
    std::vector<std::string> out;
    Plain plain{&out};
    // Only its address is used: together with &out it forms the pair that identifies the lambda.
    // The value plays no part.
    static const char key = 0;
    {
        Connection byMethod = numbers.Add<&Plain::Heard>(&plain);
        Connection byKey =
            numbers.Add(&out, &key, [&](int v) { out.push_back("lambda " + std::to_string(v)); });
        // The subscription moves along with the connection, so the lambda goes on being called
        // through `moved`.
        Connection moved = std::move(byKey);
        numbers.Invoke(1);
        byMethod.Disconnect();
        numbers.Invoke(2);
        numbers.Remove(&out, &key);  // removal by pair works as for engine objects
        numbers.Invoke(3);
        EXPECT_TRUE(numbers.Empty());
        // The same pair can be used again after its removal, even though `moved` still exists from
        // the first registration.
        Connection again =
            numbers.Add(&out, &key, [&](int v) { out.push_back("again " + std::to_string(v)); });
        numbers.Invoke(4);
    }
    // Both kinds of connection ended with the block, so 5 reaches nobody. Before that, 1 reached
    // both subscribers, 2 only the lambda, 3 nobody and 4 the new lambda.
    numbers.Invoke(5);
    EXPECT_EQ(out, (std::vector<std::string>{"plain 1", "lambda 1", "lambda 2", "again 4"}));
    EXPECT_TRUE(numbers.Empty());

    // A connection may outlive its event.
    Connection late;
    {
        Event<int> shortLived;
        late = shortLived.Add<&Plain::Heard>(&plain);
    }
    // The event is already destroyed, so this must do nothing rather than reach into it.
    late.Disconnect();
}

TEST_F(EventTest, ACopyStartsWithoutTheOriginalsSubscriptions) {
    Listener* x = Make("x");
    ev.Add<&Listener::A>(x);
    Event<> copy = ev;
    copy.Invoke();
    EXPECT_TRUE(heard.empty());
    // Unlike a copy, a move takes the subscriptions along, so x.A is heard once, from this event.
    Event<> moved = std::move(ev);
    moved.Invoke();
    EXPECT_EQ(heard, (Lines{"x.A"}));
}
