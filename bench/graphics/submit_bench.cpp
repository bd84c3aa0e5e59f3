// CPU cost of submitting quads to the graphics device, with the OpenGL
// recorder in place of the driver (no window needed). The "per_quad" counter
// is the time per quad.
#include <benchmark/benchmark.h>

#include "graphics/gl_recorder.h"
#include "graphics/graphics.h"
#include "host/host.h"

// Both entry hooks do nothing and return 0; the benchmark drives the graphics device itself.
int bbInit() { return 0; }
int bbMain() { return 0; }

namespace {

// At 256 quads per batch, 2560 quads fill exactly ten batches.
constexpr int kQuads = 2560;  // ten full batches

struct Setup {
  GLRecorder rec;
  gxtkGraphics* g;
  gxtkSurface* s;
  Setup() {
    // Vertex capture is off, but the recorder still keeps its draw list, which Finish reads for
    // draws_per_frame.
    rec.captureVertices = false;
    g = new gxtkGraphics();
    s = new gxtkSurface(nullptr, 256, 256, 4);
    s->OnUnsafeLoadComplete();
    // BeginRender comes before any draw, and white with alpha 1 is the colour every benchmark
    // starts from.
    g->BeginRender();
    g->SetColor(255, 255, 255);
    g->SetAlpha(1);
  }
};

void Finish(benchmark::State& state, Setup& f) {
  // The iteration-invariant rate gives kQuads times iterations over the elapsed time, and kInvert
  // turns that into seconds per quad. For example, 2560 quads in 1 ms report about 390.6 ns per
  // quad.
  state.SetItemsProcessed(state.iterations() * kQuads);
  state.counters["per_quad"] =
      benchmark::Counter(static_cast<double>(kQuads), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
  // The draw list is cleared at the start of each iteration, so this counts the draws of the last
  // frame only.
  state.counters["draws_per_frame"] = static_cast<double>(f.rec.draws.size());
}

void BM_DrawRect(benchmark::State& state) {
  Setup f;
  bool transformed = state.range(0) != 0;
  // With the argument set, the matrix is a rotation (0.8² + 0.6² = 1) plus a shift of 3 in x;
  // otherwise it is the identity.
  f.g->SetMatrix(transformed ? 0.8f : 1, transformed ? 0.6f : 0, transformed ? -0.6f : 0, transformed ? 0.8f : 1,
                 transformed ? 3 : 0, 0);
  for (auto _ : state) {
    f.rec.draws.clear();
    // x runs over 0..511 and y = i >> 9 over 0..4, so the 2560 quads cover five rows of 512.
    for (int i = 0; i < kQuads; ++i) f.g->DrawRect(static_cast<float>(i & 511), static_cast<float>(i >> 9), 16, 16);
    // Flush submits the last partial batch, and ClobberMemory keeps the recorded work from being
    // optimised away.
    f.g->Flush();
    benchmark::ClobberMemory();
  }
  Finish(state, f);
}
BENCHMARK(BM_DrawRect)->ArgName("transformed")->Arg(0)->Arg(1);

void BM_DrawSurface2(benchmark::State& state) {
  Setup f;
  bool transformed = state.range(0) != 0;
  f.g->SetMatrix(transformed ? 0.8f : 1, transformed ? 0.6f : 0, transformed ? -0.6f : 0, transformed ? 0.8f : 1,
                 transformed ? 3 : 0, 0);
  for (auto _ : state) {
    f.rec.draws.clear();
    for (int i = 0; i < kQuads; ++i)
      f.g->DrawSurface2(f.s, static_cast<float>(i & 511), static_cast<float>(i >> 9), (i & 15) * 16, 0, 16, 16);
    f.g->Flush();
    benchmark::ClobberMemory();
  }
  Finish(state, f);
}
BENCHMARK(BM_DrawSurface2)->ArgName("transformed")->Arg(0)->Arg(1);

// Colour changes between quads (text drawn in many colours) cost no flush.
void BM_DrawSurface2WithColourChanges(benchmark::State& state) {
  Setup f;
  for (auto _ : state) {
    f.rec.draws.clear();
    for (int i = 0; i < kQuads; ++i) {
      // Red cycles 0..255 and changes on every quad, while green and blue stay fixed.
      f.g->SetColor(static_cast<float>(i & 255), 128, 64);
      f.g->DrawSurface2(f.s, static_cast<float>(i & 511), static_cast<float>(i >> 9), (i & 15) * 16, 0, 16, 16);
    }
    f.g->Flush();
    benchmark::ClobberMemory();
  }
  Finish(state, f);
}
BENCHMARK(BM_DrawSurface2WithColourChanges);

}  // namespace

BENCHMARK_MAIN();
