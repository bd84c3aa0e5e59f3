// The browser host's decisions without a browser: the animation-frame loop,
// the page's touch points and keys, driven through the scripted clock and
// window.
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/keys.h"
#include "host/web/web_host.h"
#include "tests/host/host_test_util.h"
#include "tests/host/web_storage_memory.h"

namespace {

using V = std::vector<std::string>;

struct WebRig {
    std::vector<std::string> log;
    FakeClock clock;
    FakeWindow window;
    BBWebGame game;
    RecordingDelegate* delegate;

    WebRig() {
        game.SetClock(&clock);
        game.SetHostWindow(&window);
        delegate = new RecordingDelegate();
        delegate->log = &log;
        delegate->clock = &clock;
        game.SetDelegate(delegate);
        game.StartGame();
        log.clear();
    }
    ~WebRig() { game.SetDelegate(nullptr); }

    // One animation frame at time t; returns what it delivered.
    V FrameAt(double t) {
        clock.now = t;
        log.clear();
        EXPECT_TRUE(game.Frame());
        return log;
    }
};

TEST(WebLoop, FramesRunTheDueUpdatesThenOneRender) {
    WebRig r;
    r.game.SetUpdateRate(50);  // 20 ms; first update due at 20 ms
    EXPECT_EQ(r.FrameAt(0.010), V{}) << "nothing due: no render either";
    EXPECT_EQ(r.FrameAt(0.020), (V{"update", "render"}));
    // 45 ms: due at 40 only (60 is in the future).
    EXPECT_EQ(r.FrameAt(0.045), (V{"update", "render"}));
    // 105 ms: due at 60, 80, 100.
    EXPECT_EQ(r.FrameAt(0.105), (V{"update", "update", "update", "render"}));
    // A stall of a second: four updates, one render, the backlog dropped, so
    // the next frame runs one update, not the missing forty-odd.
    EXPECT_EQ(r.FrameAt(1.105), (V{"update", "update", "update", "update", "render"}));
    EXPECT_EQ(r.FrameAt(1.110), (V{"update", "render"}));
    EXPECT_EQ(r.FrameAt(1.120), V{});
    EXPECT_EQ(r.FrameAt(1.130), (V{"update", "render"}));
}

TEST(WebLoop, HiddenPageSuspendsOnceAndShownResumesWithoutCatchUp) {
    WebRig r;
    r.game.SetUpdateRate(50);
    EXPECT_EQ(r.FrameAt(0.020), (V{"update", "render"}));
    r.window.iconified = true;
    r.log.clear();
    r.game.CheckWindowState();  // the page's visibility change
    EXPECT_EQ(r.log, V{"suspend"});
    EXPECT_EQ(r.FrameAt(0.5), V{}) << "hidden: neither updates nor renders";
    r.window.iconified = false;
    EXPECT_EQ(r.FrameAt(5.0), (V{"resume", "update", "render"}));
    EXPECT_EQ(r.FrameAt(5.010), V{}) << "next update 20 ms after the resume";
    EXPECT_EQ(r.FrameAt(5.020), (V{"update", "render"}));
}

TEST(WebLoop, RateZeroRendersOnEnteringAndThenOnlyAfterInput) {
    WebRig r;
    EXPECT_EQ(r.FrameAt(0.1), V{"render"});
    EXPECT_EQ(r.FrameAt(0.2), V{});
    r.game.OnMousePos(3, 4);
    EXPECT_EQ(r.FrameAt(0.3), V{"render"});
    EXPECT_EQ(r.FrameAt(0.4), V{});
}

TEST(WebLoop, ClosedWindowStopsTheFrames) {
    WebRig r;
    r.window.opened = false;
    EXPECT_FALSE(r.game.Frame());
    r.game.SetHostWindow(nullptr);
    EXPECT_FALSE(r.game.Frame());
}

TEST(WebInput, TouchPointsTakeTheLowestFreeFinger) {
    WebRig r;
    r.game.OnTouch(17, 0, 10, 20);
    r.game.OnTouch(42, 0, 30, 40);
    r.game.OnTouch(42, 1, 31, 41);
    r.game.OnTouch(17, 2, 11, 21);
    r.game.OnTouch(99, 0, 50, 60);  // finger 0 is free again
    r.game.OnTouch(5, 1, 0, 0);     // never started: ignored
    EXPECT_EQ(r.log, (V{"touch 7 0", "touch 7 1", "touch 9 1", "touch 9 0", "touch 8 0", "touch 7 0"}));
    r.log.clear();
    for (int id = 100; id < 140; ++id) r.game.OnTouch(id, 0, 0, 0);
    // Fingers 0 and 1 are held by 99 and 42; 30 more fit.
    EXPECT_EQ(int(r.log.size()), 30);
    EXPECT_EQ(r.log.back(), "touch 7 31");
}

TEST(WebInput, MouseButtonsAndPositions) {
    WebRig r;
    r.game.OnMouseButton(0, true, 5, 6);
    r.game.OnMouseButton(1, false, 7, 8);
    r.game.OnMouseButton(3, true, 0, 0);  // no such button
    r.game.OnMousePos(9, 10);
    EXPECT_EQ(r.log, (V{"mouse 4 0 5 6", "mouse 5 1 7 8", "mouse 6 -1 9 10"}));
}

TEST(WebInput, KeyNamesToKeys) {
    struct Case {
        const char* code;
        Key key;
    };
    const Case cases[] = {
        {"KeyA", Key::A}, {"KeyZ", Key::Z}, {"Digit0", Key::Digit0}, {"Digit9", Key::Digit9},
        {"F1", Key::F1}, {"F12", Key::F12}, {"F25", Key::F25},
        {"Numpad0", Key::Keypad0}, {"Numpad9", Key::Keypad9}, {"NumpadEnter", Key::KeypadEnter},
        {"ArrowUp", Key::Up}, {"ArrowLeft", Key::Left}, {"Escape", Key::Escape},
        {"Enter", Key::Enter}, {"Backspace", Key::Backspace}, {"Delete", Key::Delete},
        {"ShiftRight", Key::RightShift}, {"ControlLeft", Key::LeftControl}, {"Space", Key::Space},
        {"Quote", Key::Apostrophe}, {"Backquote", Key::Grave}, {"BracketRight", Key::BracketRight},
        // Names the game has no key for, and near misses.
        {"F26", Key::Unknown}, {"F0", Key::Unknown}, {"F01", Key::Unknown}, {"KeyAB", Key::Unknown},
        {"Key", Key::Unknown}, {"Keya", Key::Unknown}, {"Digit10", Key::Unknown},
        {"IntlBackslash", Key::Unknown}, {"PrintScreen", Key::Unknown}, {"", Key::Unknown}, {nullptr, Key::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(int(WebKey(c.code)), int(c.key)) << (c.code ? c.code : "null");
}

TEST(WebInput, KeysArriveAsTheDesktopDeliversThem) {
    WebRig r;
    r.game.OnKey(WebKey("KeyA"), true, WebKeyText("a"));
    r.game.OnKey(WebKey("KeyA"), false, 0);
    r.game.OnKey(WebKey("Enter"), true, WebKeyText("Enter"));
    r.game.OnKey(WebKey("ArrowLeft"), true, WebKeyText("ArrowLeft"));
    r.game.OnKey(WebKey("ShiftLeft"), true, WebKeyText("Shift"));
    r.game.OnKey(WebKey("F13"), true, 0);  // no framework code
    r.game.OnKey(Key::Unknown, true, WebKeyText("\xc3\xa9"));  // a key with no name, typing é
    EXPECT_EQ(r.log, (V{"key 1 65", "key 3 97", "key 2 65", "key 1 13", "key 3 13", "key 1 37",
                        "key 3 65573", "key 1 16", "key 3 233"}));
}

TEST(WebInput, TypedCharacterOfAKeyName) {
    struct Case {
        const char* key;
        int text;
    };
    const Case cases[] = {
        {"a", 'a'}, {"Z", 'Z'}, {" ", 32}, {"\xc3\xa9", 0xE9}, {"\xe2\x82\xac", 0x20AC},
        {"\xf0\x9f\x98\x80", 0x1F600}, {"Enter", 0}, {"Shift", 0}, {"", 0}, {"\x7f", 0},
        {"\xc3", 0}, {"\xe2\x82", 0}, {"\x80", 0}, {nullptr, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(WebKeyText(c.key), c.text) << (c.key ? c.key : "null");
}

std::string Utf8(const String& s) {
    std::vector<unsigned char> bytes;
    s.Save(bytes);
    return std::string(bytes.begin(), bytes.end());
}

// The state text's promises over the page's storage: a save is stored when
// it returns 0; a refused write returns -1, keeps the old text and is
// reported once until a save succeeds again; a text that could not be read
// (storage refused, or over 1 MiB) is never replaced.
TEST(WebState, SavesKeepTheHostsPromisesOverThePagesStorage) {
    using web_storage_memory::storage;
    storage = web_storage_memory::Storage{};
    BBWebGame game;
    int saved = 0;
    EXPECT_EQ(game.LoadState().Length(), 0) << "nothing stored yet";
    ASSERT_EQ(game.SaveState(String("1|2|")), 0);
    EXPECT_EQ(storage.text, "1|2|");
    EXPECT_EQ(Utf8(game.LoadState()), "1|2|");

    storage.refuseWrites = true;
    EXPECT_EQ(game.SaveState(String("3|")), -1);
    EXPECT_EQ(game.SaveState(String("4|")), -1);
    EXPECT_EQ(storage.reports, 1) << "reported once";
    EXPECT_EQ(storage.text, "1|2|") << "the old text is kept";
    storage.refuseWrites = false;
    EXPECT_EQ(game.SaveState(String("5|")), 0);
    storage.refuseWrites = true;
    EXPECT_EQ(game.SaveState(String("6|")), -1);
    EXPECT_EQ(storage.reports, 2) << "a failure after a success is reported again";
    storage.refuseWrites = false;

    storage.unreadable = true;
    EXPECT_EQ(game.LoadState().Length(), 0);
    storage.unreadable = false;
    saved = storage.writes;
    EXPECT_EQ(game.SaveState(String("7|")), -1) << "what could not be read is never replaced";
    EXPECT_EQ(storage.writes, saved);

    storage.text = std::string((1 << 20) + 1, '9');
    EXPECT_EQ(game.LoadState().Length(), 0);
    EXPECT_EQ(game.SaveState(String("8|")), -1);
    EXPECT_EQ(storage.text.size(), size_t((1 << 20) + 1));
    storage.text = "9|";
    EXPECT_EQ(Utf8(game.LoadState()), "9|");
    EXPECT_EQ(game.SaveState(String("10|")), 0) << "a readable text may be replaced again";
    EXPECT_EQ(storage.text, "10|");
}

// Files beside the state text keep the same promises under their own keys:
// a round trip, appends that keep the earlier lines (and end a cut last
// line first), removal, a text that could not be read never replaced, added
// to or removed, and names that are not plain file names refused.
TEST(WebState, FilesBesideTheStateTextKeepTheSamePromises) {
    using web_storage_memory::sides;
    using web_storage_memory::storage;
    storage = web_storage_memory::Storage{};
    sides.clear();
    BBWebGame game;
    const String kGame(".gorvangame");
    EXPECT_EQ(game.LoadSideFile(kGame).Length(), 0) << "nothing stored yet";
    ASSERT_EQ(game.SaveSideFile(kGame, String("v1\nboard")), 0);
    EXPECT_EQ(sides[".gorvangame"].text, "v1\nboard");
    EXPECT_EQ(Utf8(game.LoadSideFile(kGame)), "v1\nboard");
    EXPECT_FALSE(storage.present) << "the state text is another key";

    const String kLog(".gorvanlog");
    sides[".gorvanlog"].text = "a\nb";  // the last line lacks its end
    sides[".gorvanlog"].present = true;
    ASSERT_EQ(game.AppendSideFile(kLog, String("c")), 0);
    ASSERT_EQ(game.AppendSideFile(kLog, String("d")), 0);
    EXPECT_EQ(sides[".gorvanlog"].text, "a\nb\nc\nd\n");
    EXPECT_EQ(game.AppendSideFile(kLog, String("e\nf")), -1) << "one line at a time";
    EXPECT_EQ(sides[".gorvanlog"].text, "a\nb\nc\nd\n");

    sides[".gorvanlog"].unreadable = true;
    EXPECT_EQ(game.LoadSideFile(kLog).Length(), 0);
    sides[".gorvanlog"].unreadable = false;
    EXPECT_EQ(game.AppendSideFile(kLog, String("g")), -1) << "what could not be read is not added to";
    EXPECT_EQ(game.SaveSideFile(kLog, String("h")), -1) << "nor replaced";
    EXPECT_EQ(game.RemoveSideFile(kLog), -1) << "nor removed";
    EXPECT_TRUE(sides[".gorvanlog"].present);
    EXPECT_EQ(sides[".gorvanlog"].text, "a\nb\nc\nd\n");
    // Read again, and readable: it may go.
    EXPECT_EQ(Utf8(game.LoadSideFile(kLog)), "a\nb\nc\nd\n");
    ASSERT_EQ(game.RemoveSideFile(kLog), 0);
    EXPECT_FALSE(sides[".gorvanlog"].present);

    ASSERT_EQ(game.RemoveSideFile(kGame), 0);
    EXPECT_FALSE(sides[".gorvangame"].present);
    EXPECT_EQ(game.LoadSideFile(kGame).Length(), 0);
    EXPECT_EQ(game.RemoveSideFile(kGame), 0) << "removing what is gone succeeds";

    for (const char* bad : {"", ".", "..", "a/b", ".gorvanstate", ".gorvanstate.damaged"}) {
        SCOPED_TRACE(bad);
        const size_t before = sides.size();
        EXPECT_EQ(game.SaveSideFile(String(bad), String("x")), -1);
        EXPECT_EQ(game.AppendSideFile(String(bad), String("x")), -1);
        EXPECT_EQ(game.LoadSideFile(String(bad)).Length(), 0);
        EXPECT_EQ(sides.size(), before) << "no key is touched";
    }
    EXPECT_FALSE(storage.present) << "the state text is never written through a side name";
}

}  // namespace

// Keys count by what the player's layout prints, as on the desktop: a key
// typing a Latin letter is that letter's key; a letter's place typing an
// ASCII character with a key of its own is that character's key; anything
// else is the key's place.
TEST(WebInput, KeysCountByWhatTheLayoutPrints) {
    struct Case {
        const char* code;
        const char* key;
        Key want;
    } cases[] = {
        {"KeyW", "z", Key::Z},        {"KeyZ", "w", Key::W},       {"KeyQ", "a", Key::A},
        {"KeyA", "Q", Key::Q},        {"KeyM", ",", Key::Comma},  {"Semicolon", "m", Key::M},
        {"Digit1", "&", Key::Digit1}, {"Digit2", "2", Key::Digit2}, {"KeyD", "\xd0\xb2", Key::D},
        {"Enter", "Enter", Key::Enter}, {"F1", "F1", Key::F1},     {"Space", " ", Key::Space},
        {"KeyA", nullptr, Key::A},    {"KeyA", "", Key::A},       {"Numpad1", "1", Key::Keypad1},
    };
    for (const Case& c : cases) EXPECT_EQ(int(WebLayoutKey(c.code, c.key)), int(c.want)) << c.code;
}

// A standard gamepad's buttons in the desktop's numbering.
TEST(WebInput, StandardPadButtonsInTheDesktopsNumbering) {
    struct Case {
        std::vector<int> held;  // standard button numbers
        std::vector<int> want;  // desktop button numbers held
    } cases[] = {
        {{0}, {0}}, {{1}, {1}}, {{8}, {7}}, {{9}, {7}}, {{12}, {9}}, {{13}, {11}}, {{14}, {8}}, {{15}, {10}},
        {{6, 7, 10, 11, 16}, {}}, {{0, 15}, {0, 10}},
    };
    for (const Case& c : cases) {
        bool down[17] = {};
        for (int b : c.held) down[b] = true;
        unsigned char buttons[32];
        std::memset(buttons, 9, sizeof buttons);
        const int n = WebPadButtons(down, 17, buttons, 32);
        std::vector<int> got;
        for (int i = 0; i < n; ++i) {
            if (buttons[i]) got.push_back(i);
        }
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(n, 12);
    }
}
