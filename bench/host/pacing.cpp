// Frame pacing of the real main loop at 60 updates per second: when each
// update starts against its due time, updates per render, and the CPU time
// used while running and while suspended.
//   bash scripts/with-xvfb.sh build/bench/host/host_pacing_bench
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/smoke.h"
#include "host/glfw/glfw_host.h"

// Both entry hooks do nothing and return 0; the benchmark runs the host loop itself.
int bbInit() { return 0; }
int bbMain() { return 0; }

namespace {

// User and system time of the whole process, summed, so the waker thread's CPU time counts too.
double CpuSeconds() {
    rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
}

// The real window seam, closed on request and iconified on request.
class BenchWindow : public BBHostWindow {
public:
    // Every call is forwarded to the real window. The exceptions are Opened, which stop can force
    // false to end Run, and Iconified, which iconify can force true.
    explicit BenchWindow(BBHostWindow* real) : real_(real) {}
    // Atomic because the waker thread sets it while the loop reads it.
    std::atomic<bool> stop{false};
    bool iconify = false;
    void InstallCallbacks() override { real_->InstallCallbacks(); }
    std::vector<double> pollSeconds;
    // Must be set before the loop first polls, since PollEvents reads it unchecked.
    BBHostClock* clock = nullptr;
    void PollEvents() override {
        double t0 = clock->Time();
        real_->PollEvents();
        // Records how long each real poll took.
        pollSeconds.push_back(clock->Time() - t0);
    }
    void WaitEvents() override { real_->WaitEvents(); }
    bool Opened() override { return !stop && real_->Opened(); }
    bool Active() override { return real_->Active(); }
    bool Iconified() override { return iconify || real_->Iconified(); }
    void GetMousePos(int* x, int* y) override { real_->GetMousePos(x, y); }
    void GetWindowSize(int* w, int* h) override { real_->GetWindowSize(w, h); }
    void SwapBuffers() override { real_->SwapBuffers(); }
    bool JoystickPresent(int p) override { return real_->JoystickPresent(p); }
    int JoystickAxes(int p, float* a, int m) override { return real_->JoystickAxes(p, a, m); }
    int JoystickButtons(int p, unsigned char* b, int m) override { return real_->JoystickButtons(p, b, m); }

private:
    BBHostWindow* real_;
};

// The real clock, noting how late each sleep returns.
class WakeClock : public BBHostClock {
public:
    explicit WakeClock(BBHostClock* real) : real_(real) {}
    std::vector<double> wakeLateness;
    double Time() override { return real_->Time(); }
    // Lateness is the time after the real sleep returns minus the target; it is negative if the
    // sleep returned early.
    void SleepUntil(double t) override {
        real_->SleepUntil(t);
        wakeLateness.push_back(real_->Time() - t);
    }

private:
    BBHostClock* real_;
};

class PacingDelegate : public BBGameDelegate {
public:
    BBDesktopHost* game = nullptr;
    BenchWindow* window = nullptr;
    // Length of the running phase: 0.2 s in smoke mode, 10 s otherwise.
    double start = 0, seconds = zorbel_bench::Smoke() ? 0.2 : 10;
    std::vector<double> lateness;
    int updates = 0, renders = 0;
    bool draw = true;
    PacingDelegate() {}
    void UpdateGame() override {
        double now = game->Clock()->Time();
        // The due time is taken as one update period before _nextUpdate.
        double due = game->_nextUpdate - game->_updatePeriod;
        lateness.push_back(now - due);
        ++updates;
        // Setting stop makes Opened false, which ends Run.
        if (now - start >= seconds) window->stop = true;
    }
    void RenderGame() override {
        // With drawing off, a render only counts itself and makes no OpenGL calls.
        if (draw) {
            glClear(GL_COLOR_BUFFER_BIT);
            window->SwapBuffers();
        }
        ++renders;
    }
};

// The vector is taken by value, so sorting leaves the caller's samples in order. The rank is
// rounded to the nearest sample: for 101 samples at p = 0.99, i = 99 + 0.5 truncates to 99. An
// empty vector gives 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = size_t(p * double(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void BM_FramePacing60Hz(benchmark::State& state) {
    // The real window needs an X display.
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run through scripts/with-xvfb.sh");
        return;
    }
    // Static, so the window is set up once per process and shared by both arguments.
    static BBDesktopHost* game = BBDesktopHost::SetUpWindow();
    for (auto _ : state) {
        BenchWindow window(game->HostWindow());
        BBHostWindow* real = game->HostWindow();
        game->SetHostWindow(&window);
        BBHostClock* realClock = game->Clock();
        WakeClock clock(realClock);
        game->SetClock(&clock);
        // Poll times use the unwrapped clock, so timing a poll adds nothing to wakeLateness.
        window.clock = realClock;
        PacingDelegate* d = new PacingDelegate();
        d->game = game;
        d->window = &window;
        // range(0) selects whether each render clears and swaps.
        d->draw = state.range(0) != 0;
        game->SetDelegate(d);

        // Running: 10 s at 60 updates per second (the host starts once per
        // process, so the rate is set here rather than in StartGame).
        game->SetUpdateRate(60);
        d->start = game->Clock()->Time();
        double cpu0 = CpuSeconds();
        auto wall0 = std::chrono::steady_clock::now();
        game->Run();
        double runWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        double runCpu = CpuSeconds() - cpu0;

        // Suspended: iconified for 2 s; the loop blocks until woken.
        window.stop = false;
        window.iconify = true;
        std::thread waker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(zorbel_bench::Smoke() ? 100 : 2000));
            window.stop = true;
            // After the sleep, stop is set and an empty event is posted. This wakes the loop if it
            // is blocked waiting for events, so the second Run can return.
            glfwPostEmptyEvent();
        });
        // Updates counted up to here belong to the running phase; any later ones happened while
        // suspended.
        int updatesBefore = d->updates;
        double cpu1 = CpuSeconds();
        game->Run();
        double suspendedCpu = CpuSeconds() - cpu1;
        waker.join();

        std::vector<double>& l = d->lateness;
        if (std::getenv("PACING_TOP")) {  // the largest samples and where they fell
            std::vector<std::pair<double, int>> top;
            for (size_t i = 0; i < l.size(); ++i) top.push_back({l[i], int(i)});
            // Sorting through reverse iterators orders the pairs by lateness, largest first, with
            // the update index as tie-break.
            std::sort(top.rbegin(), top.rend());
            for (size_t i = 0; i < top.size() && i < 10; ++i)
                std::printf("  update %d late %.1f us\n", top[i].second, top[i].first * 1e6);
        }
        state.counters["updates"] = double(updatesBefore);
        state.counters["late_median_us"] = Percentile(l, 0.5) * 1e6;
        state.counters["late_p99_us"] = Percentile(l, 0.99) * 1e6;
        state.counters["late_worst_us"] = *std::max_element(l.begin(), l.end()) * 1e6;
        // The first update waits behind the first render, which warms up the
        // OpenGL driver.
        state.counters["late_worst_after_first_us"] =
            l.size() > 1 ? *std::max_element(l.begin() + 1, l.end()) * 1e6 : 0;
        state.counters["wake_median_us"] = Percentile(clock.wakeLateness, 0.5) * 1e6;
        state.counters["wake_p99_us"] = Percentile(clock.wakeLateness, 0.99) * 1e6;
        // p = 1.0 picks the last sorted sample, which is the maximum.
        state.counters["wake_worst_us"] = Percentile(clock.wakeLateness, 1.0) * 1e6;
        state.counters["poll_worst_us"] = Percentile(window.pollSeconds, 1.0) * 1e6;
        state.counters["poll_median_us"] = Percentile(window.pollSeconds, 0.5) * 1e6;
        // The divisor is one less than the render count, floored at one so zero or one renders
        // cannot divide by zero.
        state.counters["updates_per_render"] = double(updatesBefore) / double(std::max(1, d->renders - 1));
        // CPU time as a share of wall time over the running phase only.
        state.counters["cpu_running_pct"] = 100.0 * runCpu / runWall;
        state.counters["cpu_suspended_ms"] = suspendedCpu * 1e3;
        state.counters["updates_while_suspended"] = double(d->updates - updatesBefore);
        std::printf("%s: updates %d in %.3f s, lateness median %.1f us p99 %.1f us worst %.1f us, "
                    "renders %d, cpu %.3f s (%.2f%%), suspended 2 s cpu %.1f ms; sleeps return "
                    "%.1f us late (median), %.1f us (p99); poll median %.1f us\n",
                    d->draw ? "clear+swap per render" : "no drawing", updatesBefore, runWall, Percentile(l, 0.5) * 1e6, Percentile(l, 0.99) * 1e6,
                    *std::max_element(l.begin(), l.end()) * 1e6, d->renders, runCpu,
                    100.0 * runCpu / runWall, suspendedCpu * 1e3,
                    Percentile(clock.wakeLateness, 0.5) * 1e6, Percentile(clock.wakeLateness, 0.99) * 1e6,
                    Percentile(window.pollSeconds, 0.5) * 1e6);
        // The real window and clock are restored and the suspended state is cleared, so the next
        // argument starts from an active host.
        game->SetDelegate(nullptr);
        game->SetHostWindow(real);
        game->SetClock(realClock);
        window.iconify = false;
        game->_iconified = false;
        game->ResumeGame();
    }
}
// Argument 1: each render clears and swaps (llvmpipe under Xvfb); 0: the
// loop alone, without OpenGL work.
BENCHMARK(BM_FramePacing60Hz)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
