/*
 * Checks how the Instance() accessors find a live, active component, and when they yield an empty
 * reference instead. The tests add and remove components on scene objects, then ask again, with
 * Frame() completing any pending destruction. Two small classes stand in for real managers, one
 * for each singleton base.
 */
#include <gtest/gtest.h>

#include "framework/core/singleton.hpp"
#include "framework/framework_fixture.hpp"
#include "platform/core/scene_object.hpp"

namespace {

class Manager : public Vantor::Helpers::Singleton<Manager> {
  public:
    // Gives the absent-instance test a member to write through the empty reference.
    int id = 0;
};
class PerLevelManager : public Vantor::Helpers::SingletonS<PerLevelManager> {};

using SingletonAccess = FrameworkTest::Fixture;

}  // namespace

TEST_F(SingletonAccess, NoneWhenAbsentAndNeverCreated) {
    EXPECT_FALSE(Manager::Instance());
    // The arrow operator on an empty reference throws, so a caller that skips the check gets an
    // exception.
    EXPECT_THROW(Manager::Instance()->id = 1, Platform::NullReferenceError) << "unchecked use fails cleanly";
    EXPECT_EQ(Platform::FindObjectOfType<Manager>(), nullptr);
}

TEST_F(SingletonAccess, TwoInstancesEveryoneGetsTheSameOne) {
    auto* a = Platform::SceneObject::Create("a")->AddComponent<Manager>();
    auto* b = Platform::SceneObject::Create("b")->AddComponent<Manager>();
    a->id = 1;
    b->id = 2;
    Platform::Ref<Manager> first = Manager::Instance();
    ASSERT_TRUE(first);
    // Which of the two is returned is left open; only a stable answer is required.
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
    // Takes effect at once, unlike Destroy above, so the third object is found without a Frame()
    // in between.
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
    Manager::applicationIsQuitting = true;
    EXPECT_FALSE(Manager::Instance());
    // The flag is static and outlives this test, so it must be put back or later lookups would
    // find nothing.
    Manager::applicationIsQuitting = false;
    EXPECT_TRUE(Manager::Instance());
}
