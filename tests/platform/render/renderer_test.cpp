/*
 * Checks mesh renderers from three sides: the material list set from code, the references that
 * survive instantiating a template, and the shape names accepted when a pack is loaded. The
 * fixture owns an engine and three materials as plain members, and the tests hand their addresses
 * to renderers on scene objects. The pack tests go another way: they write a small JSON template
 * to a temporary pack, load it and compare the reported issues as text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/content_error.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/render/outline.hpp"
#include "platform/render/render_shape.hpp"
#include "platform/render/render_types.hpp"
#include "platform/render/renderer.hpp"
#include "support/temp_pack.hpp"

using namespace Platform;

namespace {

// The engine is the first member, so it is constructed before the materials and destroyed after
// them.
struct RendererFixture : ::testing::Test {
    Engine engine;
    Material body, eyes, gold;
    void SetUp() override {
        body.SetName("body");
        eyes.SetName("eyes");
        gold.SetName("gold");
        gold.color = {1, 0.8f, 0, 1};
        gold.mainTexture = "gold_albedo";
        gold.mainTextureOffset = {0.25f, 0};
    }
};

TEST_F(RendererFixture, SettingTheMaterialListReplacesItWhole) {
    auto* r = SceneObject::Create("gun")->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->material(), nullptr);
    // The same material may fill two slots. The next call must drop all three entries, not just
    // overwrite the first, which is why the count is checked.
    r->SetMaterials({&body, &eyes, &body});
    r->SetMaterials({&gold});
    ASSERT_EQ(r->materialCount(), 1);
    EXPECT_EQ(r->material(), &gold);
    r->SetMaterial(&eyes);
    EXPECT_EQ(r->materials(), (std::vector<Ref<Material>>{&eyes}));
    r->SetMaterials({});
    EXPECT_EQ(r->material(), nullptr);
}

TEST_F(RendererFixture, AnInstantiatedMaterialIsTheRenderersOwnCopy) {
    auto* r = SceneObject::Create("image")->AddComponent<MeshRenderer>();
    r->SetMaterials({&body, &gold});
    // The copy takes over slot 1 of this renderer, while slot 0 and the fixture's gold material
    // stay as they were.
    Material* copy = r->InstantiateMaterial(1);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &gold);
    EXPECT_EQ(copy->name(), "gold");
    EXPECT_EQ(copy->color, gold.color);
    EXPECT_EQ(copy->mainTexture, "gold_albedo");
    EXPECT_EQ(copy->mainTextureOffset, gold.mainTextureOffset);
    EXPECT_EQ(r->materials()[1].get(), copy);
    copy->mainTextureOffset.x += 1.0f;
    EXPECT_EQ(gold.mainTextureOffset.x, 0.25f) << "the shared asset is untouched";

    // A Ref does not keep its object alive. It tests false once the object is destroyed, so it can
    // observe the copy's end where a raw pointer could not.
    Ref<Material> held = copy;
    try {
        // With two materials the valid indices are 0 and 1, so 2 is the first one refused. The
        // message names the scene object.
        r->InstantiateMaterial(2);
        FAIL() << "expected an error";
    } catch (const IndexOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "material index 2 is outside the 2 materials of 'image'");
    }
    DestroyImmediate(&r->gameObject());
    EXPECT_FALSE(held) << "the copy goes with its renderer";
}

TEST_F(RendererFixture, ACopiedSkinnedMeshPointsAtItsOwnBonesAndSharesItsMaterials) {
    // The shape of a rat: the skinned mesh at child 1, bones further down the tree.
    auto t = SceneObject::CreateTemplate("rat");
    SceneObject::Create("body", t.get());
    SceneObject* mesh = SceneObject::Create("mesh", t.get());
    SceneObject* hips = SceneObject::Create("hips", t.get());
    SceneObject* head = SceneObject::Create("head", hips);
    auto* skin = mesh->AddComponent<SkinnedMeshRenderer>();
    // These references point inside the template's own tree. In the copy they must lead to the
    // matching objects there: hips is child 2 and head is child 0 of hips. Materials lie outside
    // the tree, so the copy keeps the same pointers.
    skin->bones = {&hips->transform(), &head->transform()};
    skin->rootBone = &hips->transform();
    skin->sharedMesh = "rat_mesh";
    skin->SetMaterials({&body, &eyes});
    mesh->AddComponent<Outline>()->width = 4.0f;

    SceneObject* copy = Instantiate(*t);
    auto* copied = copy->child(1)->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->bones.size(), 2u);
    EXPECT_EQ(copied->bones[0].get(), &copy->child(2)->transform());
    EXPECT_EQ(copied->bones[1].get(), &copy->child(2)->child(0)->transform());
    EXPECT_EQ(copied->rootBone.get(), &copy->child(2)->transform());
    EXPECT_EQ(copied->sharedMesh, "rat_mesh");
    EXPECT_EQ(copied->materials(), (std::vector<Ref<Material>>{&body, &eyes}));
    EXPECT_EQ(copy->child(1)->GetComponent<Outline>()->width, 4.0f);
}

TEST(RenderTypes, RegisteredByName) {
    RegisterRenderTypes();
    for (const char* name : {"Camera", "Material", "MeshRenderer", "SkinnedMeshRenderer", "Outline"}) {
        const TypeInfo* info = TypeRegistry::Find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_NE(info->create, nullptr) << name;
    }
    EXPECT_TRUE(TypeRegistry::Find("Material")->isAsset);
}

}  // namespace

namespace {

// Loads a one-file pack whose template has the given JSON array as its components and returns the
// issue texts, or an empty list when loading does not throw. Render types are registered on each
// call, so registering them again has to be harmless.
std::vector<std::string> ShapeIssues(const char* shapes) {
    RegisterRenderTypes();
    const TestSupport::TempPack pack(TestSupport::TempPack::Files{
        {"Prop.json", std::string(R"({"$template": {"name": "Prop", "components": )") + shapes + "}}"}});
    Resources store;
    std::vector<std::string> out;
    try {
        store.LoadPack(pack.dir());
    } catch (const ContentError& e) {
        for (const ContentIssue& i : e.issues()) out.push_back(i.ToString());
    }
    return out;
}

}  // namespace

TEST(RendererShape, APackNamesOneOfThePrimitivesOrNone) {
    EXPECT_TRUE(
        ShapeIssues(
            R"([{"$type": "MeshRenderer", "shape": "cube"}, {"$type": "MeshRenderer", "shape": "quad"},
                               {"$type": "SkinnedMeshRenderer"}])")
            .empty());
    // The path in the message counts components from 0, so the only component is reported as
    // components/0.
    const auto issues = ShapeIssues(R"([{"$type": "MeshRenderer", "shape": "cone"}])");
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(
        issues[0],
        "Prop.json: /$template/components/0/shape: MeshRenderer.shape: 'cone' is not a shape; one of cube, "
        "sphere, capsule, cylinder, quad, or none");
    // Names are matched with their case, so "Cube" fails although "cube" is in the list.
    for (std::string_view name : kRenderShapeNames) EXPECT_TRUE(ParseRenderShape(name)) << name;
    EXPECT_FALSE(ParseRenderShape("Cube"));
}
