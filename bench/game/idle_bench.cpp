// Idle cost of the real zorbel program under the X display: the share of one
// core that the process (all its threads) uses while the player does nothing,
// on the title menu, in a game waiting for the first peg, on the pause menu
// and with the credits box open; and, in the same run, the floor: a bare
// window of the same size that clears and swaps at 60 Hz (this executable
// itself, started again with ZORBEL_BARE_WINDOW=1).
//
// The share is the time the process's threads ran / wall time over the
// measuring span, from each thread's /proc/<pid>/task/<tid>/schedstat
// (nanoseconds), after the screen has settled. The span is 10 s, or
// 0.5 s in a smoke run (bench/smoke.h). ZORBEL_BENCH_EXE=<path> measures another
// build of zorbel instead. Run through scripts/with-xvfb.sh.
#include <benchmark/benchmark.h>

#include <GLFW/glfw3.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "bench/smoke.h"
#include "bench/game/bare_window.h"
#include "tests/game/x11_probe.h"

namespace {

// The program measured: ZORBEL_BENCH_EXE may name another build of zorbel
// (an older one, for a comparison in the same conditions).
std::string Exe() {
    const char* e = std::getenv("ZORBEL_BENCH_EXE");
    return e && *e ? e : ZORBEL_EXE;
}

double Span() { return zorbel_bench::Smoke() ? 0.5 : 10.0; }

// Seconds a process's threads have run on a processor, from each thread's
// scheduler statistics (nanoseconds, where /proc/<pid>/stat counts 10 ms
// ticks); -1 when unknown.
double CpuSeconds(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return -1;
    unsigned long long ns = 0;
    bool any = false;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + e->d_name + "/schedstat");
        unsigned long long run = 0;
        if (in >> run) {
            ns += run;
            any = true;
        }
    }
    closedir(dir);
    return any ? double(ns) / 1e9 : -1;
}

// CPU share of `pid` over `seconds` from now, in percent of one core.
double Share(pid_t pid, double seconds) {
    const double c0 = CpuSeconds(pid), t0 = zprobe::Now();
    zprobe::Sleep(seconds);
    const double c1 = CpuSeconds(pid), t1 = zprobe::Now();
    if (c0 < 0 || c1 < 0) return -1;
    return 100.0 * (c1 - c0) / (t1 - t0);
}

using zprobe::Px;
using zprobe::ShowsGame;
using zprobe::ShowsMenu;
// The credits box's grey inner tiles cover the menu.
bool ShowsCredits(const zprobe::Picture& p) {
    zprobe::Rgb c = p.At(Px(56), Px(120));
    return c.r == 128 && c.g == 128 && c.b == 128;
}
bool ShowsPause(const zprobe::Picture& p) {
    zprobe::Rgb c = p.At(Px(60), Px(250));
    return c.r > 170 && c.g > 90 && c.g < 170 && c.b < 80;
}

using zprobe::WaitFor;

void Fail(benchmark::State& state, const std::string& why) { state.SkipWithError(why.c_str()); }

// One run of the game through its four screens.
void BM_IdleByScreen(benchmark::State& state) {
    zprobe::Screen screen;
    if (!screen.Ok()) return Fail(state, screen.Error());
    const double span = Span();
    double menu = 0, game = 0, pause = 0, credits = 0;
    for (auto _ : state) {
        zprobe::GameFolder folder(ZORBEL_DATA_DIR);
        const std::string conf = folder.File("alsoft.conf");
        if (FILE* f = std::fopen(conf.c_str(), "w")) {
            std::fputs("drivers=null\n", f);
            std::fclose(f);
        }
        zprobe::Process zorbel(Exe(), folder.Path(), {"ALSOFT_CONF=" + conf}, folder.File("out.txt"));
        const unsigned long win = screen.FindWindow(zorbel.Pid(), 30);
        if (!win) return Fail(state, "no window: " + zorbel.Output());
        auto look = [&] { return screen.Grab(win); };
        if (!WaitFor(30, [&] { return ShowsMenu(look()); })) return Fail(state, "no menu");
        zprobe::Sleep(1.5);  // slide-in done; loading's memory given back
        menu += Share(zorbel.Pid(), span);

        // The studio logo opens the credits box; its lines keep scrolling.
        zprobe::Click(win, Px(195), Px(439), 0.1);
        zprobe::Sleep(1.0);
        if (!ShowsCredits(look())) return Fail(state, "the studio logo did not open the credits box");
        credits += Share(zorbel.Pid(), span);
        zprobe::PressIn(win, "Escape", 0.1);  // closes the box
        zprobe::Sleep(1.0);

        if (!WaitFor(5, [&] {
                zprobe::PressIn(win, "Return", 0.1);
                return WaitFor(1, [&] { return ShowsGame(look()); });
            }))
            return Fail(state, "Enter did not start a game");
        zprobe::Sleep(1.5);
        game += Share(zorbel.Pid(), span);

        if (!WaitFor(5, [&] {
                zprobe::PressIn(win, "Escape", 0.1);
                return WaitFor(1, [&] { return ShowsPause(look()); });
            }))
            return Fail(state, "Escape did not open the pause menu");
        zprobe::Sleep(1.0);
        pause += Share(zorbel.Pid(), span);

        screen.Close(win);
        if (!zorbel.Wait(10)) return Fail(state, "did not end after the close button");
        state.SetIterationTime(4 * span);
    }
    const double n = double(state.iterations());
    state.counters["menu_cpu_pct"] = menu / n;
    state.counters["credits_cpu_pct"] = credits / n;
    state.counters["game_cpu_pct"] = game / n;
    state.counters["pause_cpu_pct"] = pause / n;
}

// The floor: a bare window that clears and swaps 60 times a second.
void BM_BareWindowFloor(benchmark::State& state) {
    zprobe::Screen screen;
    if (!screen.Ok()) return Fail(state, screen.Error());
    const double span = Span();
    double share = 0;
    for (auto _ : state) {
        char self[4096];
        const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
        if (len <= 0) return Fail(state, "cannot find this executable");
        self[len] = 0;
        zprobe::GameFolder folder(ZORBEL_DATA_DIR);
        zprobe::Process bare(self, folder.Path(), {"ZORBEL_BARE_WINDOW=" + std::to_string(span + 5)},
                             folder.File("out.txt"));
        const unsigned long win = screen.FindWindow(bare.Pid(), 30);
        if (!win) return Fail(state, "no bare window: " + bare.Output());
        zprobe::Sleep(1.0);
        share += Share(bare.Pid(), span);
        state.SetIterationTime(span);
        if (!bare.Wait(15)) return Fail(state, "the bare window did not end");
    }
    state.counters["bare_window_cpu_pct"] = share / double(state.iterations());
}

// ZORBEL_BARE_WINDOW=<seconds>: a 480 by 640 window cleared and swapped at
// 60 Hz for that long.
int BareWindow(double seconds) {
    return RunBareWindow(480, 640, seconds);
}

int Iterations() { return 1; }

BENCHMARK(BM_BareWindowFloor)->UseManualTime()->Iterations(Iterations())->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleByScreen)->UseManualTime()->Iterations(Iterations())->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    if (const char* bare = std::getenv("ZORBEL_BARE_WINDOW")) return BareWindow(std::atof(bare));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
