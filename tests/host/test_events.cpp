// Host events: guards, flag changes, the exception trap and the collection
// step after each delivered event.
#include <unistd.h>

#include "tests/host/host_test_util.h"

namespace {

// A host that counts its collection steps.
class CountingGame : public BBDesktopHost {
public:
    int collections = 0;
    // Counts the step, then calls the base so the real collection still runs.
    void gc_collect() override {
        ++collections;
        BBDesktopHost::gc_collect();
    }
};

// log is declared before game, so game is destroyed first and never outlives the log its delegate
// writes to; the rig never deletes the delegate and only unhooks it with SetDelegate(nullptr) in
// the destructor.
struct EventRig {
    std::vector<std::string> log;
    CountingGame game;
    RecordingDelegate* delegate;
    EventRig() {
        delegate = new RecordingDelegate();
        delegate->log = &log;
        game.SetDelegate(delegate);
    }
    ~EventRig() { game.SetDelegate(nullptr); }
};

// Calls every entry point once, in slot order.
void CallAll(BBGame& g) {
    g.StartGame();
    g.SuspendGame();
    g.ResumeGame();
    g.UpdateGame();
    g.RenderGame();
    g.KeyEvent(1, 65);
    g.MouseEvent(4, 0, 1, 2);
    g.TouchEvent(1, 0, 1, 2);
    g.MotionEvent(1, 0, 1, 2, 3);
    g.DiscardGraphics();
}

TEST(HostEvents, InitialStateAndServices) {
    BBDesktopHost game;
    // Constructing a host makes it the current instance in both static pointers.
    EXPECT_EQ(BBGame::_game, &game);
    EXPECT_EQ(BBDesktopHost::_desktop, &game);
    EXPECT_EQ(game.Delegate(), nullptr);
    EXPECT_FALSE(game.KeyboardEnabled());
    EXPECT_EQ(game.UpdateRate(), 0);
    EXPECT_FALSE(game.Started());
    EXPECT_FALSE(game.Suspended());
    EXPECT_FALSE(game._iconified);
    EXPECT_EQ(game._nextUpdate, 0);
    EXPECT_EQ(game._updatePeriod, 0);
    game.SetKeyboardEnabled(true);
    EXPECT_TRUE(game.KeyboardEnabled());
    RecordingDelegate* d = new RecordingDelegate();
    game.SetDelegate(d);
    EXPECT_EQ(game.Delegate(), d);
    // Unhooks the delegate before game goes out of scope.
    game.SetDelegate(nullptr);
}

TEST(HostEvents, NothingButStartIsDeliveredBeforeStart) {
    EventRig r;
    r.game.KeyEvent(1, 65);
    r.game.MouseEvent(4, 0, 1, 2);
    r.game.UpdateGame();
    r.game.RenderGame();
    r.game.SuspendGame();
    r.game.ResumeGame();
    r.game.TouchEvent(1, 0, 0, 0);
    r.game.MotionEvent(1, 0, 0, 0, 0);
    r.game.DiscardGraphics();
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(r.game.collections, 0);  // a refused event runs no collection step
    EXPECT_FALSE(r.game.Suspended());
}

TEST(HostEvents, EveryDeliveredEventIsFollowedByOneCollectionStep) {
    EventRig r;
    CallAll(r.game);
    EXPECT_EQ(r.log, (std::vector<std::string>{"start", "suspend", "resume", "update", "render",
                                               "key 1 65", "mouse 4 0 1 2", "touch 1 0",
                                               "motion 1 0", "discard"}));
    // Ten delivered events, so ten collection steps.
    EXPECT_EQ(r.game.collections, 10);
}

TEST(HostEvents, GuardsOfStartSuspendResumeAndUpdate) {
    EventRig r;
    r.game.StartGame();
    r.game.StartGame();  // once only
    EXPECT_TRUE(r.game.Started());
    r.game.ResumeGame();  // not suspended: nothing
    r.game.SuspendGame();
    r.game.SuspendGame();  // already suspended: nothing
    EXPECT_TRUE(r.game.Suspended());
    r.game.UpdateGame();   // refused while suspended
    r.game.RenderGame();   // delivered while suspended
    r.game.KeyEvent(2, 27);  // input still delivered
    r.game.ResumeGame();
    r.game.ResumeGame();
    EXPECT_FALSE(r.game.Suspended());
    r.game.UpdateGame();
    EXPECT_EQ(r.log, (std::vector<std::string>{"start", "suspend", "render", "key 2 27", "resume",
                                               "update"}));
    // Six log entries were delivered, so six steps; each refused call adds none.
    EXPECT_EQ(r.game.collections, 6);
}

// Flags change before the delegate runs.
class FlagProbe : public BBGameDelegate {
public:
    std::vector<std::string>* log;
    FlagProbe() {}
    // Reads the flags through BBGame::_game, the current host, so each entry shows the flag state
    // at the moment the delegate runs.
    void Note(const char* what) {
        log->push_back(std::string(what) + (BBGame::_game->Started() ? " started" : "") +
                       (BBGame::_game->Suspended() ? " suspended" : ""));
    }
    void StartGame() override { Note("start"); }
    void SuspendGame() override { Note("suspend"); }
    void ResumeGame() override { Note("resume"); }
};

TEST(HostEvents, FlagsChangeBeforeTheDelegateIsCalled) {
    std::vector<std::string> log;
    BBDesktopHost game;
    // FlagProbe's constructor leaves log unset, so it must be pointed at the vector before the
    // first event reaches Note.
    FlagProbe* p = new FlagProbe();
    p->log = &log;
    game.SetDelegate(p);
    game.StartGame();
    game.SuspendGame();
    game.ResumeGame();
    EXPECT_EQ(log, (std::vector<std::string>{"start started", "suspend started suspended",
                                             "resume started"}));
    game.SetDelegate(nullptr);
}

class Thrower : public BBGameDelegate {
public:
    Thrower() {}
    // UpdateGame throws a ThrowableObject pointer, which the host traps, while RenderGame throws
    // an int, which it does not.
    void UpdateGame() override { throw new ThrowableObject(); }
    void RenderGame() override { throw 42; }
};

TEST(HostEventsDeathTest, EscapedScriptExceptionEndsTheProcessThroughDie) {
    // The threadsafe style re-runs the test binary for the child instead of forking the running
    // process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            dup2(2, 1);  // the message goes to standard output; show it to the matcher
            BBDesktopHost game;
            game.SetDelegate(new Thrower());
            game.StartGame();
            game.UpdateGame();
        },
        ::testing::ExitedWithCode(255), "Gorvan Runtime Error : Uncaught Gorvan Exception");
}

TEST(HostEvents, OtherExceptionsAreNotTrapped) {
    CountingGame game;
    game.SetDelegate(new Thrower());
    game.StartGame();
    int before = game.collections;
    // The int leaves RenderGame untouched, and no collection step runs after the throwing
    // delegate.
    EXPECT_THROW(game.RenderGame(), int);
    EXPECT_EQ(game.collections, before);
    game.SetDelegate(nullptr);
}

TEST(HostEvents, DelegateSurvivesCollectionsWhileTheHostHoldsIt) {
    std::vector<std::string> log;
    BBDesktopHost game;
    RecordingDelegate* d = new RecordingDelegate();
    d->log = &log;
    game.SetDelegate(d);
    game.StartGame();
    // Enough garbage and forced sweeps to run whole cycles.
    for (int i = 0; i < 50; ++i) {
        // Each round leaves 200 unreachable delegates and forces a sweep before the update, so
        // whole cycles run while the held delegate must keep receiving events.
        for (int j = 0; j < 200; ++j) new RecordingDelegate();
        gc_force_sweep = true;
        game.UpdateGame();
    }
    game.KeyEvent(1, 13);
    EXPECT_EQ(log.back(), "key 1 13");
    // All 50 updates reached the held delegate.
    EXPECT_EQ(std::count(log.begin(), log.end(), "update"), 50);
    game.SetDelegate(nullptr);
}

}  // namespace
