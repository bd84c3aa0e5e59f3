// BBBackend: the schedule, the loop's decisions and input delivery shared by
// every backend.
#include "host/backend.h"

// Keeps the update schedule against a swappable clock, decides each turn of the loop, and turns
// keys, the close button and mouse input into the delegate's numbered events. SetUpdateRate,
// NextTurn and RunDueUpdates share _clock, _nextUpdate and _updatePeriod, and the first update
// falls one period after the rate is set.
BBBackend::BBBackend(BBHostClock* defaultClock)
    : _iconified(false),
      _nextUpdate(0),
      _updatePeriod(0),
      _clock(defaultClock),
      _defaultClock(defaultClock) {}

void BBBackend::SetClock(BBHostClock* clock) { _clock = clock ? clock : _defaultClock; }

void BBBackend::SetUpdateRate(int updateRate) {
    BBGame::SetUpdateRate(updateRate);
    if (_updateRate) {
        // At rate 60 the period is 1/60 ≈ 0.0167 s, so the first update is due that long after
        // now.
        _updatePeriod = 1.0 / _updateRate;
        _nextUpdate = _clock->Time() + _updatePeriod;
    }
}

// For example, 1.2347 s gives 1234.
int BBBackend::Millisecs() { return int(_clock->Time() * 1000.0); }

void BBBackend::CheckWindowState() {
    BBHostWindow* w = _hostWindow;
    if (!w) return;
    if (w->Iconified()) {
        if (!_suspended) {
            _iconified = true;
            SuspendGame();
        }
    } else if (w->Active() && _suspended) {
        _iconified = false;
        ResumeGame();
        _nextUpdate = _clock->Time();  // no catch-up for the time away
    }
}

BBBackend::Turn BBBackend::NextTurn() {
    CheckWindowState();
    if (!_updateRate || _suspended) return Turn::Wait;
    // A due time equal to now gives Update, not Sleep.
    if (_nextUpdate - _clock->Time() > 0) return Turn::Sleep;
    return Turn::Update;
}

void BBBackend::DeliverKey(Key key, bool pressed) {
    const int code = FrameworkKeyCode(key);
    if (!code) return;
    if (!pressed) {
        KeyEvent(2, code);
        return;
    }
    KeyEvent(1, code);
    if (int chr = KeyToChar(code)) KeyEvent(3, chr);
}

void BBBackend::DeliverClose() {
    KeyEvent(1, KeyCodes::Close);
    KeyEvent(2, KeyCodes::Close);
}

void BBBackend::DeliverMouseButton(int button, bool pressed, float x, float y) {
    if (button < 0 || button > 2) return;
    MouseEvent(pressed ? 4 : 5, button, x, y);
}

void BBBackend::DeliverMouseMove(float x, float y) { MouseEvent(6, -1, x, y); }
