/*
 * Checks the object pools: handing objects out, taking them back at once or after a delay, growth
 * and limits, placement, and the component that returns its own object on a timer. A pool keeps a
 * waiting list and a handed-out list, and the tests compare both by object and order after each
 * change. InitializeBrain has to run first, since it creates the pools and their waiting objects
 * from the asset data. Objects are cloned from templates owned by the fixture, and a probe
 * component on them reports the pool's callbacks through a global pointer to the fixture's list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/pool/pool_brain.hpp"
#include "framework/pool/poolable.hpp"
#include "framework/pool/send_to_pool.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/log.hpp"

using namespace Platform;
using Vantor::Core::Pool::Enum_PoolObject;
using Vantor::Core::Pool::IPoolable;
using Vantor::Core::Pool::PoolBrain;
using Vantor::Core::Pool::PoolObjectData;
using Vantor::Core::Pool::SendToPool;

namespace {

// The probes are cloned by the pool and cannot be handed the fixture, so they reach its list
// through this pointer. It is null outside a fixture's lifetime, and the probes then record
// nothing.
std::vector<std::string>* g_calls = nullptr;

// Records the pool's calls together with whether the object was active at that moment.
class PoolProbe : public Component, public IPoolable {
  public:
    void OnSpawned() override { Note("spawned"); }
    void OnPooled() override { Note("pooled"); }

  private:
    void Note(const char* what) {
        if (g_calls)
            g_calls->push_back(std::string(what) + (gameObject().activeSelf() ? "+active" : "+inactive"));
    }
};

bool Near(Vector3 a, Vector3 b) {
    return (a - b).magnitude() < 1e-4f;
}
// A quaternion and its negative are the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so the limit allows a
// difference of about half a degree.
bool Near(Quaternion a, Quaternion b) {
    return std::abs(Quaternion::Dot(a, b)) > 1 - 1e-5f;
}

// The engine comes first because the manager object is created in a member initialiser and needs
// it.
struct PoolFixture : ::testing::Test {
    Engine engine;
    MemorySink log;
    ScopedLogSink sink{log};
    std::vector<std::string> calls;
    std::vector<std::unique_ptr<SceneObject>> templates;
    std::vector<std::unique_ptr<PoolObjectData>> datas;
    SceneObject* managerObject = SceneObject::Create("PoolBrain");
    PoolBrain* pools = managerObject->AddComponent<PoolBrain>();

    // Neither identity nor unit scale, so a test can tell a return to the template's placement
    // from a plain reset.
    const Quaternion templateRotation = Quaternion::Euler(0, 90, 0);
    const Vector3 templateScale{2, 2, 2};

    PoolFixture() {
        g_calls = &calls;
        // Off the origin, so that a taken-back object at the manager's origin is told apart from
        // one at the world origin.
        managerObject->transform().SetPosition({10, 0, 0});
    }
    // Runs before the members are destroyed, so a probe called during teardown cannot write to a
    // list that is already gone.
    ~PoolFixture() override { g_calls = nullptr; }

    // Builds a template and its pool data, keeps both in the fixture and returns a reference that
    // owns nothing. In an unlimited pool maxCount has no effect, which is why 0 can be its
    // default. With probe false the template has no poolable component.
    Ref<PoolObjectData> Pool(const std::string& name, int spawnCount, bool isLimited = false,
                             int maxCount = 0, bool probe = true) {
        auto prefab = SceneObject::CreateTemplate(name + " template");
        prefab->transform().SetLocalRotation(templateRotation);
        prefab->transform().SetLocalScale(templateScale);
        if (probe) prefab->AddComponent<PoolProbe>();
        auto data = std::make_unique<PoolObjectData>();
        data->poolName = name;
        // The address stays valid after the move below, since moving a unique_ptr does not move
        // the object it owns.
        data->prefab = prefab.get();
        data->spawnCount = spawnCount;
        data->isLimited = isLimited;
        data->maxCount = maxCount;
        templates.push_back(std::move(prefab));
        datas.push_back(std::move(data));
        return datas.back().get();
    }
    // Call this after InitializeBrain, which fills the list that the result refers into. An
    // unknown name throws, so a misspelt one fails the test at once.
    PoolBrain::PoolObjectClass& ByName(const std::string& name) {
        for (auto& p : pools->pools)
            if (p.data->poolName == name) return p;
        throw std::runtime_error("no pool " + name);
    }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
};

std::vector<SceneObject*> Objects(const PoolBrain::PoolList& list) {
    std::vector<SceneObject*> out;
    for (const auto& r : list) out.push_back(r.get());
    return out;
}

}  // namespace

// The waiting list is a queue: objects leave from the front and join the end of the handed-out
// list. The fourth request finds it empty, and the pool, having no limit, creates one more under
// the manager.
TEST_F(PoolFixture, HandsOutPreCreatedObjectsInCreationOrderThenGrows) {
    pools->InitializeBrain({Pool("GunImpact", 3)});
    auto& pool = ByName("GunImpact");
    const std::vector<SceneObject*> created = Objects(pool.passiveObjects);
    ASSERT_EQ(created.size(), 3u);
    for (SceneObject* o : created) {
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(o->parent(), managerObject);
    }

    std::vector<SceneObject*> handed;
    for (int i = 0; i < 3; ++i) handed.push_back(pools->SpawnObject(Enum_PoolObject::GunImpact));
    EXPECT_EQ(handed, created);

    SceneObject* fourth = pools->SpawnObject(Enum_PoolObject::GunImpact);
    EXPECT_TRUE(fourth->activeSelf());
    EXPECT_EQ(fourth->parent(), managerObject);
    EXPECT_EQ(pool.TotalCount(), 4);
    EXPECT_TRUE(pool.passiveObjects.empty());
    handed.push_back(fourth);
    EXPECT_EQ(Objects(pool.activeObjects), handed);
}

TEST_F(PoolFixture, TakenBackObjectsQueueBehindTheWaitingOnes) {
    pools->InitializeBrain({Pool("GunImpact", 2)});
    SceneObject* a = pools->SpawnObject(Enum_PoolObject::GunImpact);
    SceneObject* b = pools->SpawnObject(Enum_PoolObject::GunImpact);
    pools->DestroyObject(Enum_PoolObject::GunImpact, a);
    SceneObject* c = pools->SpawnObject(Enum_PoolObject::GunImpact);  // new: none was waiting but a
    EXPECT_EQ(c, a);
    pools->DestroyObject(Enum_PoolObject::GunImpact, b);
    pools->DestroyObject(Enum_PoolObject::GunImpact, c);
    // Here c is a again, so b came back first and a second, and the next hand-out is b.
    EXPECT_EQ(Objects(ByName("GunImpact").passiveObjects), (std::vector<SceneObject*>{b, a}));
    EXPECT_EQ(pools->SpawnObject(Enum_PoolObject::GunImpact), b);
    EXPECT_EQ(ByName("GunImpact").TotalCount(), 2);
}

TEST_F(PoolFixture, TakingBackFromTheMiddleKeepsBothListsInOrder) {
    pools->InitializeBrain({Pool("GunImpact", 5)});
    auto& pool = ByName("GunImpact");
    std::vector<SceneObject*> o;
    for (int i = 0; i < 4; ++i) o.push_back(pools->SpawnObject(Enum_PoolObject::GunImpact));
    // The fifth object, still waiting, so it stands ahead of the two taken back next.
    SceneObject* waiting = pool.passiveObjects.front().get();
    pools->DestroyObject(Enum_PoolObject::GunImpact, o[2]);
    pools->DestroyObject(Enum_PoolObject::GunImpact, o[0]);
    EXPECT_EQ(Objects(pool.activeObjects), (std::vector<SceneObject*>{o[1], o[3]}));
    EXPECT_EQ(Objects(pool.passiveObjects), (std::vector<SceneObject*>{waiting, o[2], o[0]}));

    // A waiting object destroyed behind the pool's back is passed over, and the order holds.
    DestroyImmediate(waiting);
    // The front of the queue is now a destroyed object, which is dropped rather than handed out.
    EXPECT_EQ(pools->SpawnObject(Enum_PoolObject::GunImpact), o[2]);
    EXPECT_EQ(pools->SpawnObject(Enum_PoolObject::GunImpact), o[0]);
    EXPECT_EQ(Objects(pool.activeObjects), (std::vector<SceneObject*>{o[1], o[3], o[2], o[0]}));
    EXPECT_TRUE(pool.passiveObjects.empty());
    SceneObject* grown = pools->SpawnObject(Enum_PoolObject::GunImpact);
    // Four older objects plus the new one; the destroyed one no longer counts.
    EXPECT_EQ(pool.TotalCount(), 5);
    EXPECT_EQ(pool.activeObjects[4].get(), grown);

    // Taken back twice: the second time it is not handed out, and the lists stay as they are.
    pools->DestroyObject(Enum_PoolObject::GunImpact, o[3]);
    pools->DestroyObject(Enum_PoolObject::GunImpact, o[3]);
    EXPECT_EQ(Objects(pool.passiveObjects), (std::vector<SceneObject*>{o[3]}));
    EXPECT_EQ(pool.activeObjects.size(), 4u);
}

TEST_F(PoolFixture, LimitedPoolRefusesBeyondItsMaximumAndKeepsItsLists) {
    pools->InitializeBrain({Pool("CoinImage", 0, true, 2)});
    auto& pool = ByName("CoinImage");
    EXPECT_FALSE(pool.IsFullCapacity());
    pools->SpawnObject(Enum_PoolObject::CoinImage);
    pools->SpawnObject(Enum_PoolObject::CoinImage);
    EXPECT_TRUE(pool.IsFullCapacity());
    try {
        // Uses the overload with a position, which has to refuse before anything is created or
        // placed. The child count below confirms that no third object was made.
        pools->SpawnObject(Enum_PoolObject::CoinImage, Vector3{1, 2, 3});
        FAIL() << "expected an error";
    } catch (const MissingMemberError& e) {
        EXPECT_STREQ(e.what(), "[PoolBrain] Target pool alredy reached full capacity : CoinImage");
    }
    EXPECT_EQ(pool.activeObjects.size(), 2u);
    EXPECT_TRUE(pool.passiveObjects.empty());
    EXPECT_EQ(managerObject->childCount(), 2);

    // A full pool still serves what it has waiting.
    pools->DestroyObject(Enum_PoolObject::CoinImage, pool.activeObjects[0].get());
    // The total is still 2, the maximum, but the limit is tested just when a new object would have
    // to be created, so the waiting one is served.
    EXPECT_NE(pools->SpawnObject(Enum_PoolObject::CoinImage), nullptr);
}

TEST_F(PoolFixture, EveryOperationOnAnUnknownPoolFailsWithItsName) {
    pools->InitializeBrain({Pool("GunImpact", 1)});
    SceneObject* impact = pools->SpawnObject(Enum_PoolObject::GunImpact);
    // CoinImage is a valid enumerator with no pool set up for it. The delayed take-back has to
    // fail during the call, not a second later.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"SpawnObject", [&] { pools->SpawnObject(Enum_PoolObject::CoinImage); }},
        {"SpawnObject(parent)",
         [&] { pools->SpawnObject(Enum_PoolObject::CoinImage, &impact->transform()); }},
        {"SpawnObject(position, rotation)",
         [&] { pools->SpawnObject(Enum_PoolObject::CoinImage, Vector3{}, Quaternion::identity()); }},
        {"DestroyObject", [&] { pools->DestroyObject(Enum_PoolObject::CoinImage, impact); }},
        {"DestroyObject(time)", [&] { pools->DestroyObject(Enum_PoolObject::CoinImage, impact, 1.0f); }},
        {"DestroyAllObjectsByPool", [&] { pools->DestroyAllObjectsByPool(Enum_PoolObject::CoinImage); }},
    };
    for (const auto& [label, call] : cases) {
        SCOPED_TRACE(label);
        try {
            call();
            ADD_FAILURE() << "expected an error";
        } catch (const MissingMemberError& e) {
            EXPECT_STREQ(e.what(), "[PoolBrain] Target Pool cant find with name : CoinImage");
        }
    }
    // Naming the wrong pool must not disturb the object's real one.
    EXPECT_EQ(ByName("GunImpact").activeObjects.size(), 1u);
    EXPECT_TRUE(impact->activeSelf());
}

TEST_F(PoolFixture, PlacementHoldsUntilTakenBackThenTheTemplatePlacementReturns) {
    pools->InitializeBrain({Pool("BulletDecalProjector", 3)});
    SceneObject* holder = SceneObject::Create("wall");
    holder->transform().SetPosition({0, 5, 0});
    holder->transform().SetLocalScale({3, 3, 3});
    const Quaternion turned = Quaternion::Euler(30, 0, 0);

    // Attaching keeps the world position. The object was at the manager's origin (10, 0, 0) and
    // stays there, although its new parent sits at (0, 5, 0) with a scale of 3.
    SceneObject* underParent =
        pools->SpawnObject(Enum_PoolObject::BulletDecalProjector, &holder->transform());
    SceneObject* atPosition = pools->SpawnObject(Enum_PoolObject::BulletDecalProjector, Vector3{1, 2, 3});
    SceneObject* posed = pools->SpawnObject(Enum_PoolObject::BulletDecalProjector, Vector3{4, 5, 6}, turned);

    EXPECT_EQ(underParent->parent(), holder);
    EXPECT_TRUE(Near(underParent->transform().position(), {10, 0, 0}));  // world placement kept
    EXPECT_TRUE(Near(atPosition->transform().position(), {1, 2, 3}));
    EXPECT_TRUE(Near(posed->transform().position(), {4, 5, 6}));
    EXPECT_TRUE(Near(posed->transform().rotation(), turned));

    Frames(3);
    // The parent rises by 2, which takes the attached object from y = 0 to y = 2; the object
    // placed by position is not under it and stays put.
    holder->transform().SetPosition({0, 7, 0});
    EXPECT_TRUE(Near(underParent->transform().position(), {10, 2, 0}));  // rides with its parent
    EXPECT_TRUE(Near(posed->transform().position(), {4, 5, 6}));

    pools->DestroyAllObjectsByPool(Enum_PoolObject::BulletDecalProjector);
    EXPECT_TRUE(ByName("BulletDecalProjector").activeObjects.empty());
    for (SceneObject* o : {underParent, atPosition, posed}) {
        EXPECT_EQ(o->parent(), managerObject);
        EXPECT_FALSE(o->activeSelf());
        // Local zero under the manager is (10, 0, 0) in the world, so the two checks together rule
        // out an object left at the world origin.
        EXPECT_TRUE(Near(o->transform().localPosition(), {0, 0, 0}));
        EXPECT_TRUE(Near(o->transform().position(), {10, 0, 0}));
        EXPECT_TRUE(Near(o->transform().rotation(), templateRotation));
        EXPECT_TRUE(Near(o->transform().localScale(), templateScale));
    }
}

TEST_F(PoolFixture, PooledComponentsHearHandOutAfterSwitchOnAndTakeBackBeforeSwitchOff) {
    pools->InitializeBrain({Pool("GunImpact", 1)});
    // Drops whatever was recorded while the pool was being filled.
    calls.clear();
    SceneObject* o = pools->SpawnObject(Enum_PoolObject::GunImpact);
    pools->DestroyObject(Enum_PoolObject::GunImpact, o);
    // This hands out o again, since it was waiting; the next request finds the queue empty and
    // creates an object. Both are then out when everything is taken back, which gives the two
    // closing "pooled" entries.
    SceneObject* grown = pools->SpawnObject(Enum_PoolObject::GunImpact);
    (void)pools->SpawnObject(Enum_PoolObject::GunImpact);  // created on demand
    pools->DestroyAllObjects();
    (void)grown;
    EXPECT_EQ(calls, (std::vector<std::string>{"spawned+active", "pooled+active", "spawned+active",
                                               "spawned+active", "pooled+active", "pooled+active"}));
}

TEST_F(PoolFixture, TakingBackEveryPoolLetsDecalsOutliveTheLevelTheyWereStuckTo) {
    pools->InitializeBrain({Pool("GunImpact", 1), Pool("BulletDecalProjector", 1)});
    SceneObject* level = SceneObject::Create("level");
    SceneObject* decal = pools->SpawnObject(Enum_PoolObject::BulletDecalProjector, &level->transform());
    SceneObject* impact = pools->SpawnObject(Enum_PoolObject::GunImpact, Vector3{0, 1, 0});
    Ref<SceneObject> decalRef = decal;

    // Has to come before the level is destroyed, because destroying a parent takes its children
    // with it.
    pools->DestroyAllObjects();
    DestroyImmediate(level);

    // Checked before the raw pointer decal is used, which would dangle if the object had gone with
    // the level.
    ASSERT_TRUE(decalRef);
    EXPECT_EQ(decal->parent(), managerObject);
    EXPECT_FALSE(impact->activeSelf());
    for (auto& pool : pools->pools) {
        EXPECT_TRUE(pool.activeObjects.empty());
        EXPECT_EQ(pool.passiveObjects.size(), 1u);
    }
}

// One object belongs to the pool but is still waiting, the other is foreign to it. Taking back the
// waiting one must not queue it twice, or it could later be handed out to two users.
TEST_F(PoolFixture, TakingBackAnObjectThatIsNotHandedOut) {
    pools->InitializeBrain({Pool("GunImpact", 2)});
    auto& pool = ByName("GunImpact");
    SceneObject* waiting = pool.passiveObjects[0].get();
    SceneObject* stranger = SceneObject::Create("stranger");

    // The immediate form leaves both alone and says so; the lists keep every object once.
    for (SceneObject* o : {waiting, stranger}) {
        // Cleared per object, so the second warning cannot be mistaken for the first.
        log.Clear();
        pools->DestroyObject(Enum_PoolObject::GunImpact, o);
        EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                 "[PoolBrain] Target Object is not in this pools active list : GunImpact"));
    }
    EXPECT_EQ(pool.passiveObjects.size(), 2u);
    EXPECT_TRUE(pool.activeObjects.empty());
    EXPECT_EQ(stranger->parent(), nullptr);
    EXPECT_TRUE(stranger->activeSelf());

    // The delayed form refuses at once.
    try {
        pools->DestroyObject(Enum_PoolObject::GunImpact, waiting, 1.0f);
        FAIL() << "expected an error";
    } catch (const MissingFieldError& e) {
        EXPECT_STREQ(e.what(), "[PoolBrain] Target Object is not in this pools active list : GunImpact");
    }
}

// Paused frames add nothing to the delay of 1 s. The count is 0.5 s before the pause, 0.9 s after
// four more frames and 1.1 s after the last two; looking on either side of 1 s keeps the test
// clear of rounding in the 0.1 s steps.
TEST_F(PoolFixture, DelayedTakeBackWaitsGameTimeAndStandsStillWhilePaused) {
    pools->InitializeBrain({Pool("GunImpact", 1)});
    SceneObject* o = pools->SpawnObject(Enum_PoolObject::GunImpact);
    pools->DestroyObject(Enum_PoolObject::GunImpact, o, 1.0f);
    Frames(5);  // 0.5 s
    Time::SetTimeScale(0);
    Frames(20);
    EXPECT_TRUE(o->activeSelf());
    Time::SetTimeScale(1);
    Frames(4);
    EXPECT_TRUE(o->activeSelf());
    Frames(2);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(ByName("GunImpact").passiveObjects.size(), 1u);
}

// The limit equals the number created, so the two requests succeed only if the destroyed objects,
// one handed out and one waiting, stop counting towards the maximum of 2.
TEST_F(PoolFixture, ObjectsDestroyedBehindThePoolsBackAreReplaced) {
    pools->InitializeBrain({Pool("GunImpact", 2, true, 2)});
    SceneObject* lost = pools->SpawnObject(Enum_PoolObject::GunImpact);
    DestroyImmediate(lost);
    DestroyImmediate(ByName("GunImpact").passiveObjects[0].get());
    SceneObject* a = pools->SpawnObject(Enum_PoolObject::GunImpact);
    SceneObject* b = pools->SpawnObject(Enum_PoolObject::GunImpact);
    EXPECT_NE(a, b);
    EXPECT_EQ(ByName("GunImpact").TotalCount(), 2);
    pools->DestroyAllObjects();
    EXPECT_EQ(ByName("GunImpact").passiveObjects.size(), 2u);
}

TEST_F(PoolFixture, WithoutPoolAssetsTheManagerSwitchesItselfOff) {
    pools->InitializeBrain(std::vector<Ref<PoolObjectData>>{});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[PoolBrain] PoolObjectData not found. PoolBrain disabled."));
    EXPECT_FALSE(managerObject->activeSelf());
    EXPECT_TRUE(pools->pools.empty());
    // With no pools at all, a request fails as it does for an unknown pool name.
    EXPECT_THROW(pools->SpawnObject(Enum_PoolObject::GunImpact), MissingMemberError);
}

// ---- SendToPool

namespace {

struct SendToPoolFixture : PoolFixture {
    Ref<PoolObjectData> Timed(float timer) {
        // The pool calls the object's first poolable component only, so no probe here.
        Ref<PoolObjectData> data = Pool("GunImpact", 1, false, 0, false);
        // Pool has just appended its template, so back() is the right one. The component must be
        // on it before InitializeBrain makes the clones.
        auto* send = templates.back()->AddComponent<SendToPool>();
        send->myPool = Enum_PoolObject::GunImpact;
        send->timer = timer;
        return data;
    }
};

}  // namespace

TEST_F(SendToPoolFixture, ReturnsTheObjectAfterItsTimeOfGameTimeFrozenByPause) {
    pools->InitializeBrain({Timed(2.0f)});
    // One second spent waiting in the pool, which must not count towards the timer.
    Frames(10);
    SceneObject* o = pools->SpawnObject(Enum_PoolObject::GunImpact);
    Frames(10);  // 1 s
    Time::SetTimeScale(0);
    Frames(50);
    EXPECT_TRUE(o->activeSelf());
    Time::SetTimeScale(1);
    // Brings the time since the hand-out to 1.9 s, with the 5 s of paused frames left out; two
    // more frames reach 2.1 s.
    Frames(9);
    EXPECT_TRUE(o->activeSelf());
    Frames(2);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(ByName("GunImpact").passiveObjects.size(), 1u);
}

TEST_F(SendToPoolFixture, EveryHandOutRunsTheTimerAgain) {
    pools->InitializeBrain({Timed(1.0f)});
    SceneObject* o = pools->SpawnObject(Enum_PoolObject::GunImpact);
    Frames(11);
    ASSERT_FALSE(o->activeSelf());

    ASSERT_EQ(pools->SpawnObject(Enum_PoolObject::GunImpact), o);
    // The second run has reached 0.9 s here and 1.1 s after the next two frames, so the timer
    // began again from zero.
    Frames(9);
    EXPECT_TRUE(o->activeSelf());
    Frames(2);
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(SendToPoolFixture, TakenBackEarlyItsTimerStopsAndDoesNotCutTheNextHandOutShort) {
    pools->InitializeBrain({Timed(1.0f)});
    SceneObject* o = pools->SpawnObject(Enum_PoolObject::GunImpact);
    Frames(5);
    // Half of the timer has run. If it went on, it would end 0.5 s into the second hand-out,
    // before the check at 0.8 s.
    pools->DestroyObject(Enum_PoolObject::GunImpact, o);
    ASSERT_EQ(pools->SpawnObject(Enum_PoolObject::GunImpact), o);
    Frames(8);  // 1.3 s after the first hand-out, 0.8 s after the second
    EXPECT_TRUE(o->activeSelf());
    Frames(3);
    EXPECT_FALSE(o->activeSelf());
    // Taking back an object that is not handed out logs a warning, so a count of zero also shows
    // that no leftover timer tried to.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SendToPoolFixture, TimeEndWithAPoolNameSendsTheObjectThere) {
    pools->InitializeBrain({Timed(100.0f), Pool("CoinImage", 0)});
    SceneObject* coin = pools->SpawnObject(Enum_PoolObject::CoinImage);
    // Added after the hand-out and called directly below, so the result does not depend on a
    // timer. The pool given to OnTimeEnd replaces the one stored in the component, and the object
    // goes back during the call.
    auto* send = coin->AddComponent<SendToPool>();
    send->OnTimeEnd(Enum_PoolObject::CoinImage);
    EXPECT_EQ(send->myPool, Enum_PoolObject::CoinImage);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(ByName("CoinImage").passiveObjects.size(), 1u);
}

// The missing template is found while the pool is being filled, so the error comes from
// InitializeBrain and not from a later hand-out.
TEST_F(PoolFixture, APoolWithoutATemplateIsReportedByAssetAndField) {
    Ref<PoolObjectData> data = Pool("CoinImage", 2);
    // The message quotes the asset's own name, which is separate from poolName and has to be set
    // here.
    data->SetName("CoinImage");
    data->prefab.Reset();
    try {
        pools->InitializeBrain({data});
        FAIL() << "expected an error";
    } catch (const Platform::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "[PoolBrain] PoolObjectData 'CoinImage': prefab is not set");
    }
}
