// In-game controls: virtual keys over keyboard, joystick and iCade, the pause
// button and pause menu, the start of a new game and the sound effects.
#include "game/app.h"
#include "game/internal.h"

namespace {

// Sources of one virtual key, tested in this order: keyboard codes that
// count in both modes, letter keys that count only with the iCade off,
// joystick 0 button codes, the stick direction, the iCade entries.
struct VirtualKey {
    int key;
    int keys[3];          // keyboard codes (0 = none)
    int letters[2];       // letter key codes (0 = none)
    int joyButton;        // key code of the joystick 0 button
    int stick;            // 0 none, 1 x below -0.4, 2 x above 0.4, 3 y below -0.4, 4 y above 0.4
    int entries[2];       // m_Keys entries (-1 = none)
};

const VirtualKey kVirtualKeys[] = {
    {0, {38, 0, 0}, {87, 0}, 265, 3, {0, -1}},
    {3, {37, 0, 0}, {65, 0}, 264, 1, {3, -1}},
    {5, {39, 0, 0}, {68, 0}, 266, 2, {5, -1}},
    {8, {40, 0, 0}, {83, 0}, 267, 4, {8, -1}},
    {10, {32, 13, 0}, {90, 74}, 256, 0, {10, -1}},
    {11, {17, 0, 0}, {88, 75}, 257, 0, {11, -1}},
    {12, {16, 0, 0}, {67, 76}, 258, 0, {12, -1}},
    {13, {0, 0, 0}, {86, 73}, 259, 0, {13, -1}},
    {99, {27, 46, 8}, {0, 0}, 263, 0, {16, 17}},
};

// iCade letters: entry of m_Keys, press letter, release letter.
struct ICadeLetter {
    int entry;
    char press;
    char release;
};

const ICadeLetter kICadeLetters[] = {
    {0, 'W', 'E'}, {8, 'X', 'Z'}, {3, 'A', 'Q'}, {5, 'D', 'C'},  {13, 'Y', 'T'}, {14, 'U', 'F'},
    {15, 'I', 'M'}, {16, 'O', 'G'}, {10, 'H', 'R'}, {11, 'J', 'N'}, {12, 'K', 'P'}, {17, 'L', 'V'},
};

}  // namespace

int c_MyApp::p_PlayKey(int key) {
    const VirtualKey* vk = nullptr;
    for (const VirtualKey& k : kVirtualKeys) {
        if (k.key == key) {
            vk = &k;
            break;
        }
    }
    if (!vk) return 0;
    // Keyboard: arrows and the like always; letters only without the iCade,
    // which speaks in letters.
    static const int kKeyboardOrder[] = {0, 1, 2};
    for (int i : kKeyboardOrder) {
        if (vk->keys[i] && p_KeyShown(vk->keys[i])) return 1;
    }
    if (bb_Zorbel_iCadeControls == 0) {
        for (int code : vk->letters) {
            if (code && p_KeyShown(code)) return 1;
        }
    }
    if (p_KeyShown(vk->joyButton)) return 1;
    // While a key or iCade press takes its turn (presses.cpp) it is the only
    // source seen: the stick and the other iCade buttons count as up.
    const bool turn = m_ShowHeld == 0 && (p_FreshKey() != 0 || m_ICadeFresh != 0);
    if (!turn) {
        switch (vk->stick) {
        case 1: if (bb_input_JoyX(0, 0) < -0.4f) return 1; break;
        case 2: if (bb_input_JoyX(0, 0) > 0.4f) return 1; break;
        case 3: if (bb_input_JoyY(0, 0) < -0.4f) return 1; break;
        case 4: if (bb_input_JoyY(0, 0) > 0.4f) return 1; break;
        default: break;
        }
    }
    for (int entry : vk->entries) {
        if (entry < 0) continue;
        if (turn) {
            if (m_ICadeFresh == entry + 1) return 1;
        } else if (m_Keys[entry] != 0) {
            return 1;
        }
    }
    return 0;
}

int c_MyApp::p_iCade(int on) {
    if (on == 1) {
        bb_input_EnableKeyboard();
        bb_Zorbel_iCadeControls = 1;
        do {
            m_LastChar = bb_input_GetChar();
        } while (m_LastChar != 0);
    } else if (on == 0) {
        bb_input_DisableKeyboard();
        bb_Zorbel_iCadeControls = 0;
        for (int n = 0; n <= 18; ++n) m_Keys[n] = 0;
        m_ICadeQueued = 0;
        m_ICadeFresh = 0;
    }
    return 0;
}

// A press letter sets its entry to 2 and the release letter clears it. A
// release that comes in the same batch as its press leaves the entry at 1
// instead, so the updates still see the button held once; the next batch
// clears it. Each press also waits its turn, in order: the next update's
// iCade press (m_ICadeFresh) is the oldest waiting one, so presses that come
// together act one per update, as keys do (presses.cpp).
int c_MyApp::p_ReadICade() {
    bool pressedNow[20] = {};
    for (int n = 0; n < 20 && n < m_Keys.Length(); ++n) {
        if (m_Keys[n] == 1) m_Keys[n] = 0;
    }
    for (;;) {
        m_LastChar = bb_input_GetChar();
        if (m_LastChar == 0) break;
        if (m_LastChar < 0) continue;
        int c = m_LastChar;
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
        for (const ICadeLetter& l : kICadeLetters) {
            if (c == l.press) {
                m_Keys[l.entry] = 2;
                pressedNow[l.entry] = true;
                if (m_ICadeQueued < kICadeQueue) m_ICadeQueue[m_ICadeQueued++] = l.entry;
                break;
            }
            if (c == l.release) {
                m_Keys[l.entry] = pressedNow[l.entry] ? 1 : 0;
                break;
            }
        }
    }
    m_ICadeFresh = 0;
    if (m_ICadeQueued > 0) {
        m_ICadeFresh = m_ICadeQueue[0] + 1;
        for (int i = 1; i < m_ICadeQueued; ++i) m_ICadeQueue[i - 1] = m_ICadeQueue[i];
        m_ICadeQueued -= 1;
    }
    return 0;
}

int c_MyApp::p_InGame() {
    p_ResetDraw();
    m_MenuOffset = -32;
    if (p_PlayKey(99) && m_Paused == 0 && m_KeyLatch == 0) {
        m_KeyLatch = 1;
        m_Paused = 1;
        m_PauseDir = 1;
        m_PauseSel = 0;
        p_PlaySFX(98, 1.0f, 0.5f, 0.0f);
    }
    if (p_Button(97, 16.0f, 16.0f, 0) == 1 && m_Paused == 0) {
        m_Paused = 1;
        m_PauseDir = 1;
        m_TouchLatch = 1;
        m_PauseSel = 0;
        p_PlaySFX(98, 1.0f, 0.5f, 0.0f);
    }
    if (m_Paused == 1) p_PauseMenu();
    return 0;
}

namespace {

void zorbel_Resume(c_MyApp* app) {
    app->m_Paused = 1;
    app->m_PauseDir = -1;
    app->p_PlaySFX(98, 1.0f, 0.5f, 0.0f);
}

void zorbel_Quit(c_MyApp* app) {
    app->m_Paused = 0;
    app->m_PauseDir = -1;
    app->m_PauseY = -64;
    app->m_GameOverFlag = 1;
    app->p_PlaySFX(98, 0.5f, 0.5f, 0.0f);
}

void zorbel_MoveFocus(c_MyApp* app, int focus, float rate) {
    app->m_PauseSel = focus;
    app->p_PlaySFX(98, rate, 0.5f, 0.0f);
}

void zorbel_Ring(c_MyApp* app, float x, float y) {
    app->p_SetSize(2.5f, -3717.0f);
    app->p_SetCol(255.0f, 255.0f, 100.0f, 1.0f);
    app->p_DrawImg(97, x, y, 6.0f);
}

}  // namespace

int c_MyApp::p_PauseMenu() {
    const float W = bb_Zorbel_jscrw;
    const float H = bb_Zorbel_jscrh;
    const float h = 0.5f * W;
    // Shade.
    p_ResetDraw();
    p_SetCol(0.0f, 0.0f, 0.0f, (float)std::abs(m_PauseY) / (0.8f * H));
    p_Rect(0.0f, 0.0f, W, H);
    // Slide.
    if (m_PauseDir == 1 && (float)m_PauseY < 0.5f * H) m_PauseY += 24;
    if (m_PauseDir == -1) {
        if (m_PauseY < -63) {
            m_Paused = 0;
        } else {
            m_PauseY -= 24;
            if (m_PauseY < -32) m_Paused = 0;
        }
    }
    const float py = (float)m_PauseY;
    // Help (focus 2), below the panel, opens the how-to-play page; so does
    // F1. It and the count under it are drawn before the panel.
    const bool land = m_Landscape == 1;
    const float helpY = land ? py + 92.0f : py + 120.0f;
    p_SetSize(1.5f, -3717.0f);
    p_SetCol(100.0f, 200.0f, 255.0f, 1.0f);
    bool openHelp = p_Button(97, h, helpY, 11) == 1 && m_TouchLatch == 0;
    if (openHelp) m_TouchLatch = 1;
    if (m_PauseSel == 2) {
        p_SetSize(1.9f, -3717.0f);
        p_SetCol(255.0f, 255.0f, 100.0f, 1.0f);
        p_DrawImg(97, h, helpY, 6.0f);
        if (m_KeyLatch == 0) {
            if (p_PlayKey(10)) {
                m_KeyLatch = 1;
                openHelp = true;
            } else if (p_PlayKey(0) || p_PlayKey(3)) {
                m_KeyLatch = 1;
                zorbel_MoveFocus(this, 0, 0.8f);
            }
        }
    }
    if (bb_input_KeyHit(112) > 0 && m_HelpOpen == 0) {
        m_KeyLatch = 1;
        openHelp = true;
    }
    if (openHelp && m_HelpOpen == 0) {
        m_HelpOpen = 1;
        p_PlaySFX(98, 1.2f, 0.5f, 0.0f);
    }
    // How many codes still fit every feedback of this game.
    {
        const String text = String("Codes still possible: ") + String(m_PossibleCodes);
        const float ty = land ? py + 132.0f : py + 160.0f;
        const float adv = static_cast<float>(m_ImgInfo[3 * m_FontImg]);
        const float tw = adv * static_cast<float>(text.Length() + 1);
        p_ResetDraw();
        p_SetCol(0.0f, 0.0f, 40.0f, 0.75f);
        p_Rect(h - 0.5f * tw, ty - 8.0f, tw, 16.0f);
        p_SetCol(255.0f, 255.0f, 255.0f, 1.0f);
        p_Text(h, ty, text, 1.0f, 1.0f);
    }
    // Panel.
    p_ResetDraw();
    if (m_Landscape == 1) {
        p_SetCol(255.0f, 255.0f, 10.0f, 0.6f);
        p_Rect(h - 128.0f, py - 64.0f, 256.0f, 8.0f);
        p_SetCol(255.0f, 150.0f, 10.0f, 0.7f);
        p_Rect(h - 140.0f, py - 52.0f, 280.0f, 104.0f);
        p_SetCol(10.0f, 150.0f, 255.0f, 0.6f);
        p_Rect(h - 128.0f, py + 56.0f, 256.0f, 8.0f);
    } else {
        p_SetCol(255.0f, 255.0f, 10.0f, 0.6f);
        p_Rect(h - 96.0f, py - 92.0f, 192.0f, 8.0f);
        p_SetCol(255.0f, 150.0f, 10.0f, 0.7f);
        p_Rect(h - 128.0f, py - 80.0f, 256.0f, 160.0f);
        p_SetCol(10.0f, 150.0f, 255.0f, 0.6f);
        p_Rect(h - 96.0f, py + 84.0f, 192.0f, 8.0f);
    }
    const float sideY = land ? py - 64.0f : py - 96.0f;
    const float quitX = (float)zorbel_ToInt(land ? h - 140.0f : h - 96.0f);
    const float soundX = (float)zorbel_ToInt(land ? h + 140.0f : h + 96.0f);

    // Resume (focus 0).
    p_SetSize(2.0f, -3717.0f);
    p_SetCol(50.0f, 50.0f, 250.0f, 1.0f);
    if (p_Button(97, h, py, 3) == 1 && m_TouchLatch == 0) {
        m_TouchLatch = 1;
        zorbel_Resume(this);
    }
    if (m_PauseSel == 0) {
        zorbel_Ring(this, h, py);
        if (m_KeyLatch == 0) {
            if (p_PlayKey(10)) {
                m_KeyLatch = 1;
                zorbel_Resume(this);
            } else if (p_PlayKey(3) || p_PlayKey(0)) {
                m_KeyLatch = 1;
                zorbel_MoveFocus(this, -1, 0.8f);
            } else if (p_PlayKey(5)) {
                m_KeyLatch = 1;
                zorbel_MoveFocus(this, 1, 1.2f);
            } else if (p_PlayKey(8)) {
                m_KeyLatch = 1;
                zorbel_MoveFocus(this, 2, 1.2f);
            }
        }
    }
    // Quit (focus -1).
    p_SetSize(2.0f, -3717.0f);
    p_SetCol(255.0f, 50.0f, 50.0f, 1.0f);
    if (p_Button(97, quitX, sideY, 1) == 1 && m_TouchLatch == 0) {
        m_TouchLatch = 1;
        zorbel_Quit(this);
    }
    if (m_PauseSel == -1) {
        zorbel_Ring(this, quitX, sideY);
        if (m_KeyLatch == 0) {
            if (p_PlayKey(10)) {
                m_KeyLatch = 1;
                zorbel_Quit(this);
            } else if (p_PlayKey(5) || p_PlayKey(8)) {
                m_KeyLatch = 1;
                zorbel_MoveFocus(this, 0, 0.8f);
            }
        }
    }
    // Sound (focus 1).
    p_SetSize(2.0f, -3717.0f);
    p_SetCol(50.0f, 250.0f, 50.0f, 1.0f);
    if (p_Button(97, soundX, sideY, m_Settings[5] == 0 ? 5 : 4) == 1 && m_TouchLatch == 0) {
        m_TouchLatch = 1;
        m_Settings[5] = zorbel_SoundToggled(m_Settings[5]);
        p_PlaySFX(98, 1.0f, 0.5f, 0.0f);
    }
    if (m_PauseSel == 1) {
        zorbel_Ring(this, soundX, sideY);
        if (m_KeyLatch == 0) {
            if (p_PlayKey(10)) {
                m_KeyLatch = 1;
                m_Settings[5] = zorbel_SoundToggled(m_Settings[5]);
                p_PlaySFX(98, 1.0f, 0.5f, 0.0f);
            } else if (p_PlayKey(3) || p_PlayKey(8)) {
                m_KeyLatch = 1;
                zorbel_MoveFocus(this, 0, 0.8f);
            }
        }
    }
    // The pause key closes the menu.
    if (p_PlayKey(99) && m_KeyLatch == 0) {
        m_KeyLatch = 1;
        m_Paused = 1;
        m_PauseDir = -1;
        p_PlaySFX(98, 1.0f, 0.5f, 0.0f);
    }
    return 0;
}

int c_MyApp::p_LoadGame() {
    m_Paused = 0;
    m_Score = 0;
    m_GameOverFlag = 0;
    m_GameOverTimer = 0;
    m_Mode = 10;
    m_Phase = 0;
    m_PegsPlaced = 0;
    m_PossibleCodes = kZorbelCodeCount;
    // Each game's strip starts at its start, with no judged column yet (not
    // even in the update that sets the new game up).
    m_StripScroll = 0;
    m_StripSlide = 0;
    m_Row = 0;
    for (int n = 0; n <= 100; ++n) {
        m_Feedback[n] = 0;
        m_Guesses[n] = 0;
    }
    return 0;
}

int c_MyApp::p_PlaySFX(int sound, float rate, float volume, float pan) {
    if (m_Settings[5] != 1) return 0;
    m_SfxChan = (m_SfxChan + 1) % 24;
    if (m_SfxChan < 0) m_SfxChan += 24;
    const int channel = m_ChanMap[m_SfxChan];
    bb_audio_StopChannel(channel);
    // A slot whose file did not load plays nothing; the channel still turns.
    if (sound >= 0 && sound < m_Sfx.Length()) {
        c_Sound* s = m_Sfx[sound];
        if (s && s->m_sample) bb_audio_PlaySound(s, channel, 0);
    }
    bb_audio_SetChannelRate(channel, rate);
    bb_audio_SetChannelVolume(channel, volume);
    bb_audio_SetChannelPan(channel, pan);
    return 0;
}

// Pad by keys and controllers. The focus ring marks one pad button; the
// direction keys move it (it stops at the pad's edges), the confirm key enters
// its peg, the top-row digits 1 to 9 enter a peg directly, and button B takes
// the last peg back. Each press acts once: it sets the key latch, which holds
// until every game key is up. The ring shows once any of these keys is used
// and hides again when the mouse moves or presses, so a mouse player never
// sees it. While the pause menu is open its keys belong to the menu.
// Digits are seen as the updates show them (presses.cpp): a digit pressed
// and released between two updates still counts, and a digit pressed while
// another is held is the only one shown in the update of its press.
int c_MyApp::p_DigitKey() {
    for (int d = 1; d <= 9; ++d) {
        if (p_KeyShown(48 + d)) return d;
    }
    return 0;
}

int c_MyApp::p_PlacePeg(int n) {
    if (n < 0 || n > 8 || m_Phase != 1 || m_PegsPlaced > 3) return 0;
    m_PegPulse[n] = 30;
    p_PlaySFX(99, 1, 1, 0);
    m_Guesses[4 * m_Row + m_PegsPlaced] = n + 1;
    m_PegsPlaced += 1;
    return 1;
}

int c_MyApp::p_UndoPeg() {
    // The fourth peg completes the row at once, so only 1 to 3 can be taken.
    if (m_Phase != 1 || m_PegsPlaced < 1 || m_PegsPlaced > 3) return 0;
    m_PegsPlaced -= 1;
    m_Guesses[4 * m_Row + m_PegsPlaced] = 0;
    p_PlaySFX(99, 0.6f, 1, 0);
    return 1;
}

int c_MyApp::p_PadControls(int bx, int by) {
    // The mouse moving or pressing hides the ring.
    const float mx = bb_input_MouseX();
    const float my = bb_input_MouseY();
    if (mx != m_RingMouseX || my != m_RingMouseY || m_Touching > 0) m_PadRing = 0;
    m_RingMouseX = mx;
    m_RingMouseY = my;

    if (m_Paused == 0) {
        const int digit = p_DigitKey();
        const bool up = p_PlayKey(0) != 0, left = p_PlayKey(3) != 0;
        const bool right = p_PlayKey(5) != 0, down = p_PlayKey(8) != 0;
        const bool confirm = p_PlayKey(10) != 0, back = p_PlayKey(11) != 0;
        if (digit || up || left || right || down || confirm || back) m_PadRing = 1;
        if (m_PadFocus < 0 || m_PadFocus > 8) m_PadFocus = 4;
        if (m_KeyLatch == 0) {
            const int col = m_PadFocus % 3;
            const int row = m_PadFocus / 3;
            if (digit) {
                m_KeyLatch = 1;
                m_PadFocus = digit - 1;
                p_PlacePeg(digit - 1);
            } else if (confirm) {
                m_KeyLatch = 1;
                p_PlacePeg(m_PadFocus);
            } else if (back) {
                m_KeyLatch = 1;
                p_UndoPeg();
            } else if (up || left || right || down) {
                m_KeyLatch = 1;
                int to = m_PadFocus;
                if (up && row > 0) to -= 3;
                else if (down && row < 2) to += 3;
                else if (left && col > 0) to -= 1;
                else if (right && col < 2) to += 1;
                if (to != m_PadFocus) {
                    m_PadFocus = to;
                    p_PlaySFX(98, (up || left) ? 0.8f : 1.2f, 0.5f, 0);
                }
            }
        }
        // The right mouse button takes a peg back too.
        if (p_FreshKey() == 2) p_UndoPeg();
    }

    // The ring, one pad step in size, over the focused button.
    if (m_PadRing == 1) {
        p_SetSize(1.9f);
        p_SetCol(255, 255, 100, 1);
        p_DrawImg(97, static_cast<float>(bx + 60 * (m_PadFocus % 3)), static_cast<float>(by + 60 * (m_PadFocus / 3)), 6);
    }

    // Back button beside the pad, right of its bottom row; like the pad it
    // takes one press per touch. Dimmed while there is nothing to take back.
    const bool canUndo = m_Phase == 1 && m_PegsPlaced >= 1 && m_PegsPlaced <= 3;
    p_SetSize(1.5f);
    p_SetCol(255, 200, 120, canUndo ? 1.0f : 0.35f);
    if (p_Button(97, static_cast<float>(bx + 180), static_cast<float>(by + 120), 13) == 1 && m_Touching > 0 &&
        m_TouchLatch == 0 && canUndo) {
        m_TouchLatch = 1;
        p_UndoPeg();
    }
    p_ResetDraw();
    return 0;
}
