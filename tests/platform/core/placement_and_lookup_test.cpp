// Kept world poses and integer type tests: what they remember must never outlive what it was
// computed from.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"

namespace {

using namespace Platform;

// The world placement by a fresh walk up the parents, to compare the kept values against.
Vector3 WalkedPosition(const Transform& t) {
    const Transform* p = t.parent();
    return p ? p->TransformPoint(t.localPosition()) : t.localPosition();
}
Quaternion WalkedRotation(const Transform& t) {
    const Transform* p = t.parent();
    return p ? WalkedRotation(*p) * t.localRotation() : t.localRotation();
}
Vector3 WalkedScale(const Transform& t) {
    const Transform* p = t.parent();
    return p ? Vector3::Scale(WalkedScale(*p), t.localScale()) : t.localScale();
}

void ExpectFresh(const Transform& t, const std::string& where) {
    SCOPED_TRACE(where + " / " + t.gameObject().name());
    // Exact: the kept values are the walk's, to the bit.
    EXPECT_EQ(t.position(), WalkedPosition(t));
    EXPECT_EQ(t.rotation(), WalkedRotation(t));
    EXPECT_EQ(t.lossyScale(), WalkedScale(t));
}

struct Chain : ::testing::Test {
    Engine engine;
    SceneObject* root = SceneObject::Create("root");
    SceneObject* mid = SceneObject::Create("mid", root);
    SceneObject* leaf = SceneObject::Create("leaf", mid);
    SceneObject* other = SceneObject::Create("other");

    Chain() {
        root->transform().SetLocalPosition({1, 2, 3});
        root->transform().SetLocalEulerAngles({0, 30, 0});
        mid->transform().SetLocalPosition({0, 1, 0});
        mid->transform().SetLocalScale({2, 1, 0.5f});
        leaf->transform().SetLocalPosition({0.5f, 0, 2});
        leaf->transform().SetLocalEulerAngles({10, 0, 20});
        other->transform().SetPosition({-4, 0, 7});
        ReadAll("set-up");  // every kept value filled
    }
    void ReadAll(const std::string& where) {
        for (SceneObject* o : {root, mid, leaf, other}) ExpectFresh(o->transform(), where);
    }
};

TEST_F(Chain, EveryKindOfPlacementChangeReachesTheDescendants) {
    struct Change {
        const char* what;
        void (*apply)(Chain&);
    };
    const Change changes[] = {
        {"root local position",
         [](Chain& c) {
             c.root->transform().SetLocalPosition({5, 0, 1});
         }},
        {"root rotation",
         [](Chain& c) {
             c.root->transform().SetRotation(Quaternion::Euler({0, -45, 5}));
         }},
        {"root scale",
         [](Chain& c) {
             c.root->transform().SetLocalScale({3, 3, 3});
         }},
        {"mid world position",
         [](Chain& c) {
             c.mid->transform().SetPosition({0, 0, 9});
         }},
        {"mid rotate",
         [](Chain& c) {
             c.mid->transform().Rotate({0, 90, 0});
         }},
        {"leaf translate",
         [](Chain& c) {
             c.leaf->transform().Translate({1, 1, 1});
         }},
        {"leaf re-parented, world kept", [](Chain& c) { c.leaf->SetParent(c.other, true); }},
        {"mid re-parented, local kept", [](Chain& c) { c.mid->SetParent(c.other, false); }},
        {"mid made a root", [](Chain& c) { c.mid->SetParent(nullptr); }},
        {"root looks at a point",
         [](Chain& c) {
             c.root->transform().LookAt({10, 3, -2});
         }},
        {"fields written through reflection",
         [](Chain& c) {
             struct Writer : FieldVisitor {
                 void Visit(const char* name, void* field, const FieldType&) override {
                     if (std::string_view(name) == "localPosition") *static_cast<Vector3*>(field) = {7, 7, 7};
                 }
             } writer;
             c.root->transform().Reflect(writer);
         }},
    };
    for (const Change& change : changes) {
        change.apply(*this);
        ReadAll(change.what);
    }
}

TEST_F(Chain, AStaleTransformAmongFreshOnesIsRefreshedFromItsParents) {
    // Only the leaf is read after the root moves: the middle one is refreshed on the way.
    root->transform().SetLocalPosition({0, 0, 0});
    ExpectFresh(leaf->transform(), "leaf first");
    // A child added under a fresh parent starts stale, and a write to it leaves the parent fresh.
    SceneObject* late = SceneObject::Create("late", leaf);
    late->transform().SetLocalPosition({0, 0, 1});
    ReadAll("after the child");
    ExpectFresh(late->transform(), "late child");
    // A clone takes its placement from the original's fields, not from anything kept.
    SceneObject* copy = Instantiate(*root, {3, 3, 3}, Quaternion::identity());
    ExpectFresh(copy->transform(), "clone");
    ExpectFresh(copy->transform().GetChild(0)->GetChild(0)->gameObject().transform(), "clone's leaf");
}

// ---- type tests

class Handler {
  public:
    virtual ~Handler() = default;
    virtual int Handle() = 0;
};
class Base : public Component {};
class Derived : public Base {};
class Sealed final : public Component {};
// Component is not the first base: the interface lies at an offset within the object.
class HandlerComponent final : public Handler, public Base {
  public:
    int Handle() override { return 7; }
};

TEST(ComponentLookup, TypeTestsAnswerAsTheLanguageCastDoesEveryTime) {
    Engine engine;
    SceneObject* o = SceneObject::Create("o");
    auto* derived = o->AddComponent<Derived>();
    auto* sealed = o->AddComponent<Sealed>();
    auto* handler = o->AddComponent<HandlerComponent>();
    // Twice: the first meeting of a pair of types is answered by the cast, the second remembered.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const auto& c : o->components()) {
            EXPECT_EQ(ComponentAs<Base>(c.get()), dynamic_cast<Base*>(c.get()));
            EXPECT_EQ(ComponentAs<Derived>(c.get()), dynamic_cast<Derived*>(c.get()));
            EXPECT_EQ(ComponentAs<Sealed>(c.get()), dynamic_cast<Sealed*>(c.get()));
            EXPECT_EQ(ComponentAs<Handler>(c.get()), dynamic_cast<Handler*>(c.get()));
            EXPECT_EQ(ComponentAs<Transform>(c.get()), dynamic_cast<Transform*>(c.get()));
        }
        EXPECT_EQ(o->GetComponent<Base>(), derived);
        EXPECT_EQ(o->GetComponent<Sealed>(), sealed);
        ASSERT_EQ(o->GetComponent<Handler>(), static_cast<Handler*>(handler));
        EXPECT_EQ(o->GetComponent<Handler>()->Handle(), 7);
        std::vector<Base*> bases;
        o->GetComponents(bases);
        EXPECT_EQ(bases, (std::vector<Base*>{derived, handler}));
    }
}

}  // namespace
