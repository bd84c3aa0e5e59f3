// GLFW 3 key numbers to the version-2 numbering the key table is written for.
#include <GLFW/glfw3.h>

#include "host/glfw/glfw_host.h"
#include "host/keys.h"

int GlfwLegacyKey(int k) {
    switch (k) {
        case GLFW_KEY_SPACE: case GLFW_KEY_APOSTROPHE: case GLFW_KEY_COMMA: case GLFW_KEY_MINUS:
        case GLFW_KEY_PERIOD: case GLFW_KEY_SLASH: case GLFW_KEY_SEMICOLON: case GLFW_KEY_EQUAL:
        case GLFW_KEY_LEFT_BRACKET: case GLFW_KEY_BACKSLASH: case GLFW_KEY_RIGHT_BRACKET:
        case GLFW_KEY_GRAVE_ACCENT:
            return k;  // printable keys keep their character
        case GLFW_KEY_ESCAPE: return LEGACY_KEY_ESC;
        case GLFW_KEY_ENTER: return LEGACY_KEY_ENTER;
        case GLFW_KEY_TAB: return LEGACY_KEY_TAB;
        case GLFW_KEY_BACKSPACE: return LEGACY_KEY_BACKSPACE;
        case GLFW_KEY_INSERT: return LEGACY_KEY_INSERT;
        case GLFW_KEY_DELETE: return LEGACY_KEY_DEL;
        case GLFW_KEY_RIGHT: return LEGACY_KEY_RIGHT;
        case GLFW_KEY_LEFT: return LEGACY_KEY_LEFT;
        case GLFW_KEY_DOWN: return LEGACY_KEY_DOWN;
        case GLFW_KEY_UP: return LEGACY_KEY_UP;
        case GLFW_KEY_PAGE_UP: return LEGACY_KEY_PAGEUP;
        case GLFW_KEY_PAGE_DOWN: return LEGACY_KEY_PAGEDOWN;
        case GLFW_KEY_HOME: return LEGACY_KEY_HOME;
        case GLFW_KEY_END: return LEGACY_KEY_END;
        case GLFW_KEY_CAPS_LOCK: return LEGACY_KEY_CAPS_LOCK;
        case GLFW_KEY_SCROLL_LOCK: return LEGACY_KEY_SCROLL_LOCK;
        case GLFW_KEY_NUM_LOCK: return LEGACY_KEY_KP_NUM_LOCK;
        case GLFW_KEY_PAUSE: return LEGACY_KEY_PAUSE;
        case GLFW_KEY_KP_DECIMAL: return LEGACY_KEY_KP_DECIMAL;
        case GLFW_KEY_KP_DIVIDE: return LEGACY_KEY_KP_DIVIDE;
        case GLFW_KEY_KP_MULTIPLY: return LEGACY_KEY_KP_MULTIPLY;
        case GLFW_KEY_KP_SUBTRACT: return LEGACY_KEY_KP_SUBTRACT;
        case GLFW_KEY_KP_ADD: return LEGACY_KEY_KP_ADD;
        case GLFW_KEY_KP_ENTER: return LEGACY_KEY_KP_ENTER;
        case GLFW_KEY_KP_EQUAL: return LEGACY_KEY_KP_EQUAL;
        case GLFW_KEY_LEFT_SHIFT: return LEGACY_KEY_LSHIFT;
        case GLFW_KEY_LEFT_CONTROL: return LEGACY_KEY_LCTRL;
        case GLFW_KEY_LEFT_ALT: return LEGACY_KEY_LALT;
        case GLFW_KEY_LEFT_SUPER: return LEGACY_KEY_LSUPER;
        case GLFW_KEY_RIGHT_SHIFT: return LEGACY_KEY_RSHIFT;
        case GLFW_KEY_RIGHT_CONTROL: return LEGACY_KEY_RCTRL;
        case GLFW_KEY_RIGHT_ALT: return LEGACY_KEY_RALT;
        case GLFW_KEY_RIGHT_SUPER: return LEGACY_KEY_RSUPER;
        case GLFW_KEY_MENU: return LEGACY_KEY_MENU;
        default: break;
    }
    if (k >= GLFW_KEY_0 && k <= GLFW_KEY_9) return k;
    if (k >= GLFW_KEY_A && k <= GLFW_KEY_Z) return k;
    if (k >= GLFW_KEY_F1 && k <= GLFW_KEY_F25) return LEGACY_KEY_F1 + (k - GLFW_KEY_F1);
    if (k >= GLFW_KEY_KP_0 && k <= GLFW_KEY_KP_9) return LEGACY_KEY_KP_0 + (k - GLFW_KEY_KP_0);
    return 0;  // unknown, print screen, world keys
}

int TranslateKey(int glfwKey) { return TranslateLegacyKey(GlfwLegacyKey(glfwKey)); }

int LayoutKey(int k, const char* name) {
    if (!name || !name[0] || name[1]) return k;  // none, or not one ASCII character
    char c = name[0];
    if (c >= 'a' && c <= 'z') return GLFW_KEY_A + (c - 'a');
    if (c >= 'A' && c <= 'Z') return GLFW_KEY_A + (c - 'A');
    if (k < GLFW_KEY_A || k > GLFW_KEY_Z) return k;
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
