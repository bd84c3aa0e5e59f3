// Application state, life cycle and the update step.
#include "game/app.h"
#include "game/words.h"
#include "game/keys.h"
#include "game/internal.h"

c_MyApp::c_MyApp()
    : m_Mode(0), m_DevW(0), m_DevH(0), m_ClsR(0), m_ClsG(0), m_ClsB(0), m_ClsA(0),
      m_ArtScale(0), m_ArtInvScale(0), m_FontImg(0), m_LoadStep(0), m_Difficulty(0),
      m_MenuOffset(0), m_Paused(0), m_PauseDir(0), m_PauseY(0), m_N(0), m_WorkA(0),
      m_Black(0), m_White(0), m_WorkD(0), m_WorkE(0), m_WorkF(0), m_WorkY(0), m_WorkX(0),
      m_WorkMaxX(0), m_RenderLastMs(0), m_RenderFps(0), m_RenderFpsAvg(0), m_ScaleX(0),
      m_ScaleY(0), m_Landscape(0), m_DrawCount(0), m_LastChar(0), m_UpdateLastMs(0),
      m_UpdateFps(0), m_UpdateFpsAvg(0), m_MouseX(0), m_PrevMouseX(0), m_MouseWasDown(0),
      m_Touching(0), m_TouchLatch(0), m_KeyLatch(0), m_CreditsOpen(0), m_SizeX(0),
      m_SizeY(0), m_Rot(0), m_ColR(0), m_ColG(0), m_ColB(0), m_Alpha(0), m_Blend(0),
      m_IconFrame(0), m_ButtonHit(0), m_SfxChan(0), m_WorkMinX(0), m_J(0), m_Score(0),
      m_SpinAngle(0), m_Phase(0), m_PegsPlaced(0), m_Row(0), m_WorkG(0), m_WorkH(0),
      m_WorkI(0), m_PhaseTimer(0), m_StripScroll(0), m_StripSlide(0), m_GameOverFlag(0),
      m_PauseSel(0), m_GameOverTimer(0), m_CreditsSlide(0), m_CreditScroll(0),
      m_CreditLine(0), m_PadFocus(0), m_PadRing(0), m_RingMouseX(0), m_RingMouseY(0),
      m_PossibleCodes(0), m_HelpOpen(0),
      m_ScoreRank(0), m_PressHeld{}, m_PressShown{}, m_ShowHeld(0), m_FreshPress(0), m_PendingCount(0),
      m_PendingCode{}, m_PendingX{}, m_PendingY{}, m_ShownX{}, m_ShownY{}, m_ICadeQueue{}, m_ICadeQueued(0),
      m_ICadeFresh(0) {
    // The object is still white while it is built: plain stores suffice.
    m_Img = Array<c_Image*>(100);
    m_ImgInfo = Array<int>(300);
    m_BadgeGot = Array<bool>(256);
    m_Keys = Array<int>(20);
    m_Settings = Array<int>(25);
    m_Scores = Array<int>(150);
    m_ChanMap = Array<int>(33);
    m_DrawList = Array<float>(kDrawListFloats);
    m_TouchDown = Array<int>(10);
    m_TouchX = Array<int>(10);
    m_TouchY = Array<int>(10);
    m_Sfx = Array<c_Sound*>(100);
    m_PegPulse = Array<float>(10);
    m_Guesses = Array<int>(400);
    m_PegArt = Array<int>(10);
    m_Code = Array<int>(4);
    m_Feedback = Array<int>(400);
}

c_MyApp* c_MyApp::m_new() {
    c_App::m_new();
    return this;
}

void c_MyApp::mark() {
    c_App::mark();
    gc_mark_q(m_Img);
    gc_mark_q(m_ImgInfo);
    gc_mark_q(m_BadgeGot);
    gc_mark_q(m_Keys);
    gc_mark_q(m_Settings);
    gc_mark_q(m_Scores);
    gc_mark_q(m_ChanMap);
    gc_mark_q(m_DrawList);
    gc_mark_q(m_TouchDown);
    gc_mark_q(m_TouchX);
    gc_mark_q(m_TouchY);
    gc_mark_q(m_Sfx);
    gc_mark_q(m_PegPulse);
    gc_mark_q(m_Guesses);
    gc_mark_q(m_PegArt);
    gc_mark_q(m_Code);
    gc_mark_q(m_Feedback);
}

int c_MyApp::p_OnCreate() {
    m_Mode = 1;
    bb_app_SetUpdateRate(60);
    m_DevW = bb_graphics_DeviceWidth();
    m_DevH = bb_graphics_DeviceHeight();
    p_Reload();
    m_Difficulty = 2;
    m_MenuOffset = -32;
    m_Paused = 0;
    m_PauseDir = -1;
    m_PauseY = -64;
    for (int n = 0; n <= 127; ++n) m_BadgeGot[n] = false;
    for (int n = 0; n <= 18; ++n) m_Keys[n] = 0;
    for (int n = 0; n <= 24; ++n) m_Settings[n] = 0;
    m_Settings[5] = 1;
    for (int n = 0; n <= 30; ++n) m_Scores[n] = 0;
    p_Load();
    p_LoadRecords();
    zorbel_LookForSavedGame(this);
    m_Settings[5] = zorbel_SoundSetting(m_Settings[5]);
    for (int n = 0; n <= 32; ++n) m_ChanMap[n] = n;
    m_PadFocus = 4;
    m_PossibleCodes = kZorbelCodeCount;
    return 0;
}

// A running game comes back (or goes away) paused with its panel in place;
// outside a game nothing is paused.
static void zorbel_PauseForSuspension(c_MyApp* app) {
    if (app->m_Mode > 9) {
        app->m_Paused = 1;
        app->m_PauseDir = 1;
        app->m_PauseY = zorbel_ToInt(0.5f * bb_Zorbel_jscrh);
    } else {
        app->m_Paused = 0;
        app->m_PauseDir = 0;
        app->m_PauseY = 0;
    }
}

int c_MyApp::p_OnSuspend() {
    p_iCade(0);
    zorbel_PauseForSuspension(this);
    bb_app_SetUpdateRate(5);
    p_Save();
    zorbel_KeepGameInProgress(this);
    return 0;
}

int c_MyApp::p_OnResume() {
    zorbel_PauseForSuspension(this);
    bb_app_SetUpdateRate(60);
    p_iCade(0);
    return 0;
}

// Device pixels per virtual pixel for input sampling. Until the first render
// has measured the window the scale is unknown (0); positions are then taken
// one to one.
static float zorbel_InputScale(float s) {
    return zorbel_UsableScale(s) ? s : 1.0f;
}

int c_MyApp::p_OnUpdate() {
    // 1. The window's close button ends the program, saving first so that
    //    settings changed since the last save are kept.
    if (bb_input_KeyHit(KeyCodes::Close)) {
        zorbel_SaveBeforeExit(this);
        Error(String());
    }
    // 2. F10 toggles the debug line.
    if (bb_input_KeyHit(KeyCodes::F10)) bb_Zorbel_DebugMode = 1 - bb_Zorbel_DebugMode;
    // 3.
    bb_asyncevent_UpdateAsyncEvents();
    // 4. Update rate.
    int t = bb_app_Millisecs();
    int dt = zorbel_WrapSub(t, m_UpdateLastMs);
    if (dt > 0) m_UpdateFps = 1000 / dt;
    m_UpdateFpsAvg = zorbel_WrapAdd(zorbel_WrapMul(9, m_UpdateFpsAvg), m_UpdateFps) / 10;
    m_UpdateLastMs = bb_app_Millisecs();

    const float sx = zorbel_InputScale(m_ScaleX);
    const float sy = zorbel_InputScale(m_ScaleY);
    // What this update shows of every key, button and touch point: a press
    // shorter than an update still shows as down once (presses.cpp).
    p_SampleKeys();
    // 5. Mouse; while the button shows down, at the place it shows.
    m_PrevMouseX = m_MouseX;
    m_MouseX = zorbel_ToInt((p_KeyShown(KeyCodes::MouseLeft) ? m_ShownX[0] : bb_input_MouseX()) / sx);
    // 6. The first update of a press carries no drag movement.
    if (m_MouseWasDown == 0 && p_KeyShown(KeyCodes::MouseLeft)) m_PrevMouseX = m_MouseX;
    // 7.
    m_Touching = p_KeyShown(KeyCodes::MouseLeft);
    // 8. Touch points.
    for (int n = 0; n <= 9; ++n) {
        m_TouchDown[n] = 0;
        m_TouchX[n] = kNoTouch;
        m_TouchY[n] = kNoTouch;
        if (p_KeyShown(KeyCodes::Touch0 + n)) {
            m_TouchDown[n] = 1;
            m_TouchX[n] = zorbel_ToInt(m_ShownX[n] / sx);
            m_TouchY[n] = zorbel_ToInt(m_ShownY[n] / sy);
            m_Touching = 1;
        }
    }
    // 9.
    m_MouseWasDown = p_KeyShown(KeyCodes::MouseLeft);
    // 10. Touch latch clears when nothing touches.
    if (m_Touching == 0) m_TouchLatch = 0;
    // 11. Key latch clears when no game key is held.
    bool anyKey = false;
    m_ShowHeld = 1;
    for (int k : kAllVirtualKeys) {
        if (p_PlayKey(k)) {
            anyKey = true;
            break;
        }
    }
    if (!anyKey && p_DigitKey() == 0) m_KeyLatch = 0;
    m_ShowHeld = 0;
    // A press taking its turn acts whatever the latches say; when it does
    // not act, the latches stay as they were, so keys and fingers held from
    // before do not act again.
    const bool freshKey = p_FreshKey() != 0 || m_ICadeFresh != 0;
    const bool freshFinger = m_FreshPress != 0 && !freshKey;
    const int keptKeyLatch = m_KeyLatch;
    const int keptTouchLatch = m_TouchLatch;
    if (freshKey) m_KeyLatch = 0;
    if (freshFinger) m_TouchLatch = 0;
    // 12. Back key closes the credits box over the menu.
    if (m_KeyLatch == 0 && m_TouchLatch == 0 && p_PlayKey(VirtualKey::Pause) && m_Mode == 1 && m_CreditsOpen == 1) {
        m_CreditsOpen = 0;
        m_KeyLatch = 1;
        m_TouchLatch = 1;
    }
    // The how-to-play, statistics and daily pages, while open, take every
    // press themselves.
    p_HelpInput();
    p_PageInput();
    p_LanguageInput();
    // 13. Screens, once everything is loaded.
    if (m_LoadStep == 0) {
        switch (m_Mode) {
        case 1:
            p_Menu();
            break;
        case 2:
            p_LoadMenu();
            m_Mode = 1;
            break;
        case 10:
            p_Game();
            p_InGame();
            break;
        case 11:
            p_LoadGame();
            break;
        default:
            break;
        }
        if (m_Mode == 10 && m_GameOverFlag > 0) p_GameOver();
        if (m_Mode == 1 || m_Mode == 2) p_GameOver();
        if (m_Mode == 1 && (m_CreditsOpen == 1 || m_CreditsSlide > 0)) p_CreditBox();
        if (m_CreditsOpen == 1 && m_CreditsSlide < 30) m_CreditsSlide += 1;
        if (m_CreditsOpen == 0 && m_CreditsSlide > 0) m_CreditsSlide -= 1;
        if (m_Mode == 10 && m_GameOverFlag > 0 && m_GameRecorded == 0) p_RecordGameOver();
        if (m_HelpOpen == 1) p_Help();
        p_Stats();
        p_DailyPage();
        p_LanguagePage();
        if (m_CopiedTimer > 0) {
            m_CopiedTimer -= 1;
            if (m_DailyOpen == 0) {
                p_ResetDraw();
                p_SetSize(2);
                p_SetCol(100, 255, 100, 1);
                p_TextFit(0.5f * bb_Zorbel_jscrw, 0.5f * bb_Zorbel_jscrh - 40,
                          words::Text(m_CopyFailed != 0 ? words::Tr("No clipboard here") : words::Tr("Copied")), 1, 1,
                          0.95f * bb_Zorbel_jscrw);
                p_ResetDraw();
            }
        }
    }
    if (freshKey && m_KeyLatch == 0) m_KeyLatch = keptKeyLatch;
    if (freshFinger && m_TouchLatch == 0) m_TouchLatch = keptTouchLatch;
    // 14. Loading, one step per update.
    if (m_LoadStep > 0) p_Loader();
    // 15. iCade letters.
    if (bb_Zorbel_iCadeControls == 1) p_ReadICade();
    // 16. Debug line.
    if (bb_Zorbel_DebugMode == 1) {
        p_ResetDraw();
        String text = String(m_RenderFpsAvg) + String(":") + String(m_ScaleX) + String(",") + String(m_ScaleY);
        p_Text(16.0f, bb_Zorbel_jscrh - 16.0f, text, 0.0f, 0.0f);
    }
    // 17.
    p_ShowBadges();
    return 0;
}
