// The real zorbel program under the virtual display: its first frames show
// the loading screen, drawn with the art of scale 2 in the 480 by 640 window.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/driver.h"
#include "tests/scratch.h"

// Last: Xlib defines short macro names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;

namespace {

// Every window titled `name` under `w`.
void FindWindows(Display* dpy, Window w, const char* name, std::vector<Window>& out) {
    char* title = nullptr;
    if (XFetchName(dpy, w, &title) && title) {
        const bool match = std::strcmp(title, name) == 0;
        XFree(title);
        if (match) out.push_back(w);
    }
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (XQueryTree(dpy, w, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n; ++i) FindWindows(dpy, children[i], name, out);
        if (children) XFree(children);
    }
}

// A window titled `name` that is not in `old`, or 0.
Window FindNewWindow(Display* dpy, const char* name, const std::vector<Window>& old) {
    std::vector<Window> all;
    FindWindows(dpy, DefaultRootWindow(dpy), name, all);
    for (Window w : all) {
        if (std::find(old.begin(), old.end(), w) == old.end()) return w;
    }
    return 0;
}

struct Rgb {
    int r, g, b;
};

// One picture of the window: a single request to the X server, so it never
// mixes two frames.
struct Picture {
    XImage* image = nullptr;
    ~Picture() {
        if (image) XDestroyImage(image);
    }
    bool Grab(Display* dpy, Window w, int width, int height) {
        if (image) XDestroyImage(image);
        image = XGetImage(dpy, w, 0, 0, width, height, AllPlanes, ZPixmap);
        return image != nullptr;
    }
    // Writes the picture as a binary PPM (for looking at a failure).
    void Save(const std::string& path, int width, int height) const {
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgb c = At(x, y);
                out.put((char)c.r).put((char)c.g).put((char)c.b);
            }
        }
    }
    Rgb At(int x, int y) const {
        const unsigned long p = XGetPixel(image, x, y);
        return {(int)((p & image->red_mask) >> 16), (int)((p & image->green_mask) >> 8), (int)(p & image->blue_mask)};
    }
};

bool Near(Rgb a, int r, int g, int b, int tol = 6) {
    return std::abs(a.r - r) <= tol && std::abs(a.g - g) <= tol && std::abs(a.b - b) <= tol;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

TEST(Program, ShowsTheLoadingScreenWithScaleTwoArt) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "No DISPLAY: run the game tests through scripts/with-xvfb.sh";
    const fs::path dir = scratch::NewDir("program");
    // The data folder, with the studio logo replaced by solid colours: green
    // for the scale 2 file, red for the others, so the picture tells which
    // file the program chose.
    const fs::path src = fs::absolute(GameDriver::DataDir());
    const fs::path data = dir / "data";
    fs::create_directories(data);
    for (auto it = fs::recursive_directory_iterator(src); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path rel = fs::relative(it->path(), src);
        if (it->is_directory()) {
            fs::create_directories(data / rel);
        } else if (rel.generic_string().rfind("common/NembLogo", 0) != 0) {
            fs::create_symlink(it->path(), data / rel);
        }
    }
    const std::string logo = (data / "common" / "NembLogo").string();
    ASSERT_EQ(std::system(("convert -size 512x512 xc:'#00ff00' PNG32:" + logo + "-hd.png").c_str()), 0);
    ASSERT_EQ(std::system(("convert -size 256x256 xc:'#ff0000' PNG32:" + logo + ".png").c_str()), 0);
    ASSERT_EQ(std::system(("convert -size 1024x1024 xc:'#ff0000' PNG32:" + logo + "-hd2.png").c_str()), 0);
    {
        std::ofstream conf(dir / "alsoft.conf");
        conf << "[general]\ndrivers=wave\n[wave]\nfile=" << (dir / "out.wav").string() << "\n";
    }

    // Windows of the same title that exist already (a test process that ran
    // the game in-process has one) are not the program's.
    Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr) << "cannot open the display";
    XErrorHandler oldHandler = XSetErrorHandler(&IgnoreXErrors);  // the window may vanish between requests
    std::vector<Window> before;
    FindWindows(dpy, DefaultRootWindow(dpy), "Zorbel", before);

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(120);
        setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
        const int null = open("/dev/null", 1);
        if (null >= 0) dup2(null, 1);
        execl(ZORBEL_EXE, "zorbel", (char*)nullptr);
        _exit(121);
    }

    const int W = 480, H = 640;
    Window win = 0;
    Picture pic;
    bool loadingSeen = false;
    bool otherFirst = false;
    Rgb first = {0, 0, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!win) {
            win = FindNewWindow(dpy, "Zorbel", before);
            if (!win) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
        }
        if (!pic.Grab(dpy, win, W, H)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // Black until the first update has drawn; then the loading screen.
        const Rgb corner = pic.At(2, 2);
        if (Near(corner, 0, 0, 0)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        first = corner;
        if (Near(corner, 40, 40, 80)) {
            loadingSeen = true;
        } else {
            otherFirst = true;
        }
        break;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    ASSERT_NE(win, 0u) << "the window titled Zorbel did not appear";
    ASSERT_FALSE(otherFirst) << "the first picture after the black start was not the loading screen: corner "
                             << first.r << " " << first.g << " " << first.b;
    ASSERT_TRUE(loadingSeen) << "the loading screen never showed";
    // Background, the orange band at 0.7 alpha over it, the logo in the middle.
    EXPECT_TRUE(Near(pic.At(2, 2), 40, 40, 80));
    EXPECT_TRUE(Near(pic.At(477, 637), 40, 40, 80));
    const Rgb band = pic.At(3, 320);
    EXPECT_TRUE(Near(band, 187, 124, 66)) << band.r << " " << band.g << " " << band.b;
    const Rgb centre = pic.At(240, 307);
    EXPECT_TRUE(Near(centre, 0, 255, 0)) << "logo pixel " << centre.r << " " << centre.g << " " << centre.b
                                          << ": not the scale 2 file";
    if (HasFailure()) {
        // Kept for a look after the run: in the test's working folder (the
        // build tree), named after the process.
        const std::string shot = "program-test-failure-" + std::to_string(getpid()) + ".ppm";
        pic.Save(shot, W, H);
        std::fprintf(stderr, "picture saved as %s\n", shot.c_str());
    }
    XCloseDisplay(dpy);
    XSetErrorHandler(oldHandler);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
