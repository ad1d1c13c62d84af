/*
 * Drives the level brain through loading, starting, ending and replacing levels, and checks the
 * order of its events, the saved index and number, and what happens to navigation data, pooled
 * objects and sounds. Each test adds its levels before it creates the managers. After
 * CreateManagers(true) a Frame() brings up the first level; after CreateManagers(false) the test
 * calls InitializeBrain itself. Progress is kept in PrefsBrain as an index into the level list and
 * a number that goes on growing once the list is used up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/level_fixture.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/states/states.hpp"
#include "platform/navigation/nav_mesh.hpp"

using Vantor::Core::PrefsBrain;
using Vantor::Core::States::GamePlayState;
using Lines = std::vector<std::string>;

namespace {

// Adds to the level fixture a trace of the brain's four level events and a shortcut for winning a
// level.
class LevelLifecycle : public FrameworkTest::LevelFixture {
  protected:
    // Records the level events, and whether the level object existed when each was raised.
    void TraceLevelEvents() {
        // LevelObject() is asked when the event fires, not when the hook is added, so the suffix
        // tells the state at that moment. The name is captured as a bare pointer, which holds
        // because the callers pass string literals.
        auto hook = [this](Vantor::Core::LevelHandler& ev, const char* name) {
            listening.push_back(ev.Add(this, name, [this, name] {
                trace.Add(std::string(name) + (LevelObject() ? " (level object alive)" : ""));
            }));
        };
        hook(levelBrain->OnLevelBeforeInitialize, "OnLevelBeforeInitialize");
        hook(levelBrain->OnLevelInitialized, "OnLevelInitialized");
        hook(levelBrain->OnLevelBeforeDestroy, "OnLevelBeforeDestroy");
        hook(levelBrain->OnLevelDestroyed, "OnLevelDestroyed");
    }
    // As a member of the derived class this is destroyed before the base fixture's destructor
    // takes the engine down.
    std::vector<Platform::Connection> listening;

    // The map's part of a win: choose the next level and store it, then load it.
    void WinAndLoadNext() {
        // SetNextLevel saves the choice but the caller has to put it in currentLevel, because
        // LoadNextLevel(false) loads whatever stands there. LoadNextLevel(true) would choose by
        // itself.
        levelBrain->currentLevel = levelBrain->SetNextLevel();
        levelBrain->LoadNextLevel(false);
        Frame();
    }
};

}  // namespace

TEST_F(LevelLifecycle, SetUpAndTearDownRaiseTheirEventsInOrder) {
    AddLevel("first");
    AddLevel("second");
    CreateManagers(false);
    TraceLevelEvents();

    // Raised by hand: a teardown clears this flag, so finding it still set after the first set-up
    // proves that none ran.
    GamePlayState::Instance()->isStateEntered = true;
    levelBrain->InitializeBrain();
    EXPECT_EQ(trace.lines, (Lines{"OnLevelBeforeInitialize", "level created: first",
                                  "OnLevelInitialized (level object alive)"}))
        << "no teardown events without a level object";
    EXPECT_TRUE(GamePlayState::Instance()->isStateEntered) << "nothing torn down, flag untouched";

    // Values other than zero, so that the zeros expected after the load can only come from a
    // reset.
    levelBrain->killedRatCountInLevel = 4;
    levelBrain->explosionCountInLevel = 3;
    levelBrain->headshootCountInLevel = 2;
    levelBrain->earnedMoneyFromChest = 50;
    Platform::Ref<Platform::SceneObject> old = levelBrain->currentLevelObject;
    trace.lines.clear();
    levelBrain->LoadNextLevel(true);
    EXPECT_EQ(trace.lines, (Lines{"OnLevelBeforeDestroy (level object alive)", "level destroyed: first",
                                  "OnLevelDestroyed", "OnLevelBeforeInitialize", "level created: second",
                                  "OnLevelInitialized (level object alive)"}))
        << "the old level goes at once, not at the end of the frame";
    // No Frame() has run since the load, so an empty reference here means the old object was
    // destroyed within the call.
    EXPECT_FALSE(old);
    EXPECT_FALSE(GamePlayState::Instance()->isStateEntered);
    EXPECT_EQ(levelBrain->killedRatCountInLevel, 0);
    EXPECT_EQ(levelBrain->explosionCountInLevel, 0);
    EXPECT_EQ(levelBrain->headshootCountInLevel, 0);
    EXPECT_EQ(levelBrain->earnedMoneyFromChest, 0);
    EXPECT_EQ(LevelObject()->transform().position(), Platform::Vector3::zero());
    EXPECT_EQ(LevelObject()->parent(), nullptr);
}

namespace {

// Records whether the level had ended when its objects were created.
class EndWatcher : public Platform::Component {
  public:
    // Starts as true so that a watcher whose Awake never ran fails the checks instead of passing
    // by default.
    bool sawEnded = true;
    void Awake() override { sawEnded = Vantor::Core::Level::LevelHasEnded(); }
};

}  // namespace

TEST_F(LevelLifecycle, ALevelEndsOnceAndTheNextStartsUnended) {
    EXPECT_FALSE(Vantor::Core::Level::LevelHasEnded()) << "no level manager, no end";
    AddLevel("first");
    AddLevel("second");
    // The watchers go on the templates, before any level is made, so that the level objects
    // created from them carry one from the start.
    for (const auto& t : templates) t->AddComponent<EndWatcher>();
    CreateManagers(false);
    // This mark must not carry over: the level that InitializeBrain creates next has to start
    // unended.
    levelBrain->MarkLevelEnded();  // with no level object yet
    levelBrain->InitializeBrain();
    EXPECT_FALSE(levelBrain->IsLevelEnded());
    EXPECT_FALSE(LevelObject()->GetComponent<EndWatcher>()->sawEnded);

    EXPECT_TRUE(levelBrain->MarkLevelEnded());
    EXPECT_FALSE(levelBrain->MarkLevelEnded()) << "an end acts once";
    EXPECT_TRUE(Vantor::Core::Level::LevelHasEnded());
    Frame();
    EXPECT_TRUE(levelBrain->IsLevelEnded()) << "the end stands while the level's object does";

    // The same level reloaded, and the next one, start unended and are seen so by their objects.
    for (const bool next : {false, true}) {
        SCOPED_TRACE(next);
        // Gives each round an end to forget. In the first round the mark from above still stands
        // and this call changes nothing; in the second it marks the level just reloaded.
        levelBrain->MarkLevelEnded();
        if (next)
            levelBrain->LoadNextLevel(true);
        else
            levelBrain->LoadSameLevel(true, false);
        EXPECT_FALSE(levelBrain->IsLevelEnded());
        EXPECT_FALSE(LevelObject()->GetComponent<EndWatcher>()->sawEnded);
    }
    EXPECT_EQ(LevelName(), "second");
}

// The flag looks at the entry before the saved index, not at the level just played. Index 1 looks
// at entry 0, a normal level, and gives false; index 2 looks at entry 1, the bonus level, and
// gives true. Once the index rests on 2 the flag stays true, whichever level the random pick
// brings.
TEST_F(LevelLifecycle, ListWalkedInOrderThenAtRandomWithTheBonusFlagOfTheEntryBeforeTheIndex) {
    AddLevel("normal A");
    AddLevel("bonus", LevelType::Bonus);
    AddLevel("normal B");
    CreateManagers(true);
    Frame();
    ASSERT_EQ(LevelName(), "normal A");

    WinAndLoadNext();
    EXPECT_EQ(LevelName(), "bonus");
    EXPECT_EQ(PrefsBrain::LevelIndex(), 1);
    EXPECT_EQ(PrefsBrain::LevelNumber(), 2);
    EXPECT_FALSE(Starter()->sawBeforeLevelIsBonus) << "the flag is set before the level's objects exist";

    WinAndLoadNext();
    EXPECT_EQ(LevelName(), "normal B");
    EXPECT_EQ(PrefsBrain::LevelIndex(), 2);
    EXPECT_EQ(PrefsBrain::LevelNumber(), 3);
    EXPECT_TRUE(Starter()->sawBeforeLevelIsBonus);

    std::set<std::string> picked;
    // Two wins have brought the number to 3, so the first random win gives 4 + 0 and the last 4 +
    // 29 = 33. With even picks among three levels, the chance that a given one never comes up in
    // 30 draws is about 5 in a million.
    for (int win = 0; win < 30; ++win) {
        WinAndLoadNext();
        picked.insert(LevelName());
        EXPECT_EQ(PrefsBrain::LevelIndex(), 2) << "the index stays on the last entry";
        EXPECT_EQ(PrefsBrain::LevelNumber(), 4 + win) << "the number grows even when a level repeats";
        EXPECT_TRUE(Starter()->sawBeforeLevelIsBonus)
            << "entry 1 is the bonus level, for every further level";
    }
    EXPECT_EQ(picked, (std::set<std::string>{"normal A", "bonus", "normal B"}));
}

// A win saves its next level's index and number together when it is paid; loading that level
// later raises nothing again, and asking again before then chooses nothing new.
TEST_F(LevelLifecycle, AdvancingSavesTheIndexAndNumberTogetherAndTheLoadRaisesNothingMore) {
    AddLevel("A");
    AddLevel("B");
    AddLevel("C");
    CreateManagers(true);
    Frame();
    // Index and number run through this test as follows: 0 and 1 at the start, 1 and 2 after this
    // advance and still so after its load, 2 and 3 after the load that chooses for itself, then 2
    // and 4 after the last advance and its load.
    auto chosen = levelBrain->AdvanceLevel();
    EXPECT_EQ(chosen.get(), levelAssets[1].get());
    EXPECT_EQ(PrefsBrain::LevelIndex(), 1);
    EXPECT_EQ(PrefsBrain::LevelNumber(), 2);
    EXPECT_EQ(levelBrain->currentLevel.get(), levelAssets[0].get()) << "still the level won";
    EXPECT_EQ(levelBrain->AdvanceLevel().get(), chosen.get());
    EXPECT_EQ(PrefsBrain::LevelIndex(), 1);
    EXPECT_EQ(PrefsBrain::LevelNumber(), 2);

    // The advance left currentLevel on the level won, so the choice is handed over here before a
    // load that does not choose.
    levelBrain->currentLevel = chosen;
    levelBrain->LoadNextLevel(false);
    EXPECT_EQ(LevelName(), "B");
    EXPECT_EQ(PrefsBrain::LevelNumber(), 2);
    // The next win again; without an advance the load raises the number itself, as before.
    levelBrain->LoadNextLevel(true);
    EXPECT_EQ(LevelName(), "C");
    EXPECT_EQ(PrefsBrain::LevelIndex(), 2);
    EXPECT_EQ(PrefsBrain::LevelNumber(), 3);
    // Past the list the index stays and the number still goes with the choice.
    levelBrain->AdvanceLevel();
    EXPECT_EQ(PrefsBrain::LevelIndex(), 2);
    EXPECT_EQ(PrefsBrain::LevelNumber(), 4);
    // Even a load told to choose raises nothing here, because the advance before it has already
    // counted this level.
    levelBrain->LoadNextLevel(true);
    EXPECT_EQ(PrefsBrain::LevelNumber(), 4);
}

TEST_F(LevelLifecycle, TutorialLevelsArePlayedOnceInOrderAndNeverPickedAtRandom) {
    AddLevel("tutorial", LevelType::Tutorial);
    AddLevel("normal");
    AddLevel("bonus", LevelType::Bonus);
    CreateManagers(false);
    levelBrain->InitializeBrain();
    EXPECT_EQ(LevelName(), "tutorial");
    // Index 2 is the last of the three entries, so each choice from here on is a random one.
    PrefsBrain::SetLevelIndex(2);
    std::map<std::string, int> counts;
    // Only the choice is repeated; no level is loaded. Two levels remain to pick from, so about
    // 150 each are expected, and the bound of 100 lies almost six standard deviations below that.
    for (int i = 0; i < 300; ++i) ++counts[levelBrain->SetNextLevel()->levelName];
    EXPECT_EQ(counts.count("tutorial"), 0u);
    EXPECT_GT(counts["normal"], 100);
    EXPECT_GT(counts["bonus"], 100);
    EXPECT_EQ(PrefsBrain::LevelIndex(), 2);
}

TEST_F(LevelLifecycle, OnlyTutorialsLeftAfterTheListFailsAndLoadsNothing) {
    AddLevel("tutorial 1", LevelType::Tutorial);
    AddLevel("tutorial 2", LevelType::Tutorial);
    CreateManagers(false);
    // Index 1 is the last of two entries, so the next choice is random, and with tutorials left
    // out there is nothing to pick from.
    PrefsBrain::SetLevelIndex(1);
    PrefsBrain::SetLevelNumber(2);
    levelBrain->InitializeBrain();
    Platform::Ref<Platform::SceneObject> level = levelBrain->currentLevelObject;
    // The try block is there to compare the message, which EXPECT_THROW does not do. The choice
    // fails before the teardown and before the number is raised, so both checks after it find the
    // old state.
    try {
        levelBrain->LoadNextLevel(true);
        FAIL() << "expected an error";
    } catch (const Platform::IndexOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "Cannot select a random item from an empty list");
    }
    EXPECT_TRUE(level) << "the current level stays";
    EXPECT_EQ(PrefsBrain::LevelNumber(), 2);
}

TEST_F(LevelLifecycle, ReloadKeepsTheNumberAndLevelDestructionMakesGameplayEnterAgain) {
    AddLevel("only");
    CreateManagers(true);
    // Counts the entered event rather than comparing states: gameplay is the current state before
    // and after the reload, so only the event shows that it was entered a second time.
    int gameplayEntered = 0;
    auto onEntered =
        GamePlayState::Instance()->Gameplay_OnEntered.Add(this, &gameplayEntered, [&] { ++gameplayEntered; });
    Frame();
    Frame();
    EXPECT_EQ(gameplayEntered, 1);

    levelBrain->LoadSameLevel(true, false);
    EXPECT_FALSE(levelBrain->isLevelStarted);
    Frame();
    Frame();
    EXPECT_EQ(gameplayEntered, 2) << "the teardown cleared the gameplay state's entered flag";
    EXPECT_EQ(PrefsBrain::LevelNumber(), 1);
    EXPECT_EQ(PrefsBrain::LevelIndex(), 0);

    // The two frames above started the level again, so the cleared flag is the work of this call.
    // With false as first argument the level is not rebuilt.
    levelBrain->LoadSameLevel(false, true);
    EXPECT_FALSE(levelBrain->isLevelStarted) << "only the flag is cleared";
    EXPECT_EQ(LevelName(), "only");
}

TEST_F(LevelLifecycle, StartingTwiceSendsOneStartButAScheduledEndOfFrameStartStillRuns) {
    // The last argument makes a level that does not start by itself, so the start events recorded
    // below are the ones this test asks for.
    AddLevel("manual", LevelType::Normal, false);
    CreateManagers(true);
    PrefsBrain::SetLevelNumber(7);
    Frame();
    EXPECT_TRUE(Progressions().empty());

    levelBrain->StartLevel();
    levelBrain->StartLevel();
    levelBrain->ForceStartLevel(false);
    EXPECT_EQ(Progressions(), (Lines{"start Level_7 -1"}));
    EXPECT_EQ(gameBrain->CurrentState(), GamePlayState::Instance());
    // Scheduled while the level is already started, so the end of the frame adds no second event.
    levelBrain->ForceStartLevel(true);
    Frame();
    EXPECT_EQ(Progressions().size(), 1u) << "already started when scheduled: the routine ends at once";

    events.Clear();
    levelBrain->LoadSameLevel(true, false);
    // The order matters. The routine is scheduled while the level is still unstarted, and the
    // StartLevel after it does not call it off: one event is sent at once and another at the end
    // of the frame.
    levelBrain->ForceStartLevel(true);
    levelBrain->StartLevel();
    EXPECT_EQ(Progressions().size(), 1u);
    Frame();
    EXPECT_EQ(Progressions(), (Lines{"start Level_7 -1", "start Level_7 -1"}));
}

TEST_F(LevelLifecycle, EndOfFrameStartRecordsTheTimeAndEntersGameplay) {
    AddLevel("timed");
    CreateManagers(true);
    // One step of a quarter second both brings up the level and, at its end, starts it. The clock
    // does not move again before the checks, so the recorded start time equals the current time
    // and is above zero.
    Frame(0.25);
    EXPECT_TRUE(levelBrain->isLevelStarted);
    EXPECT_FLOAT_EQ(levelBrain->startTime, Platform::Time::time());
    EXPECT_GT(levelBrain->startTime, 0.0f);
    EXPECT_EQ(Progressions(), (Lines{"start Level_1 -1"}));
    EXPECT_EQ(gameBrain->CurrentState(), GamePlayState::Instance());
}

TEST_F(LevelLifecycle, NavigationDataIsReplacedByLevelsThatBringTheirOwnAndKeptOtherwise) {
    Platform::NavMeshData earlier, firstData;
    auto* first = AddLevel("with data", LevelType::Normal, false);
    first->useNavmesh = true;
    first->levelNavmesh = &firstData;
    AddLevel("without data", LevelType::Normal, false);
    CreateManagers(false);
    // Loaded beforehand so that its absence from the list after set-up shows a replacement, not an
    // addition.
    Platform::NavMesh::AddNavMeshData(&earlier);

    levelBrain->InitializeBrain();
    EXPECT_EQ(Platform::NavMesh::LoadedData(), (std::vector<Platform::NavMeshData*>{&firstData}));
    levelBrain->LoadNextLevel(true);
    EXPECT_EQ(LevelName(), "without data");
    EXPECT_EQ(Platform::NavMesh::LoadedData(), (std::vector<Platform::NavMeshData*>{&firstData}));
}

TEST_F(LevelLifecycle, MissingNavigationDataStopsSetUpAfterTheLevelExists) {
    auto* broken = AddLevel("Sewer 3", LevelType::Normal, false);
    // Asks for navigation data while levelNavmesh is left unset, which is the combination that
    // set-up rejects.
    broken->useNavmesh = true;
    CreateManagers(false);
    TraceLevelEvents();
    // Becomes 0 although set-up fails, which shows that the counters are reset before the
    // navigation step.
    levelBrain->killedRatCountInLevel = 9;
    try {
        levelBrain->InitializeBrain();
        FAIL() << "expected an error";
    } catch (const Platform::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "[LevelBrain] Level Navmesh Data is Null. Level : Sewer 3");
    }
    EXPECT_EQ(LevelName(), "Sewer 3");
    EXPECT_EQ(levelBrain->killedRatCountInLevel, 0);
    // The error leaves InitializeBrain before OnLevelInitialized is raised, so listeners to that
    // event never hear of this level.
    EXPECT_EQ(trace.lines, (Lines{"OnLevelBeforeInitialize"}));
}

TEST_F(LevelLifecycle, SavedIndexPastTheListLoadsTheLastEntryAndKeepsTheSavedValue) {
    AddLevel("one");
    AddLevel("two");
    CreateManagers(false);
    for (int saved : {2, 9}) {  // 2: just past the end of two entries
        SCOPED_TRACE(saved);
        // Cleared in each round, so the single warning counted below belongs to this set-up alone.
        log.Clear();
        PrefsBrain::SetLevelIndex(saved);
        levelBrain->InitializeBrain();
        EXPECT_EQ(LevelName(), "two");
        EXPECT_EQ(PrefsBrain::LevelIndex(), saved);
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);

        levelBrain->LoadNextLevel(true);
        EXPECT_EQ(PrefsBrain::LevelIndex(), saved) << "past the end, the next level is a random one";
        EXPECT_FALSE(levelBrain->beforeLevelIsBonus);
    }
}

TEST_F(LevelLifecycle, NextLevelFromIndexZeroCountsNoEntryBeforeAsNotBonusFromIndexOneTheFirstEntry) {
    AddLevel("bonus first", LevelType::Bonus);
    AddLevel("second");
    CreateManagers(false);
    levelBrain->InitializeBrain();
    // Set by hand to the opposite of what is expected, so that the load has to work the flag out
    // afresh.
    levelBrain->beforeLevelIsBonus = true;
    levelBrain->LoadNextLevel(false);  // the map has not chosen: the current level again, index 0
    EXPECT_FALSE(levelBrain->beforeLevelIsBonus);
    // Loading the current level again through LoadNextLevel still counts as a further level: the
    // number goes from 1 to 2 while the index stays at 0.
    EXPECT_EQ(PrefsBrain::LevelNumber(), 2);

    levelBrain->LoadNextLevel(true);  // index 1: the entry before it is the bonus level
    EXPECT_EQ(LevelName(), "second");
    EXPECT_TRUE(levelBrain->beforeLevelIsBonus);
}

TEST_F(LevelLifecycle, PooledObjectsAttachedToTheLevelAreTakenBackBeforeItIsDestroyed) {
    AddLevel("decorated", LevelType::Normal, false);
    CreateManagers(false);
    auto decal = Platform::SceneObject::CreateTemplate("decal");
    Vantor::Core::Pool::PoolObjectData decals;
    decals.poolName = "BulletDecalProjector";
    decals.prefab = decal.get();
    auto* pools = Vantor::Core::Pool::PoolBrain::Instance().get();
    pools->InitializeBrain({Platform::Ref<Vantor::Core::Pool::PoolObjectData>(&decals)});
    levelBrain->InitializeBrain();

    // The spawned object hangs below the level object, so it would be destroyed along with it if
    // the pool did not take it back first.
    Platform::Ref<Platform::SceneObject> onLevel = pools->SpawnObject(
        Vantor::Core::Pool::Enum_PoolObject::BulletDecalProjector, &LevelObject()->transform());
    bool backBeforeTheEvent = false;
    // The condition is worked out inside the event, while the level still exists; checking after
    // the load could not tell whether the pool got its object back before or after the event.
    auto onBeforeDestroy = levelBrain->OnLevelBeforeDestroy.Add(this, &backBeforeTheEvent, [&] {
        backBeforeTheEvent = onLevel && !onLevel->activeSelf() && onLevel->parent() == &pools->gameObject();
    });
    levelBrain->LoadSameLevel(true, false);
    EXPECT_TRUE(backBeforeTheEvent);
    EXPECT_TRUE(onLevel) << "survives the level";
    EXPECT_EQ(pools->pools[0].passiveObjects.size(), 1u);
}

TEST_F(LevelLifecycle, EachLevelSilencesTheOldSoundsBeforeStartingItsOwn) {
    using Vantor::Core::Sounds::Enum_Sounds;
    using Vantor::Core::Sounds::SoundBrain;
    using Vantor::Core::Sounds::SoundData;
    AddLevel("cellar", LevelType::Normal, false)->levelSound = Enum_Sounds::Environment;
    AddLevel("furnace", LevelType::Normal, false)->levelSound = Enum_Sounds::ObjectFire;
    LevelData* broken = AddLevel("flooded", LevelType::Normal, false);
    broken->levelSound = Enum_Sounds::Chest;
    // No navigation data is given, so this level's set-up throws, as used at the end of the test.
    broken->useNavmesh = true;
    CreateManagers(false);

    // Owns the clips and sound data for the whole test, while datas only refers to them. Moving a
    // unique_ptr into the vector does not move the object it owns, so the references taken earlier
    // stay good.
    std::vector<std::unique_ptr<Platform::Asset>> assets;
    std::vector<Platform::Ref<SoundData>> datas;
    for (const char* name : {"Environment", "ObjectFire", "Chest", "Win_Gold"}) {
        auto clip = std::make_unique<Platform::AudioClip>();
        clip->length = 5.0f;
        auto data = std::make_unique<SoundData>();
        data->audioName = name;
        data->audioClip = clip.get();
        // A looping sound does not run out by itself, so one that is no longer playing must have
        // been stopped.
        data->isLoop = true;
        datas.emplace_back(data.get());
        assets.push_back(std::move(clip));
        assets.push_back(std::move(data));
    }
    SoundBrain* sounds = SoundBrain::Instance().get();
    sounds->InitializeBrain(datas);
    auto playing = [&] {
        std::vector<std::string> out;
        for (const auto& holder : sounds->soundClasses)
            if (holder.audioSource->isPlaying()) out.push_back(holder.data->audioName);
        return out;
    };

    levelBrain->InitializeBrain();
    EXPECT_EQ(playing(), (Lines{"Environment"}));
    // Played next to the level's own sound to show that the load silences the others too, not just
    // the old ambience.
    sounds->PlaySound(Enum_Sounds::Win_Gold);
    levelBrain->LoadNextLevel(true);
    EXPECT_EQ(playing(), (Lines{"ObjectFire"})) << "the old ambience and every other sound stop";

    EXPECT_THROW(levelBrain->LoadNextLevel(true), Platform::NullReferenceError);
    EXPECT_EQ(playing(), (Lines{"ObjectFire"})) << "set-up stopped before the sounds were touched";
}

TEST_F(LevelLifecycle, MissingSettingsEntryOrTemplateIsReportedByAssetAndField) {
    AddLevel("one");
    LevelData* second = AddLevel("two");
    // The asset name differs from the level name "two" so that the expected message shows which of
    // them is reported.
    second->SetName("Level 02");
    second->prefab.Reset();
    CreateManagers(false);
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        const char* message;
    };
    // The cases build on each other. The second saves index 1, which points at the entry without a
    // template; the index still stands in the third, where that same entry is emptied. Changing
    // their order would change which error comes first.
    const Case cases[] = {
        {"no settings asset", [&] { resources.erase("Level Settings"); },
         "[LevelBrain] The data asset 'Level Settings' (LevelSettings) is missing from the content pack"},
        {"template not set", [&] { Vantor::Core::PrefsBrain::SetLevelIndex(1); },
         "[LevelBrain] LevelData 'Level 02': prefab is not set"},
        {"entry not set", [&] { levelSettings->Levels[1].Reset(); },
         "[LevelBrain] 'Level Settings': an entry of Levels is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back the asset that the first case removes; the other changes are left in place.
        resources["Level Settings"] = levelSettings.get();
        c.breakIt();
        // Has to come after breakIt, since settings cached earlier would hide that the asset is
        // gone.
        GlobalSettingsHolder::SetResourceLookup([this](std::string_view name) -> Platform::Asset* {
            auto it = resources.find(name);
            return it == resources.end() ? nullptr : it->second;
        });  // drops the cached settings
        try {
            levelBrain->InitializeBrain();
            // ADD_FAILURE rather than FAIL, which would return from the test and skip the
            // remaining cases.
            ADD_FAILURE() << "expected an error";
        } catch (const Platform::NullReferenceError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}
