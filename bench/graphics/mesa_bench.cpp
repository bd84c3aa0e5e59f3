// A frame of 2,500 textured 16 x 16 quads from one texture on Mesa's software
// renderer, three ways: through the device (batched), through the device with
// a draw call per quad, and a bare client-array loop that draws all quads in
// one call. Needs a display: run through scripts/with-xvfb.sh.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/smoke.h"
#include "graphics/graphics.h"
#include "host/glfw/glfw_host.h"

int bbInit() { return 0; }
int bbMain() { return 0; }

namespace {

constexpr int kQuads = 2500;

// Shared between the benchmarks and main: index 0 is the batched device frame, 1 the frame with a
// draw call per quad, 2 the bare client-array frame. A frame time stays 0 until a benchmark for
// that index has run, and main prints its summary only when all three are above 0.
gxtkGraphics* g_device = nullptr;
gxtkSurface* g_surface = nullptr;
double g_frameSeconds[3] = {0, 0, 0};
double g_drawCalls[3] = {0, 0, 0};

// Quad i: a 16 x 16 cell of a 64 x 64 texture, at a spot spread over the window.
void QuadPlace(int i, int w, int h, float* x, float* y, int* sx, int* sy) {
  *x = static_cast<float>((i * 37) % (w - 16));
  *y = static_cast<float>((i * 53) % (h - 16));
  *sx = (i & 3) * 16;
  *sy = ((i >> 2) & 3) * 16;
}

// Resets the colour, alpha, blend, scissor and matrix before every frame, then clears to black, so
// each timed frame starts from the same state whatever the previous frame drew.
void BeginFrame() {
  g_device->BeginRender();
  g_device->SetColor(255, 255, 255);
  g_device->SetAlpha(1);
  g_device->SetBlend(0);
  g_device->SetScissor(0, 0, g_device->Width(), g_device->Height());
  g_device->SetMatrix(1, 0, 0, 1, 0, 0);
  g_device->Cls(0, 0, 0);
}

// Times BeginFrame, the drawing and glFinish together. glFinish waits until the renderer has
// finished, so the time includes the rasterising and not just the submitting. The stored time is
// the mean per iteration; the draw-call count is the one from the last iteration.
template <class DrawFrame>
void RunFrames(benchmark::State& state, int which, DrawFrame draw) {
  int w = g_device->Width(), h = g_device->Height();
  double total = 0;
  int calls = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    BeginFrame();
    calls = draw(w, h);
    glFinish();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  g_frameSeconds[which] = total / static_cast<double>(state.iterations());
  g_drawCalls[which] = calls;
  state.counters["draw_calls"] = calls;
  state.counters["quads"] = kQuads;
}

// Queues all 2,500 quads and flushes once. The count it returns is computed rather than measured:
// (2500 + 255) / 256 = 10 batches of up to 256 quads.
int DeviceFrame(int w, int h) {
  {
    float x, y;
    int sx, sy;
    for (int i = 0; i < kQuads; ++i) {
      QuadPlace(i, w, h, &x, &y, &sx, &sy);
      g_device->DrawSurface2(g_surface, x, y, sx, sy, 16, 16);
    }
    g_device->Flush();
    return (kQuads + 255) / 256;
  }
}
void BM_Frame_Device(benchmark::State& state) { RunFrames(state, 0, DeviceFrame); }

// A Flush after every quad forces a separate draw for each quad, so this frame returns 2,500.
int PerQuadFrame(int w, int h) {
  {
    float x, y;
    int sx, sy;
    for (int i = 0; i < kQuads; ++i) {
      QuadPlace(i, w, h, &x, &y, &sx, &sy);
      g_device->DrawSurface2(g_surface, x, y, sx, sy, 16, 16);
      g_device->Flush();
    }
    return kQuads;
  }
}
void BM_Frame_DrawCallPerQuad(benchmark::State& state) { RunFrames(state, 1, PerQuadFrame); }

struct BareVertex {
  float x, y, u, v;
  unsigned char c[4];
};

// The vertex array is static so that its allocation happens once and is not timed. Each quad takes
// 4 vertices, so one GL_QUADS call draws 10,000 vertices. The surface's uScale and vScale turn
// texel positions into texture coordinates; for example, sx = 16 gives u0 = 16 * uScale.
int BareFrame(int w, int h) {
  static std::vector<BareVertex> verts(kQuads * 4);
  {
    float x, y;
    int sx, sy;
    const float us = g_surface->uScale, vs = g_surface->vScale;
    for (int i = 0; i < kQuads; ++i) {
      QuadPlace(i, w, h, &x, &y, &sx, &sy);
      BareVertex* q = &verts[i * 4];
      float u0 = sx * us, v0 = sy * vs, u1 = (sx + 16) * us, v1 = (sy + 16) * vs;
      q[0] = {x, y, u0, v0, {255, 255, 255, 255}};
      q[1] = {x + 16, y, u1, v0, {255, 255, 255, 255}};
      q[2] = {x + 16, y + 16, u1, v1, {255, 255, 255, 255}};
      q[3] = {x, y + 16, u0, v1, {255, 255, 255, 255}};
    }
    glVertexPointer(2, GL_FLOAT, sizeof(BareVertex), &verts[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(BareVertex), &verts[0].u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(BareVertex), verts[0].c);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, g_surface->texture);
    glDrawArrays(GL_QUADS, 0, kQuads * 4);
    glDisable(GL_TEXTURE_2D);
    return 1;
  }
}
void BM_Frame_BareClientArrays(benchmark::State& state) { RunFrames(state, 2, BareFrame); }

// The three frames in turn, so that a machine whose load drifts during the run
// (other builds on the same cores) weighs on all three alike; medians.
double Median(std::vector<double> v) {
  // With an even count this takes the upper middle value: 60 samples give index 30. An empty
  // vector gives 0.
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_SideBySide(benchmark::State& state) {
  int w = g_device->Width(), h = g_device->Height();
  int (*frames[3])(int, int) = {DeviceFrame, PerQuadFrame, BareFrame};
  std::vector<double> times[3];
  for (auto _ : state) {
    for (int k = 0; k < 3; ++k) {
      auto t0 = std::chrono::steady_clock::now();
      BeginFrame();
      g_drawCalls[k] = frames[k](w, h);
      glFinish();
      times[k].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  for (int k = 0; k < 3; ++k) g_frameSeconds[k] = Median(times[k]);
  state.counters["device_ms"] = g_frameSeconds[0] * 1e3;
  state.counters["per_quad_ms"] = g_frameSeconds[1] * 1e3;
  state.counters["bare_ms"] = g_frameSeconds[2] * 1e3;
  // This is above 1 when the batched device frame is slower than the single bare draw call.
  state.counters["device_over_bare"] = g_frameSeconds[0] / g_frameSeconds[2];
}

BENCHMARK(BM_Frame_Device)->Unit(benchmark::kMillisecond)->MinTime(zorbel_bench::MinTime(2.0));
BENCHMARK(BM_Frame_DrawCallPerQuad)->Unit(benchmark::kMillisecond)->MinTime(zorbel_bench::MinTime(2.0));
BENCHMARK(BM_Frame_BareClientArrays)->Unit(benchmark::kMillisecond)->MinTime(zorbel_bench::MinTime(2.0));
BENCHMARK(BM_SideBySide)->Unit(benchmark::kMillisecond)->Iterations(zorbel_bench::Count(60));

}  // namespace

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::fprintf(stderr, "no DISPLAY: run this benchmark through scripts/with-xvfb.sh\n");
    return 1;
  }
  BBDesktopHost::SetUpWindow();
  g_device = new gxtkGraphics();
  // Builds a 64 by 64 RGBA test texture. The red and green bytes come from the byte index and wrap
  // at 256 through the cast. Every fifth pixel is half transparent (alpha 128).
  std::vector<unsigned char> px(64 * 64 * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = static_cast<unsigned char>(i * 3);
    px[i + 1] = static_cast<unsigned char>(i >> 4);
    px[i + 2] = 200;
    px[i + 3] = (i / 4) % 5 == 0 ? 128 : 255;
  }
  // The pixels are copied into a buffer from malloc before being passed to the surface.
  unsigned char* pixels = static_cast<unsigned char*>(std::malloc(px.size()));
  std::memcpy(pixels, px.data(), px.size());
  g_surface = new gxtkSurface(pixels, 64, 64, 4);
  // If the surface fails to load, the program exits with status 1 before any benchmark runs.
  if (!g_surface->OnUnsafeLoadComplete()) return 1;

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // A filtered run that skips any of the three frames leaves its time at 0, and then this summary
  // is not printed.
  if (g_frameSeconds[0] > 0 && g_frameSeconds[1] > 0 && g_frameSeconds[2] > 0) {
    std::printf("\nside by side (medians of interleaved frames):");
    std::printf("\nframe of %d textured 16x16 quads, %dx%d window\n", kQuads, g_device->Width(), g_device->Height());
    std::printf("  device (batched):       %8.3f ms  %4.0f draw calls\n", g_frameSeconds[0] * 1e3, g_drawCalls[0]);
    std::printf("  one draw call per quad: %8.3f ms  %4.0f draw calls  (%.2fx the device)\n", g_frameSeconds[1] * 1e3,
                g_drawCalls[1], g_frameSeconds[1] / g_frameSeconds[0]);
    std::printf("  bare client arrays:     %8.3f ms  %4.0f draw call   (device / bare = %.3f)\n",
                g_frameSeconds[2] * 1e3, g_drawCalls[2], g_frameSeconds[0] / g_frameSeconds[2]);
  }
  return 0;
}
