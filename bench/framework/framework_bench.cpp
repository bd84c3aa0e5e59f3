// Framework costs per call: drawing images through the context into the
// device (GL recorder as the driver), matrix work, input and random numbers.
#include <benchmark/benchmark.h>

#include "framework/framework.h"
#include "graphics/gl_recorder.h"

namespace {

// Lets the collector reach the framework's globals during the benchmarks.
void markRoots() { bb_framework_MarkRoots(); }

// Sets up a graphics device over the GL recorder and an image, and keeps a render pass open for
// the scene's whole lifetime.
struct Scene {
    GLRecorder rec;
    c_Image* image = nullptr;

    Scene() {
        // The recorder keeps no vertex data, so draws are logged without their vertices.
        rec.captureVertices = false;
        gc_set_root_marker(markRoots);
        bb_framework_InitGlobals();
        bb_graphics_SetGraphicsDevice(new gxtkGraphics());
        gxtkSurface* surface = new gxtkSurface(nullptr, 256, 32, 4);
        // The surface has no pixels. The scales map its 256 × 32 size onto texture coordinates 0
        // to 1.
        surface->uScale = 1.0f / 256;
        surface->vScale = 1.0f / 32;
        // The image has eight frames, which BM_DrawImage cycles through.
        image = (new c_Image())->m_new()->p_Init(surface, 8, c_Image::CentreHandle);
        // The device's pass begins before the framework's, and the destructor ends them in the
        // reverse order.
        bb_graphics_device->BeginRender();
        bb_graphics_BeginRender();
    }
    ~Scene() {
        bb_graphics_EndRender();
        bb_graphics_device->EndRender();
    }
};

void BM_DrawImage(benchmark::State& state) {
    Scene scene;
    int frame = 0;
    for (auto _ : state) {
        bb_graphics_DrawImage(scene.image, 100, 50, frame);
        // The mask wraps the frame from 7 back to 0.
        frame = (frame + 1) & 7;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawImage);

void BM_DrawImage2(benchmark::State& state) {
    Scene scene;
    float angle = 0;
    for (auto _ : state) {
        bb_graphics_DrawImage2(scene.image, 100, 50, angle, 1.5f, 2.0f, 3);
        angle += 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawImage2);

void BM_DrawRectTransformed(benchmark::State& state) {
    Scene scene;
    // The transform is set once, so every DrawRect goes through a translated and rotated matrix.
    bb_graphics_Translate(10, 20);
    bb_graphics_Rotate(30);
    for (auto _ : state) {
        bb_graphics_DrawRect(1, 2, 3, 4);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawRectTransformed);

void BM_PushTransformPop(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        bb_graphics_PushMatrix();
        bb_graphics_Translate(5, 6);
        bb_graphics_Rotate(45);
        bb_graphics_Scale(2, 2);
        // Popping restores the matrix, so the stack depth stays the same from one iteration to the
        // next.
        bb_graphics_PopMatrix();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PushTransformPop);

// One update's worth of input: a click, a key press and release, a
// character, then the end of update that clears the 512 hit counts.
void BM_InputUpdate(benchmark::State& state) {
    // No Scene is needed here: input uses only the globals and the root marker.
    gc_set_root_marker(markRoots);
    bb_framework_InitGlobals();
    bb_input_SetInputDevice((new c_InputDevice())->m_new());
    c_InputDevice* d = bb_input_device;
    for (auto _ : state) {
        d->p_MouseEvent(4, 0, 10, 20);
        d->p_MouseEvent(5, 0, 10, 20);
        d->p_KeyEvent(1, 65);
        d->p_KeyEvent(2, 65);
        d->p_KeyEvent(3, 97);
        benchmark::DoNotOptimize(bb_input_MouseHit(0));
        benchmark::DoNotOptimize(bb_input_GetChar());
        // Ending the update each time stops the hit counts from piling up across iterations.
        d->p_EndUpdate();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InputUpdate);

void BM_Rnd(benchmark::State& state) {
    // A fixed seed makes every run draw the same sequence.
    bb_random_Seed = 1234;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bb_random_Rnd2(-5, 5));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Rnd);

}  // namespace

// Sets up the framework globals; bbMain does nothing, since the benchmarks drive all the work.
int bbInit() {
    bb_framework_InitGlobals();
    return 0;
}

int bbMain() {
    return 0;
}

BENCHMARK_MAIN();
