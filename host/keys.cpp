// Keys to framework key codes, and the characters key presses type; shared
// by every backend.
#include "host/keys.h"

int FrameworkKeyCode(Key key) {
    const int k = int(key);
    // Digits and letters carry their ASCII value in both numberings (Key::C is 'C', 67, and
    // KeyCodes::A + 2 is 67), so the number passes through unchanged.
    if ((key >= Key::Digit0 && key <= Key::Digit9) || (key >= Key::A && key <= Key::Z)) return k;
    // F1 to F12 run in sequence in both numberings: Key::F5 gives 112 + 4 = 116. F13 and above
    // fall through the switch to NoEvent.
    if (key >= Key::F1 && key <= Key::F12) return KeyCodes::F1 + (k - int(Key::F1));
    switch (key) {
        case Key::Space: return KeyCodes::Space;
        case Key::Apostrophe: return KeyCodes::Apostrophe;
        case Key::Comma: return KeyCodes::Comma;
        case Key::Minus: return KeyCodes::Minus;
        case Key::Period: return KeyCodes::Period;
        case Key::Slash: return KeyCodes::Slash;
        case Key::Semicolon: return KeyCodes::Semicolon;
        case Key::Equal: return KeyCodes::Equal;
        case Key::BracketLeft: return KeyCodes::BracketLeft;
        case Key::Backslash: return KeyCodes::Backslash;
        case Key::BracketRight: return KeyCodes::BracketRight;
        case Key::Grave: return KeyCodes::Grave;
        case Key::Escape: return KeyCodes::Escape;
        case Key::Enter: return KeyCodes::Enter;
        case Key::Tab: return KeyCodes::Tab;
        case Key::Backspace: return KeyCodes::Backspace;
        case Key::Insert: return KeyCodes::Insert;
        case Key::Delete: return KeyCodes::Delete;
        case Key::Right: return KeyCodes::Right;
        case Key::Left: return KeyCodes::Left;
        case Key::Down: return KeyCodes::Down;
        case Key::Up: return KeyCodes::Up;
        case Key::PageUp: return KeyCodes::PageUp;
        case Key::PageDown: return KeyCodes::PageDown;
        case Key::Home: return KeyCodes::Home;
        case Key::End: return KeyCodes::End;
        // Left and right keys collapse to one code, so a game cannot tell the two shifts or the
        // two controls apart.
        case Key::LeftShift: case Key::RightShift: return KeyCodes::Shift;
        case Key::LeftControl: case Key::RightControl: return KeyCodes::Control;
        default: return KeyCodes::NoEvent;
    }
}

// Takes a framework code, not a Key, so it runs after FrameworkKeyCode.
int KeyToChar(int code) {
    switch (code) {
        case KeyCodes::Backspace: case KeyCodes::Tab: case KeyCodes::Enter: case KeyCodes::Escape:
            return code;
        case KeyCodes::PageUp: case KeyCodes::PageDown: case KeyCodes::End: case KeyCodes::Home:
        case KeyCodes::Left: case KeyCodes::Up: case KeyCodes::Right: case KeyCodes::Down:
        case KeyCodes::Insert:
            // Adding 0x10000 lifts these above every UTF-16 unit, so they cannot be mistaken for a
            // typed character: Left, 37, gives 0x10025.
            return code | 0x10000;
        case KeyCodes::Delete:
            // Delete's framework code is 46, but the character it types is ASCII DEL, 127.
            return 127;
    }
    // Every other code, letters, digits and punctuation included, types nothing here.
    return 0;
}
