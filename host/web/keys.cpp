// Browser key names (KeyboardEvent.code) to keys, and the pads' buttons.
#include <cstring>

#include "host/web/web_host.h"

namespace {

// Pairs a browser code name with its key; WebKey searches kNamedKeys in order for an exact match.
struct NamedKey {
    const char* name;
    Key key;
};

// Keys whose names are not a letter, a digit, a function or a keypad digit.
const NamedKey kNamedKeys[] = {
    {"Space", Key::Space},
    {"Quote", Key::Apostrophe},
    {"Comma", Key::Comma},
    {"Minus", Key::Minus},
    {"Period", Key::Period},
    {"Slash", Key::Slash},
    {"Semicolon", Key::Semicolon},
    {"Equal", Key::Equal},
    {"BracketLeft", Key::BracketLeft},
    {"Backslash", Key::Backslash},
    {"BracketRight", Key::BracketRight},
    {"Backquote", Key::Grave},
    {"Escape", Key::Escape},
    {"Enter", Key::Enter},
    {"Tab", Key::Tab},
    {"Backspace", Key::Backspace},
    {"Insert", Key::Insert},
    {"Delete", Key::Delete},
    {"ArrowRight", Key::Right},
    {"ArrowLeft", Key::Left},
    {"ArrowDown", Key::Down},
    {"ArrowUp", Key::Up},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
    {"Home", Key::Home},
    {"End", Key::End},
    {"CapsLock", Key::CapsLock},
    {"ScrollLock", Key::ScrollLock},
    {"NumLock", Key::NumLock},
    {"Pause", Key::Pause},
    {"NumpadDecimal", Key::KeypadDecimal},
    {"NumpadDivide", Key::KeypadDivide},
    {"NumpadMultiply", Key::KeypadMultiply},
    {"NumpadSubtract", Key::KeypadSubtract},
    {"NumpadAdd", Key::KeypadAdd},
    {"NumpadEnter", Key::KeypadEnter},
    {"NumpadEqual", Key::KeypadEqual},
    {"ShiftLeft", Key::LeftShift},
    {"ControlLeft", Key::LeftControl},
    {"AltLeft", Key::LeftAlt},
    {"MetaLeft", Key::LeftSuper},
    {"ShiftRight", Key::RightShift},
    {"ControlRight", Key::RightControl},
    {"AltRight", Key::RightAlt},
    {"MetaRight", Key::RightSuper},
    {"ContextMenu", Key::Menu},
};

// Sets *rest to the text after prefix only on a match, so callers must test the result before
// reading rest. For example, "KeyQ" with "Key" leaves rest at "Q".
bool StartsWith(const char* s, const char* prefix, const char** rest) {
    size_t n = std::strlen(prefix);
    if (std::strncmp(s, prefix, n) != 0) return false;
    *rest = s + n;
    return true;
}

// A whole decimal number from 1 to 99 with no sign or leading zero, or -1.
int SmallNumber(const char* s) {
    // Traced: "7" gives 7 and "12" gives 12, while "", "05" and "123" give -1. The short-circuit
    // tests never read past the terminating zero.
    if (s[0] < '1' || s[0] > '9') return -1;
    if (s[1] == 0) return s[0] - '0';
    if (s[1] < '0' || s[1] > '9' || s[2] != 0) return -1;
    return (s[0] - '0') * 10 + (s[1] - '0');
}

}  // namespace

// A null code gives Key::Unknown. The checks run as letter, digit, keypad digit, function key,
// then the table. KeyAfter counts from the first key of each run, so "Digit7" gives
// KeyAfter(Key::Digit0, 7).
Key WebKey(const char* code) {
    if (!code) return Key::Unknown;
    const char* rest = nullptr;
    // rest[1] == 0 rejects longer suffixes, so "KeyAB" falls through to the table and ends as
    // Key::Unknown.
    if (StartsWith(code, "Key", &rest) && rest[0] >= 'A' && rest[0] <= 'Z' && rest[1] == 0)
        return KeyAfter(Key::A, rest[0] - 'A');
    if (StartsWith(code, "Digit", &rest) && rest[0] >= '0' && rest[0] <= '9' && rest[1] == 0)
        return KeyAfter(Key::Digit0, rest[0] - '0');
    // "NumpadEnter" fails the digit test here and is then found in kNamedKeys.
    if (StartsWith(code, "Numpad", &rest) && rest[0] >= '0' && rest[0] <= '9' && rest[1] == 0)
        return KeyAfter(Key::Keypad0, rest[0] - '0');
    // Only F1 to F25 map here. "F12" gives KeyAfter(Key::F1, 11), while "F", "F0", "F05" and "F26"
    // fall through to the table.
    if (code[0] == 'F') {
        int n = SmallNumber(code + 1);
        if (n >= 1 && n <= 25) return KeyAfter(Key::F1, n - 1);
    }
    for (const NamedKey& k : kNamedKeys) {
        if (std::strcmp(code, k.name) == 0) return k.key;
    }
    return Key::Unknown;
}

// The lead byte gives the sequence length n and its payload bits, and each continuation byte adds
// six more bits. For example, 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9. Returns 0 for null or
// empty text, bad bytes, anything after the one character, and control codes below 32 or 127.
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
        // A terminating zero fails this test, so a cut-short sequence returns 0 before s[n] is
        // reached.
        if ((s[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    if (s[n] != 0) return 0;  // a name such as "Enter", not a character
    if (cp < 32 || cp == 127) return 0;
    return cp;
}

// The result starts as the key's place; key text longer than one byte (a name, or any non-ASCII
// character) keeps that place.
Key WebLayoutKey(const char* code, const char* key) {
    const Key place = WebKey(code);
    if (!key || !key[0] || key[1]) return place;
    const char c = key[0];
    // Either case gives the same key, so code "KeyA" with key "q" gives Key::Q.
    if (c >= 'a' && c <= 'z') return KeyAfter(Key::A, c - 'a');
    if (c >= 'A' && c <= 'Z') return KeyAfter(Key::A, c - 'A');
    const bool letterPlace = place >= Key::A && place <= Key::Z;
    // Punctuation keys are numbered by the character they print.
    if (letterPlace && c != ' ' && std::strchr(",-./;='[\\]`", c)) return Key(c);
    return place;
}

int WebPadButtons(const bool* down, int count, unsigned char* buttons, int max) {
    // Desktop number of each standard button; -1 for none.
    static const int kDesktop[16] = {0, 1, 2, 3, 4, 5, -1, -1, 7, 7, -1, -1, 9, 11, 8, 10};
    // With max 32, n is 12; with max 8, n is 8 and desktop numbers 8 to 11 are dropped.
    const int n = max < 12 ? max : 12;
    for (int i = 0; i < n; ++i) buttons[i] = 0;
    for (int i = 0; i < count && i < 16; ++i) {
        const int to = kDesktop[i];
        // Back/Select and Start both map to 7, so that entry is 1 when either is held.
        if (down[i] && to >= 0 && to < n) buttons[to] = 1;
    }
    return n;
}
