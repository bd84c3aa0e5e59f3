// What every backend does the same way: the clock and the update schedule,
// the suspend/resume decision, the loop's choice at each turn, and keys,
// characters and mouse buttons turned into the host's events. A backend
// derives from BBBackend and adds only what its platform does differently:
// where the events come from, how the loop waits, the joystick's layout and
// the process entry (host/contract.h lists what it must provide).
#ifndef ZORBEL_HOST_BACKEND_H
#define ZORBEL_HOST_BACKEND_H

#include "host/host.h"
#include "host/keys.h"

class BBBackend : public BBGame {
public:
    // `defaultClock` is the platform's real clock: used until SetClock
    // replaces it, and again after SetClock(nullptr). Not owned.
    explicit BBBackend(BBHostClock* defaultClock);

    // Stores the rate; when it is not 0 also sets _updatePeriod = 1 / rate
    // and _nextUpdate = now + _updatePeriod. 0 leaves the timing alone.
    void SetUpdateRate(int updateRate) override;
    // Clock seconds x 1000, truncated.
    int Millisecs() override;

    // Clock seam (see BBHostClock); null restores the default clock.
    void SetClock(BBHostClock* clock);
    BBHostClock* Clock() { return _clock; }

    // What the loop does at this turn, once the window's events are in.
    enum class Turn {
        Wait,    // no update rate, or suspended: render unless iconified, then
                 // wait for the window system's next event
        Sleep,   // the next update lies ahead: wait until it is due
        Update,  // an update is due: RunDueUpdates
    };
    // Suspends the game when the window is iconified (or the page hidden) and
    // resumes it, without catching up the time away, when the window is
    // shown and active again; then tells what the loop does next.
    Turn NextTurn();
    // The suspend / resume half of NextTurn alone.
    void CheckWindowState();
    // The updates that are due and one render (BBGame::CatchUp).
    void RunDueUpdates() { CatchUp(_clock, &_nextUpdate, _updatePeriod); }

    // A key went down (or repeats: pressed again) or up: its framework code's
    // press or release, and after a press the character the code itself
    // types (enter, the arrows...). Keys without a framework code give no
    // event.
    void DeliverKey(Key key, bool pressed);
    // The window's close button: a press and a release of KeyCodes::Close.
    void DeliverClose();
    // Mouse button 0 left, 1 right, 2 middle (others ignored), at (x, y) in
    // framebuffer pixels; a move of the pointer to (x, y).
    void DeliverMouseButton(int button, bool pressed, float x, float y);
    void DeliverMouseMove(float x, float y);

    bool _iconified;  // suspended because the window was iconified (or hidden)
    double _nextUpdate;
    double _updatePeriod;
    BBHostClock* _clock;

private:
    BBHostClock* _defaultClock;
};

#endif
