// Frame cost of the game: one update (the screen routines fill the display
// list) plus one render (the list replayed through the framework into the
// graphics device), with the GL recorder standing in for the driver. Each
// benchmark reports the draw calls and display-list records per frame. The
// statistics page's frame also works out the figures of 100,000 games.
//
// The game runs in a temporary folder with a link to the generated data
// folder; sound goes to OpenAL Soft's wave backend.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/game/made_history.h"
#include "game/app.h"
#include "graphics/gl_recorder.h"
#include "host/glfw/glfw_host.h"
#include "tests/scratch.h"

namespace fs = std::filesystem;

namespace {

class BenchClock : public BBHostClock {
public:
    double t = 1.0;
    double Time() override { return t; }
    void SleepUntil(double until) override {
        if (until > t) t = until;
    }
};

struct World {
    GLRecorder rec;
    BenchClock clock;
    BBDesktopHost* host = nullptr;
    std::string dir;

    World() {
        rec.windowWidth = 480;
        rec.windowHeight = 640;
        rec.captureVertices = false;
        dir = scratch::NewDir("game-bench");
        fs::create_directory_symlink(fs::absolute(ZORBEL_DATA_DIR), fs::path(dir) / "data");
        {
            std::ofstream conf(dir + "/alsoft.conf");
            conf << "[general]\ndrivers=wave\n[wave]\nfile=" << dir << "/out.wav\n";
        }
        setenv("ALSOFT_CONF", (dir + "/alsoft.conf").c_str(), 1);
        if (chdir(dir.c_str()) != 0) std::abort();
        host = new BBDesktopHost();
        host->SetClock(&clock);
        static const char* argv[] = {"game_bench", nullptr};
        bb_std_main(1, argv);
        host->StartGame();
        host->RenderGame();
        for (int i = 0; i < 200 && App()->m_LoadStep != 0; ++i) Frame();
    }
    ~World() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    c_MyApp* App() { return static_cast<c_MyApp*>(bb_app__app); }
    void Frame() {
        clock.t += 1.0 / 60.0;
        host->UpdateGame();
        host->RenderGame();
    }
};

World& TheWorld() {
    static World* w = new World();
    return *w;
}

// A lost game at the easiest difficulty: all 16 rows judged and shown in the
// strip, the character dressed, the game-over countdown held back.
void SetUpFullBoard(c_MyApp* app) {
    for (int i = 0; i < 200 && app->m_LoadStep != 0; ++i) TheWorld().Frame();
    app->m_Difficulty = 1;
    app->m_Mode = 11;
    TheWorld().Frame();
    TheWorld().Frame();
    for (int row = 0; row < 16; ++row) {
        for (int k = 0; k < 4; ++k) {
            app->m_Guesses[4 * row + k] = 1 + (row + k) % 9;
            app->m_Feedback[4 * row + k] = k == 0 ? 7 : (k == 1 ? 3 : 8);
        }
    }
    app->m_Row = 16;
    app->m_Phase = 12;
    app->m_StripScroll = -400;
    app->m_Paused = 0;
}

void Run(benchmark::State& state, void (*prepare)(c_MyApp*)) {
    World& w = TheWorld();
    c_MyApp* app = w.App();
    long draws = 0, records = 0, frames = 0;
    for (auto _ : state) {
        prepare(app);
        w.rec.ClearLog();
        w.Frame();
        draws += (long)w.rec.draws.size();
        records += app->m_DrawCount / 15;
        ++frames;
    }
    state.counters["draws/frame"] = frames ? (double)draws / frames : 0;
    state.counters["records/frame"] = frames ? (double)records / frames : 0;
}

void KeepLoading(c_MyApp* app) {
    app->m_LoadStep = 11;  // the loader step that loads nothing: just the loading screen
}

void KeepFullBoard(c_MyApp* app) {
    if (app->m_Mode != 10) SetUpFullBoard(app);
    app->m_Row = 16;
    app->m_Phase = 12;
    app->m_Paused = 0;
    app->m_PhaseTimer = 1000;
    app->m_GameOverFlag = 0;
}

void KeepPauseMenu(c_MyApp* app) {
    KeepFullBoard(app);
    app->m_Row = 15;
    app->m_Phase = 1;
    app->m_Paused = 1;
    app->m_PauseDir = 1;
    app->m_PauseY = 248;
    app->m_PauseSel = 1;
}

// The title menu once its slide-in is over: a still screen, whose update
// runs sixty times a second while its render is skipped.
void KeepTitleMenu(c_MyApp* app) {
    if (app->m_Mode != 1 || app->m_GameOverFlag != 0) {
        KeepFullBoard(app);
        app->m_Mode = 1;
        app->m_GameOverFlag = 0;
        app->m_GameOverTimer = 0;
        app->m_StatsOpen = 0;
        for (int i = 0; i < 60; ++i) TheWorld().Frame();
    }
}

// The statistics page opening over a history of 100,000 games (kept in
// memory; the game reads its file once at start): every difficulty's
// figures worked out again from the whole history, then the frame that
// shows them. Goal: one frame's budget, 16.7 ms.
void OpenStatisticsOf100000Games(c_MyApp* app) {
    if (app->m_History.games.size() != 100000) {
        KeepFullBoard(app);
        app->m_Mode = 1;
        app->m_GameOverFlag = 0;
        app->m_GameOverTimer = 0;
        app->m_History.games.clear();
        for (int i = 0; i < 100000; ++i) {
            app->m_History.games.push_back(MadeUpGame(i));
        }
    }
    app->m_Stats = zorbel::ComputeStatistics(app->m_History, zorbel::Date{2026, 12, 13});
    app->m_StatsOpen = 1;
}

void BM_FrameLoadingScreen(benchmark::State& state) { Run(state, &KeepLoading); }
void BM_FrameFullBoard(benchmark::State& state) { Run(state, &KeepFullBoard); }
void BM_FramePauseMenu(benchmark::State& state) { Run(state, &KeepPauseMenu); }
void BM_FrameTitleMenu(benchmark::State& state) { Run(state, &KeepTitleMenu); }
void BM_FrameStatisticsOf100000Games(benchmark::State& state) {
    Run(state, &OpenStatisticsOf100000Games);
    state.counters["goal_ms"] = 16.7;
}

}  // namespace

BENCHMARK(BM_FrameLoadingScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameFullBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FramePauseMenu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameTitleMenu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameStatisticsOf100000Games)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
