// Browser key names (KeyboardEvent.code) to the version-2 key numbering.
#include <cstring>

#include "host/keys.h"
#include "host/web/web_host.h"

namespace {

struct NamedKey {
    const char* name;
    int key;
};

// Keys whose names are not a letter, a digit, a function or a keypad digit.
const NamedKey kNamedKeys[] = {
    {"Space", ' '},
    {"Quote", '\''},
    {"Comma", ','},
    {"Minus", '-'},
    {"Period", '.'},
    {"Slash", '/'},
    {"Semicolon", ';'},
    {"Equal", '='},
    {"BracketLeft", '['},
    {"Backslash", '\\'},
    {"BracketRight", ']'},
    {"Backquote", '`'},
    {"Escape", LEGACY_KEY_ESC},
    {"Enter", LEGACY_KEY_ENTER},
    {"Tab", LEGACY_KEY_TAB},
    {"Backspace", LEGACY_KEY_BACKSPACE},
    {"Insert", LEGACY_KEY_INSERT},
    {"Delete", LEGACY_KEY_DEL},
    {"ArrowRight", LEGACY_KEY_RIGHT},
    {"ArrowLeft", LEGACY_KEY_LEFT},
    {"ArrowDown", LEGACY_KEY_DOWN},
    {"ArrowUp", LEGACY_KEY_UP},
    {"PageUp", LEGACY_KEY_PAGEUP},
    {"PageDown", LEGACY_KEY_PAGEDOWN},
    {"Home", LEGACY_KEY_HOME},
    {"End", LEGACY_KEY_END},
    {"CapsLock", LEGACY_KEY_CAPS_LOCK},
    {"ScrollLock", LEGACY_KEY_SCROLL_LOCK},
    {"NumLock", LEGACY_KEY_KP_NUM_LOCK},
    {"Pause", LEGACY_KEY_PAUSE},
    {"NumpadDecimal", LEGACY_KEY_KP_DECIMAL},
    {"NumpadDivide", LEGACY_KEY_KP_DIVIDE},
    {"NumpadMultiply", LEGACY_KEY_KP_MULTIPLY},
    {"NumpadSubtract", LEGACY_KEY_KP_SUBTRACT},
    {"NumpadAdd", LEGACY_KEY_KP_ADD},
    {"NumpadEnter", LEGACY_KEY_KP_ENTER},
    {"NumpadEqual", LEGACY_KEY_KP_EQUAL},
    {"ShiftLeft", LEGACY_KEY_LSHIFT},
    {"ControlLeft", LEGACY_KEY_LCTRL},
    {"AltLeft", LEGACY_KEY_LALT},
    {"MetaLeft", LEGACY_KEY_LSUPER},
    {"ShiftRight", LEGACY_KEY_RSHIFT},
    {"ControlRight", LEGACY_KEY_RCTRL},
    {"AltRight", LEGACY_KEY_RALT},
    {"MetaRight", LEGACY_KEY_RSUPER},
    {"ContextMenu", LEGACY_KEY_MENU},
};

bool StartsWith(const char* s, const char* prefix, const char** rest) {
    size_t n = std::strlen(prefix);
    if (std::strncmp(s, prefix, n) != 0) return false;
    *rest = s + n;
    return true;
}

// A whole decimal number from 1 to 99 with no sign or leading zero, or -1.
int SmallNumber(const char* s) {
    if (s[0] < '1' || s[0] > '9') return -1;
    if (s[1] == 0) return s[0] - '0';
    if (s[1] < '0' || s[1] > '9' || s[2] != 0) return -1;
    return (s[0] - '0') * 10 + (s[1] - '0');
}

}  // namespace

int WebLegacyKey(const char* code) {
    if (!code) return 0;
    const char* rest = nullptr;
    if (StartsWith(code, "Key", &rest) && rest[0] >= 'A' && rest[0] <= 'Z' && rest[1] == 0)
        return rest[0];
    if (StartsWith(code, "Digit", &rest) && rest[0] >= '0' && rest[0] <= '9' && rest[1] == 0)
        return rest[0];
    if (StartsWith(code, "Numpad", &rest) && rest[0] >= '0' && rest[0] <= '9' && rest[1] == 0)
        return LEGACY_KEY_KP_0 + (rest[0] - '0');
    if (code[0] == 'F') {
        int n = SmallNumber(code + 1);
        if (n >= 1 && n <= 25) return LEGACY_KEY_F1 + (n - 1);
    }
    for (const NamedKey& k : kNamedKeys) {
        if (std::strcmp(code, k.name) == 0) return k.key;
    }
    return 0;
}

int WebKeyText(const char* key) {
    if (!key || !key[0]) return 0;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(key);
    int cp, n;
    if (s[0] < 0x80) {
        cp = s[0];
        n = 1;
    } else if ((s[0] & 0xE0) == 0xC0) {
        cp = s[0] & 0x1F;
        n = 2;
    } else if ((s[0] & 0xF0) == 0xE0) {
        cp = s[0] & 0x0F;
        n = 3;
    } else if ((s[0] & 0xF8) == 0xF0) {
        cp = s[0] & 0x07;
        n = 4;
    } else {
        return 0;
    }
    for (int i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    if (s[n] != 0) return 0;  // a name such as "Enter", not a character
    if (cp < 32 || cp == 127) return 0;
    return cp;
}

int WebLayoutKey(const char* code, const char* key) {
    const int place = WebLegacyKey(code);
    if (!key || !key[0] || key[1]) return place;
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= 'A' && c <= 'Z') return c;
    const bool letterPlace = place >= 'A' && place <= 'Z';
    if (letterPlace && c != ' ' && std::strchr(",-./;='[\\]`", c)) return c;
    return place;
}

int WebPadButtons(const bool* down, int count, unsigned char* buttons, int max) {
    // Desktop number of each standard button; -1 for none.
    static const int kDesktop[16] = {0, 1, 2, 3, 4, 5, -1, -1, 7, 7, -1, -1, 9, 11, 8, 10};
    const int n = max < 12 ? max : 12;
    for (int i = 0; i < n; ++i) buttons[i] = 0;
    for (int i = 0; i < count && i < 16; ++i) {
        const int to = kDesktop[i];
        if (down[i] && to >= 0 && to < n) buttons[to] = 1;
    }
    return n;
}
