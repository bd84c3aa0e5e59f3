// BBWebGame: the frame-driven main loop and input (the state text is in
// storage.cpp).
#include <chrono>
#include <vector>

#include "host/keys.h"
#include "host/web/web_host.h"

namespace {

class SteadyClock : public BBHostClock {
public:
    SteadyClock() : base_(std::chrono::steady_clock::now()) {}
    double Time() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - base_).count();
    }
    void SleepUntil(double) override {}

private:
    std::chrono::steady_clock::time_point base_;
};

BBHostClock* DefaultClock() {
    static SteadyClock clock;
    return &clock;
}

}  // namespace

BBWebGame* BBWebGame::_webGame = nullptr;

BBWebGame::BBWebGame()
    : _iconified(false),
      _windowEvent(false),
      _idle(false),
      _nextUpdate(0),
      _updatePeriod(0),
      _clock(DefaultClock()) {
    for (int& f : _finger) f = -1;
    _webGame = this;
}

BBWebGame::~BBWebGame() {
    if (_webGame == this) _webGame = nullptr;
}

void BBWebGame::SetClock(BBHostClock* clock) { _clock = clock ? clock : DefaultClock(); }

void BBWebGame::SetUpdateRate(int updateRate) {
    BBGame::SetUpdateRate(updateRate);
    if (_updateRate) {
        _updatePeriod = 1.0 / _updateRate;
        _nextUpdate = _clock->Time() + _updatePeriod;
    }
}

int BBWebGame::Millisecs() { return int(_clock->Time() * 1000.0); }

String BBWebGame::PathToFilePath(String path) {
    static const String kData("gorvan://data/");
    if (path.StartsWith(kData)) return String("/data/") + path.Slice(kData.Length());
    return bb_host_LocalFilePath(path);
}

void BBWebGame::UpdateGame() {
    BBGame::UpdateGame();
    ++_updates;
}

// ---------------------------------------------------------------------------
// The state text (the page's storage: storage.cpp)

namespace {

// No state text comes near this; anything larger is not the game's.
const int kMaxStateBytes = 1 << 20;

bool gSaveReported = false;     // a failed save was reported since the last success
bool gStateUnreadable = false;  // the last load could not read the storage

}  // namespace

String BBWebGame::LoadState() {
    const int length = zorbel_storage_length();
    gStateUnreadable = length < -1 || length > kMaxStateBytes;
    if (length > kMaxStateBytes) zorbel_storage_too_large();
    if (length <= 0 || gStateUnreadable) return String();
    std::vector<char> bytes(size_t(length) + 1);
    zorbel_storage_copy(bytes.data(), length + 1);
    return String::Load(reinterpret_cast<const unsigned char*>(bytes.data()), length);
}

int BBWebGame::SaveState(String state) {
    // Stored text that could not be read is never replaced.
    if (gStateUnreadable) return -1;
    std::vector<unsigned char> bytes;
    state.Save(bytes);
    if (zorbel_storage_write(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), !gSaveReported) != 0) {
        gSaveReported = true;
        return -1;
    }
    gSaveReported = false;
    if (_onStateSaved) _onStateSaved();
    return 0;
}

// ---------------------------------------------------------------------------
// Main loop

void BBWebGame::CheckWindowState() {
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

bool BBWebGame::Frame() {
    BBHostWindow* w = _hostWindow;
    if (!w) return false;
    w->PollEvents();
    if (!w->Opened()) return false;

    CheckWindowState();

    if (!_updateRate || _suspended) {
        // The desktop renders on entering this state and then once per batch
        // of window events.
        if (!_iconified && (!_idle || _windowEvent)) RenderGame();
        _idle = true;
        _windowEvent = false;
        return true;
    }
    _idle = false;
    _windowEvent = false;

    if (_nextUpdate - _clock->Time() > 0) return true;  // not due: the next frame

    CatchUp(_clock, &_nextUpdate, _updatePeriod);
    return true;
}

// ---------------------------------------------------------------------------
// Input

void BBWebGame::OnKey(int legacyKey, bool pressed, int text) {
    NoteWindowEvent();
    int code = TranslateLegacyKey(legacyKey);
    if (code) {
        if (!pressed) {
            KeyEvent(2, code);
            return;
        }
        KeyEvent(1, code);
        if (int chr = KeyToChar(code)) KeyEvent(3, chr);
    }
    // The typed character comes after the key, as the desktop's character
    // callback follows its key callback.
    if (pressed && text) KeyEvent(3, text);
}

void BBWebGame::OnMouseButton(int button, bool pressed, int x, int y) {
    NoteWindowEvent();
    if (button < 0 || button > 2) return;
    MouseEvent(pressed ? 4 : 5, button, float(x), float(y));
}

void BBWebGame::OnMousePos(int x, int y) {
    NoteWindowEvent();
    MouseEvent(6, -1, float(x), float(y));
}

void BBWebGame::OnTouch(int identifier, int phase, int x, int y) {
    NoteWindowEvent();
    int finger = -1;
    for (int i = 0; i < kFingers; ++i) {
        if (_finger[i] == identifier) {
            finger = i;
            break;
        }
    }
    if (phase == 0) {
        if (finger < 0) {
            for (int i = 0; i < kFingers; ++i) {
                if (_finger[i] == -1) {
                    finger = i;
                    break;
                }
            }
        }
        if (finger < 0) return;
        _finger[finger] = identifier;
        TouchEvent(7, finger, float(x), float(y));
    } else if (finger >= 0) {
        if (phase == 1) {
            TouchEvent(9, finger, float(x), float(y));
        } else {
            TouchEvent(9, finger, float(x), float(y));
            TouchEvent(8, finger, float(x), float(y));
            _finger[finger] = -1;
        }
    }
}

bool BBWebGame::PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                             Array<bool> buttons) {
    BBHostWindow* w = _hostWindow;
    if (!w || !w->JoystickPresent(port)) return false;
    float a[4] = {0, 0, 0, 0};
    unsigned char b[32] = {0};
    w->JoystickAxes(port, a, 4);
    const int nbuttons = w->JoystickButtons(port, b, 32);
    auto put = [](Array<float>& arr, int i, float v) {
        if (i < arr.Length()) arr[i] = v;
    };
    put(joyx, 0, a[0]); put(joyy, 0, a[1]); put(joyx, 1, a[2]); put(joyy, 1, a[3]);
    put(joyz, 0, 0); put(joyz, 1, 0);
    for (int i = 0; i < buttons.Length() && i < 32; ++i) buttons[i] = i < nbuttons && b[i] != 0;
    return true;
}
