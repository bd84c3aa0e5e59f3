// What each update shows of the keys, mouse buttons and touch points.
//
// The input device logs every press in the order it happened, with the place
// it went down at for pointer presses. The game takes those presses one per
// update, oldest first, so that each is acted on once, in its order, however
// many came between two updates and whatever else is held:
//   - A key press (keyboard, the other mouse buttons, joystick buttons) is
//     the update's fresh press: that update shows this key down and every
//     other key up, and the key latch is set aside for it (state.cpp), so the
//     press acts even while another key is held, and a key held from before
//     does not act again.
//   - A touch press (the first of which is also the first mouse button) is
//     the update's fresh press too: its finger shows down at the place it
//     went down at, every other finger up, and the touch latch is set aside
//     for it. A finger that the last update showed down is first shown up
//     for one update (the press waits), so that screens see the release
//     between two of its presses.
//   - While presses wait, keys that are not taking their turn show up, and
//     so do fingers with a press of their own still waiting; other held
//     fingers stay down where they are, so a held finger is not released
//     and pressed again by a key's turn.
// With no press waiting, each key shows as the device has it and a held
// finger follows the pointer. A short press thus shows down for one update,
// a held one for as long as it is held. Presses that arrive while a screen
// takes none (a row's reveal, a menu sliding in) take their turn then and
// are dropped there, not kept for later.
#include "game/app.h"
#include "game/keys.h"

namespace {

const int kMouseButton = KeyCodes::MouseLeft;
const int kTouch0 = KeyCodes::Touch0;

int FingerOf(int code) {
    const int finger = code - kTouch0;
    return finger >= 0 && finger < c_MyApp::kTouchPoints ? finger : -1;
}

}  // namespace

int c_MyApp::p_KeyShown(int code) {
    if (code <= 0 || code >= kKeyCodes) return 0;
    if (m_ShowHeld) return m_PressHeld[code];
    // An iCade press taking its turn (controls.cpp) is, like a key's, the
    // only press seen in its update.
    if (m_ICadeFresh != 0 && code != kMouseButton && FingerOf(code) < 0 && code != m_FreshPress) return 0;
    return m_PressShown[code];
}

void c_MyApp::p_SampleKeys() {
    // The presses logged since the last update join the waiting ones.
    const int logged = bb_input_EventCount();
    for (int i = 0; i < logged && m_PendingCount < kPendingPresses; ++i) {
        const int code = bb_input_EventCode(i);
        if (code <= 0 || code >= kKeyCodes || code == kMouseButton) continue;
        m_PendingCode[m_PendingCount] = code;
        m_PendingX[m_PendingCount] = bb_input_EventX(i);
        m_PendingY[m_PendingCount] = bb_input_EventY(i);
        m_PendingCount += 1;
    }
    // What the device holds.
    for (int code = 1; code < kKeyCodes; ++code) m_PressHeld[code] = bb_input_KeyDown(code) ? 1 : 0;
    m_PressHeld[kMouseButton] = m_PressHeld[kTouch0];

    m_FreshPress = 0;
    int turnCode = 0;  // the press taking its turn (or waiting one update for it)
    bool gap = false;
    if (m_PendingCount > 0) {
        turnCode = m_PendingCode[0];
        gap = FingerOf(turnCode) >= 0 && m_PressShown[turnCode] != 0;
        if (!gap) {
            m_FreshPress = turnCode;
            const int finger = FingerOf(turnCode);
            if (finger >= 0) {
                m_ShownX[finger] = m_PendingX[0];
                m_ShownY[finger] = m_PendingY[0];
            }
            for (int j = 1; j < m_PendingCount; ++j) {
                m_PendingCode[j - 1] = m_PendingCode[j];
                m_PendingX[j - 1] = m_PendingX[j];
                m_PendingY[j - 1] = m_PendingY[j];
            }
            m_PendingCount -= 1;
        }
    }
    const bool freshFinger = m_FreshPress != 0 && FingerOf(m_FreshPress) >= 0;
    for (int code = 1; code < kKeyCodes; ++code) {
        const int finger = FingerOf(code);
        bool waiting = false;
        for (int i = 0; i < m_PendingCount && !waiting; ++i) waiting = m_PendingCode[i] == code;
        int shown;
        if (code == m_FreshPress) {
            shown = 1;
        } else if (finger < 0) {
            // Keys: only the fresh one while presses take turns.
            shown = turnCode == 0 ? m_PressHeld[code] : 0;
        } else {
            // Fingers: held ones stay down, except beside a fresh finger or
            // while a press of their own waits.
            shown = (code == turnCode || freshFinger || waiting) ? 0 : m_PressHeld[code];
            if (shown) {
                m_ShownX[finger] = bb_input_TouchX(finger);
                m_ShownY[finger] = bb_input_TouchY(finger);
            }
        }
        m_PressShown[code] = shown;
    }
    m_PressShown[kMouseButton] = m_PressShown[kTouch0];
}

int c_MyApp::p_FreshKey() {
    return FingerOf(m_FreshPress) < 0 ? m_FreshPress : 0;
}
