/*
 * Checks how a singleton lookup finds its component among the live scene objects: none when it is
 * absent, inactive or the application is quitting, one steady choice when two exist, and a new one
 * after the old is destroyed. The lookup creates nothing, so each test adds managers to scene
 * objects itself and then asks. A miss is remembered, which is why tests ask both before and after
 * a change: a stale answer would show in the second.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "framework/core/singleton.hpp"
#include "framework/framework_fixture.hpp"
#include "platform/core/scene_object.hpp"

namespace {

class Manager : public Vantor::Helpers::Singleton<Manager> {
  public:
    int id = 0;
};
class PerLevelManager : public Vantor::Helpers::SingletonS<PerLevelManager> {};

using SingletonAccess = FrameworkTest::Fixture;

}  // namespace

TEST_F(SingletonAccess, NoneWhenAbsentAndNeverCreated) {
    EXPECT_FALSE(Manager::Instance());
    EXPECT_THROW(Manager::Instance()->id = 1, Platform::NullReferenceError) << "unchecked use fails cleanly";
    EXPECT_EQ(Platform::FindObjectOfType<Manager>(), nullptr);
}

TEST_F(SingletonAccess, TwoInstancesEveryoneGetsTheSameOne) {
    auto* a = Platform::SceneObject::Create("a")->AddComponent<Manager>();
    auto* b = Platform::SceneObject::Create("b")->AddComponent<Manager>();
    a->id = 1;
    b->id = 2;
    // Which of the two is chosen is left open; the choice only has to hold, over repeated calls
    // and a frame.
    Platform::Ref<Manager> first = Manager::Instance();
    ASSERT_TRUE(first);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Manager::Instance().get(), first.get());
    Frame();
    EXPECT_EQ(Manager::Instance().get(), first.get());
    EXPECT_TRUE(a && b) << "the other one is neither reported nor destroyed";
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(SingletonAccess, FoundAgainAfterDestructionOrNoneIfNoReplacement) {
    auto* first = Platform::SceneObject::Create("level")->AddComponent<PerLevelManager>();
    EXPECT_EQ(PerLevelManager::Instance().get(), first);
    Platform::Destroy(&first->gameObject());
    EXPECT_EQ(PerLevelManager::Instance().get(), first) << "still alive until the frame ends";
    Frame();
    EXPECT_FALSE(PerLevelManager::Instance());

    auto* replacement = Platform::SceneObject::Create("level 2")->AddComponent<PerLevelManager>();
    EXPECT_EQ(PerLevelManager::Instance().get(), replacement);
    // Goes at once, and no lookup runs before the third manager is added, so the next lookup has
    // to pass over the destroyed replacement by itself.
    Platform::DestroyImmediate(&replacement->gameObject());
    auto* third = Platform::SceneObject::Create("level 3")->AddComponent<PerLevelManager>();
    EXPECT_EQ(PerLevelManager::Instance().get(), third);
}

TEST_F(SingletonAccess, InactiveComponentsAreNotFound) {
    auto* o = Platform::SceneObject::Create("off");
    o->AddComponent<Manager>();
    o->SetActive(false);
    EXPECT_FALSE(Manager::Instance());
    o->SetActive(true);
    EXPECT_TRUE(Manager::Instance());
}

TEST_F(SingletonAccess, QuittingYieldsNone) {
    Platform::SceneObject::Create("m")->AddComponent<Manager>();
    // The flag is static and outlives this test's engine, so it must be set back or later lookups
    // of Manager would find none. The check in between uses EXPECT, which lets the reset run even
    // when it fails.
    Manager::applicationIsQuitting = true;
    EXPECT_FALSE(Manager::Instance());
    Manager::applicationIsQuitting = false;
    EXPECT_TRUE(Manager::Instance());
}

// A lookup that found none is remembered; each way a manager can appear must still be seen.
TEST_F(SingletonAccess, AMissIsForgottenByEveryChangeThatCanBringTheManager) {
    // The text is more than a label: the loop compares it to decide what to prepare, so changing
    // it here needs the same change there.
    struct Way {
        const char* what;
        void (*bring)(Platform::SceneObject& holder, Platform::SceneObject& parked);
    };
    const Way ways[] = {
        {"added to an active object",
         [](Platform::SceneObject& holder, Platform::SceneObject&) { holder.AddComponent<Manager>(); }},
        {"its object switched on",
         [](Platform::SceneObject&, Platform::SceneObject& parked) { parked.SetActive(true); }},
        {"its object moved out of an inactive parent",
         [](Platform::SceneObject&, Platform::SceneObject& parked) { parked.child(0)->SetParent(nullptr); }},
        {"a new object",
         [](Platform::SceneObject&, Platform::SceneObject&) {
             Platform::SceneObject::Create("new")->AddComponent<Manager>();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        auto* holder = Platform::SceneObject::Create("holder");
        auto* parked = Platform::SceneObject::Create("parked");
        parked->SetActive(false);
        if (std::string_view(way.what) == "its object switched on") parked->AddComponent<Manager>();
        if (std::string_view(way.what) == "its object moved out of an inactive parent")
            Platform::SceneObject::Create("inside", parked)->AddComponent<Manager>();
        EXPECT_FALSE(Manager::Instance());
        EXPECT_FALSE(Manager::Instance()) << "asked again with nothing changed";
        way.bring(*holder, *parked);
        Platform::Ref<Manager> found = Manager::Instance();
        ASSERT_TRUE(found);
        // In the first two ways the found object is holder or parked again; in the last two it is
        // a separate one that would outlive both. All must go, or the next round would start with
        // a manager.
        Platform::Ref<Platform::SceneObject> objects[] = {holder, parked, &found->gameObject()};
        for (const auto& o : objects) Platform::DestroyImmediate(o.get());
        EXPECT_FALSE(Manager::Instance());
    }
}
