// Process entry in the browser: the WebGL context on the page's canvas, the
// canvas as the window seam, the page's events into the host and the
// animation frame loop.
//
// The page's life: a page that is hidden (another tab in front, the window
// minimised) suspends the game, which saves, and a shown one resumes it.
// Closing the tab or leaving the page hides it first; "pagehide", which
// comes then too, suspends a game that is not suspended yet, so the last
// game is stored before the page goes. A save is complete when it returns
// (host/web/storage.cpp), so nothing is left to write after that.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/keys.h"
#include "host/paths.h"
#include "host/web/web_host.h"

namespace {

const char kCanvas[] = "#canvas";

// The canvas as the window. Its size in device pixels is brought in line
// with its size on the page at every poll.
class BBWebWindow : public BBHostWindow {
public:
    void InstallCallbacks() override;
    void PollEvents() override { FitCanvas(); }
    void WaitEvents() override {}
    bool Opened() override { return true; }
    bool Active() override { return !hidden_; }
    bool Iconified() override { return hidden_; }
    void GetMousePos(int* x, int* y) override {
        *x = mouseX_;
        *y = mouseY_;
    }
    void GetWindowSize(int* width, int* height) override {
        *width = width_;
        *height = height_;
    }
    void SwapBuffers() override {}  // the browser shows the frame when the callback returns
    // Gamepads through the page's Gamepad API, sampled when asked: the
    // first four pads with the standard mapping, their buttons in the
    // desktop's numbering (WebPadButtons) and their axes as the standard
    // mapping orders them (left stick x, y, right stick x, y).
    bool JoystickPresent(int port) override { return Pad(port, nullptr); }
    int JoystickAxes(int port, float* axes, int max) override {
        EmscriptenGamepadEvent pad;
        if (!Pad(port, &pad)) return 0;
        int n = pad.numAxes < max ? pad.numAxes : max;
        for (int i = 0; i < n; ++i) axes[i] = float(pad.axis[i]);
        return n;
    }
    int JoystickButtons(int port, unsigned char* buttons, int max) override {
        EmscriptenGamepadEvent pad;
        if (!Pad(port, &pad)) return 0;
        bool down[64] = {};
        const int n = pad.numButtons < 64 ? pad.numButtons : 64;
        for (int i = 0; i < n; ++i) down[i] = pad.digitalButton[i] != 0;
        return WebPadButtons(down, n, buttons, max);
    }

    // Canvas size on the page times the device pixel ratio, set on the
    // canvas when it changed and the page has the art for it.
    void FitCanvas();
    // Page pixels (relative to the canvas) to device pixels of the canvas.
    void ToCanvas(long pageX, long pageY, int* x, int* y) const {
        *x = int(std::floor(double(pageX) * scaleX_));
        *y = int(std::floor(double(pageY) * scaleY_));
    }

    bool hidden_ = false;
    int mouseX_ = 0, mouseY_ = 0;

    // The pad at `port` (the page's gamepads in order, standard mapping
    // only), sampled afresh for port 0; false when there is none.
    static bool Pad(int port, EmscriptenGamepadEvent* out) {
        if (port < 0 || port > 3) return false;
        if (port == 0 && emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return false;
        const int count = emscripten_get_num_gamepads();
        int seen = 0;
        for (int i = 0; i < count; ++i) {
            EmscriptenGamepadEvent pad;
            if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS) continue;
            if (!pad.connected || std::strcmp(pad.mapping, "standard") != 0) continue;
            if (seen++ < port) continue;
            if (out) *out = pad;
            return true;
        }
        return false;
    }

private:
    int width_ = 0, height_ = 0;
    double scaleX_ = 1, scaleY_ = 1;
};

BBWebWindow* gWindow = nullptr;

void BBWebWindow::FitCanvas() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    double ratio = emscripten_get_device_pixel_ratio();
    if (!(ratio > 0)) ratio = 1;
    int w = int(std::lround(cssW * ratio)), h = int(std::lround(cssH * ratio));
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    // The first size is taken as it is; a later one waits until the page
    // has the art of its scale (page/boot.js), meanwhile the browser
    // stretches the canvas as it stands.
    if ((w != width_ || h != height_) &&
        (width_ == 0 || EM_ASM_INT({ return Module.zorbelArtReady ? Module.zorbelArtReady($0, $1) : 1; }, w, h))) {
        emscripten_set_canvas_element_size(kCanvas, w, h);
        width_ = w;
        height_ = h;
    }
    scaleX_ = cssW > 0 ? width_ / cssW : ratio;
    scaleY_ = cssH > 0 ? height_ / cssH : ratio;
}

// --- page events ---------------------------------------------------------

EM_BOOL OnKeyEvent(int type, const EmscriptenKeyboardEvent* e, void*) {
    BBWebGame* game = BBWebGame::_webGame;
    if (!game) return EM_FALSE;
    bool pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // Characters typed with Ctrl, Alt or Meta are the browser's shortcuts.
    bool shortcut = e->ctrlKey || e->altKey || e->metaKey;
    int text = pressed && !shortcut ? WebKeyText(e->key) : 0;
    const Key key = WebLayoutKey(e->code, e->key);
    game->OnKey(key, pressed, text);
    // F11 asks the page for full screen and back (page/boot.js). The page
    // keeps the other function keys and the shortcuts (reload, developer
    // tools); F1 (how to play) and every other key are the game's alone.
    bool functionKey = key > Key::F1 && key <= Key::F25 && key != Key::F11;
    return (key != Key::Unknown || text) && !shortcut && !functionKey;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    BBWebGame* game = BBWebGame::_webGame;
    if (!game || !gWindow) return EM_FALSE;
    int x = 0, y = 0;
    gWindow->ToCanvas(e->targetX, e->targetY, &x, &y);
    gWindow->mouseX_ = x;
    gWindow->mouseY_ = y;
    // The page numbers the buttons left, middle, right.
    static const int kButton[3] = {0, 2, 1};
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e->button > 2) return EM_FALSE;
            game->OnMouseButton(kButton[e->button], type == EMSCRIPTEN_EVENT_MOUSEDOWN, x, y);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            game->OnMousePos(x, y);
            return EM_TRUE;
    }
    return EM_FALSE;
}

EM_BOOL OnTouchEvent(int type, const EmscriptenTouchEvent* e, void*) {
    BBWebGame* game = BBWebGame::_webGame;
    if (!game || !gWindow) return EM_FALSE;
    int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? 0
                : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? 1
                                                     : 2;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        int x = 0, y = 0;
        gWindow->ToCanvas(t.targetX, t.targetY, &x, &y);
        game->OnTouch(int(t.identifier), phase, x, y);
    }
    // Handled here, so the page makes no mouse events of the touches.
    return EM_TRUE;
}

void SetHidden(bool hidden) {
    if (gWindow) gWindow->hidden_ = hidden;
    if (BBWebGame* game = BBWebGame::_webGame) game->CheckWindowState();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    SetHidden(e->hidden != 0);
    return EM_FALSE;
}

}  // namespace

// "pagehide" (the page is closed, left or put in the back-forward cache)
// and "pageshow" (it is shown again), from the listeners InstallCallbacks
// adds to the page.
extern "C" EMSCRIPTEN_KEEPALIVE void zorbel_page_hide() { SetHidden(true); }
extern "C" EMSCRIPTEN_KEEPALIVE void zorbel_page_show() {
    EmscriptenVisibilityChangeEvent v;
    if (emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS) SetHidden(v.hidden != 0);
}

namespace {

EM_BOOL OnAnimationFrame(double, void*) {
    BBWebGame* game = BBWebGame::_webGame;
    if (!game) return EM_FALSE;
    // The page fetches most of the art once the first frame is up
    // (page/boot.js); the loader waits while it is on its way.
    game->SetArtArriving(EM_ASM_INT({ return Module.zorbelArtArriving ? Module.zorbelArtArriving() : 0; }) != 0);
    return game->Frame() ? EM_TRUE : EM_FALSE;
}

void BBWebWindow::InstallCallbacks() {
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, nullptr, EM_TRUE, OnKeyEvent);
    emscripten_set_keyup_callback(page, nullptr, EM_TRUE, OnKeyEvent);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouchEvent);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouchEvent);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouchEvent);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouchEvent);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    EM_ASM({
        window.addEventListener("pagehide", function() { Module["_zorbel_page_hide"](); });
        window.addEventListener("pageshow", function() { Module["_zorbel_page_show"](); });
    });
    EmscriptenVisibilityChangeEvent v;
    if (emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS) hidden_ = v.hidden != 0;
}

// A save reached the page's storage: the page's hook (boot.js) counts it.
void NoteStateSaved() {
    EM_ASM({ if (Module.onStorageWritten) Module.onStorageWritten(); });
}

bool CreateContext() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    // The renderer needs no WebGL extension: turning on every one the
    // browser offers (forty-odd calls) is work the start can do without.
    attrs.enableExtensionsByDefault = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &attrs);
    if (ctx <= 0) return false;
    emscripten_webgl_make_context_current(ctx);
    // The OpenGL 1 emulation sets itself up on the new context.
    EM_ASM({
        Module.useWebGL = true;
        Browser.moduleContextCreatedCallbacks.forEach(function(callback) { callback(); });
    });
    return true;
}

}  // namespace

// The page's date, time and clipboard. The browser's clock in its local
// time zone; "today" in the page's address ("?today=2026-12-13"), where
// tests fix the day, stands for the date.
EM_JS(int, page_local_time, (char* out, int size), {
    var d = new Date();
    var two = function(n) { return (n < 10 ? "0" : "") + n; };
    var date = ("000" + d.getFullYear()).slice(-4) + "-" + two(d.getMonth() + 1) + "-" + two(d.getDate());
    try {
        var fixed = new URLSearchParams(window.location.search).get("today");
        if (fixed && /^[0-9]{4}-[0-9]{2}-[0-9]{2}$/.test(fixed)) date = fixed;
    } catch (e) {
    }
    stringToUTF8(date + " " + two(d.getHours()) + ":" + two(d.getMinutes()) + ":" + two(d.getSeconds()), out, size);
    return 0;
});

// The share sheet where the browser offers one, else the clipboard; the
// page's hook Module.onTextCopied(text) hears of each hand-over.
EM_JS(int, page_copy_text, (const char* utf8), {
    var text = UTF8ToString(utf8);
    var told = function() { if (Module.onTextCopied) Module.onTextCopied(text); };
    try {
        if (navigator.share && !Module.noShareSheet) {
            navigator.share({ text: text }).then(told, function() {});
            return 0;
        }
        if (navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(text).then(told, function(e) {
                console.warn("Zorbel: the clipboard refused the text: " + e);
            });
            return 0;
        }
    } catch (e) {
        console.warn("Zorbel: no clipboard: " + e);
    }
    return -1;
});

// The browser's languages, best first (navigator.languages), separated by
// spaces: "fr-FR fr en-US".
EM_JS(int, page_languages, (char* out, int size), {
    var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    stringToUTF8(Array.prototype.join.call(list, " "), out, size);
    return 0;
});

namespace {

// The browser host with the page's date, clipboard and languages (the
// translations themselves are files of the data package, read as on the
// desktop).
class BBPageGame : public BBWebGame {
public:
    // The page's AudioContext is made at the first sound, after the first
    // click, tap or key (browsers start no sound before one): the start
    // does not wait for it.
    bool OpensAudioAtFirstSound() override { return true; }
    // WebGL takes every texture the renderer makes, and asking it for an
    // error waits for the GPU: a sheet's upload held the loader's update.
    bool ChecksNewTextures() override { return false; }
    std::vector<std::string> PreferredLanguages() override {
        char buf[512] = {0};
        page_languages(buf, sizeof buf);
        std::vector<std::string> out;
        std::string all = buf;
        for (size_t at = 0; at < all.size();) {
            size_t space = all.find(' ', at);
            if (space == std::string::npos) space = all.size();
            if (space > at) out.push_back(all.substr(at, space - at));
            at = space + 1;
        }
        return out;
    }
    String LocalTime() override {
        char buf[32] = {0};
        page_local_time(buf, sizeof buf);
        return String(buf);
    }
    int CopyText(const char* utf8) override { return utf8 ? page_copy_text(utf8) : -1; }
};

}  // namespace

int bb_host_main(int argc, const char** argv) {
    // The data packages put the data folder and the translations at the
    // file system's root; the page's own folder "/save" is the start folder.
    BBHostLocations at = bb_build_folder_locations();
    at.dataDir = "/data";
    at.localeDir = "/locale";
    bb_set_locations(at);
    if (!CreateContext()) {
        std::printf("WebGL context creation failed\n");
        std::fflush(stdout);
        EM_ASM({ if (Module.onFatal) Module.onFatal("webgl"); });
        return -1;
    }
    gWindow = new BBWebWindow();
    gWindow->FitCanvas();
    BBWebGame* game = new BBPageGame();
    game->SetHostWindow(gWindow);
    game->_onStateSaved = NoteStateSaved;
    try {
        bb_std_main(argc, argv);
    } catch (ThrowableObject* ex) {
        game->Die(ex);
    }
    if (!game->Delegate()) return 0;
    gWindow->InstallCallbacks();
    game->StartGame();
    game->RenderGame();
    EM_ASM({ if (Module.onGameStarted) Module.onGameStarted(); });
    emscripten_request_animation_frame_loop(OnAnimationFrame, nullptr);
    return 0;
}
