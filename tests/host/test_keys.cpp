// Keyboard, mouse, close button and joystick translation.
#include <GLFW/glfw3.h>

#include "host/keys.h"
#include "tests/host/host_test_util.h"

namespace {

struct KeyCase {
    int glfwKey;
    int code;
};

// Every key that reaches the framework, by GLFW 3 key number.
const KeyCase kDelivered[] = {
    {GLFW_KEY_SPACE, 32}, {GLFW_KEY_0, 48}, {GLFW_KEY_5, 53}, {GLFW_KEY_9, 57},
    {GLFW_KEY_A, 65}, {GLFW_KEY_M, 77}, {GLFW_KEY_Z, 90},
    {GLFW_KEY_SEMICOLON, 186}, {GLFW_KEY_EQUAL, 187}, {GLFW_KEY_COMMA, 188},
    {GLFW_KEY_MINUS, 189}, {GLFW_KEY_PERIOD, 190}, {GLFW_KEY_SLASH, 191},
    {GLFW_KEY_GRAVE_ACCENT, 192}, {GLFW_KEY_LEFT_BRACKET, 219}, {GLFW_KEY_BACKSLASH, 220},
    {GLFW_KEY_RIGHT_BRACKET, 221}, {GLFW_KEY_APOSTROPHE, 222},
    {GLFW_KEY_ESCAPE, 27},
    {GLFW_KEY_F1, 112}, {GLFW_KEY_F2, 113}, {GLFW_KEY_F3, 114}, {GLFW_KEY_F4, 115},
    {GLFW_KEY_F5, 116}, {GLFW_KEY_F6, 117}, {GLFW_KEY_F7, 118}, {GLFW_KEY_F8, 119},
    {GLFW_KEY_F9, 120}, {GLFW_KEY_F10, 121}, {GLFW_KEY_F11, 122}, {GLFW_KEY_F12, 123},
    {GLFW_KEY_UP, 38}, {GLFW_KEY_DOWN, 40}, {GLFW_KEY_LEFT, 37}, {GLFW_KEY_RIGHT, 39},
    {GLFW_KEY_LEFT_SHIFT, 16}, {GLFW_KEY_RIGHT_SHIFT, 16},
    {GLFW_KEY_LEFT_CONTROL, 17}, {GLFW_KEY_RIGHT_CONTROL, 17},
    {GLFW_KEY_TAB, 9}, {GLFW_KEY_ENTER, 13}, {GLFW_KEY_BACKSPACE, 8},
    {GLFW_KEY_INSERT, 45}, {GLFW_KEY_DELETE, 46}, {GLFW_KEY_PAGE_UP, 33},
    {GLFW_KEY_PAGE_DOWN, 34}, {GLFW_KEY_HOME, 36}, {GLFW_KEY_END, 35},
};

TEST(KeyTranslation, DeliveredKeysGetTheirFrameworkCode) {
    for (const auto& c : kDelivered) EXPECT_EQ(TranslateKey(c.glfwKey), c.code) << "GLFW key " << c.glfwKey;
    // GLFW numbers letter and digit keys by their ASCII codes, so these come back unchanged.
    for (int k = GLFW_KEY_A; k <= GLFW_KEY_Z; ++k) EXPECT_EQ(TranslateKey(k), k);
    for (int k = GLFW_KEY_0; k <= GLFW_KEY_9; ++k) EXPECT_EQ(TranslateKey(k), k);
}

TEST(KeyTranslation, LettersCountByWhatTheLayoutPrints) {
    struct Case {
        const char* layout;
        int place;         // GLFW key: the key's place on a US keyboard
        const char* name;  // what the layout prints on it (UTF-8)
        int code;          // framework code delivered
    } cases[] = {
        {"us", GLFW_KEY_W, "w", 'W'},
        {"us", GLFW_KEY_SEMICOLON, ";", 186},
        {"fr", GLFW_KEY_Q, "a", 'A'},
        {"fr", GLFW_KEY_W, "z", 'Z'},
        {"fr", GLFW_KEY_A, "q", 'Q'},
        {"fr", GLFW_KEY_Z, "w", 'W'},
        {"fr", GLFW_KEY_SEMICOLON, "m", 'M'},
        {"fr", GLFW_KEY_M, ",", 188},
        {"fr", GLFW_KEY_1, "&", '1'},          // digits keep their place
        {"de", GLFW_KEY_Y, "z", 'Z'},
        {"de", GLFW_KEY_Z, "y", 'Y'},
        {"de", GLFW_KEY_SEMICOLON, "\xC3\xB6", 186},  // the key printed with an o-umlaut
        {"de", GLFW_KEY_MINUS, "\xC3\x9F", 189},     // sharp s
        {"ru", GLFW_KEY_W, "\xD1\x86", 'W'},         // Cyrillic: by place
        {"dvorak", GLFW_KEY_S, "o", 'O'},
        {"dvorak", GLFW_KEY_Q, "'", 222},
        {"dvorak", GLFW_KEY_APOSTROPHE, "-", 222},    // only letter places move
        {"none", GLFW_KEY_J, nullptr, 'J'},
        {"upper", GLFW_KEY_K, "K", 'K'},
    };
    // The rows show that a letter name gives that letter wherever it sits, a letter place that
    // prints ASCII punctuation gives that punctuation's code, and any other key, such as a digit,
    // a non-ASCII letter or a moved punctuation key, keeps the code of its place; no name, or an
    // upper-case one, changes nothing.
    for (const Case& c : cases)
        EXPECT_EQ(TranslateKey(LayoutKey(c.place, c.name)), c.code) << c.layout << " key at " << c.place;
}

TEST(KeyTranslation, KeypadAltSuperF13AndAboveGiveNoEvent) {
    // Also includes 0 and 1000, numbers that name no key.
    std::vector<int> ignored = {GLFW_KEY_LEFT_ALT, GLFW_KEY_RIGHT_ALT, GLFW_KEY_LEFT_SUPER,
                                GLFW_KEY_RIGHT_SUPER, GLFW_KEY_MENU, GLFW_KEY_CAPS_LOCK,
                                GLFW_KEY_SCROLL_LOCK, GLFW_KEY_NUM_LOCK, GLFW_KEY_PRINT_SCREEN,
                                GLFW_KEY_PAUSE, GLFW_KEY_WORLD_1, GLFW_KEY_WORLD_2,
                                GLFW_KEY_UNKNOWN, 0, 1000};
    for (int k = GLFW_KEY_KP_0; k <= GLFW_KEY_KP_EQUAL; ++k) ignored.push_back(k);
    for (int k = GLFW_KEY_F13; k <= GLFW_KEY_F25; ++k) ignored.push_back(k);
    for (int k : ignored) EXPECT_EQ(TranslateKey(k), 0) << "GLFW key " << k;
}

TEST(KeyTranslation, EveryGlfwKeyIsEitherDeliveredOrIgnored) {
    // The complete key space: only the keys listed above produce a code.
    int delivered = 0;
    // Runs from -1, GLFW_KEY_UNKNOWN, through every defined key number.
    for (int k = -1; k <= GLFW_KEY_LAST; ++k) {
        int code = TranslateKey(k);
        if (!code) continue;
        ++delivered;
        bool listed = (k >= GLFW_KEY_A && k <= GLFW_KEY_Z) || (k >= GLFW_KEY_0 && k <= GLFW_KEY_9);
        for (const auto& c : kDelivered) listed = listed || c.glfwKey == k;
        EXPECT_TRUE(listed) << "GLFW key " << k << " gives " << code;
    }
    // 26 letters, 10 digits, 11 punctuation keys, space, escape, 12 function keys, 4 arrows, 4
    // shift and control keys, and 9 editing and navigation keys: 78 in all.
    EXPECT_EQ(delivered, 26 + 10 + 11 + 1 + 1 + 12 + 4 + 4 + 9);
}

TEST(KeyTranslation, FrameworkCodesOfKeys) {
    // Named keys outside the delivered set, and values naming no key such as lower-case 'a', '!',
    // 31, -1 or 100000, give 0.
    struct { Key key; int code; } cases[] = {
        {Key::Space, 32}, {Key::Digit0, '0'}, {Key::Digit9, '9'}, {Key::A, 'A'}, {Key::Z, 'Z'},
        {Key::Semicolon, 186}, {Key::Equal, 187}, {Key::Comma, 188}, {Key::Minus, 189},
        {Key::Period, 190}, {Key::Slash, 191}, {Key::Grave, 192}, {Key::BracketLeft, 219},
        {Key::Backslash, 220}, {Key::BracketRight, 221}, {Key::Apostrophe, 222},
        {Key::Escape, 27}, {Key::F1, 112}, {Key::F12, 123}, {Key::F13, 0}, {Key::F25, 0},
        {Key::Up, 38}, {Key::Down, 40}, {Key::Left, 37}, {Key::Right, 39},
        {Key::LeftShift, 16}, {Key::RightShift, 16}, {Key::LeftControl, 17}, {Key::RightControl, 17},
        {Key::LeftAlt, 0}, {Key::RightAlt, 0}, {Key::Tab, 9}, {Key::Enter, 13}, {Key::Backspace, 8},
        {Key::Insert, 45}, {Key::Delete, 46}, {Key::PageUp, 33}, {Key::PageDown, 34},
        {Key::Home, 36}, {Key::End, 35}, {Key::Keypad0, 0}, {Key::KeypadEnter, 0}, {Key::Menu, 0},
        {Key::Unknown, 0}, {Key('a'), 0}, {Key('!'), 0}, {Key(31), 0}, {Key(-1), 0}, {Key(100000), 0},
    };
    for (auto c : cases) EXPECT_EQ(FrameworkKeyCode(c.key), c.code) << int(c.key);
}

TEST(KeyTranslation, KeyToChar) {
    // Backspace, tab, enter and escape give themselves, delete gives 127, and page, home, end,
    // arrows and insert give 65536 plus their code, so 33 gives 65569; letters, space and all
    // other codes give 0.
    struct { int code, chr; } cases[] = {
        {8, 8}, {9, 9}, {13, 13}, {27, 27}, {33, 65569}, {34, 65570}, {35, 65571}, {36, 65572},
        {37, 65573}, {38, 65574}, {39, 65575}, {40, 65576}, {45, 65581}, {46, 127},
        {65, 0}, {32, 0}, {16, 0}, {112, 0}, {0, 0}, {432, 0},
    };
    for (auto c : cases) EXPECT_EQ(KeyToChar(c.code), c.chr) << c.code;
}

// Starts the game and clears the log so each case sees only its own input's events; window is
// declared before game, so it outlives the host that points at it.
struct InputRig {
    std::vector<std::string> log;
    FakeWindow window;
    BBDesktopHost game;
    InputRig() {
        game.SetHostWindow(&window);
        RecordingDelegate* d = new RecordingDelegate();
        d->log = &log;
        game.SetDelegate(d);
        game.StartGame();
        log.clear();
    }
    ~InputRig() { game.SetDelegate(nullptr); }
};

using V = std::vector<std::string>;

// A press or repeat sends key 1, then key 3 with the KeyToChar value when that is nonzero; a
// release sends only key 2, and ignored keys send nothing.
TEST(InputCallbacks, KeysCharactersAndRepeats) {
    struct Case {
        int key, action;
        V events;
    } cases[] = {
        {GLFW_KEY_A, GLFW_PRESS, {"key 1 65"}},
        {GLFW_KEY_A, GLFW_RELEASE, {"key 2 65"}},
        {GLFW_KEY_LEFT, GLFW_PRESS, {"key 1 37", "key 3 65573"}},
        {GLFW_KEY_LEFT, GLFW_REPEAT, {"key 1 37", "key 3 65573"}},
        {GLFW_KEY_LEFT, GLFW_RELEASE, {"key 2 37"}},
        {GLFW_KEY_DELETE, GLFW_PRESS, {"key 1 46", "key 3 127"}},
        {GLFW_KEY_ENTER, GLFW_PRESS, {"key 1 13", "key 3 13"}},
        {GLFW_KEY_ESCAPE, GLFW_PRESS, {"key 1 27", "key 3 27"}},
        {GLFW_KEY_RIGHT_SHIFT, GLFW_PRESS, {"key 1 16"}},
        {GLFW_KEY_F10, GLFW_PRESS, {"key 1 121"}},
        {GLFW_KEY_KP_5, GLFW_PRESS, {}},
        {GLFW_KEY_LEFT_ALT, GLFW_PRESS, {}},
        {GLFW_KEY_F13, GLFW_RELEASE, {}},
    };
    // A fresh rig per row, so rows share no log or key state.
    for (const auto& c : cases) {
        InputRig r;
        r.game.OnKey(c.key, c.action);
        EXPECT_EQ(r.log, c.events) << "key " << c.key << " action " << c.action;
    }
}

TEST(InputCallbacks, CharactersMouseAndClose) {
    InputRig r;
    r.window.mouseX = 12;
    r.window.mouseY = 34;
    // Each character arrives as key 3 with its code point; 0x20AC is 8364.
    r.game.OnChar('a');
    r.game.OnChar(0x20AC);
    // Presses send 4 and releases 5, with the button index and the window's current mouse
    // position.
    r.game.OnMouseButton(0, GLFW_PRESS);
    r.game.OnMouseButton(2, GLFW_RELEASE);
    // Button 3 sends nothing.
    r.game.OnMouseButton(3, GLFW_PRESS);  // only left, right and middle
    // A move sends 6 with button -1 and the given position.
    r.game.OnMousePos(100, 200);
    // Closing the window sends key 432 as a press followed by a release.
    r.game.OnWindowClose();
    EXPECT_EQ(r.log, (V{"key 3 97", "key 3 8364", "mouse 4 0 12 34", "mouse 5 2 12 34",
                        "mouse 6 -1 100 200", "key 1 432", "key 2 432"}));
}

TEST(InputCallbacks, MousePositionsAreFramebufferPixels) {
    struct Case {
        // Positions are scaled by framebuffer over window size and then truncated: at 720 / 480 =
        // 1.5, 101 becomes 151.5 and so 151, and 203 becomes 304.5 and so 304.
        int fbWidth, fbHeight;  // of the 480 x 640 window
        V events;
    } cases[] = {
        {480, 640, {"mouse 4 0 12 34", "mouse 6 -1 101 203", "mouse 5 0 12 34"}},
        {960, 1280, {"mouse 4 0 24 68", "mouse 6 -1 202 406", "mouse 5 0 24 68"}},
        {720, 960, {"mouse 4 0 18 51", "mouse 6 -1 151 304", "mouse 5 0 18 51"}},
    };
    for (const Case& c : cases) {
        InputRig r;
        r.window.fbWidth = c.fbWidth;
        r.window.fbHeight = c.fbHeight;
        r.window.mouseX = 12;
        r.window.mouseY = 34;
        r.game.OnMouseButton(0, GLFW_PRESS);
        r.game.OnMousePos(101, 203);
        r.game.OnMouseButton(0, GLFW_RELEASE);
        EXPECT_EQ(r.log, c.events) << c.fbWidth << " x " << c.fbHeight;
    }
}

TEST(InputCallbacks, DroppedBeforeStart) {
    std::vector<std::string> log;
    FakeWindow window;
    BBDesktopHost game;
    game.SetHostWindow(&window);
    RecordingDelegate* d = new RecordingDelegate();
    d->log = &log;
    game.SetDelegate(d);
    // Before StartGame, input of every kind is dropped.
    game.OnKey(GLFW_KEY_A, GLFW_PRESS);
    game.OnWindowClose();
    game.OnMouseButton(0, GLFW_PRESS);
    EXPECT_TRUE(log.empty());
    game.SetDelegate(nullptr);
}

// With 4 axes the second stick takes axes 3 and 2, with x and y swapped; with 5 it takes 4 and 3,
// and axis 2 feeds z0; with 6 or more it takes 3 and 4, with z from 2 and 5 and any extra axes
// ignored; with 2 only the first stick moves.
TEST(Joystick, AxisLayoutsByReportedAxisCount) {
    struct Case {
        std::vector<float> axes;
        float x0, y0, x1, y1, z0, z1;
    } cases[] = {
        {{.1f, .2f, .3f, .4f}, .1f, .2f, .4f, .3f, 0, 0},
        {{.1f, .2f, .3f, .4f, .5f}, .1f, .2f, .5f, .4f, .3f, 0},
        {{.1f, .2f, .3f, .4f, .5f, .6f}, .1f, .2f, .4f, .5f, .3f, .6f},
        {{.1f, .2f, .3f, .4f, .5f, .6f, .7f, .8f}, .1f, .2f, .4f, .5f, .3f, .6f},
        {{-1.f, 1.f}, -1.f, 1.f, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        FakeWindow w;
        BBDesktopHost game;
        game.SetHostWindow(&w);
        w.joyPresent = true;
        w.joyAxes = c.axes;
        Array<float> x(2), y(2), z(2);
        Array<bool> b(32);
        ASSERT_TRUE(game.PollJoystick(0, x, y, z, b));
        SCOPED_TRACE(c.axes.size());
        EXPECT_FLOAT_EQ(x[0], c.x0);
        EXPECT_FLOAT_EQ(y[0], c.y0);
        EXPECT_FLOAT_EQ(x[1], c.x1);
        EXPECT_FLOAT_EQ(y[1], c.y1);
        EXPECT_FLOAT_EQ(z[0], c.z0);
        EXPECT_FLOAT_EQ(z[1], c.z1);
    }
}

TEST(Joystick, ButtonsAndAbsentJoystick) {
    FakeWindow w;
    BBDesktopHost game;
    game.SetHostWindow(&w);
    Array<float> x(2), y(2), z(2);
    Array<bool> b(32);
    x[0] = 9;
    b[5] = true;
    // An absent joystick gives false and leaves every array as it was.
    EXPECT_FALSE(game.PollJoystick(0, x, y, z, b));  // nothing plugged in
    EXPECT_EQ(x[0], 9);
    EXPECT_TRUE(b[5]);

    w.joyPresent = true;
    w.joyAxes = {0, 0};
    // Only the reported buttons are written, each set from whether its value is nonzero; button 5
    // lies past the reported three and keeps its old value.
    w.joyButtons = {1, 0, 1};
    b[1] = true;
    EXPECT_TRUE(game.PollJoystick(0, x, y, z, b));
    EXPECT_TRUE(b[0]);
    EXPECT_FALSE(b[1]);  // reported and released
    EXPECT_TRUE(b[2]);
    EXPECT_TRUE(b[5]);   // not reported: left alone
    // Only port 0 is present in this window, so port 1 gives false.
    EXPECT_FALSE(game.PollJoystick(1, x, y, z, b));
    BBGame plain;
    // The base class has no joystick at all.
    EXPECT_FALSE(plain.PollJoystick(0, x, y, z, b));
}

}  // namespace
