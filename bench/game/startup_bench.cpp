// Start-up and memory of the real zorbel program under the X display.
//
// BM_StartUp, at art scale 2 (the initial 480 by 640 window) and art scale 4
// (the window resized to 1280 by 960 right after the first frame, which
// reloads every image at scale 4): time to the first presented frame, time
// until loading has finished (the first frame that shows the title menu),
// the floor that the pacing of the loader sets (one step per update: the
// menu comes 26 updates at 60 Hz after the first frame), the longest and the total excess
// of the gaps between loading frames (a step that costs more than an update
// period delays the menu), peak resident memory, and one second after the
// menu appeared: the texture storage uploaded, the collector's bytes, the C
// heap in use and held, and the resident total.
//
// Beside each, in the same run: the floor, the resident memory of a bare
// window of the same size (this benchmark itself, started again with
// ZORBEL_BARE_WINDOW=<width>x<height>: a window cleared and swapped at 60 Hz
// with the probe preloaded, read two seconds after it opened), and the
// program's resident memory over it.
//
// BM_ResizeRoundTrip: resident memory of a fresh start on the menu, then after
// a resize to 1600 by 1200 (art scale 4) and back to 480 by 640, each read
// one second after the menu came back; the two side by side.
//
// Frames and memory are observed by a preloaded library (frame_probe.cpp);
// the program is otherwise unmodified. Run through scripts/with-xvfb.sh.
// A smoke run (bench/smoke.h) runs one iteration of each instead of five;
// ZORBEL_BENCH_EXE=<path> measures another build of zorbel instead (its
// collector figures show as -1 unless it exports the counters).
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/smoke.h"
#include "bench/game/bare_window.h"
#include "tests/game/x11_probe.h"

#ifndef ZORBEL_FRAME_PROBE
#error "ZORBEL_FRAME_PROBE must name the frame probe library"
#endif

namespace {

// The program measured: ZORBEL_BENCH_EXE may name another build of zorbel
// (an older one, for a comparison in the same conditions).
std::string Exe() {
    const char* e = std::getenv("ZORBEL_BENCH_EXE");
    return e && *e ? e : ZORBEL_EXE;
}

const double kUpdate = 1.0 / 60.0;
// Updates from the first frame (or the resize) to the menu: 25 loader steps,
// the last of which ends loading, then the update that draws the menu.
const int kLoadUpdates = 26;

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

struct Memory {
    bool ok = false;
    double textures = 0, gc = 0, heapInUse = 0, heapHeld = 0, rss = 0;  // MiB
};

// The last complete line of the memory log.
Memory LastMemory(const std::string& path) {
    Memory m;
    std::istringstream in(zprobe::ReadFile(path));
    double t;
    long long tex, gc, inUse, held, rssKiB;
    while (in >> t >> tex >> gc >> inUse >> held >> rssKiB) {
        const double MiB = 1024.0 * 1024.0;
        m.ok = true;
        m.textures = tex / MiB;
        m.gc = gc / MiB;
        m.heapInUse = inUse / MiB;
        m.heapHeld = held / MiB;
        m.rss = rssKiB / 1024.0;
    }
    return m;
}

// One run of the program with the probe preloaded.
class Session {
public:
    explicit Session(zprobe::Screen& screen)
        : screen_(screen), folder_(ZORBEL_DATA_DIR), frames_(folder_.File("frames.log")),
          memory_(folder_.File("memory.log")) {
        const std::string conf = folder_.File("alsoft.conf");
        if (FILE* f = std::fopen(conf.c_str(), "w")) {
            std::fputs("drivers=null\n", f);
            std::fclose(f);
        }
        game_.reset(new zprobe::Process(Exe(), folder_.Path(),
                                        {"ALSOFT_CONF=" + conf, "LD_PRELOAD=" ZORBEL_FRAME_PROBE,
                                         "ZORBEL_FRAME_LOG=" + frames_, "ZORBEL_MEMORY_LOG=" + memory_},
                                        folder_.File("out.txt")));
        win_ = screen_.FindWindow(game_->Pid(), 30);
        if (!win_) error_ = "no window: " + game_->Output();
    }
    ~Session() {
        if (win_) screen_.Close(win_);
        if (game_ && !game_->Wait(10) && error_.empty()) error_ = "did not end after the close button";
    }
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    double Start() const { return game_->StartTime(); }
    zprobe::Process& Game() { return *game_; }

    // Time of the first presented frame; 0 when none came within 30 s.
    double FirstFrame() {
        for (double end = zprobe::Now() + 30; zprobe::Now() < end; zprobe::Sleep(0.005)) {
            std::vector<Event> events = ReadLog(frames_);
            if (!events.empty()) return events[0].t;
        }
        error_ = "no frame";
        return 0;
    }
    // The first menu frame after `after`, following a loading frame, whose
    // window is at least `minSide` pixels on its longer side and at most
    // `maxSide`; false after 60 s. `before` receives the frames before it.
    bool WaitMenu(double after, int minSide, int maxSide, Event* menu, std::vector<Event>* before) {
        for (double end = zprobe::Now() + 60; zprobe::Now() < end; zprobe::Sleep(0.005)) {
            std::vector<Event> events = ReadLog(frames_);
            if (before) before->clear();
            bool loading = false;
            for (const Event& e : events) {
                if (e.t < after) continue;
                const int side = e.w > e.h ? e.w : e.h;
                // The first frame after a resize shows the old menu at the
                // new size; the menu that counts follows the loading screen.
                if (e.kind == "loading" && side >= minSide && side <= maxSide) loading = true;
                if (loading && e.kind == "menu" && side >= minSide && side <= maxSide) {
                    *menu = e;
                    return true;
                }
                if (before) before->push_back(e);
            }
        }
        error_ = "the menu never appeared";
        return false;
    }
    void Resize(int w, int h) { screen_.Resize(win_, w, h); }
    Memory MemoryNow() { return LastMemory(memory_); }

private:
    zprobe::Screen& screen_;
    zprobe::GameFolder folder_;
    std::string frames_, memory_;
    std::unique_ptr<zprobe::Process> game_;
    unsigned long win_ = 0;
    std::string error_;
};

// Gaps between consecutive loading frames beyond one update period: the
// longest and their sum, in seconds.
void LoadingExcess(const std::vector<Event>& events, double* longest, double* total) {
    *longest = 0;
    *total = 0;
    for (size_t i = 1; i < events.size(); ++i) {
        if (events[i].kind != "loading" || events[i - 1].kind != "loading") continue;
        const double excess = events[i].t - events[i - 1].t - kUpdate;
        if (excess > *longest) *longest = excess;
        if (excess > 0) *total += excess;
    }
}

// Resident MiB of a bare window of w by h pixels two seconds after it
// opened; 0 when it could not be read.
double BareWindowRss(int w, int h) {
    zprobe::GameFolder folder(ZORBEL_DATA_DIR);
    const std::string memory = folder.File("bare-memory.log");
    char self[4096];
    const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0) return 0;
    self[len] = 0;
    zprobe::Process bare(self, folder.Path(),
                         {"ZORBEL_BARE_WINDOW=" + std::to_string(w) + "x" + std::to_string(h),
                          "LD_PRELOAD=" ZORBEL_FRAME_PROBE, "ZORBEL_MEMORY_LOG=" + memory},
                         folder.File("bare-out.txt"));
    zprobe::Sleep(2.0);
    const Memory m = LastMemory(memory);
    bare.Wait(5);
    return m.ok ? m.rss : 0;
}

// ZORBEL_BARE_WINDOW=<width>x<height>: a window of that size cleared and
// swapped at 60 Hz for three seconds.
int BareWindow(const char* size) {
    int w = 480, h = 640;
    if (std::sscanf(size, "%dx%d", &w, &h) != 2) return 1;
    return RunBareWindow(w, h, 3);
}

void BM_StartUp(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    zprobe::Screen screen;
    if (!screen.Ok()) {
        state.SkipWithError(screen.Error().c_str());
        return;
    }
    double first = 0, loaded = 0, fromStart = 0, floorMs = 0, longest = 0, excess = 0, peak = 0;
    Memory sum;
    int n = 0;
    for (auto _ : state) {
        Session s(screen);
        const double firstFrame = s.Ok() ? s.FirstFrame() : 0;
        double from = firstFrame;
        if (s.Ok() && scale == 4) {
            s.Resize(1280, 960);
            from = zprobe::Now();
        }
        Event menu;
        std::vector<Event> loading;
        const int minSide = scale == 4 ? 1230 : 0, maxSide = scale == 4 ? 100000 : 1230;
        if (!s.Ok() || !s.WaitMenu(from, minSide, maxSide, &menu, &loading)) {
            state.SkipWithError(s.Error().c_str());
            return;
        }
        zprobe::Sleep(1.0);
        Memory m = s.MemoryNow();
        const long peakKiB = s.Game().PeakKiB();
        if (!m.ok) {
            state.SkipWithError("no memory figures from the probe");
            return;
        }
        double lng, tot;
        LoadingExcess(loading, &lng, &tot);
        state.SetIterationTime(menu.t - from);
        first += firstFrame - s.Start();
        loaded += menu.t - from;
        fromStart += menu.t - s.Start();
        floorMs += kLoadUpdates * kUpdate;
        longest += lng;
        excess += tot;
        peak += peakKiB / 1024.0;
        sum.textures += m.textures;
        sum.gc += m.gc;
        sum.heapInUse += m.heapInUse;
        sum.heapHeld += m.heapHeld;
        sum.rss += m.rss;
        ++n;
    }
    if (n == 0) return;
    state.counters["first_frame_ms"] = 1000 * first / n;
    state.counters["loaded_ms"] = 1000 * loaded / n;
    state.counters["loaded_floor_ms"] = 1000 * floorMs / n;
    state.counters["menu_from_start_ms"] = 1000 * fromStart / n;
    state.counters["step_excess_max_ms"] = 1000 * longest / n;
    state.counters["step_excess_sum_ms"] = 1000 * excess / n;
    state.counters["peak_MiB"] = peak / n;
    state.counters["textures_MiB"] = sum.textures / n;
    state.counters["gc_MiB"] = sum.gc / n;
    state.counters["heap_in_use_MiB"] = sum.heapInUse / n;
    state.counters["heap_held_MiB"] = sum.heapHeld / n;
    state.counters["rss_MiB"] = sum.rss / n;
    const double bare = scale == 4 ? BareWindowRss(1280, 960) : BareWindowRss(480, 640);
    state.counters["bare_window_rss_MiB"] = bare;
    state.counters["rss_over_bare_MiB"] = sum.rss / n - bare;
}

void BM_ResizeRoundTrip(benchmark::State& state) {
    zprobe::Screen screen;
    if (!screen.Ok()) {
        state.SkipWithError(screen.Error().c_str());
        return;
    }
    double fresh = 0, big = 0, back = 0;
    Memory backSum;
    int n = 0;
    for (auto _ : state) {
        Session s(screen);
        Event menu;
        if (!s.Ok() || !s.WaitMenu(0, 0, 1230, &menu, nullptr)) {
            state.SkipWithError(s.Error().c_str());
            return;
        }
        zprobe::Sleep(1.0);
        const Memory m0 = s.MemoryNow();
        const double t0 = zprobe::Now();
        s.Resize(1600, 1200);
        if (!s.WaitMenu(t0, 1231, 100000, &menu, nullptr)) {
            state.SkipWithError(s.Error().c_str());
            return;
        }
        zprobe::Sleep(1.0);
        const Memory m1 = s.MemoryNow();
        const double t1 = zprobe::Now();
        s.Resize(480, 640);
        if (!s.WaitMenu(t1, 0, 1230, &menu, nullptr)) {
            state.SkipWithError(s.Error().c_str());
            return;
        }
        zprobe::Sleep(1.0);
        const Memory m2 = s.MemoryNow();
        state.SetIterationTime(zprobe::Now() - t0);
        fresh += m0.rss;
        big += m1.rss;
        back += m2.rss;
        backSum.textures += m2.textures;
        backSum.gc += m2.gc;
        backSum.heapInUse += m2.heapInUse;
        backSum.heapHeld += m2.heapHeld;
        ++n;
    }
    if (n == 0) return;
    state.counters["fresh_rss_MiB"] = fresh / n;
    state.counters["at_1600x1200_rss_MiB"] = big / n;
    state.counters["back_rss_MiB"] = back / n;
    state.counters["back_over_fresh"] = back / fresh;
    state.counters["back_textures_MiB"] = backSum.textures / n;
    state.counters["back_gc_MiB"] = backSum.gc / n;
    state.counters["back_heap_in_use_MiB"] = backSum.heapInUse / n;
    state.counters["back_heap_held_MiB"] = backSum.heapHeld / n;
}

// Iteration time is the loading time: from the first frame (scale 2) or from
// the resize (scale 4); the round trip's is the time from the first resize.
BENCHMARK(BM_StartUp)->ArgName("art_scale")->Arg(2)->Arg(4)->UseManualTime()->Iterations(zorbel_bench::Count(5))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeRoundTrip)->UseManualTime()->Iterations(zorbel_bench::Count(5))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (const char* bare = std::getenv("ZORBEL_BARE_WINDOW")) return BareWindow(bare);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
