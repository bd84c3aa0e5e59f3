// The host contract: what a platform backend provides, and what the game
// and every backend may rely on.
//
// A backend is a folder of its own below host/ that turns one platform (a
// desktop window system, a browser page) into the events the game runs on.
// It derives its host from BBBackend (host/backend.h), which already keeps
// the update schedule, decides each turn of the loop and turns keys and
// mouse buttons into events; the backend itself provides
//  * a clock (BBHostClock): seconds since its window was set up, and a way
//    to wait until a given time (a real sleep, or none where the platform
//    calls the loop at its own pace);
//  * a window (BBHostWindow): its events polled and waited for, whether it
//    is open, active and iconified (a hidden page counts as iconified), its
//    size in window units and the framebuffer's size in pixels, the buffer
//    swap, whether its picture was lost, and the joysticks;
//  * event delivery: the platform's keys mapped to Key (host/keys.h) and
//    handed to DeliverKey, typed characters as character events, mouse
//    buttons and moves in framebuffer pixels through DeliverMouseButton and
//    DeliverMouseMove, a request to close the window through DeliverClose
//    (the window stays open; the game decides), touches as touch events;
//  * storage: the state file and the files beside it. BBGame keeps them as
//    files (host/files.cpp); a platform without a file system that lasts
//    overrides LoadState, SaveState and the side-file calls with the same
//    promises (stored when 0 is returned, a text that could not be read is
//    never replaced, each failure said once);
//  * the local date and time (BBGame::LocalTime: the system's clock in the
//    local time zone, "YYYY-MM-DD HH:MM:SS") and a clipboard (CopyText,
//    UTF-8; -1 where there is none): the defaults serve a platform with a C
//    library's clock and no clipboard;
//  * the player's languages (PreferredLanguages: the environment's, in
//    gettext's order, by default) and the compiled translations
//    (LoadCatalogue: files in the locations' translation folder);
//  * the art's arrival: a backend whose art may come after the game has
//    started (the browser fetches most of it behind the loading screen)
//    says so through SetArtArriving while it is on its way, before each
//    update; the game's loader waits for it;
//  * the audio device's life: the framework opens its OpenAL device when
//    the game starts (or, where OpensAudioAtFirstSound says so, at the
//    first sound the game plays, which follows the player's first gesture)
//    and closes every device it opened at exit; the backend links the
//    platform's OpenAL and ends the process through exit, so the device is
//    closed;
//  * showing a frame: SwapBuffers, or, where the window can
//    (CanPresentPart), PresentPart, which shows a rectangle of the buffer
//    and leaves the buffer holding the frame, so the next may redraw only
//    what changes (GLX_MESA_copy_sub_buffer on the desktop; the browser
//    cannot and swaps);
//  * the process entry bb_host_main: the command line, the window, then
//    bb_std_main (which calls the program's bbInit and bbMain) and the loop.
//
// The loop. After bb_std_main, the backend calls StartGame and one
// RenderGame, then at every turn:
//   1. the window's events (PollEvents): input reaches the game as it
//      arrives, before the update it belongs to;
//   2. the end of the loop when the window is no longer open;
//   3. NextTurn, which suspends the game while the window is iconified and
//      resumes it, without catch-up, when it is shown and active, and then
//      tells what is next: Wait (no update rate, or suspended: render once
//      unless iconified and wait for the next event), Sleep (until the next
//      update is due) or Update (RunDueUpdates: the updates that are due, at
//      most four, then one render; a backlog beyond that is dropped). A
//      backend may go from an Update turn straight to the Sleep that follows
//      it without reading events in between: the events that arrive while
//      it sleeps reach the game at the next turn, before the update they
//      belong to.
//   A backend whose window can wait with a limit (WaitEventsTimeout) and
//   counts the frames it shows may rest longer on a still screen: see
//   BBDesktopHost::Rest.
//
// What every backend may rely on: there is exactly one host (BBGame::_game);
// events reach the delegate only in the states their guards allow (see
// BBGame), each inside a trap and followed by one collection step; key
// repeats arrive as presses; mouse positions are framebuffer pixels; key
// codes are the framework's (KeyCodes in host/keys.h) whatever the platform
// numbers its keys by.
//
// Seams for tests: the clock and the window are interfaces, so a test
// drives any backend's loop with a fake clock and a fake window
// (SetClock, SetHostWindow); neither is owned by the host.
#ifndef ZORBEL_HOST_CONTRACT_H
#define ZORBEL_HOST_CONTRACT_H

#include "runtime/runtime.h"

// ---------------------------------------------------------------------------
// Receiver of host events: the framework's c_GameDelegate derives from it.
// A collected object; the host keeps it alive by marking it at every
// collection step. Every operation does nothing by default.
//
// Event codes of KeyEvent / MouseEvent:
//   1 key pressed (data: key code)      4 mouse button pressed (data: 0, 1, 2)
//   2 key released (data: key code)    5 mouse button released (data: button)
//   3 character typed (data: char code) 6 mouse moved (data: -1)
// Positions are window pixels.
class BBGameDelegate : public Object {
public:
    BBGameDelegate() {}
    virtual void StartGame() {}
    virtual void SuspendGame() {}
    virtual void ResumeGame() {}
    virtual void UpdateGame() {}
    virtual void RenderGame() {}
    virtual void KeyEvent(int /*event*/, int /*data*/) {}
    virtual void MouseEvent(int /*event*/, int /*data*/, float /*x*/, float /*y*/) {}
    virtual void TouchEvent(int /*event*/, int /*data*/, float /*x*/, float /*y*/) {}
    virtual void MotionEvent(int /*event*/, int /*data*/, float /*x*/, float /*y*/, float /*z*/) {}
    virtual void DiscardGraphics() {}
};

// ---------------------------------------------------------------------------
// Clock seam. Time() is seconds as a double since the backend's window set-up
// (the loop reads it afresh at every comparison).
// SleepUntil(t) returns at time t or as soon after it as it can; it returns
// at once when t is not in the future.
class BBHostClock {
public:
    virtual ~BBHostClock() {}
    virtual double Time() = 0;
    virtual void SleepUntil(double t) = 0;
};

// ---------------------------------------------------------------------------
// Window seam: the window-system calls of the loop and the input code.
class BBHostWindow {
public:
    virtual ~BBHostWindow() {}
    // Loop start: key repeat on, no automatic polling, install the key,
    // character, mouse button, mouse position and window close callbacks
    // (they call the input translators of the current host).
    virtual void InstallCallbacks() = 0;
    virtual void PollEvents() = 0;  // callbacks run inside
    virtual void WaitEvents() = 0;  // blocks until the window system has an event
    // Blocks until the window system has an event or `seconds` have passed,
    // whichever comes first (callbacks run inside, as in PollEvents). False,
    // at once, from a window that cannot wait with a limit: the caller
    // sleeps instead.
    virtual bool WaitEventsTimeout(double seconds) {
        (void)seconds;
        return false;
    }
    // Frames shown so far: each SwapBuffers, and each PresentPart that
    // showed something. A window that does not count them reports 0.
    virtual unsigned long FramesShown() const { return 0; }
    virtual bool Opened() = 0;
    virtual bool Active() = 0;      // has the input focus
    virtual bool Iconified() = 0;
    virtual void GetMousePos(int* x, int* y) = 0;  // whole window units
    virtual void GetWindowSize(int* width, int* height) = 0;  // window units
    // Size in pixels of what is drawn: the framebuffer, which is larger
    // than the window on scaled desktops and high-density screens. Defaults
    // to the window size.
    virtual void GetFramebufferSize(int* width, int* height) { GetWindowSize(width, height); }
    virtual void SwapBuffers() = 0;
    // Shows only a rectangle of what was drawn (framebuffer pixels, origin at
    // the bottom left as GL counts them) and, unlike SwapBuffers, leaves the
    // buffer drawn into as it was, so that the next frame may redraw only
    // what changes. False when the window cannot (nothing is shown; the
    // caller swaps instead). CanPresentPart says beforehand whether it can.
    virtual bool CanPresentPart() { return false; }
    virtual bool PresentPart(int x, int y, int width, int height) {
        (void)x, (void)y, (void)width, (void)height;
        return false;
    }
    // True once after the window system asked for the contents to be drawn
    // again; false for a window that never loses them.
    virtual bool TakeExposed() { return false; }
    // Joysticks: ports 0 to 15. Axes/Buttons copy at most `max` values and
    // return how many the joystick reports (which may exceed max). Button
    // values are 1 for pressed, 0 for released.
    virtual bool JoystickPresent(int port) = 0;
    virtual int JoystickAxes(int port, float* axes, int max) = 0;
    virtual int JoystickButtons(int port, unsigned char* buttons, int max) = 0;
};

// Runtime start: signal handlers, gc_init1, bbInit, gc_init2, bbMain.
int bb_std_main(int argc, const char** argv);

// The process entry of the linked backend: sets up its window, runs
// bb_std_main and then the main loop. Does not return to the caller on the
// desktop; in the browser it returns while the page goes on running the game.
int bb_host_main(int argc, const char** argv);

// Defined by the program, not by the host: bbInit sets every program
// global; bbMain creates the application object (which registers the
// delegate with the host).
int bbInit();
int bbMain();

#endif
