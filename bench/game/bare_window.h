// The floor the game's start-up and idle benchmarks measure it against: a
// bare GLFW window of the given size, cleared and swapped at 60 Hz for
// `seconds`, as a benchmark program runs it in a child process of its own.
#ifndef ZORBEL_BENCH_GAME_BARE_WINDOW_H
#define ZORBEL_BENCH_GAME_BARE_WINDOW_H

#include <GLFW/glfw3.h>
#include <unistd.h>

// 0 when the window ran its time; 1 without GLFW, 2 without a window.
inline int RunBareWindow(int width, int height, double seconds) {
    if (!glfwInit()) return 1;
    GLFWwindow* win = glfwCreateWindow(width, height, "bare", nullptr, nullptr);
    if (!win) return 2;
    glfwMakeContextCurrent(win);
    glfwSwapInterval(0);
    const double start = glfwGetTime();
    double next = start;
    while (glfwGetTime() - start < seconds && !glfwWindowShouldClose(win)) {
        glClearColor(0, 0, 0.3f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(win);
        glfwPollEvents();
        next += 1.0 / 60.0;
        const double wait = next - glfwGetTime();
        if (wait > 0) usleep(static_cast<useconds_t>(wait * 1e6));
    }
    glfwTerminate();
    return 0;
}

#endif
