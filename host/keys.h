// Keys, in two numberings.
//
// Key names a key of the keyboard by its place, whatever platform reports
// it: each backend maps its own numbers (GLFW's, the browser's
// KeyboardEvent.code) to a Key and hands that to the shared backend code,
// which turns it into the framework's key code. Printable keys are numbered
// by the ASCII character a US keyboard prints on them, so Key('A') and
// Key::A are the same key; the others follow from 256 in no order anyone
// relies on.
//
// KeyCodes is the framework's numbering, the one the game reads keys by
// (KeyDown, KeyHit): Windows virtual-key numbers for the keyboard, then the
// mouse buttons, the joystick buttons, the touch fingers and the window's
// close button in ranges of their own.
#pragma once

enum class Key : int {
    Unknown = 0,
    Space = ' ',
    Apostrophe = '\'',
    Comma = ',',
    Minus = '-',
    Period = '.',
    Slash = '/',
    Semicolon = ';',
    Equal = '=',
    BracketLeft = '[',
    Backslash = '\\',
    BracketRight = ']',
    Grave = '`',
    Digit0 = '0', Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    A = 'A', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Escape = 256,
    Enter,
    Tab,
    Backspace,
    Insert,
    Delete,
    Right,
    Left,
    Down,
    Up,
    PageUp,
    PageDown,
    Home,
    End,
    CapsLock,
    ScrollLock,
    NumLock,
    Pause,
    LeftShift,
    LeftControl,
    LeftAlt,
    LeftSuper,
    RightShift,
    RightControl,
    RightAlt,
    RightSuper,
    Menu,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, F16, F17, F18, F19,
    F20, F21, F22, F23, F24, F25,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadDecimal,
    KeypadDivide,
    KeypadMultiply,
    KeypadSubtract,
    KeypadAdd,
    KeypadEnter,
    KeypadEqual,
};

// The key n places after `first` (digits, letters, F1 to F25, keypad digits).
constexpr Key KeyAfter(Key first, int n) { return Key(int(first) + n); }

namespace KeyCodes {
constexpr int NoEvent = 0;
// Mouse buttons: left, right, middle.
constexpr int MouseLeft = 1;
constexpr int MouseRight = 2;
constexpr int MouseMiddle = 3;
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int Digit0 = 48;  // to Digit0 + 9
constexpr int A = 65;       // to A + 25
constexpr int F1 = 112;     // to F1 + 11
constexpr int F10 = F1 + 9;
constexpr int Semicolon = 186;
constexpr int Equal = 187;
constexpr int Comma = 188;
constexpr int Minus = 189;
constexpr int Period = 190;
constexpr int Slash = 191;
constexpr int Grave = 192;
constexpr int BracketLeft = 219;
constexpr int Backslash = 220;
constexpr int BracketRight = 221;
constexpr int Apostrophe = 222;
// Joystick buttons: JoyButton0 + 32 x port + button.
constexpr int JoyButton0 = 256;
// Touch fingers: Touch0 + finger (the first finger is also the left button).
constexpr int Touch0 = 384;
// The window's close button: a press and a release when the player asks the
// window to close (the window stays open; the game decides).
constexpr int Close = 432;
// Numbering's end: every code is below it.
constexpr int Count = 512;
}  // namespace KeyCodes

// Key to framework key code: both shifts Shift, both controls Control,
// digits and letters their ASCII code, F1 to F12 and the keys a game reads
// (arrows, editing and punctuation keys) their code; KeyCodes::NoEvent for the
// rest (alt, super, locks, keypad, F13 and above), which reach no game.
int FrameworkKeyCode(Key key);
// Character produced by a key press, by framework key code: backspace, tab,
// enter and escape as themselves; page up/down, end, home, the arrows and
// insert as their code plus 0x10000; delete as 127; else 0.
int KeyToChar(int code);
