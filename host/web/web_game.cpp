// BBWebGame: the frame-driven main loop and input (the state text is in
// storage.cpp).
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "host/paths.h"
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

BBWebGame::BBWebGame() : BBBackend(DefaultClock()), _windowEvent(false), _idle(false) {
    for (int& f : _finger) f = -1;
    _webGame = this;
}

BBWebGame::~BBWebGame() {
    if (_webGame == this) _webGame = nullptr;
}

String BBWebGame::PathToFilePath(String path) { return bb_host_LocalFilePath(path); }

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

// A stored text of at most kMaxStateBytes, or "" (absent, or unreadable:
// *unreadable then set, and a text over the limit reported).
String StoredText(const char* name, bool* unreadable) {
    const int length = zorbel_storage_length(name);
    *unreadable = length < -1 || length > kMaxStateBytes;
    if (length > kMaxStateBytes) zorbel_storage_too_large(name);
    if (length <= 0 || *unreadable) return String();
    std::vector<char> bytes(size_t(length) + 1);
    zorbel_storage_copy(bytes.data(), length + 1);
    return String::Load(reinterpret_cast<const unsigned char*>(bytes.data()), length);
}

struct SideText {
    bool unreadable = false;  // the last load could not read it
    bool reported = false;    // a failed store was reported since the last success
};

std::map<std::string, SideText> gSideTexts;

const char kStateName[] = ".gorvanstate";

}  // namespace

String BBWebGame::LoadState() { return StoredText(kStateName, &gStateUnreadable); }

int BBWebGame::SaveState(String state) {
    // Stored text that could not be read is never replaced.
    if (gStateUnreadable) return -1;
    std::vector<unsigned char> bytes;
    state.Save(bytes);
    if (zorbel_storage_write(kStateName, reinterpret_cast<const char*>(bytes.data()), int(bytes.size()),
                             !gSaveReported) != 0) {
        gSaveReported = true;
        return -1;
    }
    gSaveReported = false;
    if (_onStateSaved) _onStateSaved();
    return 0;
}

String BBWebGame::LoadSideFile(String name) {
    std::string plain;
    if (!bb_side_file_name(name, &plain)) return String();
    return StoredText(plain.c_str(), &gSideTexts[plain].unreadable);
}

int BBWebGame::SaveSideFile(String name, String text) {
    std::string plain;
    if (!bb_side_file_name(name, &plain)) return -1;
    SideText& side = gSideTexts[plain];
    if (side.unreadable) return -1;
    std::vector<unsigned char> bytes;
    text.Save(bytes);
    if (zorbel_storage_write(plain.c_str(), reinterpret_cast<const char*>(bytes.data()), int(bytes.size()),
                             !side.reported) != 0) {
        side.reported = true;
        return -1;
    }
    side.reported = false;
    return 0;
}

int BBWebGame::RemoveSideFile(String name) {
    std::string plain;
    if (!bb_side_file_name(name, &plain)) return -1;
    SideText& side = gSideTexts[plain];
    // A text the last load could not read stays, as a save would leave it.
    if (side.unreadable) return -1;
    if (zorbel_storage_remove(plain.c_str(), !side.reported) != 0) {
        side.reported = true;
        return -1;
    }
    side.reported = false;
    side.unreadable = false;
    return 0;
}

int BBWebGame::AppendSideFile(String name, String line) {
    std::string plain;
    if (!bb_side_file_name(name, &plain)) return -1;
    SideText& side = gSideTexts[plain];
    auto refuse = [&](const char* why) {
        if (!side.reported) std::fprintf(stderr, "Zorbel: a line is not added to %s: %s\n", plain.c_str(), why);
        side.reported = true;
        return -1;
    };
    if (line.Find(String("\n")) >= 0 || line.Find(String("\r")) >= 0) return refuse("it holds a line end");
    bool unreadable = false;
    String text = StoredText(plain.c_str(), &unreadable);
    if (unreadable) side.unreadable = true;
    if (side.unreadable) return -1;  // reported when read
    if (text.Length() > 0 && !text.EndsWith(String("\n"))) text = text + String("\n");
    text = text + line + String("\n");
    std::vector<unsigned char> bytes;
    text.Save(bytes);
    if (int(bytes.size()) > kMaxStateBytes) return refuse("it would grow too large to be the game's");
    return SaveSideFile(name, text);
}

// ---------------------------------------------------------------------------
// Main loop

bool BBWebGame::Frame() {
    BBHostWindow* w = _hostWindow;
    if (!w) return false;
    w->PollEvents();
    if (!w->Opened()) return false;

    const Turn turn = NextTurn();
    if (turn == Turn::Wait) {
        // The desktop renders on entering this state and then once per batch
        // of window events.
        if (!_iconified && (!_idle || _windowEvent)) RenderGame();
        _idle = true;
        _windowEvent = false;
        return true;
    }
    _idle = false;
    _windowEvent = false;

    if (turn == Turn::Update) RunDueUpdates();  // else not due: the next frame
    return true;
}

// ---------------------------------------------------------------------------
// Input

void BBWebGame::OnKey(Key key, bool pressed, int text) {
    NoteWindowEvent();
    DeliverKey(key, pressed);
    // The typed character comes after the key, as the desktop's character
    // callback follows its key callback.
    if (pressed && text) KeyEvent(3, text);
}

void BBWebGame::OnMouseButton(int button, bool pressed, int x, int y) {
    NoteWindowEvent();
    DeliverMouseButton(button, pressed, float(x), float(y));
}

void BBWebGame::OnMousePos(int x, int y) {
    NoteWindowEvent();
    DeliverMouseMove(float(x), float(y));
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
