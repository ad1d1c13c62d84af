/*
 * Writes small packs to a temporary directory, loads them and compares the complete list of issues
 * as text. The fixture registers the asset types and their field rule and makes RequireTop the
 * pack rule; IssuesOf then turns a pack into strings, whether the problems were returned or
 * thrown. Registration has to come before loading, because the files name their types.
 */
#include "platform/content/content_checks.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/content/pack_test_types.hpp"

using namespace Platform;
using ::testing::ElementsAre;

namespace {

// A list of references to its own type lets one asset pull in another while its own fields are
// being read.
class CheckedData : public Asset {
  public:
    // The default lies inside the range that CheckCount allows, so a file that leaves the count
    // out passes.
    int count = 1;
    std::vector<Ref<CheckedData>> list;
    void Reflect(FieldVisitor& v) override {
        v("count", count);
        v("list", list);
    }
};

// Adds no fields: it shows that the base type's rule also runs here, with messages naming the
// derived type.
class DerivedData : public CheckedData {};

// Both bounds are included: 10 passes, 11 and -1 do not. An empty list passes, but a null entry in
// it is a problem.
void CheckCount(const CheckedData& d, FieldProblems& p) {
    p.RequireRange("count", std::int64_t{d.count}, 0, 10);
    p.RequireEntriesSet("list", d.list);
}

void RequireTop(PackProblems& p) {
    p.RequireAsset<CheckedData>("Top");
}

void RequireBottom(PackProblems& p) {
    p.RequireAsset<CheckedData>("Bottom");
}

// Problems arrive by two routes, as a returned list or inside a ContentError; both end in the same
// strings, so a test need not know which one applied.
std::vector<std::string> IssuesOf(const TestSupport::TempPack& pack) {
    Resources store;
    std::vector<ContentIssue> issues;
    try {
        store.LoadPack(pack.dir());
        issues = ContentChecks::CheckPack(store);
    } catch (const ContentError& e) {
        issues = e.issues();
    }
    std::vector<std::string> out;
    for (const ContentIssue& i : issues) out.push_back(i.ToString());
    return out;
}

struct ContentChecksTest : ::testing::Test {
    ContentChecks::ScopedPackChecks only{{&RequireTop}};
    void SetUp() override {
        TypeRegistry::Register<CheckedData>("CheckedData");
        TypeRegistry::Register<DerivedData>("DerivedData");
        // Registered twice: reported once.
        ContentChecks::ForType<CheckedData>(&CheckCount);
        ContentChecks::ForType<CheckedData>(&CheckCount);
    }
};

TEST_F(ContentChecksTest, RulesNameTheFileAndTheFieldAndApplyToDerivedTypes) {
    const TestSupport::TempPack pack(TestSupport::TempPack::Files{
        {"Top.json", R"({"$type": "CheckedData", "count": 11, "list": [{"$asset": "Z/B"}, null]})"},
        {"Z/B.json", R"({"$type": "DerivedData", "count": -1})"},
        {"C.json", R"({"$type": "CheckedData", "count": 10, "list": []})"}});
    // Top loads first and Z/B while Top's fields are read: Z/B's problem does not hide Top's.
    EXPECT_THAT(IssuesOf(pack),
                ElementsAre("Top.json: /count: CheckedData.count: 11 is out of range (0..10)",
                            "Top.json: /list/1: CheckedData.list[1]: must be set; the game uses every entry",
                            "Z/B.json: /count: DerivedData.count: -1 is out of range (0..10)"));
}

TEST_F(ContentChecksTest, AFieldThatFailedToReadIsNotCheckedAgain) {
    const TestSupport::TempPack pack(
        TestSupport::TempPack::Files{{"Top.json", R"({"$type": "CheckedData", "count": 11, "list": 3})"}});
    // The count of 11 is out of range too, yet only the read error is expected.
    EXPECT_THAT(IssuesOf(pack), ElementsAre("Top.json: /list: CheckedData.list: expected a list, got 3"));
}

TEST_F(ContentChecksTest, PackRulesRunOnceTheWholePackLoaded) {
    const TestSupport::TempPack missing(
        TestSupport::TempPack::Files{{"A.json", R"({"$type": "CheckedData"})"}});
    EXPECT_THAT(IssuesOf(missing), ElementsAre("Top.json: missing: the game loads 'Top' (a CheckedData)"));
    const TestSupport::TempPack wrong(
        TestSupport::TempPack::Files{{"Top.json", R"({"$template": {"name": "Top"}})"}});
    EXPECT_THAT(IssuesOf(wrong),
                ElementsAre("Top.json: the game loads 'Top' as a CheckedData, got a SceneObject"));
    // A derived type satisfies a rule that asks for its base.
    const TestSupport::TempPack good(
        TestSupport::TempPack::Files{{"Top.json", R"({"$type": "DerivedData"})"}});
    EXPECT_TRUE(IssuesOf(good).empty());
}

// A test runner restores what was registered before each test; a fixture may run with none.
TEST_F(ContentChecksTest, RestoringDropsWhatWasRegisteredSinceAndNoChecksLastsItsScope) {
    const TestSupport::TempPack bad(
        TestSupport::TempPack::Files{{"Top.json", R"({"$type": "CheckedData", "count": 11})"}});
    const TestSupport::TempPack good(
        TestSupport::TempPack::Files{{"Top.json", R"({"$type": "CheckedData"})"}});
    {
        const ContentChecks::ScopedNoChecks none;
        EXPECT_TRUE(IssuesOf(bad).empty());
    }
    EXPECT_THAT(IssuesOf(bad),
                ElementsAre("Top.json: /count: CheckedData.count: 11 is out of range (0..10)"));

    // Taken before RequireBottom is added, so restoring it removes that rule and keeps the
    // fixture's own.
    ContentChecks::Registered before = ContentChecks::Save();
    ContentChecks::ForPack(&RequireBottom);
    EXPECT_THAT(IssuesOf(good), ElementsAre("Bottom.json: missing: the game loads 'Bottom' (a CheckedData)"));
    ContentChecks::Restore(std::move(before));
    EXPECT_TRUE(IssuesOf(good).empty());
}

}  // namespace
