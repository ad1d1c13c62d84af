/*
 * Drives the state machine by hand, without the game around it, and compares the exact order of
 * the events it raises. SetState exits the old state and announces the change at once, while the
 * new state is entered by the next UpdateState, which then executes it in the same call. The
 * states are shared instances, so a log subscribed to their events sees whatever the machine does
 * to them. Each state keeps a flag that says whether it has been entered, and many of the tests
 * turn on when that flag is set or cleared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/framework_fixture.hpp"
#include "framework/states/state_brain.hpp"
#include "framework/states/states.hpp"

using namespace Vantor::Core::States;

namespace {

// Records every event of the six states and the machine as "Prefix_OnEvent".
class StateEventLog {
  public:
    std::vector<std::string> lines;

    explicit StateEventLog(StateBrain& brain) {
        Hook(brain.OnStateChanged, "OnStateChanged");
        auto* m = MainMenuState::Instance();
        HookAll("MainMenu",
                {&m->MainMenu_OnBeforeEntered, &m->MainMenu_OnEntered, &m->MainMenu_OnExited,
                 &m->MainMenu_OnFixedExecuted, &m->MainMenu_OnExecuted, &m->MainMenu_OnLateExecuted});
        auto* g = GamePlayState::Instance();
        HookAll("Gameplay",
                {&g->Gameplay_OnBeforeEntered, &g->Gameplay_OnEntered, &g->Gameplay_OnExited,
                 &g->Gameplay_OnFixedExecuted, &g->Gameplay_OnExecuted, &g->Gameplay_OnLateExecuted});
        auto* p = PauseState::Instance();
        HookAll("Pause", {&p->Pause_OnBeforeEntered, &p->Pause_OnEntered, &p->Pause_OnExited,
                          &p->Pause_OnFixedExecuted, &p->Pause_OnExecuted, &p->Pause_OnLateExecuted});
        auto* c = CutSceneState::Instance();
        HookAll("CutScene",
                {&c->CutScene_OnBeforeEntered, &c->CutScene_OnEntered, &c->CutScene_OnExited,
                 &c->CutScene_OnFixedExecuted, &c->CutScene_OnExecuted, &c->CutScene_OnLateExecuted});
        auto* s = LevelSuccessState::Instance();
        HookAll("LevelSuccess", {&s->LevelSuccess_OnBeforeEntered, &s->LevelSuccess_OnEntered,
                                 &s->LevelSuccess_OnExited, &s->LevelSuccess_OnFixedExecuted,
                                 &s->LevelSuccess_OnExecuted, &s->LevelSuccess_OnLateExecuted});
        auto* f = LevelFailedState::Instance();
        HookAll("LevelFailed", {&f->LevelFailed_OnBeforeEntered, &f->LevelFailed_OnEntered,
                                &f->LevelFailed_OnExited, &f->LevelFailed_OnFixedExecuted,
                                &f->LevelFailed_OnExecuted, &f->LevelFailed_OnLateExecuted});
    }

    // Lines that mention `part`, for assertions about one kind of event.
    std::vector<std::string> With(const std::string& part) const {
        // Matches anywhere in the line. "Pause_OnEntered" doesn't pick up "Pause_OnBeforeEntered",
        // because the text after "_On" differs, while "Gameplay_On" picks up all the events of
        // gameplay.
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }

  private:
    void Hook(Vantor::Core::StateHandler& ev, std::string name) {
        // The owner is the same for every hook, so each one gets a heap byte whose address is its
        // unique key. The address stays put when the vector grows.
        keys_.push_back(std::make_unique<char>());
        // The handler holds a pointer to this log, so the log must stay where it was built.
        listening_.push_back(ev.Add(this, keys_.back().get(), [this, name] { lines.push_back(name); }));
    }
    // The events must come in the order of `names`, since they are paired by position; a swapped
    // pair would be logged under the wrong names without any error. No more than six may be
    // passed.
    void HookAll(const std::string& prefix, std::vector<Vantor::Core::StateHandler*> evs) {
        static const char* names[] = {"OnBeforeEntered", "OnEntered",  "OnExited",
                                      "OnFixedExecuted", "OnExecuted", "OnLateExecuted"};
        for (std::size_t i = 0; i < evs.size(); ++i) Hook(*evs[i], prefix + "_" + names[i]);
    }
    // Declared before the connections, so the key bytes are still there while the connections are
    // being destroyed.
    std::vector<std::unique_ptr<char>> keys_;
    std::vector<Platform::Connection> listening_;
};

class StateMachine : public FrameworkTest::Fixture {
  protected:
    // Must stay above the log, because members are built in this order and the log subscribes to
    // the machine in its constructor.
    StateBrain brain;
    StateEventLog trace{brain};
    using Lines = std::vector<std::string>;
};

}  // namespace

TEST_F(StateMachine, NoCurrentStateMeansTicksDoNothing) {
    brain.UpdateState();
    brain.FixedUpdateState();
    brain.LateUpdateState();
    // Exiting with no state is as silent as ticking, so callers need not check for one first.
    brain.ExitState();
    EXPECT_TRUE(trace.lines.empty());
    EXPECT_EQ(brain.CurrentState(), nullptr);
}

TEST_F(StateMachine, EnterRunsAtTheFirstFrameTickNotAtSetState) {
    brain.SetState(MainMenuState::Instance());
    // The change is announced at once, but neither of the entry events has been raised yet.
    EXPECT_EQ(trace.lines, (Lines{"OnStateChanged"}));
    // Physics-step and after-update ticks never enter a state.
    brain.FixedUpdateState();
    brain.LateUpdateState();
    brain.UpdateState();
    brain.UpdateState();
    // The fixed and late ticks reach the state although it isn't entered yet. The first
    // UpdateState enters and executes, the second one just executes, which gives two OnExecuted
    // lines for one entry.
    EXPECT_EQ(trace.lines, (Lines{"OnStateChanged", "MainMenu_OnFixedExecuted", "MainMenu_OnLateExecuted",
                                  "MainMenu_OnBeforeEntered", "MainMenu_OnEntered", "MainMenu_OnExecuted",
                                  "MainMenu_OnExecuted"}));
}

TEST_F(StateMachine, StateReplacedBeforeAnyFrameExitsWithoutEntering) {
    brain.SetState(MainMenuState::Instance());
    brain.SetState(GamePlayState::Instance());
    brain.UpdateState();
    // The main menu gets its exit event although no frame ever entered it. The exit comes before
    // the announcement of the change, and gameplay is then entered as usual.
    EXPECT_EQ(trace.lines, (Lines{"OnStateChanged", "MainMenu_OnExited", "OnStateChanged",
                                  "Gameplay_OnBeforeEntered", "Gameplay_OnEntered", "Gameplay_OnExecuted"}));
    EXPECT_EQ(brain.PreviousState(), MainMenuState::Instance());
    EXPECT_EQ(brain.CurrentState(), GamePlayState::Instance());
}

TEST_F(StateMachine, StateChangedListenersSeeTheNewAndThePreviousState) {
    State* current = nullptr;
    State* previous = nullptr;
    // Both values are overwritten at each change, so the checks below see the second one. The
    // machine has updated its current and previous state before it raises the event.
    auto listening = brain.OnStateChanged.Add(this, &current, [&] {
        current = brain.CurrentState();
        previous = brain.PreviousState();
    });
    brain.SetState(MainMenuState::Instance());
    brain.SetState(GamePlayState::Instance());
    EXPECT_EQ(current, GamePlayState::Instance());
    EXPECT_EQ(previous, MainMenuState::Instance());
}

// A second failure (or win, or pause...) after gameplay in between is a new entry: its screen
// shows again.
TEST_F(StateMachine, AStateLeftForGameplayEntersAgainWhenItComesBack) {
    // Gameplay isn't in the list, because it keeps its entered flag when it is left and so would
    // not enter a second time.
    const std::pair<State*, const char*> cases[] = {
        {MainMenuState::Instance(), "MainMenu_OnEntered"},
        {PauseState::Instance(), "Pause_OnEntered"},
        {CutSceneState::Instance(), "CutScene_OnEntered"},
        {LevelSuccessState::Instance(), "LevelSuccess_OnEntered"},
        {LevelFailedState::Instance(), "LevelFailed_OnEntered"},
    };
    for (const auto& [state, entered] : cases) {
        SCOPED_TRACE(entered);
        trace.lines.clear();
        brain.SetState(state);
        brain.UpdateState();
        // Leaving for gameplay is what clears the state's entered flag; the visit after it
        // therefore counts as a new entry.
        brain.SetState(GamePlayState::Instance());
        brain.UpdateState();
        brain.SetState(state);
        brain.UpdateState();
        // One entry for each of the two visits. The log is cleared at the start of each round, so
        // earlier cases don't add to the count.
        EXPECT_EQ(trace.With(entered).size(), 2u);
    }
}

TEST_F(StateMachine, SettingTheSameStateAgainExitsAndReentersExceptGameplay) {
    brain.SetState(LevelSuccessState::Instance());
    brain.UpdateState();
    brain.SetState(LevelSuccessState::Instance());
    brain.UpdateState();
    // Setting the current state again isn't ignored: it exits, and the next frame runs the whole
    // entry once more.
    EXPECT_EQ(trace.With("LevelSuccess_On"),
              (Lines{"LevelSuccess_OnBeforeEntered", "LevelSuccess_OnEntered", "LevelSuccess_OnExecuted",
                     "LevelSuccess_OnExited", "LevelSuccess_OnBeforeEntered", "LevelSuccess_OnEntered",
                     "LevelSuccess_OnExecuted"}));
    // The machine doesn't skip equal states here either, so current and previous are the same
    // instance.
    EXPECT_EQ(brain.PreviousState(), LevelSuccessState::Instance());

    trace.lines.clear();
    brain.SetState(GamePlayState::Instance());
    brain.UpdateState();
    brain.SetState(GamePlayState::Instance());
    brain.UpdateState();
    // Gameplay exits too, but its flag stays set, so the second frame goes straight to OnExecuted.
    EXPECT_EQ(trace.With("Gameplay_On"),
              (Lines{"Gameplay_OnBeforeEntered", "Gameplay_OnEntered", "Gameplay_OnExecuted",
                     "Gameplay_OnExited", "Gameplay_OnExecuted"}));
}

TEST_F(StateMachine, PauseResumePauseEntersPauseTwiceAndGameplayOnce) {
    brain.SetState(GamePlayState::Instance());
    brain.UpdateState();
    brain.SetState(PauseState::Instance());
    brain.UpdateState();
    // Time stops in the frame tick that enters pause, not in SetState.
    EXPECT_EQ(Platform::Time::timeScale(), 0.0f);
    brain.SetState(GamePlayState::Instance());
    EXPECT_EQ(Platform::Time::timeScale(), 1.0f) << "time runs again as soon as pause is left";
    brain.UpdateState();
    brain.SetState(PauseState::Instance());
    brain.UpdateState();
    EXPECT_EQ(trace.With("Pause_OnBeforeEntered").size(), 2u);
    EXPECT_EQ(trace.With("Pause_OnEntered").size(), 2u);
    EXPECT_EQ(trace.With("Gameplay_OnEntered").size(), 1u) << "only the very first entry";
    // One exit for each move to pause, even though gameplay was entered just once.
    EXPECT_EQ(trace.With("Gameplay_OnExited").size(), 2u);
    // The message is logged on leaving pause. The second pause is still current when the test
    // ends, so it has added none.
    EXPECT_EQ(log.Count(Platform::LogLevel::Info), 1) << "one \"Pause Exit\"";
    EXPECT_TRUE(log.Contains("Pause Exit"));
}

// A frame tick from inside the before-entry event shows whether the state already counts as
// entered there: only the cut-scene flags its entry after that event.
TEST_F(StateMachine, OnlyTheCutSceneCountsAsEnteredAfterItsBeforeEntryEvent) {
    struct Case {
        State* state;
        Vantor::Core::StateHandler* beforeEntered;
        const char* prefix;
        // True when a tick from inside the before-entry event starts the entry over, because the
        // flag isn't set yet.
        bool enteredAfterBeforeEvent;
    };
    const Case cases[] = {
        {MainMenuState::Instance(), &MainMenuState::Instance()->MainMenu_OnBeforeEntered, "MainMenu", false},
        {GamePlayState::Instance(), &GamePlayState::Instance()->Gameplay_OnBeforeEntered, "Gameplay", false},
        {PauseState::Instance(), &PauseState::Instance()->Pause_OnBeforeEntered, "Pause", false},
        {CutSceneState::Instance(), &CutSceneState::Instance()->CutScene_OnBeforeEntered, "CutScene", true},
        {LevelSuccessState::Instance(), &LevelSuccessState::Instance()->LevelSuccess_OnBeforeEntered,
         "LevelSuccess", false},
        {LevelFailedState::Instance(), &LevelFailedState::Instance()->LevelFailed_OnBeforeEntered,
         "LevelFailed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        bool ticked = false;
        auto tick = c.beforeEntered->Add(this, &ticked, [&] {
            // The nested tick can raise the same before-entry event again, as it does for the
            // cut-scene. Without this guard the handler would call itself without end.
            if (ticked) return;
            ticked = true;
            brain.UpdateState();
        });
        brain.SetState(c.state);
        // Drops the lines that SetState has just logged, so the comparison starts with the entry.
        trace.lines.clear();
        brain.UpdateState();
        const std::string p = c.prefix;
        // The log subscribed first, so its before-entry line comes ahead of the nested tick's
        // lines. For the cut-scene the nested tick runs a full entry, giving six lines in total;
        // for the others it just executes, giving four: before, executed, entered, executed.
        const Lines inner = c.enteredAfterBeforeEvent
                                ? Lines{p + "_OnBeforeEntered", p + "_OnEntered", p + "_OnExecuted"}
                                : Lines{p + "_OnExecuted"};
        Lines expected{p + "_OnBeforeEntered"};
        expected.insert(expected.end(), inner.begin(), inner.end());
        expected.insert(expected.end(), {p + "_OnEntered", p + "_OnExecuted"});
        EXPECT_EQ(trace.lines, expected);
        // Leaves the state, so the next case starts with none and this one's flag is cleared where
        // its exit does so.
        brain.SetState(nullptr);
    }
}

TEST_F(StateMachine, PauseStopsTimeBeforeItsEnteredListenersRunAndLeavingRestoresItWhateverFollows) {
    // No time scale used here is negative, so -1 would show that the listener never ran.
    float scaleSeenOnEntered = -1.0f;
    auto onEntered = PauseState::Instance()->Pause_OnEntered.Add(
        this, &scaleSeenOnEntered, [&] { scaleSeenOnEntered = Platform::Time::timeScale(); });
    float scaleSeenOnBefore = -1.0f;
    auto onBefore = PauseState::Instance()->Pause_OnBeforeEntered.Add(
        this, &scaleSeenOnBefore, [&] { scaleSeenOnBefore = Platform::Time::timeScale(); });
    brain.SetState(PauseState::Instance());
    EXPECT_EQ(Platform::Time::timeScale(), 1.0f) << "nothing happens until the first frame tick";
    brain.UpdateState();
    // Listeners of the before-entry event still see time running; the scale drops to 0 between the
    // two events.
    EXPECT_EQ(scaleSeenOnBefore, 1.0f);
    EXPECT_EQ(scaleSeenOnEntered, 0.0f);
    brain.SetState(CutSceneState::Instance());
    // The exit inside SetState restores time, so it already runs before the cut-scene has been
    // entered.
    EXPECT_EQ(Platform::Time::timeScale(), 1.0f);
}

TEST_F(StateMachine, ClearingTheGameplayFlagMakesGameplayEnterAgain) {
    brain.SetState(GamePlayState::Instance());
    brain.UpdateState();
    brain.SetState(CutSceneState::Instance());
    brain.UpdateState();
    GamePlayState::Instance()->isStateEntered = false;  // what a level teardown does
    brain.SetState(GamePlayState::Instance());
    brain.UpdateState();
    // With the flag left alone, the second visit would execute without entering and both counts
    // would be 1.
    EXPECT_EQ(trace.With("Gameplay_OnBeforeEntered").size(), 2u);
    EXPECT_EQ(trace.With("Gameplay_OnEntered").size(), 2u);
}

TEST_F(StateMachine, SettingNoStateExitsTheOldOneAndStopsTicks) {
    brain.SetState(MainMenuState::Instance());
    brain.UpdateState();
    brain.SetState(nullptr);
    // Drops whatever the calls above raised, so the check covers the ticks alone.
    trace.lines.clear();
    brain.UpdateState();
    brain.FixedUpdateState();
    EXPECT_TRUE(trace.lines.empty());
    // The old state is still remembered as the previous one after the machine has been emptied.
    EXPECT_EQ(brain.PreviousState(), MainMenuState::Instance());
}

TEST_F(StateMachine, ExitStateExitsWithoutChangingTheCurrentState) {
    brain.SetState(CutSceneState::Instance());
    brain.UpdateState();
    brain.ExitState();
    EXPECT_EQ(brain.CurrentState(), CutSceneState::Instance());
    brain.UpdateState();
    EXPECT_EQ(trace.With("CutScene_OnEntered").size(), 2u) << "exited, so the next frame enters again";
}

namespace {

// Counts outside the component, so the test can still read the number after the component has been
// destroyed.
int g_gameplayFrames = 0;

// Subscribes when created and never unsubscribes.
class GameplayFollower : public Platform::Component {
  public:
    int frames = 0;
    void Awake() override {
        // The component itself is the owner of the subscription, and no connection is kept that
        // could end it later.
        GamePlayState::Instance()->Gameplay_OnExecuted.Add<&GameplayFollower::Tick>(this);
    }
    void Tick() {
        ++frames;  // touches the component itself, as a real listener does
        ++g_gameplayFrames;
    }
};

}  // namespace

TEST_F(StateMachine, AComponentDestroyedWithoutUnsubscribingIsNoLongerCalled) {
    // The counter is global and would carry its value over if the test ran twice in one process.
    g_gameplayFrames = 0;
    Platform::SceneObject* object = Platform::SceneObject::Create("Follower");
    object->AddComponent<GameplayFollower>();
    brain.SetState(GamePlayState::Instance());
    brain.UpdateState();
    ASSERT_EQ(g_gameplayFrames, 1);
    // The log listens to this event as well, so the test compares with the count before the
    // destruction instead of with 0.
    const int subscribed = GamePlayState::Instance()->Gameplay_OnExecuted.Count();

    Platform::DestroyImmediate(object);
    brain.UpdateState();
    // This frame still executes gameplay for the log; just the destroyed follower is left out.
    EXPECT_EQ(g_gameplayFrames, 1);
    EXPECT_EQ(GamePlayState::Instance()->Gameplay_OnExecuted.Count(), subscribed - 1);
}

TEST(StateInstances, TheFirstStatesEverCreatedStayTheInstances) {
    // This test has no fixture, so it provides the engine itself.
    Platform::Engine engine;
    // Starts without instances, so the ones made below really are the first.
    ResetStateInstances();
    auto first = std::make_unique<StateBrain>();
    first->SetState(PauseState::Instance());
    PauseState* instance = PauseState::Instance();
    auto second = std::make_unique<StateBrain>();
    EXPECT_EQ(PauseState::Instance(), instance);
    // The second machine is still alive here, and the instance must survive the loss of the first.
    first.reset();
    EXPECT_EQ(PauseState::Instance(), instance) << "outlives the machine that made it";
    int entered = 0;
    // Subscribes on the remembered instance. If the second machine drove states of its own, this
    // handler would stay silent and the count would be 0.
    auto listening = instance->Pause_OnEntered.Add(&entered, &entered, [&] { ++entered; });
    second->SetState(PauseState::Instance());
    second->UpdateState();
    EXPECT_EQ(entered, 1);
    // Keeps the instances made here from being picked up by a later test.
    ResetStateInstances();
}
