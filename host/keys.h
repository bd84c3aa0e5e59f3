// Keyboard translation: GLFW 3 key numbers to the framework's key codes
// (Windows virtual-key numbers), by way of the version-2 key numbering the
// program's table was written for.
#pragma once

// Version-2 key numbers of the special keys (GLFW_KEY_SPECIAL + n).
enum {
    LEGACY_KEY_ESC = 257,
    LEGACY_KEY_F1 = 258,       // F1 to F25: 258 to 282
    LEGACY_KEY_UP = 283,
    LEGACY_KEY_DOWN = 284,
    LEGACY_KEY_LEFT = 285,
    LEGACY_KEY_RIGHT = 286,
    LEGACY_KEY_LSHIFT = 287,
    LEGACY_KEY_RSHIFT = 288,
    LEGACY_KEY_LCTRL = 289,
    LEGACY_KEY_RCTRL = 290,
    LEGACY_KEY_LALT = 291,
    LEGACY_KEY_RALT = 292,
    LEGACY_KEY_TAB = 293,
    LEGACY_KEY_ENTER = 294,
    LEGACY_KEY_BACKSPACE = 295,
    LEGACY_KEY_INSERT = 296,
    LEGACY_KEY_DEL = 297,
    LEGACY_KEY_PAGEUP = 298,
    LEGACY_KEY_PAGEDOWN = 299,
    LEGACY_KEY_HOME = 300,
    LEGACY_KEY_END = 301,
    LEGACY_KEY_KP_0 = 302,     // keypad 0 to 9: 302 to 311
    LEGACY_KEY_KP_DIVIDE = 312,
    LEGACY_KEY_KP_MULTIPLY = 313,
    LEGACY_KEY_KP_SUBTRACT = 314,
    LEGACY_KEY_KP_ADD = 315,
    LEGACY_KEY_KP_DECIMAL = 316,
    LEGACY_KEY_KP_EQUAL = 317,
    LEGACY_KEY_KP_ENTER = 318,
    LEGACY_KEY_KP_NUM_LOCK = 319,
    LEGACY_KEY_CAPS_LOCK = 320,
    LEGACY_KEY_SCROLL_LOCK = 321,
    LEGACY_KEY_PAUSE = 322,
    LEGACY_KEY_LSUPER = 323,
    LEGACY_KEY_RSUPER = 324,
    LEGACY_KEY_MENU = 325
};

// Key code of the window's close button.
enum { KEY_CLOSE = 432 };

// GLFW 3 key number to the version-2 number of the same key; 0 for keys
// version 2 did not have.
int GlfwLegacyKey(int glfwKey);
// Version-2 key number to framework key code: both shifts 16, both controls
// 17, digits and letters unchanged, 32..301 through the table; 0 = no event.
int TranslateLegacyKey(int legacyKey);
// Both steps: GLFW 3 key number to framework key code (0 = no event).
int TranslateKey(int glfwKey);
// GLFW 3 numbers printable keys by their place on a US keyboard. This gives
// the key the keyboard's layout prints on it instead, from the name the
// layout gives the key (glfwGetKeyName; null when it has none): a key
// printed with a single Latin letter is that letter's key wherever it sits;
// a key in a letter's place printed with an ASCII character that has a key
// of its own (",", ";", ...) is that character's key. Anything else, such as
// keys printed with other scripts, keeps its place.
int LayoutKey(int glfwKey, const char* name);
// Character produced by a key press, by framework key code: 8, 9, 13, 27 as
// themselves; 33..40 and 45 plus 0x10000; 46 (delete) as 127; else 0.
int KeyToChar(int key);
