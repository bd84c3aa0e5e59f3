// BBGame: flags, the delegate and the host events.
#include "host/host.h"
#include "host/heap.h"

// Stays null until a host is constructed; code that reads it before then gets no host.
BBGame* BBGame::_game = nullptr;

BBGame::BBGame()
    : _delegate(nullptr), _keyboardEnabled(false), _updateRate(0), _started(false),
      _suspended(false), _hostWindow(nullptr) {
    // Each new host replaces the registered one, so the last one constructed is the one `_game`
    // names.
    _game = this;
}

BBGame::~BBGame() {
    // Clears the pointer only while it still names this object, so destroying an older host leaves
    // a newer host registered.
    if (_game == this) _game = nullptr;
}

void BBGame::SetDelegate(BBGameDelegate* delegate) { _delegate = delegate; }
BBGameDelegate* BBGame::Delegate() { return _delegate; }
void BBGame::SetKeyboardEnabled(bool enabled) { _keyboardEnabled = enabled; }
bool BBGame::KeyboardEnabled() { return _keyboardEnabled; }
void BBGame::SetUpdateRate(int updateRate) { _updateRate = updateRate; }
int BBGame::UpdateRate() { return _updateRate; }
bool BBGame::Started() { return _started; }
bool BBGame::Suspended() { return _suspended; }
int BBGame::Millisecs() { return 0; }

bool BBGame::PollJoystick(int, Array<float>, Array<float>, Array<float>, Array<bool>) {
    return false;
}

bool BBGame::TakeRedrawRequest() { return false; }

void BBGame::Die(ThrowableObject*) { bb_die_uncaught(); }

void BBGame::gc_collect() {
    // The host is not collected, so the delegate it points at must be marked here or the step
    // could free it.
    gc_mark_now(_delegate);
    ::gc_collect();
}

// Delivery of an event whose guard held: the delegate call inside the trap
// for script exceptions, then one collection step.
#define BB_DELIVER(call)                         \
    do {                                         \
        try {                                    \
            if (_delegate) _delegate->call;      \
        } catch (ThrowableObject* ex) {          \
            Die(ex);                             \
        }                                        \
        gc_collect();                            \
    } while (0)

void BBGame::StartGame() {
    if (_started) return;
    // The flag is set before the delegate runs, so a StartGame reached again from inside the
    // delegate's StartGame is refused.
    _started = true;
    BB_DELIVER(StartGame());
}

void BBGame::SuspendGame() {
    if (!_started || _suspended) return;
    _suspended = true;
    BB_DELIVER(SuspendGame());
}

void BBGame::ResumeGame() {
    if (!_started || !_suspended) return;
    _suspended = false;
    BB_DELIVER(ResumeGame());
}

void BBGame::UpdateGame() {
    if (!_started || _suspended) return;
    BB_DELIVER(UpdateGame());
    // Runs only for a delivered update, after its collection step; a refused update returns above
    // and counts nothing toward the quiet spell.
    bb_heap_AfterUpdate();
}

void BBGame::RenderGame() {
    if (!_started) return;
    BB_DELIVER(RenderGame());
}

void BBGame::KeyEvent(int event, int data) {
    if (!_started) return;
    BB_DELIVER(KeyEvent(event, data));
}

void BBGame::MouseEvent(int event, int data, float x, float y) {
    if (!_started) return;
    BB_DELIVER(MouseEvent(event, data, x, y));
}

void BBGame::TouchEvent(int event, int data, float x, float y) {
    if (!_started) return;
    BB_DELIVER(TouchEvent(event, data, x, y));
}

void BBGame::MotionEvent(int event, int data, float x, float y, float z) {
    if (!_started) return;
    BB_DELIVER(MotionEvent(event, data, x, y, z));
}

void BBGame::DiscardGraphics() {
    if (!_started) return;
    BB_DELIVER(DiscardGraphics());
}

// Clock 145, *nextUpdate 100, period 10: updates move it to 110, 120, 130 and 140, all behind; the
// fourth sets `behind`, one render follows and *nextUpdate becomes 145. The clock is read after
// each update, so time spent updating counts.
void BBGame::CatchUp(BBHostClock* clock, double* nextUpdate, double period) {
    bool behind = false;
    for (int n = 1;; ++n) {
        *nextUpdate += period;
        UpdateGame();
        // An update rate of zero runs exactly one update per call and never resets the schedule.
        if (!_updateRate || *nextUpdate - clock->Time() > 0) break;
        if (n == 4) {
            behind = true;
            break;
        }
    }
    RenderGame();
    if (behind && _updateRate) *nextUpdate = clock->Time();
}
