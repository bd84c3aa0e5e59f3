// Shared pieces of the host tests: a scripted clock and window, a delegate
// that records every event, and a temporary working folder.
#pragma once

#include <unistd.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/glfw/glfw_host.h"
#include "tests/scratch.h"

// A clock that moves only when told to, or when the loop sleeps.
class FakeClock : public BBHostClock {
public:
    double now = 0;
    std::vector<double> sleeps;
    std::vector<std::string>* log = nullptr;
    double Time() override { return now; }
    void SleepUntil(double t) override {
        sleeps.push_back(t);
        if (log) log->push_back("sleep");
        if (t > now) now = t;
    }
};

// A window whose state a test scripts pass by pass. Every PollEvents starts
// a loop pass: the pass hook runs, and after `maxPolls` passes the window
// reports closed so Run returns.
class FakeWindow : public BBHostWindow {
public:
    std::vector<std::string>* log = nullptr;
    FakeClock* clock = nullptr;
    int polls = 0;
    int maxPolls = 50;
    int waits = 0;
    double waitAdvance = 0.25;  // a window event arrives this much later
    bool opened = true, active = true, iconified = false;
    std::function<void(int)> onPass;
    int mouseX = 0, mouseY = 0;
    bool joyPresent = false;
    std::vector<float> joyAxes;
    std::vector<unsigned char> joyButtons;

    void InstallCallbacks() override {
        if (log) log->push_back("callbacks");
    }
    void PollEvents() override {
        ++polls;
        if (log) log->push_back("poll");
        if (polls > maxPolls) opened = false;
        if (onPass) onPass(polls);
    }
    void WaitEvents() override {
        ++waits;
        if (log) log->push_back("wait");
        if (clock) clock->now += waitAdvance;
    }
    // A wait with a limit ("rest") ends at the limit, a little after it as a
    // real one does, or when an event comes `restEvent` seconds in (once).
    bool canRest = true;
    double restEvent = -1;
    bool WaitEventsTimeout(double seconds) override {
        if (!canRest) return false;
        if (log) log->push_back("rest");
        if (clock) clock->now += restEvent >= 0 && restEvent < seconds ? restEvent : seconds + 1e-5;
        restEvent = -1;
        return true;
    }
    unsigned long swaps = 0;
    unsigned long FramesShown() const override { return swaps; }
    bool Opened() override { return opened; }
    bool Active() override { return active; }
    bool Iconified() override { return iconified; }
    void GetMousePos(int* x, int* y) override {
        *x = mouseX;
        *y = mouseY;
    }
    void GetWindowSize(int* w, int* h) override {
        *w = 480;
        *h = 640;
    }
    int fbWidth = 0, fbHeight = 0;  // 0: the framebuffer has the window's size
    void GetFramebufferSize(int* w, int* h) override {
        if (fbWidth > 0) {
            *w = fbWidth;
            *h = fbHeight;
        } else {
            GetWindowSize(w, h);
        }
    }
    void SwapBuffers() override { ++swaps; }
    bool JoystickPresent(int port) override { return joyPresent && port == 0; }
    int JoystickAxes(int, float* axes, int max) override {
        for (int i = 0; i < int(joyAxes.size()) && i < max; ++i) axes[i] = joyAxes[i];
        return int(joyAxes.size());
    }
    int JoystickButtons(int, unsigned char* b, int max) override {
        for (int i = 0; i < int(joyButtons.size()) && i < max; ++i) b[i] = joyButtons[i];
        return int(joyButtons.size());
    }
};

// Records each delivered event as text ("update", "key 1 65", ...).
class RecordingDelegate : public BBGameDelegate {
public:
    std::vector<std::string>* log = nullptr;
    FakeClock* clock = nullptr;
    std::vector<double>* updateTimes = nullptr;
    int rateOnStart = 0;           // SetUpdateRate on the host at start
    double updateCost = 0;         // seconds each update takes on the fake clock
    std::function<void()> onUpdate;
    BBHostWindow* window = nullptr;  // where each render shows its frame
    bool shows = true;               // false: renders show nothing (a still screen)

    RecordingDelegate() {}
    void Add(const std::string& s) {
        if (log) log->push_back(s);
    }
    void StartGame() override {
        Add("start");
        if (rateOnStart) BBGame::_game->SetUpdateRate(rateOnStart);
    }
    void SuspendGame() override { Add("suspend"); }
    void ResumeGame() override { Add("resume"); }
    void UpdateGame() override {
        Add("update");
        if (updateTimes && clock) updateTimes->push_back(clock->now);
        if (clock) clock->now += updateCost;
        if (onUpdate) onUpdate();
    }
    void RenderGame() override {
        Add("render");
        if (window && shows) window->SwapBuffers();
    }
    void KeyEvent(int e, int d) override { Add("key " + std::to_string(e) + " " + std::to_string(d)); }
    void MouseEvent(int e, int d, float x, float y) override {
        Add("mouse " + std::to_string(e) + " " + std::to_string(d) + " " + std::to_string(int(x)) +
            " " + std::to_string(int(y)));
    }
    void TouchEvent(int e, int d, float, float) override {
        Add("touch " + std::to_string(e) + " " + std::to_string(d));
    }
    void MotionEvent(int e, int d, float, float, float) override {
        Add("motion " + std::to_string(e) + " " + std::to_string(d));
    }
    void DiscardGraphics() override { Add("discard"); }
};

// A fresh folder that is the working folder for the life of the object.
class TempCwd {
public:
    TempCwd() {
        path = scratch::NewDir("host");
        char buf[4096];
        old = getcwd(buf, sizeof buf) ? buf : "/";
        EXPECT_EQ(chdir(path.c_str()), 0);
    }
    ~TempCwd() {
        if (chdir(old.c_str()) != 0) std::abort();
        std::string cmd = "chmod -R u+w '" + path + "' 2>/dev/null; rm -rf '" + path + "'";
        if (std::system(cmd.c_str()) != 0) {
        }
    }
    std::string path, old;
};

inline void WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    if (!bytes.empty()) ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

inline std::vector<unsigned char> ReadFile(const std::string& name) {
    std::vector<unsigned char> v;
    FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return v;
    int c;
    while ((c = std::fgetc(f)) != EOF) v.push_back((unsigned char)c);
    std::fclose(f);
    return v;
}

// UTF-16 literal to String.
inline String S(const char16_t* s) { return String(s); }

// String to std::u16string for readable comparisons.
inline std::u16string U(const String& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.Data()), size_t(s.Length()));
}
