// Preloaded into the real zorbel by the start-up benchmark: wraps GLFW's
// buffer swap, and for every presented frame reads back one pixel of the top
// left corner to tell the loading screen from the title menu. Each change of
// screen or window size, and every frame of the loading screen, is appended
// to the file named by ZORBEL_FRAME_LOG as
//   <monotonic seconds> <width> <height> <loading|menu|other>
//
// With ZORBEL_MEMORY_LOG set it also keeps the sum of the texture storage
// allocated (by wrapping glBindTexture, glTexImage2D and glDeleteTextures)
// and, from a thread of its own, appends every 0.1 s
//   <monotonic seconds> <texture bytes> <collector bytes> <heap in use>
//   <heap held> <resident KiB>
// where the collector's bytes are the program's gc_alloced_bytes plus
// gc_free_bytes (the program exports its symbols for this), the heap figures
// are glibc's mallinfo2 (in use: uordblks + hblkhd; held: arena + hblkhd) and
// the resident size comes from /proc/self/statm.
#include <GL/gl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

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
        // Every loading frame is logged, so that the cost of each loading
        // step shows as the gap between two of them.
        if (kind != last_kind || vp[2] != last_w || vp[3] != last_h || std::strcmp(kind, "loading") == 0) {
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

// ---------------------------------------------------------------------------
// Memory

namespace {

std::atomic<long long> texture_bytes{0};
GLuint bound_texture = 0;                     // main thread only
std::map<GLuint, long long>* texture_sizes;  // main thread only

double Seconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

int BytesPerTexel(GLenum format) {
    switch (format) {
        case GL_LUMINANCE: return 1;
        case GL_LUMINANCE_ALPHA: return 2;
        case GL_RGB: return 3;
        default: return 4;
    }
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

long ReadInt(const char* name) {
    const int* p = static_cast<const int*>(dlsym(RTLD_DEFAULT, name));
    return p ? *p : -1;
}

void* MemoryThread(void* arg) {
    const int fd = static_cast<int>(reinterpret_cast<long>(arg));
    const long page = sysconf(_SC_PAGESIZE);
    for (;;) {
        long alloced = ReadInt("gc_alloced_bytes"), freed = ReadInt("gc_free_bytes");
        long gc = alloced < 0 || freed < 0 ? -1 : alloced + freed;
        struct mallinfo2 mi = mallinfo2();
        long rss = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            long size = 0;
            if (std::fscanf(f, "%ld %ld", &size, &rss) != 2) rss = 0;
            std::fclose(f);
        }
        char line[192];
        int n = std::snprintf(line, sizeof line, "%.6f %lld %ld %zu %zu %ld\n", Seconds(), texture_bytes.load(), gc,
                              mi.uordblks + mi.hblkhd, mi.arena + mi.hblkhd, rss * page / 1024);
        if (write(fd, line, n) != n) {
            // nothing useful to do
        }
        usleep(100000);
    }
    return nullptr;
}

__attribute__((constructor)) void StartMemoryLog() {
    const char* path = std::getenv("ZORBEL_MEMORY_LOG");
    if (!path) return;
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    texture_sizes = new std::map<GLuint, long long>();
    pthread_t thread;
    if (pthread_create(&thread, nullptr, MemoryThread, reinterpret_cast<void*>(static_cast<long>(fd))) == 0)
        pthread_detach(thread);
}

}  // namespace

extern "C" void glBindTexture(GLenum target, GLuint name) {
    static auto real = Next<void (*)(GLenum, GLuint)>("glBindTexture");
    if (target == GL_TEXTURE_2D) bound_texture = name;
    real(target, name);
}

extern "C" void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLint border,
                             GLenum format, GLenum type, const void* data) {
    static auto real =
        Next<void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)>("glTexImage2D");
    real(target, level, internalFormat, w, h, border, format, type, data);
    if (!texture_sizes || target != GL_TEXTURE_2D || level != 0) return;
    // The storage the driver kept (none after a refused size); asked this
    // way, so that the program still finds its own error, if any.
    GLint kw = 0, kh = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &kw);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &kh);
    if (kw != w || kh != h) return;
    long long bytes = static_cast<long long>(w) * h * BytesPerTexel(static_cast<GLenum>(internalFormat));
    long long& slot = (*texture_sizes)[bound_texture];
    texture_bytes += bytes - slot;
    slot = bytes;
}

extern "C" void glDeleteTextures(GLsizei n, const GLuint* names) {
    static auto real = Next<void (*)(GLsizei, const GLuint*)>("glDeleteTextures");
    if (texture_sizes) {
        for (GLsizei i = 0; i < n; ++i) {
            auto it = texture_sizes->find(names[i]);
            if (it == texture_sizes->end()) continue;
            texture_bytes -= it->second;
            texture_sizes->erase(it);
        }
    }
    real(n, names);
}
