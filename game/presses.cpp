// What each update shows of the keys, mouse buttons and touch points.
//
// The input device reports, per update, whether a key is down and how often
// it went down since the last update. A press and release that both fall
// between two updates are then a hit of a key that is up, and two presses
// there are one hit count of 2: screens that look at the down state alone,
// and latches that wait for a release, would miss them. So the game keeps,
// for every key code, the presses it has not shown yet, and each update
// shows a key as:
//   - up, if the last update showed it down and another press is waiting
//     (so that the latches see the release between two presses);
//   - down, taking one waiting press, if a press is waiting;
//   - as the device has it otherwise.
// A short press thus shows down for one update, a held one for as long as
// it is held, and presses that came faster than updates follow one another,
// two updates apart. Touch points (the first of which is also the first
// mouse button) show a waiting press at the place it went down at, which
// the device logs for every press; a held one follows the pointer.
#include "game/app.h"

namespace {

const int kMouseButton = 1;
const int kTouch0 = 384;

}  // namespace

int c_MyApp::p_KeyShown(int code) {
    if (code <= 0 || code >= kKeyCodes) return 0;
    return m_PressShown[code];
}

void c_MyApp::p_SampleKeys() {
    // Places of the touch presses logged since the last update, in order.
    const int logged = bb_input_PressCount();
    for (int i = 0; i < logged && m_PendingCount < kPendingPresses; ++i) {
        m_PendingFinger[m_PendingCount] = bb_input_PressFinger(i);
        m_PendingX[m_PendingCount] = bb_input_PressX(i);
        m_PendingY[m_PendingCount] = bb_input_PressY(i);
        m_PendingCount += 1;
    }
    for (int code = 1; code < kKeyCodes; ++code) {
        // The first mouse button and the first finger are one button.
        if (code == kMouseButton) continue;
        int wait = m_PressWait[code] + bb_input_KeyHit(code);
        if (wait > kPendingPresses) wait = kPendingPresses;
        const int finger = code - kTouch0;
        const bool touch = finger >= 0 && finger < kTouchPoints;
        if (wait > 0 && m_PressShown[code]) {
            m_PressShown[code] = 0;
        } else if (wait > 0) {
            m_PressShown[code] = 1;
            wait -= 1;
            if (touch) {
                // The oldest logged place of this finger; the pointer's own
                // place when the press was not logged.
                m_ShownX[finger] = bb_input_TouchX(finger);
                m_ShownY[finger] = bb_input_TouchY(finger);
                for (int i = 0; i < m_PendingCount; ++i) {
                    if (m_PendingFinger[i] != finger) continue;
                    m_ShownX[finger] = m_PendingX[i];
                    m_ShownY[finger] = m_PendingY[i];
                    for (int j = i + 1; j < m_PendingCount; ++j) {
                        m_PendingFinger[j - 1] = m_PendingFinger[j];
                        m_PendingX[j - 1] = m_PendingX[j];
                        m_PendingY[j - 1] = m_PendingY[j];
                    }
                    m_PendingCount -= 1;
                    break;
                }
            }
        } else {
            m_PressShown[code] = bb_input_KeyDown(code) ? 1 : 0;
            if (touch && m_PressShown[code]) {
                m_ShownX[finger] = bb_input_TouchX(finger);
                m_ShownY[finger] = bb_input_TouchY(finger);
            }
        }
        m_PressWait[code] = wait;
    }
    m_PressShown[kMouseButton] = m_PressShown[kTouch0];
    // Places left over once no press waits for them (a press beyond what may
    // wait) go, oldest first, so the log cannot fill up with them.
    int waiting = 0;
    for (int n = 0; n < kTouchPoints; ++n) waiting += m_PressWait[kTouch0 + n];
    while (m_PendingCount > waiting) {
        for (int j = 1; j < m_PendingCount; ++j) {
            m_PendingFinger[j - 1] = m_PendingFinger[j];
            m_PendingX[j - 1] = m_PendingX[j];
            m_PendingY[j - 1] = m_PendingY[j];
        }
        m_PendingCount -= 1;
    }
}
