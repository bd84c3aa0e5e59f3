// Application base class, the event delegate the host talks to, and the
// application module's functions.
#pragma once

#include "runtime/runtime.h"
#include "host/host.h"
#include "graphics/graphics.h"
#include "audio/audio.h"
#include "framework/input.h"

// Base of the program's application object. The delegate calls these
// operations; the defaults do nothing.
class c_App : public Object {
public:
    c_App();
    // Registers this object as the one application and installs the delegate.
    c_App* m_new();
    virtual int p_OnCreate();
    virtual int p_OnSuspend();
    virtual int p_OnResume();
    virtual int p_OnUpdate();
    virtual int p_OnLoading();
    virtual int p_OnRender();
    // Non-zero when a render now would draw exactly the picture that is
    // already on screen; the delegate then skips the frame (no drawing, no
    // buffer swap). The default 0 draws every frame.
    virtual int p_FrameUnchanged();
};

// Receives every host event and passes it on to the devices and the application.
class c_GameDelegate : public BBGameDelegate {
public:
    gxtkGraphics* m_graphics = nullptr;
    gxtkAudio* m_audio = nullptr;
    c_InputDevice* m_input = nullptr;

    c_GameDelegate();
    c_GameDelegate* m_new();
    void StartGame() override;
    void SuspendGame() override;
    void ResumeGame() override;
    void UpdateGame() override;
    void RenderGame() override;
    void KeyEvent(int event, int data) override;
    void MouseEvent(int event, int data, float x, float y) override;
    void TouchEvent(int event, int data, float x, float y) override;
    void MotionEvent(int event, int data, float x, float y, float z) override;
    void DiscardGraphics() override;
    void mark() override;
};

// How StartGame makes the three devices. The defaults construct the real
// devices; a test may install its own makers before the game starts.
struct bb_app_DeviceMakers {
    gxtkGraphics* (*graphics)();
    gxtkAudio* (*audio)();
    c_InputDevice* (*input)();
};
extern bb_app_DeviceMakers bb_app__deviceMakers;
// The makers StartGame uses by default.
bb_app_DeviceMakers bb_app_DefaultDeviceMakers();

extern c_App* bb_app__app;
extern c_GameDelegate* bb_app__delegate;
extern BBGame* bb_app__game;
extern int bb_app__updateRate;

int bb_app_SetUpdateRate(int hertz);
int bb_app_Millisecs();
// The local date and time, "YYYY-MM-DD HH:MM:SS" (BBGame::LocalTime;
// ZORBEL_TODAY fixes the date).
String bb_app_LocalTime();
// UTF-8 text to the clipboard (BBGame::CopyText): 0 when handed over.
int bb_app_CopyText(const char* utf8);
// 1 while the art of the window's scale is still on its way
// (BBGame::ArtArriving), else 0.
int bb_app_ArtArriving();
// The player's languages as the platform names them, best first
// (BBGame::PreferredLanguages).
std::vector<std::string> bb_app_PreferredLanguages();
// A language's compiled catalogue, "" when there is none
// (BBGame::LoadCatalogue).
std::string bb_app_LoadCatalogue(const std::string& language);
String bb_app_LoadState();
int bb_app_SaveState(String state);
// The host's state lock (BBGame::LockState): held around a read, merge and
// save of the state text. Calls nest. waitMs < 0: the host's short try
// during play; otherwise up to waitMs milliseconds. False when the lock
// could not be had (a save then writes nothing).
bool bb_app_LockState(int waitMs = -1);
void bb_app_UnlockState();
// Whether the state file's text as it is now failed its checksums: a save
// keeps a damaged file aside before replacing it (BBGame::SetStateDamaged).
void bb_app_SetStateDamaged(bool damaged);
// Files beside the state file (BBGame::LoadSideFile and the others): a
// plain name such as ".gorvangame"; without a host nothing is read or
// written ("" and -1).
String bb_app_LoadSideFile(String name);
int bb_app_SaveSideFile(String name, String text);
int bb_app_RemoveSideFile(String name);
int bb_app_AppendSideFile(String name, String line);
