// Preloaded into the real zorbel by the start-up benchmark: wraps GLFW's
// buffer swap, and for every presented frame reads back one pixel of the top
// left corner to tell the loading screen from the title menu. Each change of
// screen or window size is appended to the file named by ZORBEL_FRAME_LOG as
//   <monotonic seconds> <width> <height> <loading|menu|other>
#include <GL/gl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

struct GLFWwindow;

namespace {

const char* Classify(const unsigned char* p) {
    auto near = [p](int r, int g, int b) {
        return std::abs(p[0] - r) <= 6 && std::abs(p[1] - g) <= 6 && std::abs(p[2] - b) <= 6;
    };
    if (near(40, 40, 80)) return "loading";
    if (near(0, 0, 80)) return "menu";
    return "other";
}

int log_fd = -2;
const char* last_kind = nullptr;
int last_w = -1, last_h = -1;

}  // namespace

extern "C" void glfwSwapBuffers(GLFWwindow* window) {
    using Swap = void (*)(GLFWwindow*);
    static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glfwSwapBuffers"));
    if (log_fd == -2) {
        const char* path = std::getenv("ZORBEL_FRAME_LOG");
        log_fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0644) : -1;
    }
    if (log_fd >= 0) {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        GLint vp[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, vp);
        unsigned char px[4] = {0, 0, 0, 0};
        glReadPixels(2, vp[3] > 3 ? vp[3] - 3 : 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        const char* kind = Classify(px);
        if (kind != last_kind || vp[2] != last_w || vp[3] != last_h) {
            char line[128];
            int n = std::snprintf(line, sizeof line, "%.6f %d %d %s\n", ts.tv_sec + ts.tv_nsec * 1e-9, vp[2], vp[3], kind);
            if (write(log_fd, line, n) != n) {
                // nothing useful to do
            }
            last_kind = kind;
            last_w = vp[2];
            last_h = vp[3];
        }
    }
    if (real) real(window);
}
