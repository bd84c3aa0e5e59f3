// Main loop decisions, driven by a scripted clock and window.
#include <algorithm>
#include <cmath>

#include "tests/host/host_test_util.h"

namespace {

struct LoopRig {
    std::vector<std::string> log;
    std::vector<double> updateTimes;
    FakeClock clock;
    FakeWindow window;
    BBDesktopHost game;
    RecordingDelegate* delegate;

    LoopRig() {
        clock.log = &log;
        window.log = &log;
        window.clock = &clock;
        game.SetClock(&clock);
        game.SetHostWindow(&window);
        delegate = new RecordingDelegate();
        delegate->log = &log;
        delegate->clock = &clock;
        delegate->updateTimes = &updateTimes;
        delegate->window = &window;
        game.SetDelegate(delegate);
    }
    ~LoopRig() { game.SetDelegate(nullptr); }

    int Count(const std::string& what) const { return int(std::count(log.begin(), log.end(), what)); }
    // Events of loop pass n (1-based): everything after the n-th "poll" up to
    // the next one.
    std::vector<std::string> Pass(int n) const {
        std::vector<std::string> out;
        int seen = 0;
        for (const auto& e : log) {
            if (e == "poll") {
                ++seen;
                continue;
            }
            if (seen == n) out.push_back(e);
        }
        return out;
    }
};

using V = std::vector<std::string>;

TEST(MainLoop, StartsRendersThenSleepsAndRunsOneUpdatePerRenderWhenFast) {
    LoopRig r;
    r.delegate->rateOnStart = 60;
    r.window.maxPolls = 40;
    r.game.Run();

    EXPECT_EQ(V(r.log.begin(), r.log.begin() + 4), (V{"callbacks", "start", "render", "poll"}));
    // One poll per update: after the first sleep, each pass updates,
    // renders and sleeps until the next update is due, and the events are
    // read when it is.
    EXPECT_EQ(r.Pass(1), V{"sleep"});
    for (int pass = 2; pass <= 40; ++pass)
        EXPECT_EQ(r.Pass(pass), (V{"update", "render", "sleep"})) << "pass " << pass;
    ASSERT_EQ(r.updateTimes.size(), 39u);
    for (size_t i = 0; i < r.updateTimes.size(); ++i)
        EXPECT_NEAR(r.updateTimes[i], (i + 1) / 60.0, 1e-9);
    EXPECT_EQ(r.Count("wait"), 0);
}

TEST(MainLoop, StallOfOneSecondRunsFourUpdatesOneRenderAndDropsTheBacklog) {
    LoopRig r;
    r.delegate->rateOnStart = 60;
    r.window.maxPolls = 20;
    double stalledAt = 0;
    r.window.onPass = [&](int pass) {
        if (pass == 10) {
            r.clock.now += 1.0;
            stalledAt = r.clock.now;
        }
    };
    r.game.Run();

    EXPECT_EQ(r.Pass(10), (V{"update", "update", "update", "update", "render"}));
    // The schedule restarts from the present: the next update is due at once,
    // then the loop is back to one update per period.
    EXPECT_EQ(r.Pass(11), (V{"update", "render", "sleep"}));
    EXPECT_EQ(r.Pass(12), (V{"update", "render", "sleep"}));
    std::vector<double> after;
    for (double t : r.updateTimes)
        if (t >= stalledAt) after.push_back(t);
    ASSERT_GE(after.size(), 6u);
    EXPECT_DOUBLE_EQ(after[4], stalledAt);                  // due at the reset
    EXPECT_NEAR(after[5], stalledAt + 1 / 60.0, 1e-9);      // then one period on
}

TEST(MainLoop, SlowUpdatesRunAtMostFourPerRender) {
    LoopRig r;
    r.delegate->rateOnStart = 60;
    r.delegate->updateCost = 0.03;  // each update takes longer than a period
    r.window.maxPolls = 6;
    r.game.Run();
    for (int pass = 2; pass <= 6; ++pass)
        EXPECT_EQ(r.Pass(pass), (V{"update", "update", "update", "update", "render"})) << pass;
    EXPECT_EQ(r.Count("sleep"), 1);  // only before the very first update
}

TEST(MainLoop, IconifySuspendsOnceAndOnlyRestoreWithFocusResumes) {
    LoopRig r;
    r.delegate->rateOnStart = 60;
    r.window.maxPolls = 16;
    double resumedAt = -1;
    r.window.onPass = [&](int pass) {
        if (pass == 5) r.window.iconified = true;
        if (pass == 8) {
            r.window.iconified = false;  // restored, but another window has the focus
            r.window.active = false;
        }
        if (pass == 11) {
            r.window.active = true;
            resumedAt = r.clock.now;
        }
    };
    r.game.Run();

    EXPECT_EQ(r.Count("suspend"), 1);
    EXPECT_EQ(r.Count("resume"), 1);
    EXPECT_EQ(r.Pass(5), (V{"suspend", "wait"}));
    for (int pass = 6; pass <= 10; ++pass) EXPECT_EQ(r.Pass(pass), V{"wait"}) << pass;
    // Resumed with the next update due at once: no catch-up for the time away.
    EXPECT_EQ(r.Pass(11), (V{"resume", "update", "render", "sleep"}));
    EXPECT_EQ(r.Pass(12), (V{"update", "render", "sleep"}));
    ASSERT_FALSE(r.updateTimes.empty());
    EXPECT_DOUBLE_EQ(*std::find_if(r.updateTimes.begin(), r.updateTimes.end(),
                                   [&](double t) { return t >= resumedAt; }),
                     resumedAt);
    EXPECT_FALSE(r.game._iconified);
    EXPECT_FALSE(r.game.Suspended());
}

TEST(MainLoop, RateZeroRendersOnlyWhenWindowEventsArrive) {
    LoopRig r;
    r.window.maxPolls = 5;
    r.game.Run();
    EXPECT_EQ(r.Count("update"), 0);
    EXPECT_EQ(r.Count("sleep"), 0);
    for (int pass = 1; pass <= 5; ++pass) EXPECT_EQ(r.Pass(pass), (V{"render", "wait"})) << pass;
    EXPECT_EQ(r.Count("render"), 1 + 5);
}

TEST(MainLoop, RateSetToZeroDuringCatchUpStopsUpdatesAndRenders) {
    LoopRig r;
    r.delegate->rateOnStart = 60;
    r.window.maxPolls = 4;
    int updates = 0;
    r.window.onPass = [&](int pass) {
        if (pass == 2) r.clock.now += 1.0;
    };
    r.delegate->onUpdate = [&] {
        if (++updates == 2) r.game.SetUpdateRate(0);
    };
    r.game.Run();
    EXPECT_EQ(r.Pass(2), (V{"update", "update", "render"}));
    EXPECT_EQ(r.Pass(3), (V{"render", "wait"}));
}

TEST(MainLoop, ReturnsWhenTheWindowIsNoLongerOpen) {
    LoopRig r;
    r.delegate->rateOnStart = 60;
    r.window.maxPolls = 0;
    r.game.Run();
    EXPECT_EQ(r.log, (V{"callbacks", "start", "render", "poll"}));
}

TEST(MainLoop, SuspendedButNotIconifiedStillRendersOnEvents) {
    LoopRig r;
    r.delegate->rateOnStart = 60;
    r.window.maxPolls = 3;
    r.window.active = false;
    r.window.onPass = [&](int pass) {
        if (pass == 1) r.game.SuspendGame();  // suspended by the game's own request
    };
    r.game.Run();
    EXPECT_EQ(r.Pass(1), (V{"suspend", "render", "wait"}));
    EXPECT_EQ(r.Pass(2), (V{"render", "wait"}));
}

// A screen that shows no new frame for half a second (30 updates) is looked
// at every fourth update: the loop rests until four are due and runs them
// together, none early and none more than three periods late.
TEST(MainLoop, StillScreenRestsUntilFourUpdatesAreDue) {
    LoopRig r;
    r.delegate->rateOnStart = 60;
    r.delegate->shows = false;
    r.window.maxPolls = 40;
    r.game.Run();

    for (int pass = 2; pass <= 30; ++pass) EXPECT_EQ(r.Pass(pass), (V{"update", "render", "sleep"})) << pass;
    EXPECT_EQ(r.Pass(31), (V{"update", "render", "rest"}));
    for (int pass = 32; pass <= 40; ++pass)
        EXPECT_EQ(r.Pass(pass), (V{"update", "update", "update", "update", "render", "rest"})) << pass;
    ASSERT_EQ(r.updateTimes.size(), 30u + 9 * 4);
    for (size_t i = 0; i < r.updateTimes.size(); ++i) {
        const double due = (i + 1) / 60.0;
        EXPECT_GE(r.updateTimes[i], due - 1e-9) << "update " << i + 1;
        EXPECT_LE(r.updateTimes[i], due + 3 / 60.0 + 1e-3) << "update " << i + 1;
    }
}

// An event ends the rest at once: it reaches the game before the next
// update, which runs when due; a frame shown ends the stillness.
TEST(MainLoop, EventEndsTheRestAndAShownFrameEndsTheStillness) {
    LoopRig r;
    r.delegate->rateOnStart = 60;
    r.delegate->shows = false;
    r.window.maxPolls = 40;
    double clickedAt = 0;
    r.window.onPass = [&](int pass) {
        if (pass == 33) r.window.restEvent = 0.005;
        if (pass == 34) {
            clickedAt = r.clock.now;
            r.game.OnMouseButtonAt(0, 1, 10, 20);
            r.delegate->shows = true;  // the click changes the screen
        }
    };
    r.game.Run();

    EXPECT_EQ(r.Pass(33), (V{"update", "update", "update", "update", "render", "rest"}));
    EXPECT_EQ(r.Pass(34), (V{"mouse 4 0 10 20", "sleep"}));
    for (int pass = 35; pass <= 40; ++pass) EXPECT_EQ(r.Pass(pass), (V{"update", "render", "sleep"})) << pass;
    // The update after the click came at its due time, within a period.
    const auto next = std::find_if(r.updateTimes.begin(), r.updateTimes.end(), [&](double t) { return t > clickedAt; });
    ASSERT_NE(next, r.updateTimes.end());
    EXPECT_LT(*next - clickedAt, 1 / 60.0);
    EXPECT_NEAR(*next * 60.0, std::round(*next * 60.0), 1e-6);
}

TEST(MainLoop, NoRestWithFramesShownAJoystickOrAWindowThatCannotWaitWithALimit) {
    struct Case {
        const char* name;
        bool shows, joystick, canRest;
    } cases[] = {
        {"frames shown", true, false, true},
        {"a joystick connected", false, true, true},
        {"no wait with a limit", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopRig r;
        r.delegate->rateOnStart = 60;
        r.delegate->shows = c.shows;
        r.window.joyPresent = c.joystick;
        r.window.canRest = c.canRest;
        r.window.maxPolls = 60;
        r.game.Run();
        EXPECT_EQ(r.Count("rest"), 0);
        for (int pass = 2; pass <= 60; ++pass) EXPECT_EQ(r.Pass(pass), (V{"update", "render", "sleep"})) << pass;
    }
}

TEST(HostClock, UpdateRateSetsTheScheduleAndZeroLeavesIt) {
    FakeClock clock;
    BBDesktopHost game;
    game.SetClock(&clock);
    clock.now = 2.0;
    game.SetUpdateRate(60);
    EXPECT_EQ(game.UpdateRate(), 60);
    EXPECT_DOUBLE_EQ(game._updatePeriod, 1.0 / 60);
    EXPECT_DOUBLE_EQ(game._nextUpdate, 2.0 + 1.0 / 60);
    clock.now = 5.0;
    game.SetUpdateRate(0);
    EXPECT_EQ(game.UpdateRate(), 0);
    EXPECT_DOUBLE_EQ(game._updatePeriod, 1.0 / 60);
    EXPECT_DOUBLE_EQ(game._nextUpdate, 2.0 + 1.0 / 60);
}

TEST(HostClock, MillisecsTruncatesTheClock) {
    FakeClock clock;
    BBDesktopHost game;
    game.SetClock(&clock);
    struct Case { double t; int ms; } cases[] = {{0, 0}, {1.9999, 1999}, {2.0, 2000}, {0.0009, 0}, {123.4567, 123456}};
    for (auto c : cases) {
        clock.now = c.t;
        EXPECT_EQ(game.Millisecs(), c.ms) << c.t;
    }
    BBGame plain;
    EXPECT_EQ(plain.Millisecs(), 0);
}

TEST(HostClock, RealClockNeverWakesBeforeTheDeadline) {
    BBGlfwClock clock;
    double last = clock.Time();
    for (double step : {0.0, 0.0001, 0.001, 0.004, 0.012}) {
        double deadline = clock.Time() + step;
        clock.SleepUntil(deadline);
        double woke = clock.Time();
        EXPECT_GE(woke, deadline) << step;
        EXPECT_GE(woke, last);
        last = woke;
    }
    clock.SleepUntil(clock.Time() - 1.0);  // a past deadline returns at once
    clock.SleepUntil(0.2);
    double before = clock.Time();
    clock.Reset();  // time starts again from 0
    EXPECT_LT(clock.Time(), before);
    EXPECT_EQ(BBGlfwClock::Instance(), BBGlfwClock::Instance());
}

}  // namespace
