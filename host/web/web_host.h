// The browser host on Emscripten: the clock, the canvas as the window, the
// main loop driven by the browser's animation frames, input translation from
// the browser's events, the state text kept in the page's storage, and the
// process entry.
//
// The loop makes the desktop loop's decisions at every animation frame
// instead of sleeping between them: updates at the fixed rate, at most four
// to catch up and then one render, the backlog dropped when still behind;
// the game is suspended while the page is hidden and resumed, without
// catch-up, when it is shown again. With rate 0 (or while suspended) a frame
// renders only when input arrived since the previous one.
//
// The window is the canvas: its size in device pixels follows the size the
// page gives it times the device pixel ratio, and mouse and touch positions
// are device pixels of it.
//
// BBWebGame's decisions use only the seams (BBHostClock, BBHostWindow), so
// they run the same without a browser; host/web/entry.cpp connects them to
// the browser.
#ifndef ZORBEL_HOST_WEB_WEB_HOST_H
#define ZORBEL_HOST_WEB_WEB_HOST_H

#include "host/backend.h"

// The page's storage of the state text and the files beside it, each under
// its file name (storage.cpp; the native tests supply an in-memory one).
// Length in UTF-8 bytes, -1 when nothing is stored, -2 when the storage
// cannot be read; the copy fills `size` bytes with the text found by the
// length call just before and a terminating zero; the write returns 0 when
// stored, -1 otherwise (reported on the console when `report` is set), and
// so does the removal; too_large reports a text over the limit.
extern "C" {
int zorbel_storage_length(const char* name);
void zorbel_storage_copy(char* out, int size);
int zorbel_storage_write(const char* name, const char* bytes, int length, int report);
int zorbel_storage_remove(const char* name, int report);
void zorbel_storage_too_large(const char* name);
}

// ---------------------------------------------------------------------------
class BBWebGame : public BBBackend {
public:
    // The default clock is std::chrono::steady_clock, which is the page's
    // performance clock; the loop never sleeps (its SleepUntil returns at
    // once).
    BBWebGame();
    ~BBWebGame() override;

    // As bb_host_LocalFilePath, with the locations the page's entry sets:
    // data from the packaged folder "/data", the rest in the current folder
    // (the persistent one).
    String PathToFilePath(String path) override;
    // The state text in the page's localStorage (storage.cpp tells why),
    // with the desktop's promises: SaveState has stored the text when it
    // returns 0 and reports a failed write on the console (once until the
    // next success) returning -1, the old text then kept; stored text that
    // LoadState could not read (storage refused, or over 1 MiB) is never
    // replaced. After each successful save _onStateSaved is called.
    String LoadState() override;
    int SaveState(String state) override;
    // Files beside the state text, each under its own key, with the same
    // promises (names checked as on the desktop). An append reads the
    // stored text, adds the line and stores the whole text again inside
    // the page's one script task: localStorage has no append of its own,
    // so the earlier lines are rewritten with the same bytes, and a
    // failed store keeps the old text whole.
    String LoadSideFile(String name) override;
    int SaveSideFile(String name, String text) override;
    int RemoveSideFile(String name) override;
    int AppendSideFile(String name, String line) override;
    // Each update as every host runs it, counted in _updates.
    void UpdateGame() override;
    // The window's pad at `port`: false (arrays untouched) when there is
    // none; otherwise the first stick's x, y in joyx/joyy[0], the second's
    // in [1], z 0, and the buttons in the desktop's numbering.
    bool PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                      Array<bool> buttons) override;

    // One animation frame: the window state (suspend / resume), then the
    // updates that are due and a render. Returns false once the window is
    // gone (the loop stops).
    bool Frame();
    // The page's visibility change calls CheckWindowState at once, since
    // hidden pages get no animation frames.

    // Input, already in the host's numbering; the page's event handlers
    // call these.
    //   OnKey: the key (host/keys.h), pressed or released, `text` the
    //   character the key types (0 for none).
    void OnKey(Key key, bool pressed, int text);
    void OnMouseButton(int button, bool pressed, int x, int y);  // 0 left, 1 right, 2 middle
    void OnMousePos(int x, int y);
    // A touch point of the browser (its identifier) began, moved or ended.
    // Each is given the lowest free finger number while it lasts; points
    // beyond the 32 fingers are ignored.
    void OnTouch(int identifier, int phase, int x, int y);  // phase 0 start, 1 move, 2 end
    // Some input arrived (a render is due with rate 0).
    void NoteWindowEvent() { _windowEvent = true; }

    // Called after each successful SaveState; the entry tells the page.
    void (*_onStateSaved)() = nullptr;
    // Updates run so far. The page reads it as Module._zorbel_updates(), a
    // read-only hook the browser tests wait on.
    int _updates = 0;

    static BBWebGame* _webGame;  // the one browser host
    static const int kFingers = 32;

    bool _windowEvent;
    bool _idle;  // the previous frame neither updated nor was due to
    int _finger[kFingers];  // touch identifier per finger, -1 when free
};

// Browser key name (KeyboardEvent.code, e.g. "KeyA", "ArrowUp") to the key
// it names; Key::Unknown for keys the game has no use for. The names give the
// key's place on the keyboard, as GLFW's numbers do.
Key WebKey(const char* code);

// The key as the player's layout prints it, as the desktop counts keys
// (LayoutKey): a key that types a single Latin letter (KeyboardEvent.key) is
// that letter's key wherever it sits; a key in a letter's place that types
// an ASCII character with a key of its own (",", ";", ...) is that
// character's key; every other key is its place (KeyboardEvent.code).
Key WebLayoutKey(const char* code, const char* key);

// A standard-mapping gamepad's buttons (Gamepad API order: A, B, X, Y,
// LB, RB, LT, RT, Back/Select, Start, LS, RS, d-pad up, down, left, right)
// in the desktop's numbering: 0 A, 1 B, 2 X, 3 Y, 4 LB, 5 RB, 7 Back/Select
// (and Start), 8 left, 9 up, 10 right, 11 down. Writes `max` entries at
// most (1 held) and returns how many it wrote.
int WebPadButtons(const bool* down, int count, unsigned char* buttons, int max);

// The character a key press types, from KeyboardEvent.key: its code point
// when the name is one character (UTF-8), otherwise 0 ("Enter", "Shift").
int WebKeyText(const char* key);

#endif
