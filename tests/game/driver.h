// GameDriver: runs the real game (c_MyApp) through the host's entry points.
//
// For everyone writing game tests (menus, gameplay, saved data, credits,
// end to end): link the library `zorbel_game_driver` (tests/game) and
// include "tests/game/driver.h".
//
//   GameDriver d;                  // fresh working folder, fresh c_MyApp
//   d.Start();                     // host StartGame: devices, p_OnCreate
//   d.Frame();                     // one update (clock +1/60 s) and one render
//   d.FinishLoading();             // frames until m_LoadStep is 0 (25 updates)
//   d.Click(120, 300);             // mouse down + frame + mouse up + frame, in
//                                  // window pixels; ClickVirtual() takes virtual
//   d.Tap(27);                     // key press + frame + release + frame
//   c_MyApp* app = d.App();        // inspect any field
//   auto recs = d.Records();       // the display list as records
//
// What it sets up:
//   * A window under the display in DISPLAY (scripts/with-xvfb.sh): real GL
//     through Mesa. Without DISPLAY the constructor fails the test with a
//     clear message (it never skips).
//   * OpenAL Soft's wave backend: ALSOFT_CONF points at a config with
//     drivers=wave writing to a file in the process's temporary folder.
//   * A new temporary working folder per driver holding `data` (symlinks to
//     the generated data folder, ${CMAKE_BINARY_DIR}/data) and, after a save,
//     the state file .gorvanstate. Options::omit leaves named data files out
//     (paths relative to data/, e.g. "sfx/003.wav"); Options::stateText
//     writes a state file before the game starts.
//   * A controllable clock (the host's clock seam): Millisecs is exactly
//     what the test sets; Update() advances it by one update period.
//   * Window size: SetWindowSize(w, h) makes the graphics device report that
//     size (the real window keeps its size; GL draws clip to it).
//
// The first driver of a process runs the program's real start-up
// (bb_std_main: bbInit, collector roots, bbMain). Each later driver in the
// same process re-runs bbInit and bbMain, making a fresh application,
// delegate and devices, and clears the host's started/suspended flags, so
// tests in one process do not see each other's game.
//
// Events go through the host (BBGame::StartGame, UpdateGame, RenderGame,
// KeyEvent, MouseEvent, SuspendGame, ResumeGame), so every event is trapped
// and followed by a collection step exactly as in the running game. Key codes
// are the framework's: 27 escape, 13 enter, 32 space, 37..40 arrows,
// 65..90 letters, 121 F10, 432 the close button; mouse button 0 is key 1 and
// touch point 0.
#ifndef ZORBEL_TESTS_GAME_DRIVER_H
#define ZORBEL_TESTS_GAME_DRIVER_H

#include <string>
#include <vector>

#include "game/app.h"

// One display-list record, decoded.
struct DrawRecord {
    float kind;   // image slot, or -3717 rectangle, -3716 ellipse
    float x, y, rot, w, h, frame, alpha;
    float r, g, b;
    float blend;
    bool IsRect() const { return kind == -3717.0f; }
    bool IsOval() const { return kind == -3716.0f; }
    bool IsImage(int slot) const { return kind == (float)slot; }
};

class GameDriver {
public:
    struct Options {
        std::vector<std::string> omit;  // data files to leave out, relative to data/
        std::string stateText;          // non-empty: written as .gorvanstate first
        bool writeState = false;        // write stateText even when it is empty
        int windowWidth = 0;            // non-zero: reported window size from the start
        int windowHeight = 0;
    };

    GameDriver();
    explicit GameDriver(const Options& options);
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // Host events.
    void Start();                 // StartGame
    void Update(int count = 1);   // clock + one period, UpdateGame; `count` times
    void UpdateAtMs(double ms);   // clock set to `ms`, then one UpdateGame
    void Render();                // RenderGame
    // The next render draws in full even when its frame repeats the one on
    // screen (which it otherwise skips): for tests that read a whole frame.
    void ForgetShownFrame();
    void Frame(int count = 1);    // Update then Render, `count` times
    void Suspend();               // SuspendGame
    void Resume();                // ResumeGame
    // Updates (each followed by a render) until m_LoadStep is 0; returns the
    // number of updates it took (-1 when it did not finish within 200).
    int FinishLoading();
    // Start, first render and loading in one call.
    void StartAndLoad();
    // A new game at difficulty 1..3 from the menu state, as the menu starts
    // one (mode 11); after it the game is in mode 10 with its first frame run.
    void BeginGame(int difficulty = 2);

    // Keyboard (framework key codes).
    void KeyDown(int key);
    void KeyUp(int key);
    void Char(int code);            // a typed character (event 3)
    void Tap(int key);              // KeyDown, Frame, KeyUp, Frame
    // Mouse / touch point 0, window pixels.
    void MouseMove(float x, float y);
    void MouseDown(float x, float y);
    void MouseUp(float x, float y);
    void Click(float x, float y);   // MouseDown, Frame, MouseUp, Frame
    void RightClick();              // right button down, Frame, up, Frame; the pointer stays
    void RightDown();               // right button down where the pointer is, no frame
    void RightUp();                 // right button up where the pointer is, no frame
    // The same in virtual pixels (uses the scale of the last render; 1 before it).
    void ClickVirtual(float vx, float vy);
    void MouseDownVirtual(float vx, float vy);

    // Clock (host Millisecs is milliseconds of this clock).
    void SetTimeMs(double ms);
    double TimeMs() const;
    void AdvanceMs(double ms);

    // A pretend gamepad in port 0, polled by the game at every update:
    // present or not, the buttons held (0..31; the game reads button b as key
    // code 256 + b) and the first stick. Every new driver starts without one.
    void SetPad(bool present, const std::vector<int>& buttonsDown = {}, float stickX = 0, float stickY = 0);

    // Window size reported to the game; 0, 0 returns to the real window's size.
    void SetWindowSize(int width, int height);

    c_MyApp* App() const;
    std::vector<DrawRecord> Records() const;
    // Folder the game runs in (holds data/ and .gorvanstate).
    const std::string& WorkDir() const { return workDir_; }
    std::string StatePath() const { return workDir_ + "/.gorvanstate"; }
    std::string ReadStateFile() const;  // "" when missing
    // RGB of the last rendered frame at window pixel (x, y) from the top left.
    void Pixel(int x, int y, int rgb[3]) const;
    // The audio device's channel state (0 stopped, 1 playing, 2 paused).
    int ChannelState(int channel) const;

    // The generated data folder the drivers link to.
    static std::string DataDir();
    // The program's start-up (window, bb_std_main) without a driver. A test
    // that builds a bare c_MyApp calls this first: the start-up empties the
    // collector's lists, so nothing collected may be made before it.
    static void StartProgram();

private:
    void MakeWorkDir(const Options& options);
    std::string workDir_;
    std::string oldCwd_;
};

#endif
