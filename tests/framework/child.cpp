// Small program run by the child-process tests: each case ends the process
// the way the framework ends it, so the test can check output and exit code.
#include <cstdio>
#include <cstring>

#include "framework/framework.h"

namespace {

c_Image* blank(int w, int h) {
    return (new c_Image())->m_new()->p_Init(new gxtkSurface(nullptr, w, h, 4), 1, 0);
}

int grab(int w, int h, int fw, int fh, int count) {
    c_Image* img = blank(w, h)->p_GrabImage(0, 0, fw, fh, count, 0);
    std::printf("grabbed %d frames\n", img ? img->m_frames.Length() : -1);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    BBGame* host = new BBGame();
    gc_init1();
    bbInit();
    gc_init2();
    const char* which = argv[1];
    if (!std::strcmp(which, "grab-four")) return grab(64, 64, 32, 32, 4);
    if (!std::strcmp(which, "grab-five")) return grab(64, 64, 32, 32, 5);
    if (!std::strcmp(which, "grab-wide")) return grab(64, 64, 65, 10, 1);
    if (!std::strcmp(which, "grab-tall")) return grab(64, 64, 10, 65, 1);
    if (!std::strcmp(which, "one-app")) {
        (new c_App())->m_new();
        std::printf("delegate registered: %d\n",
                    host->Delegate() == bb_app__delegate && bb_app__delegate ? 1 : 0);
        return 0;
    }
    if (!std::strcmp(which, "second-app")) {
        (new c_App())->m_new();
        (new c_App())->m_new();
        std::printf("second app created\n");
        return 0;
    }
    return 2;
}
