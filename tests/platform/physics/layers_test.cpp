/*
 * Checks the table that maps layer names to the numbers 0 to 31, then loads colliders and bodies
 * from content files and queries them by layer. The table is shared by the whole process, so a
 * test that defines layers has to put it back. The content test depends on its order: register the
 * types, mount the pack, load the templates, instantiate them, then query and step.
 */
#include "platform/physics/layers.hpp"

#include <gtest/gtest.h>

#include "platform/content/layer_names.hpp"
#include "platform/content/pack_test_types.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/errors.hpp"
#include "platform/physics/physics_fixture.hpp"

using namespace Platform;
using namespace physics_test;

namespace {

TEST(Layers, StartingTableDefineAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::NameToLayer("Rat"), 8);
    EXPECT_EQ(Layers::LayerToName(8), "Rat");
    EXPECT_EQ(Layers::NameToLayer("rat"), -1) << "names are case-sensitive";
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(3), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    EXPECT_EQ(Layers::LayerToName(-1), "");

    Layers::Define(12, "Props");
    EXPECT_EQ(Layers::NameToLayer("Props"), 12);
    // Bits 8 and 12 give 256 + 4096; the unknown name adds no bit and raises no error.
    EXPECT_EQ(Layers::GetMask({"Rat", "Props", "Nope"}), (1 << 8) | (1 << 12));
    EXPECT_EQ(Layers::GetMask(std::vector<std::string>{"Default"}), 1);
    EXPECT_THROW(Layers::Define(32, "Far"), ArgumentOutOfRangeError);
    EXPECT_THROW(Layers::Define(2, "Mine"), InvalidOperationError) << "built in";
    EXPECT_THROW(Layers::Define(13, "Rat"), InvalidOperationError) << "already names 8";
    Layers::Define(12, "");
    EXPECT_EQ(Layers::NameToLayer("Props"), -1);
    Layers::Define(31, "Top");
    // Layer 31 is the sign bit of the int mask, so its mask is negative. The membership test has
    // to look at the bit and not at whether the value is positive.
    EXPECT_TRUE(Layers::InMask(31, Layers::GetMask({"Top"})));
    EXPECT_FALSE(Layers::InMask(31, Layers::kDefaultRaycastLayers & ~(1 << 31)));
    // This test has no fixture to put the starting table back.
    Layers::Reset();
    EXPECT_EQ(Layers::NameToLayer("Top"), -1);
    EXPECT_EQ(Layers::NameToLayer("Rat"), 8);
}

struct PhysicsContentTest : PhysicsFixture {
    // A destructor runs even when an ASSERT ends the test early, and this one clears the
    // process-wide lookup before the base fixture resets the layers.
    ~PhysicsContentTest() override { SetLayerNameLookup(nullptr); }
};

// Content names the physics components and layers; the loaded objects take part in queries and
// trigger entries like built ones.
TEST_F(PhysicsContentTest, TemplatesAuthorCollidersBodiesAndLayersByName) {
    // The loader finds component types by the names given in "$type", so they must be registered
    // before a template is loaded.
    RegisterPhysicsTypes();
    packtest::TempPack pack(packtest::TempPack::Files{
        {"Rat.json", R"({"$template": {"layer": "Rat", "tag": "Food", "children": [
            {"name": "Body", "components": [
              {"$type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [1, 1, 2]}]},
            {"name": "Head", "position": [0, 0, 1.5], "components": [
              {"$type": "SphereCollider", "radius": 0.25, "$enabled": false}]},
            {"name": "Tail", "components": [
              {"$type": "CapsuleCollider", "radius": 0.1, "height": 1, "direction": 2}]}]}})"},
        {"Bullet.json", R"({"$template": {"tag": "Bullet", "components": [
            {"$type": "SphereCollider", "radius": 0.05},
            {"$type": "Rigidbody", "isKinematic": true, "useGravity": false, "mass": 0.5}]}})"},
    });
    Resources store;
    store.Mount(pack.dir());
    SceneObject* ratTemplate = store.LoadTemplate("Rat");
    SceneObject* bulletTemplate = store.LoadTemplate("Bullet");
    ASSERT_NE(ratTemplate, nullptr);
    ASSERT_NE(bulletTemplate, nullptr);
    EXPECT_EQ(ratTemplate->layer(), Layers::NameToLayer("Rat"));

    SceneObject* rat = Instantiate(*ratTemplate, {0, 0, 5}, Quaternion::identity());
    // The log sits on the object that holds the trigger collider, which is why the entry at the
    // end reads Body and not Rat.
    rat->FindChild("Body")->AddComponent<TriggerLog>();
    auto* box = rat->FindChild("Body")->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->size(), (Vector3{1, 1, 2}));
    auto* capsule = rat->FindChild("Tail")->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->direction(), 2);
    EXPECT_FLOAT_EQ(capsule->height(), 1.0f);

    // The rat's children sit on the default layer; only the root was authored on "Rat".
    std::vector<Collider*> found;
    // At y = 0.05 the query touches both the box, which spans y from 0 to 1, and the tail, which
    // has radius 0.1 around y = 0.
    EXPECT_EQ(world.OverlapSphere({0, 0.05f, 5}, 0.1f, Layers::kEverything, found), 2) << "body and tail";
    EXPECT_EQ(world.OverlapSphere({0, 0.05f, 5}, 0.1f, Layers::GetMask({"Rat"}), found), 0);
    EXPECT_EQ(world.OverlapSphere({0, 0, 6.5f}, 0.1f, Layers::kEverything, found), 0)
        << "the head collider was authored disabled";
    for (SceneObject* child : {rat->FindChild("Body"), rat->FindChild("Head"), rat->FindChild("Tail")})
        child->SetLayer(rat->layer());
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0.5f, 0}, {0, 0, 1}, Mathf::Infinity, Layers::GetMask({"Rat"}), hit));
    EXPECT_EQ(hit.collider.get(), box);
    EXPECT_FLOAT_EQ(hit.distance, 4.0f);

    SceneObject* bullet = Instantiate(*bulletTemplate, {0, 0.5f, 0}, Quaternion::identity());
    auto* rb = bullet->GetComponent<RigidBody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_FLOAT_EQ(rb->mass(), 0.5f);
    // The bullet moves one unit a step and meets the box at z = 4, 5 and 6. These overlapping
    // steps must still give a single entry, and at y = 0.5 the bullet passes above the tail.
    for (int i = 1; i <= 10; ++i) {
        rb->MovePosition({0, 0.5f, static_cast<float>(i)});
        FixedStep();
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"Body<-Bullet"}));
}

}  // namespace
