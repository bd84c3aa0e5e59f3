// Drives and watches the real zorbel program from outside: starts it in a
// folder, finds its window on the X display, takes pictures of it, sends the
// window manager's close request, and reads the sound that OpenAL Soft's wave
// backend captured. Input goes through xdotool (real XTEST events). Every
// test and benchmark of the real program includes this header, and its build
// names the program and its data folder (ZORBEL_EXE, ZORBEL_DATA_DIR).
#ifndef ZORBEL_TESTS_GAME_X11_PROBE_H
#define ZORBEL_TESTS_GAME_X11_PROBE_H

#ifndef ZORBEL_EXE
#error "ZORBEL_EXE must name the zorbel executable"
#endif
#ifndef ZORBEL_DATA_DIR
#error "ZORBEL_DATA_DIR must name the generated data folder"
#endif

#include <sys/resource.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zprobe {

// A fresh temporary folder that holds a "data" link to the generated data
// folder and a "locale" link to the translations beside it, as the build
// folder has them; removed by the destructor.
class GameFolder {
public:
    explicit GameFolder(const std::string& dataDir);
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Writes an OpenAL Soft configuration that sends all sound to the wave
    // file `wav` and returns the configuration's path.
    std::string WriteWaveConfig(const std::string& wav) const;

private:
    std::string path_;
};

// A started program. Its standard output and error go to a file.
class Process {
public:
    // Starts exe with the working directory dir and the extra environment
    // entries ("NAME=value").
    Process(const std::string& exe, const std::string& dir, const std::vector<std::string>& env,
            const std::string& outputFile);
    ~Process();  // kills the program if it still runs
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running();
    // Waits up to timeout seconds; true when it ended. ExitCode() is then the
    // exit status (-1 as 255) or 128 + signal.
    bool Wait(double timeoutSeconds);
    int ExitCode() const { return exitCode_; }
    // Peak resident memory in KiB while running (VmHWM), or after the end
    // from the reaped resource usage.
    long PeakKiB();
    std::string Output() const;
    // Monotonic seconds at the start.
    double StartTime() const { return start_; }

private:
    pid_t pid_ = -1;
    bool done_ = false;
    int exitCode_ = -1;
    long maxRssKiB_ = 0;
    double start_ = 0;
    std::string output_;
};

struct Rgb {
    int r, g, b;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, rows from the top
    Rgb At(int x, int y) const;
    bool Near(int x, int y, Rgb want, int tolerance) const;
};

// An X server of its own (Xvfb, 1600 by 1200 pixels unless told otherwise)
// that DISPLAY names while this object lives: a test that watches windows
// from outside runs on it, so that no other test's window covers the game's
// and no other test's key or pointer reaches it. The destructor stops the
// server and gives DISPLAY back its earlier value.
class PrivateDisplay {
public:
    explicit PrivateDisplay(int width = 1600, int height = 1200);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    bool Ok() const { return !name_.empty(); }
    const std::string& Error() const { return error_; }
    const std::string& Name() const { return name_; }  // ":N"
    pid_t ServerPid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::string name_, error_, previous_;
    bool hadPrevious_ = false;
};

// The X display named by DISPLAY.
class Screen {
public:
    Screen();  // Ok() false when DISPLAY is missing or cannot be opened
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    bool Ok() const { return display_ != nullptr; }
    const std::string& Error() const { return error_; }

    // The top-level window whose _NET_WM_PID is pid, waiting up to timeout
    // seconds for it to be mapped; 0 if none.
    unsigned long FindWindow(pid_t pid, double timeoutSeconds);
    void Move(unsigned long window, int x, int y);
    // Puts the window on top of the others (there is no window manager).
    void Raise(unsigned long window);
    void Resize(unsigned long window, int width, int height);
    bool Size(unsigned long window, int* width, int* height);
    Picture Grab(unsigned long window);
    // Sends WM_DELETE_WINDOW, as a window manager's close button does.
    void Close(unsigned long window);

private:
    void* display_ = nullptr;
    std::string error_;
};

// Runs xdotool with the given arguments; true on success.
bool Xdo(const std::string& args);
// Mouse button 1 pressed and held at window position (x, y), then released.
bool Click(unsigned long window, int x, int y, double holdSeconds);
// A key held for holdSeconds (xdotool key name).
bool Press(const std::string& key, double holdSeconds);
// The same, with the keyboard focus given to the window right before the key
// goes down and again before it comes up (other programs on the display may
// take the focus when they open windows).
bool PressIn(unsigned long window, const std::string& key, double holdSeconds);

// A look at the game's window. A test's other windows (a second program's,
// a helper's) may, without a window manager, land on top of it: the window
// is raised first and the game given a few frames to redraw what was
// covered.
Picture Look(Screen& screen, unsigned long window);
// Presses a key in the window until a look shows its effect, up to three
// times, waiting `seconds` after each (another program may have taken the
// keyboard focus at the wrong moment); false when the effect never shows.
bool PressUntil(Screen& screen, unsigned long window, const std::string& key,
                const std::function<bool(const Picture&)>& effect, double seconds = 3);

// The game's screens as a window shows them. The tests' standard window,
// 480 by 640 pixels, shows the game's 360 by 480 virtual pixels: `scale`
// window pixels a virtual one. A window of another shape passes its own
// scale and where its title menu's side panel stands.
const float kStandardScale = 4.0f / 3.0f;
int Px(float virtualPixels, float scale = kStandardScale);
// The title menu: blue in the top left corner and the translucent side
// panel between the two score lists, `panelX` virtual pixels from the left.
bool ShowsMenuAt(const Picture& p, float scale, float panelX);
bool ShowsMenu(const Picture& p);  // in the standard window
// The game screen: the history strip's colour at its left end.
bool ShowsGameAt(const Picture& p, float scale);
bool ShowsGame(const Picture& p);  // in the standard window

// A started program and its window (0 when none showed within 30 s; the
// program's output then says why).
struct Started {
    std::unique_ptr<Process> process;
    unsigned long window = 0;
};
// Starts `exe` in the folder with the extra environment entries, its sound
// going to NAME.wav in the folder (OpenAL Soft's wave backend, the device
// open from the start and never paused unless `env` sets
// ZORBEL_AUDIO_ALWAYS_ON itself) and its output
// to `outputFile` (NAME.txt in the folder when empty), finds its window and
// moves it to (left, 0).
Started StartProgram(Screen& screen, const GameFolder& folder, const std::string& exe, const std::string& name,
                     int left, const std::vector<std::string>& env = {}, const std::string& outputFile = "");

// The fields of a state text, each ended by "|".
std::vector<std::string> StateFields(const std::string& text);
// The pixels in the sound button's green (its icon tinted (50, 250, 50)
// shows as about (45, 224, 47)): how many there are, and, when there are
// any, their middle in *x, *y.
int SoundButtonPixels(const Picture& p, int* x, int* y);

double Now();  // monotonic seconds
void Sleep(double seconds);
// Asks `done` every 50 ms until it answers true or `seconds` have passed;
// its last answer.
bool WaitFor(double seconds, const std::function<bool()>& done);
std::string ReadFile(const std::string& path);
// Writes `text` as the whole file (bytes as they are).
void WriteFile(const std::string& path, const std::string& text);
long FileSize(const std::string& path);

// Samples of a wave file written by OpenAL Soft, as floats from -1 to 1.
// The header's lengths may not be final (the writer fixes them at close), so
// the data run to the end of the file.
struct Wave {
    int channels = 0;
    int rate = 0;
    int bytesPerFrame = 0;
    long dataOffset = 0;  // file offset of the first sample
    std::vector<float> samples;  // interleaved
};
bool ReadWave(const std::string& path, Wave* wave, std::string* error);
// Largest absolute sample among the frames stored between two file offsets.
float PeakBetween(const Wave& wave, long fromOffset, long toOffset);
// Number of separate bursts louder than threshold between two offsets (gaps
// of at least gapSeconds split bursts).
int BurstsBetween(const Wave& wave, long fromOffset, long toOffset, float threshold, double gapSeconds);

}  // namespace zprobe

#endif
