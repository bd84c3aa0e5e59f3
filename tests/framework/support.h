// Shared pieces of the framework tests: a fresh framework state per test, a
// graphics device that records what the framework hands it, temporary data
// folders and PNG files.
#pragma once

#include <string>
#include <vector>

#include "framework/framework.h"
#include "graphics/gl_recorder.h"

namespace fwtest {

// The calls a test has seen, in order (shared by the recording classes).
extern std::vector<std::string> calls;

// Resets every framework global to its start-up value and makes the test's
// objects collector roots.
void ResetFramework();

// Extra collector roots a test keeps alive across host events.
extern std::vector<Object*> extraRoots;

// A matrix as the device received it.
struct Matrix {
    float ix, iy, jx, jy, tx, ty;
};

// A graphics device that logs the framework's calls before passing them on
// to the real device (which draws into the GL recorder).
class RecordingGraphics : public gxtkGraphics {
public:
    RecordingGraphics() {}
    std::vector<Matrix> matrices;      // every SetMatrix
    std::vector<std::vector<int>> scissors;  // every SetScissor
    struct SurfaceDraw {
        gxtkSurface* surface;
        bool whole;
        float x, y;
        int srcx, srcy, srcw, srch;
        Matrix matrix;  // the device's matrix at the time of the draw
    };
    std::vector<SurfaceDraw> surfaceDraws;
    std::vector<std::vector<float>> rects;
    std::vector<std::vector<float>> ovals;

    int BeginRender() override;
    int EndRender() override;
    gxtkSurface* LoadSurface(String path) override;
    int Cls(float r, float g, float b) override;
    int SetColor(float r, float g, float b) override;
    int SetAlpha(float alpha) override;
    int SetBlend(int blend) override;
    int SetScissor(int x, int y, int width, int height) override;
    int SetMatrix(float ix, float iy, float jx, float jy, float tx, float ty) override;
    int DrawRect(float x, float y, float w, float h) override;
    int DrawOval(float x, float y, float w, float h) override;
    int DrawSurface(gxtkSurface* surface, float x, float y) override;
    int DrawSurface2(gxtkSurface* surface, float x, float y, int srcx, int srcy, int srcw,
                     int srch) override;

    Matrix Current() const { return Matrix{ix, iy, jx, jy, tx, ty}; }
};

// A surface with a size and no pixels or texture, for frame cutting.
gxtkSurface* BlankSurface(int width, int height);

// A fresh temporary folder; removed by RemoveTree.
std::string MakeTempDir();
void RemoveTree(const std::string& path);

// Writes an RGBA PNG file of width x height pixels (4 bytes per pixel).
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

// Points OpenAL Soft at its wave-file backend, writing into a folder of its
// own that lives as long as the process, so that the audio device opens
// without sound hardware. OpenAL reads its configuration once per process.
void UseWaveAudio();

}  // namespace fwtest
