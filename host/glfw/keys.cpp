// GLFW 3 key numbers to keys, and the keyboard layout's letters.
#include <GLFW/glfw3.h>

#include "host/glfw/glfw_host.h"

// The named keys are matched one by one; keys whose GLFW numbers run in an unbroken block (digits,
// letters, F1 to F25, keypad digits) fall through to the range tests below, each passing its
// offset from the block's first number along with that block's first key, so GLFW_KEY_C, two past
// GLFW_KEY_A, gives KeyAfter(Key::A, 2).
Key GlfwKey(int k) {
    switch (k) {
        case GLFW_KEY_SPACE: return Key::Space;
        case GLFW_KEY_APOSTROPHE: return Key::Apostrophe;
        case GLFW_KEY_COMMA: return Key::Comma;
        case GLFW_KEY_MINUS: return Key::Minus;
        case GLFW_KEY_PERIOD: return Key::Period;
        case GLFW_KEY_SLASH: return Key::Slash;
        case GLFW_KEY_SEMICOLON: return Key::Semicolon;
        case GLFW_KEY_EQUAL: return Key::Equal;
        case GLFW_KEY_LEFT_BRACKET: return Key::BracketLeft;
        case GLFW_KEY_BACKSLASH: return Key::Backslash;
        case GLFW_KEY_RIGHT_BRACKET: return Key::BracketRight;
        case GLFW_KEY_GRAVE_ACCENT: return Key::Grave;
        case GLFW_KEY_ESCAPE: return Key::Escape;
        case GLFW_KEY_ENTER: return Key::Enter;
        case GLFW_KEY_TAB: return Key::Tab;
        case GLFW_KEY_BACKSPACE: return Key::Backspace;
        case GLFW_KEY_INSERT: return Key::Insert;
        case GLFW_KEY_DELETE: return Key::Delete;
        case GLFW_KEY_RIGHT: return Key::Right;
        case GLFW_KEY_LEFT: return Key::Left;
        case GLFW_KEY_DOWN: return Key::Down;
        case GLFW_KEY_UP: return Key::Up;
        case GLFW_KEY_PAGE_UP: return Key::PageUp;
        case GLFW_KEY_PAGE_DOWN: return Key::PageDown;
        case GLFW_KEY_HOME: return Key::Home;
        case GLFW_KEY_END: return Key::End;
        case GLFW_KEY_CAPS_LOCK: return Key::CapsLock;
        case GLFW_KEY_SCROLL_LOCK: return Key::ScrollLock;
        case GLFW_KEY_NUM_LOCK: return Key::NumLock;
        case GLFW_KEY_PAUSE: return Key::Pause;
        case GLFW_KEY_KP_DECIMAL: return Key::KeypadDecimal;
        case GLFW_KEY_KP_DIVIDE: return Key::KeypadDivide;
        case GLFW_KEY_KP_MULTIPLY: return Key::KeypadMultiply;
        case GLFW_KEY_KP_SUBTRACT: return Key::KeypadSubtract;
        case GLFW_KEY_KP_ADD: return Key::KeypadAdd;
        case GLFW_KEY_KP_ENTER: return Key::KeypadEnter;
        case GLFW_KEY_KP_EQUAL: return Key::KeypadEqual;
        case GLFW_KEY_LEFT_SHIFT: return Key::LeftShift;
        case GLFW_KEY_LEFT_CONTROL: return Key::LeftControl;
        case GLFW_KEY_LEFT_ALT: return Key::LeftAlt;
        case GLFW_KEY_LEFT_SUPER: return Key::LeftSuper;
        case GLFW_KEY_RIGHT_SHIFT: return Key::RightShift;
        case GLFW_KEY_RIGHT_CONTROL: return Key::RightControl;
        case GLFW_KEY_RIGHT_ALT: return Key::RightAlt;
        case GLFW_KEY_RIGHT_SUPER: return Key::RightSuper;
        case GLFW_KEY_MENU: return Key::Menu;
        default: break;
    }
    if (k >= GLFW_KEY_0 && k <= GLFW_KEY_9) return KeyAfter(Key::Digit0, k - GLFW_KEY_0);
    if (k >= GLFW_KEY_A && k <= GLFW_KEY_Z) return KeyAfter(Key::A, k - GLFW_KEY_A);
    if (k >= GLFW_KEY_F1 && k <= GLFW_KEY_F25) return KeyAfter(Key::F1, k - GLFW_KEY_F1);
    if (k >= GLFW_KEY_KP_0 && k <= GLFW_KEY_KP_9) return KeyAfter(Key::Keypad0, k - GLFW_KEY_KP_0);
    // Every number in no case and no block ends here, GLFW_KEY_UNKNOWN included.
    return Key::Unknown;  // unknown, print screen, world keys
}

// Composes the two lookups, so a key with no use in the game goes through FrameworkKeyCode as
// Key::Unknown.
int TranslateKey(int glfwKey) { return FrameworkKeyCode(GlfwKey(glfwKey)); }

// Only the name's single byte decides; the place k matters only for the non-letter characters, so
// a letter name overrides any place while punctuation moves only keys in a letter's place.
int LayoutKey(int k, const char* name) {
    // A two-byte UTF-8 name such as an accented letter fails the name[1] test and keeps its place.
    if (!name || !name[0] || name[1]) return k;  // none, or not one ASCII character
    char c = name[0];
    // Upper and lower case give the same key: a key in the Q place named "a" or "A" becomes
    // GLFW_KEY_A.
    if (c >= 'a' && c <= 'z') return GLFW_KEY_A + (c - 'a');
    if (c >= 'A' && c <= 'Z') return GLFW_KEY_A + (c - 'A');
    // Keys outside the letters' places keep theirs, so a digit-row key named "&" stays where it
    // is.
    if (k < GLFW_KEY_A || k > GLFW_KEY_Z) return k;
    // A key in the M place named "," becomes GLFW_KEY_COMMA; characters without a key of their own
    // keep the letter place.
    switch (c) {
        case ' ': return GLFW_KEY_SPACE;
        case '\'': return GLFW_KEY_APOSTROPHE;
        case ',': return GLFW_KEY_COMMA;
        case '-': return GLFW_KEY_MINUS;
        case '.': return GLFW_KEY_PERIOD;
        case '/': return GLFW_KEY_SLASH;
        case ';': return GLFW_KEY_SEMICOLON;
        case '=': return GLFW_KEY_EQUAL;
        case '[': return GLFW_KEY_LEFT_BRACKET;
        case '\\': return GLFW_KEY_BACKSLASH;
        case ']': return GLFW_KEY_RIGHT_BRACKET;
        case '`': return GLFW_KEY_GRAVE_ACCENT;
        default: return k;
    }
}
