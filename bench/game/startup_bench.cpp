// Start-up of the real zorbel program under the X display: time to the first
// presented frame, time until loading has finished (the first frame that
// shows the title menu), and peak resident memory, at art scale 2 (the
// initial 480 by 640 window) and art scale 4 (the window resized to 1280 by
// 960 right after the first frame, which reloads every image at scale 4).
//
// Frames are observed by a preloaded wrapper of GLFW's buffer swap
// (frame_probe.cpp) that logs each change of screen with a monotonic time
// stamp; the program is otherwise unmodified. Run through
// scripts/with-xvfb.sh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "bench/smoke.h"
#include "tests/game/x11_probe.h"

#ifndef ZORBEL_EXE
#error "ZORBEL_EXE must name the zorbel executable"
#endif
#ifndef ZORBEL_DATA_DIR
#error "ZORBEL_DATA_DIR must name the generated data folder"
#endif
#ifndef ZORBEL_FRAME_PROBE
#error "ZORBEL_FRAME_PROBE must name the frame probe library"
#endif

namespace {

struct Event {
    double t = -1;
    int w = 0, h = 0;
    std::string kind;
};

std::vector<Event> ReadLog(const std::string& path) {
    std::vector<Event> out;
    std::istringstream in(zprobe::ReadFile(path));
    Event e;
    while (in >> e.t >> e.w >> e.h >> e.kind) out.push_back(e);
    return out;
}

struct Run {
    bool ok = false;
    std::string error;
    double firstFrame = 0;  // seconds from the start of the process
    double loaded = 0;      // seconds from the start (scale 2) or from the resize (scale 4)
    double loadedFromStart = 0;
    long peakKiB = 0;
};

Run RunOnce(zprobe::Screen& screen, int scale) {
    Run run;
    if (!screen.Ok()) {
        run.error = screen.Error();
        return run;
    }
    zprobe::GameFolder folder(ZORBEL_DATA_DIR);
    std::string conf = folder.File("alsoft.conf");
    {
        FILE* f = std::fopen(conf.c_str(), "w");
        if (f) {
            std::fputs("drivers=null\n", f);
            std::fclose(f);
        }
    }
    const std::string log = folder.File("frames.log");
    zprobe::Process game(ZORBEL_EXE, folder.Path(),
                         {"ALSOFT_CONF=" + conf, "LD_PRELOAD=" ZORBEL_FRAME_PROBE, "ZORBEL_FRAME_LOG=" + log},
                         folder.File("out.txt"));
    const double start = game.StartTime();
    unsigned long win = screen.FindWindow(game.Pid(), 30);
    if (!win) {
        run.error = "no window: " + game.Output();
        return run;
    }
    double end = zprobe::Now() + 60;
    double resizedAt = -1;
    while (zprobe::Now() < end) {
        std::vector<Event> events = ReadLog(log);
        if (!events.empty() && run.firstFrame == 0) run.firstFrame = events[0].t - start;
        if (scale == 4 && resizedAt < 0 && !events.empty()) {
            screen.Resize(win, 1280, 960);
            resizedAt = zprobe::Now();
        }
        bool done = false;
        for (const Event& e : events) {
            bool big = e.w > 1230 || e.h > 1230;
            if (e.kind == "menu" && (scale == 2 || big)) {
                run.loadedFromStart = e.t - start;
                run.loaded = scale == 4 ? e.t - resizedAt : e.t - start;
                done = true;
                break;
            }
        }
        if (done) break;
        zprobe::Sleep(0.005);
    }
    if (run.loadedFromStart == 0) {
        run.error = "the menu never appeared";
        return run;
    }
    zprobe::Sleep(0.3);
    run.peakKiB = game.PeakKiB();
    screen.Close(win);
    if (!game.Wait(10)) {
        run.error = "did not end after the close button";
        return run;
    }
    run.ok = true;
    return run;
}

void BM_StartUp(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    double first = 0, loaded = 0, fromStart = 0, peak = 0;
    int n = 0;
    zprobe::Screen screen;
    for (auto _ : state) {
        Run run = RunOnce(screen, scale);
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(run.loaded);
        first += run.firstFrame;
        loaded += run.loaded;
        fromStart += run.loadedFromStart;
        peak += run.peakKiB;
        ++n;
    }
    if (n == 0) return;
    state.counters["first_frame_ms"] = 1000 * first / n;
    state.counters["loaded_ms"] = 1000 * loaded / n;
    state.counters["menu_from_start_ms"] = 1000 * fromStart / n;
    state.counters["peak_MiB"] = peak / n / 1024.0;
}

// Iteration time is the loading time: from the start at scale 2, from the
// resize at scale 4.
BENCHMARK(BM_StartUp)->ArgName("art_scale")->Arg(2)->Arg(4)->UseManualTime()->Iterations(zorbel_bench::Count(5))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
