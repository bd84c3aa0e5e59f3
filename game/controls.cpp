// In-game controls: virtual keys over keyboard, joystick and iCade, the pause
// button and pause menu, the start of a new game and the sound effects.
#include "game/app.h"
#include "game/words.h"
#include "game/internal.h"
#include "game/keys.h"

namespace {

// Joystick 0's first stick, past 0.4 of its travel.
enum Stick { kNoStick, kStickLeft, kStickRight, kStickUp, kStickDown };

// The two iCade buttons beyond the virtual keys' own that also pause: the
// ones whose press letters are O and L.
const int kICadeO = 16;
const int kICadeL = 17;

// Sources of one virtual key, tested in this order: keyboard codes that
// count in both modes, letter keys that count only with the iCade off,
// joystick 0 button codes, the stick direction, the iCade entries.
struct VirtualKeySources {
    int key;
    int keys[3];          // keyboard codes (0 = none)
    int letters[2];       // letter key codes (0 = none)
    int joyButton;        // key code of the joystick 0 button
    int stick;            // Stick direction that works it
    int entries[2];       // m_Keys entries (-1 = none)
};

namespace K = KeyCodes;
namespace V = VirtualKey;

// The pause menu's focus (m_PauseSel): the buttons a key or the
// controller can move the ring between.
enum PauseFocus { kFocusQuit = -1, kFocusResume = 0, kFocusSound = 1, kFocusHelp = 2 };

const VirtualKeySources kVirtualKeys[] = {
    {V::Up, {K::Up, 0, 0}, {'W', 0}, PadButton::DpadUp, kStickUp, {V::Up, -1}},
    {V::Left, {K::Left, 0, 0}, {'A', 0}, PadButton::DpadLeft, kStickLeft, {V::Left, -1}},
    {V::Right, {K::Right, 0, 0}, {'D', 0}, PadButton::DpadRight, kStickRight, {V::Right, -1}},
    {V::Down, {K::Down, 0, 0}, {'S', 0}, PadButton::DpadDown, kStickDown, {V::Down, -1}},
    {V::Confirm, {K::Space, K::Enter, 0}, {'Z', 'J'}, PadButton::A, kNoStick, {V::Confirm, -1}},
    {V::Back, {K::Control, 0, 0}, {'X', 'K'}, PadButton::B, kNoStick, {V::Back, -1}},
    {V::ButtonX, {K::Shift, 0, 0}, {'C', 'L'}, PadButton::X, kNoStick, {V::ButtonX, -1}},
    {V::ButtonY, {0, 0, 0}, {'V', 'I'}, PadButton::Y, kNoStick, {V::ButtonY, -1}},
    {V::Pause, {K::Escape, K::Delete, K::Backspace}, {0, 0}, PadButton::Start, kNoStick, {kICadeO, kICadeL}},
};

// iCade letters: entry of m_Keys, press letter, release letter.
struct ICadeLetter {
    int entry;
    char press;
    char release;
};

const ICadeLetter kICadeLetters[] = {
    {V::Up, 'W', 'E'},       {V::Down, 'X', 'Z'},  {V::Left, 'A', 'Q'},    {V::Right, 'D', 'C'},
    {V::ButtonY, 'Y', 'T'},  {14, 'U', 'F'},       {15, 'I', 'M'},         {kICadeO, 'O', 'G'},
    {V::Confirm, 'H', 'R'},  {V::Back, 'J', 'N'},  {V::ButtonX, 'K', 'P'}, {kICadeL, 'L', 'V'},
};

}  // namespace

int c_MyApp::p_PlayKey(int key) {
    const VirtualKeySources* vk = nullptr;
    for (const VirtualKeySources& k : kVirtualKeys) {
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
            if (m_MenuLetters != 0 && (code == 'S' || code == 'D')) continue;
            if (code && p_KeyShown(code)) return 1;
        }
    }
    if (p_KeyShown(vk->joyButton)) return 1;
    // While a key or iCade press takes its turn (presses.cpp) it is the only
    // source seen: the stick and the other iCade buttons count as up.
    const bool turn = m_ShowHeld == 0 && (p_FreshKey() != 0 || m_ICadeFresh != 0);
    if (!turn) {
        switch (vk->stick) {
        case kStickLeft: if (bb_input_JoyX(0, 0) < -0.4f) return 1; break;
        case kStickRight: if (bb_input_JoyX(0, 0) > 0.4f) return 1; break;
        case kStickUp: if (bb_input_JoyY(0, 0) < -0.4f) return 1; break;
        case kStickDown: if (bb_input_JoyY(0, 0) > 0.4f) return 1; break;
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
    if (p_PlayKey(V::Pause) && m_Paused == 0 && m_KeyLatch == 0) {
        m_KeyLatch = 1;
        m_Paused = 1;
        m_PauseDir = 1;
        m_PauseSel = kFocusResume;
        p_PlaySFX(98, 1.0f, 0.5f, 0.0f);
    }
    if (p_Button(97, 16.0f, 16.0f, 0) == 1 && m_Paused == 0) {
        m_Paused = 1;
        m_PauseDir = 1;
        m_TouchLatch = 1;
        m_PauseSel = kFocusResume;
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

// One move of the ring: from a focus, by a virtual key, to a focus, with the
// click's pitch (lower going back toward Resume or Quit).
struct FocusMove {
    int from;
    int key;
    int to;
    float pitch;
};

// Resume sits in the middle: Quit to its left (and above), Sound to its
// right, Help below; each of those leads back to Resume. The first row that
// matches wins.
const FocusMove kPauseMoves[] = {
    {kFocusResume, V::Left, kFocusQuit, 0.8f},   {kFocusResume, V::Up, kFocusQuit, 0.8f},
    {kFocusResume, V::Right, kFocusSound, 1.2f}, {kFocusResume, V::Down, kFocusHelp, 1.2f},
    {kFocusQuit, V::Right, kFocusResume, 0.8f},  {kFocusQuit, V::Down, kFocusResume, 0.8f},
    {kFocusSound, V::Left, kFocusResume, 0.8f},  {kFocusSound, V::Down, kFocusResume, 0.8f},
    {kFocusHelp, V::Up, kFocusResume, 0.8f},     {kFocusHelp, V::Left, kFocusResume, 0.8f},
};

// Takes the first move from the current focus whose key is down: the ring
// moves with a click and the keys latch. False when no move's key is down.
bool zorbel_TakePauseMove(c_MyApp* app) {
    for (const FocusMove& m : kPauseMoves) {
        if (m.from != app->m_PauseSel || !app->p_PlayKey(m.key)) continue;
        app->m_KeyLatch = 1;
        app->m_PauseSel = m.to;
        app->p_PlaySFX(98, m.pitch, 0.5f, 0.0f);
        return true;
    }
    return false;
}

void zorbel_Ring(c_MyApp* app, float x, float y) {
    app->p_SetSize(2.5f, kOmitted);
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
    // Help (kFocusHelp), below the panel, opens the how-to-play page; so does
    // F1. It and the count under it are drawn before the panel.
    const bool land = m_Landscape == 1;
    const float helpY = land ? py + 92.0f : py + 120.0f;
    p_SetSize(1.5f, kOmitted);
    p_SetCol(100.0f, 200.0f, 255.0f, 1.0f);
    bool openHelp = p_Button(97, h, helpY, 11) == 1 && m_TouchLatch == 0;
    if (openHelp) m_TouchLatch = 1;
    if (m_PauseSel == kFocusHelp) {
        p_SetSize(1.9f, kOmitted);
        p_SetCol(255.0f, 255.0f, 100.0f, 1.0f);
        p_DrawImg(97, h, helpY, 6.0f);
        if (m_KeyLatch == 0) {
            if (p_PlayKey(V::Confirm)) {
                m_KeyLatch = 1;
                openHelp = true;
            } else {
                zorbel_TakePauseMove(this);
            }
        }
    }
    if (bb_input_KeyHit(KeyCodes::F1) > 0 && m_HelpOpen == 0) {
        m_KeyLatch = 1;
        openHelp = true;
    }
    if (openHelp && m_HelpOpen == 0) {
        m_HelpOpen = 1;
        p_PlaySFX(98, 1.2f, 0.5f, 0.0f);
    }
    // How many codes still fit every feedback of this game.
    {
        const String text = words::Text(words::Fill(
            words::TrN("Codes still possible: %d", "Codes still possible: %d", m_PossibleCodes), {m_PossibleCodes}));
        const float ty = land ? py + 132.0f : py + 160.0f;
        const float adv = static_cast<float>(m_ImgInfo[3 * m_FontImg]);
        // At most as wide as the pad below it.
        const float most = 32.0f * adv;
        const float tw = std::min(most, adv * static_cast<float>(text.Length() + 1));
        p_ResetDraw();
        p_SetCol(0.0f, 0.0f, 40.0f, 0.75f);
        p_Rect(h - 0.5f * tw, ty - 8.0f, tw, 16.0f);
        p_SetCol(255.0f, 255.0f, 255.0f, 1.0f);
        p_TextFit(h, ty, text, 1.0f, 1.0f, tw - adv);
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

    // Resume (kFocusResume).
    p_SetSize(2.0f, kOmitted);
    p_SetCol(50.0f, 50.0f, 250.0f, 1.0f);
    if (p_Button(97, h, py, 3) == 1 && m_TouchLatch == 0) {
        m_TouchLatch = 1;
        zorbel_Resume(this);
    }
    if (m_PauseSel == kFocusResume) {
        zorbel_Ring(this, h, py);
        if (m_KeyLatch == 0) {
            if (p_PlayKey(V::Confirm)) {
                m_KeyLatch = 1;
                zorbel_Resume(this);
            } else {
                zorbel_TakePauseMove(this);
            }
        }
    }
    // Quit (kFocusQuit).
    p_SetSize(2.0f, kOmitted);
    p_SetCol(255.0f, 50.0f, 50.0f, 1.0f);
    if (p_Button(97, quitX, sideY, 1) == 1 && m_TouchLatch == 0) {
        m_TouchLatch = 1;
        zorbel_Quit(this);
    }
    if (m_PauseSel == kFocusQuit) {
        zorbel_Ring(this, quitX, sideY);
        if (m_KeyLatch == 0) {
            if (p_PlayKey(V::Confirm)) {
                m_KeyLatch = 1;
                zorbel_Quit(this);
            } else {
                zorbel_TakePauseMove(this);
            }
        }
    }
    // Sound (kFocusSound).
    p_SetSize(2.0f, kOmitted);
    p_SetCol(50.0f, 250.0f, 50.0f, 1.0f);
    if (p_Button(97, soundX, sideY, m_Settings[5] == 0 ? 5 : 4) == 1 && m_TouchLatch == 0) {
        m_TouchLatch = 1;
        m_Settings[5] = zorbel_SoundToggled(m_Settings[5]);
        p_PlaySFX(98, 1.0f, 0.5f, 0.0f);
    }
    if (m_PauseSel == kFocusSound) {
        zorbel_Ring(this, soundX, sideY);
        if (m_KeyLatch == 0) {
            if (p_PlayKey(V::Confirm)) {
                m_KeyLatch = 1;
                m_Settings[5] = zorbel_SoundToggled(m_Settings[5]);
                p_PlaySFX(98, 1.0f, 0.5f, 0.0f);
            } else {
                zorbel_TakePauseMove(this);
            }
        }
    }
    // The pause key closes the menu.
    if (p_PlayKey(V::Pause) && m_KeyLatch == 0) {
        m_KeyLatch = 1;
        m_Paused = 1;
        m_PauseDir = -1;
        p_PlaySFX(98, 1.0f, 0.5f, 0.0f);
    }
    return 0;
}

int c_MyApp::p_LoadGame() {
    // A new game replaces the one kept from before.
    zorbel_ForgetSavedGame(this);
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
    // The daily is played at medium difficulty; the difficulty of every game
    // is the one the title menu opens on next time.
    m_Daily = m_DailyNext;
    m_DailyNext = 0;
    m_GameRecorded = 0;
    if (m_Daily != 0) {
        m_Difficulty = 2;
        m_DailyDate = p_Today();
    }
    p_SaveSettings();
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
        if (p_KeyShown(KeyCodes::Digit0 + d)) return d;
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
        const bool up = p_PlayKey(V::Up) != 0, left = p_PlayKey(V::Left) != 0;
        const bool right = p_PlayKey(V::Right) != 0, down = p_PlayKey(V::Down) != 0;
        const bool confirm = p_PlayKey(V::Confirm) != 0, back = p_PlayKey(V::Back) != 0;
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
