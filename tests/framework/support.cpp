/*
 * Gives the framework tests a fresh framework state and a recording graphics device. The device
 * appends each call's name to the shared calls log, keeps the arguments of matrices, scissors,
 * rectangles, ovals and surface draws, then forwards to gxtkGraphics. ResetFramework must run
 * before a test builds its app. It clears both shared lists, installs a root marker covering the
 * framework's roots and extraRoots, and reinitialises globals, device makers and the collector.
 * The remaining helpers make scratch folders, write PNG files and point OpenAL Soft at a wave
 * file.
 */
#include "tests/framework/support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <stb_image_write.h>

#include "tests/scratch.h"

namespace fwtest {

std::vector<std::string> calls;
std::vector<Object*> extraRoots;

namespace {

std::string narrow(const String& s) {
    // The C string from ToCString is copied into the std::string before free releases it.
    char* c = s.ToCString<char>();
    std::string out(c);
    free(c);
    return out;
}

// Installed as the collector's root marker, so objects a test puts in extraRoots survive
// collection alongside the framework's own roots.
void markTestRoots() {
    bb_framework_MarkRoots();
    for (Object* o : extraRoots) gc_mark_q(o);
}

}  // namespace

void ResetFramework() {
    calls.clear();
    extraRoots.clear();
    // Both lists are cleared first so that no call or root from the previous test carries over;
    // gc_init2 runs last, once the globals and device makers are in place.
    gc_set_root_marker(markTestRoots);
    bb_framework_InitGlobals();
    bb_app__deviceMakers = bb_app_DefaultDeviceMakers();
    gc_init2();
}

int RecordingGraphics::BeginRender() {
    calls.push_back("device.BeginRender");
    return gxtkGraphics::BeginRender();
}

int RecordingGraphics::EndRender() {
    calls.push_back("device.EndRender");
    return gxtkGraphics::EndRender();
}

gxtkSurface* RecordingGraphics::LoadSurface(String path) {
    calls.push_back("device.LoadSurface " + narrow(path));
    return gxtkGraphics::LoadSurface(path);
}

int RecordingGraphics::Cls(float r, float g, float b) {
    calls.push_back("device.Cls");
    return gxtkGraphics::Cls(r, g, b);
}

int RecordingGraphics::SetColor(float r, float g, float b) {
    calls.push_back("device.SetColor");
    return gxtkGraphics::SetColor(r, g, b);
}

int RecordingGraphics::SetAlpha(float a) {
    calls.push_back("device.SetAlpha");
    return gxtkGraphics::SetAlpha(a);
}

int RecordingGraphics::SetBlend(int blend) {
    calls.push_back("device.SetBlend");
    return gxtkGraphics::SetBlend(blend);
}

int RecordingGraphics::SetScissor(int x, int y, int w, int h) {
    calls.push_back("device.SetScissor");
    scissors.push_back({x, y, w, h});
    return gxtkGraphics::SetScissor(x, y, w, h);
}

int RecordingGraphics::SetMatrix(float a, float b, float c, float d, float e, float f) {
    calls.push_back("device.SetMatrix");
    matrices.push_back(Matrix{a, b, c, d, e, f});
    return gxtkGraphics::SetMatrix(a, b, c, d, e, f);
}

int RecordingGraphics::DrawRect(float x, float y, float w, float h) {
    calls.push_back("device.DrawRect");
    rects.push_back({x, y, w, h});
    return gxtkGraphics::DrawRect(x, y, w, h);
}

int RecordingGraphics::DrawOval(float x, float y, float w, float h) {
    calls.push_back("device.DrawOval");
    ovals.push_back({x, y, w, h});
    return gxtkGraphics::DrawOval(x, y, w, h);
}

int RecordingGraphics::DrawSurface(gxtkSurface* surface, float x, float y) {
    calls.push_back("device.DrawSurface");
    // Here whole is true and the source rectangle is zero. Current() is read before forwarding, so
    // it records the matrix in effect when the draw was issued.
    surfaceDraws.push_back(SurfaceDraw{surface, true, x, y, 0, 0, 0, 0, Current()});
    return gxtkGraphics::DrawSurface(surface, x, y);
}

int RecordingGraphics::DrawSurface2(gxtkSurface* surface, float x, float y, int srcx, int srcy,
                                    int srcw, int srch) {
    calls.push_back("device.DrawSurface2");
    surfaceDraws.push_back(SurfaceDraw{surface, false, x, y, srcx, srcy, srcw, srch, Current()});
    return gxtkGraphics::DrawSurface2(surface, x, y, srcx, srcy, srcw, srch);
}

gxtkSurface* BlankSurface(int width, int height) {
    return new gxtkSurface(nullptr, width, height, 4);
}

std::string MakeTempDir() {
    return scratch::NewDir("fw");
}

void RemoveTree(const std::string& path) {
    std::error_code ec;
    // An empty path is ignored, and failures go into ec instead of throwing.
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

bool WritePng(const std::string& path, int width, int height,
              const std::vector<unsigned char>& rgba) {
    // Rows are width * 4 bytes apart, so rgba must hold width * height * 4 bytes; stbi_write_png
    // returns 0 on failure, which becomes false.
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

void UseWaveAudio() {
    static std::string dir;
    // The static folder turns later calls into no-ops, so the configuration is written and
    // ALSOFT_CONF is set once per process.
    if (!dir.empty()) return;
    dir = MakeTempDir();
    std::string conf = dir + "/alsoft.conf";
    std::ofstream out(conf);
    out << "drivers=wave\n[wave]\nfile=" << dir << "/out.wav\n";
    out.close();
    setenv("ALSOFT_CONF", conf.c_str(), 1);
}

}  // namespace fwtest
