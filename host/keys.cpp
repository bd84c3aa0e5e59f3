// The key-code table and the characters of key presses, shared by every host.
#include "host/keys.h"

namespace {

// Framework codes for version-2 keys 32..301 (0: no event). Digits and
// letters never get here; shift and control are folded before it.
struct KeyTable {
    unsigned char code[302 - 32];
    constexpr KeyTable() : code() {
        auto set = [this](int k, int c) { code[k - 32] = (unsigned char)c; };
        set(' ', 32);
        set(';', 186);
        set('=', 187);
        set(',', 188);
        set('-', 189);
        set('.', 190);
        set('/', 191);
        set('`', 192);
        set('~', 192);
        set('[', 219);
        set('\\', 220);
        set(']', 221);
        set('"', 222);
        set('\'', 222);
        set(LEGACY_KEY_ESC, 27);
        for (int i = 0; i < 12; ++i) set(LEGACY_KEY_F1 + i, 112 + i);
        set(LEGACY_KEY_UP, 38);
        set(LEGACY_KEY_DOWN, 40);
        set(LEGACY_KEY_LEFT, 37);
        set(LEGACY_KEY_RIGHT, 39);
        set(LEGACY_KEY_TAB, 9);
        set(LEGACY_KEY_ENTER, 13);
        set(LEGACY_KEY_BACKSPACE, 8);
        set(LEGACY_KEY_INSERT, 45);
        set(LEGACY_KEY_DEL, 46);
        set(LEGACY_KEY_PAGEUP, 33);
        set(LEGACY_KEY_PAGEDOWN, 34);
        set(LEGACY_KEY_HOME, 36);
        set(LEGACY_KEY_END, 35);
    }
};
constexpr KeyTable kKeyTable;

}  // namespace

int TranslateLegacyKey(int key) {
    if (key == LEGACY_KEY_LSHIFT || key == LEGACY_KEY_RSHIFT) return 16;
    if (key == LEGACY_KEY_LCTRL || key == LEGACY_KEY_RCTRL) return 17;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return key;
    if (key >= 32 && key <= LEGACY_KEY_END) return kKeyTable.code[key - 32];
    return 0;
}

int KeyToChar(int key) {
    switch (key) {
        case 8: case 9: case 13: case 27:
            return key;
        case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 40: case 45:
            return key | 0x10000;
        case 46:
            return 127;
    }
    return 0;
}
