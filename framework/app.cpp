/*
 * Holds the one application object and the delegate through which the host drives it. c_App::m_new
 * registers the application and creates a c_GameDelegate, handing it to the host game if one is
 * already set; the delegate's StartGame then builds graphics, audio and input through
 * bb_app__deviceMakers and calls OnCreate. Each update brackets OnUpdate with the input device's
 * begin and end, then lets audio check for silence. A render is skipped when the application
 * reports an unchanged frame. The bb_app_ functions forward to bb_app__game and return a fixed
 * fallback (0, -1, empty text, false) when it is null.
 */
#include "framework/app.h"

#include "framework/audio.h"
#include "framework/graphics.h"

// Set once by c_App::m_new; creating a second application raises an error there.
c_App* bb_app__app = nullptr;
c_GameDelegate* bb_app__delegate = nullptr;
BBGame* bb_app__game = nullptr;
// Recorded even when no host game exists; only with one is the rate passed on.
int bb_app__updateRate = 0;

namespace {

gxtkGraphics* makeGraphics() {
    return new gxtkGraphics();
}

gxtkAudio* makeAudio() {
    return new gxtkAudio();
}

c_InputDevice* makeInput() {
    // The object returned is whatever the input device's own m_new gives back after construction.
    return (new c_InputDevice())->m_new();
}

} // namespace

bb_app_DeviceMakers bb_app_DefaultDeviceMakers() {
    return bb_app_DeviceMakers{makeGraphics, makeAudio, makeInput};
}

// Starts equal to bb_app_DefaultDeviceMakers(); a test that replaces it can restore the defaults
// by assigning that function's result.
bb_app_DeviceMakers bb_app__deviceMakers = {makeGraphics, makeAudio, makeInput};

c_App::c_App() {}

c_App* c_App::m_new() {
    if (bb_app__app) Error(String("App has already been created"));
    gc_assign(bb_app__app, this);
    gc_assign(bb_app__delegate, (new c_GameDelegate())->m_new());
    // Without a host game the delegate is only stored in bb_app__delegate.
    if (bb_app__game) bb_app__game->SetDelegate(bb_app__delegate);
    return this;
}

int c_App::p_OnCreate() { return 0; }
int c_App::p_OnSuspend() { return 0; }
int c_App::p_OnResume() { return 0; }
int c_App::p_OnUpdate() { return 0; }
int c_App::p_OnLoading() { return 0; }
int c_App::p_OnRender() { return 0; }
int c_App::p_FrameUnchanged() { return 0; }

c_GameDelegate::c_GameDelegate() {}

c_GameDelegate* c_GameDelegate::m_new() {
    return this;
}

void c_GameDelegate::StartGame() {
    // Graphics, then audio, then input are installed before p_OnCreate, so the application's setup
    // finds all three module devices in place.
    gc_assign(m_graphics, bb_app__deviceMakers.graphics());
    bb_graphics_SetGraphicsDevice(m_graphics);
    bb_graphics_SetFont(nullptr, 32);
    gc_assign(m_audio, bb_app__deviceMakers.audio());
    bb_audio_SetAudioDevice(m_audio);
    gc_assign(m_input, bb_app__deviceMakers.input());
    bb_input_SetInputDevice(m_input);
    bb_app__app->p_OnCreate();
}

void c_GameDelegate::SuspendGame() {
    bb_app__app->p_OnSuspend();
    // Suspend tells the application first and then audio; ResumeGame reverses the order, so the
    // application resumes with audio already running.
    m_audio->Suspend();
}

void c_GameDelegate::ResumeGame() {
    m_audio->Resume();
    bb_app__app->p_OnResume();
}

void c_GameDelegate::UpdateGame() {
    // BeginUpdate and EndUpdate bracket OnUpdate, so the input device's per-update state spans
    // exactly the application's reads.
    m_input->p_BeginUpdate();
    bb_app__app->p_OnUpdate();
    m_input->p_EndUpdate();
    // Checked after OnUpdate, so sounds started during this update are already counted.
    m_audio->PauseWhenSilent();
}

void c_GameDelegate::RenderGame() {
    // A still screen costs nothing: when the application reports that the
    // frame would repeat the one on screen, and the window neither changed
    // size nor lost its contents, there is no GL work and no swap.
    const bool lost = bb_app__game && bb_app__game->TakeRedrawRequest();
    // The window size is read on every frame, including those that are then skipped.
    m_graphics->ReadWindowSize();
    if (lost) m_graphics->ForgetBack();  // the whole window is drawn and shown again
    // A lost window forces a draw even when the application says the frame is unchanged.
    if (!lost && bb_app__app->p_FrameUnchanged()) return;
    // The device's begin and end wrap the graphics module's, so module state is set up inside an
    // open device frame.
    m_graphics->BeginRender();
    bb_graphics_BeginRender();
    bb_app__app->p_OnRender();
    bb_graphics_EndRender();
    m_graphics->EndRender();
}

void c_GameDelegate::KeyEvent(int event, int data) {
    m_input->p_KeyEvent(event, data);
}

void c_GameDelegate::MouseEvent(int event, int data, float x, float y) {
    m_input->p_MouseEvent(event, data, x, y);
}

void c_GameDelegate::TouchEvent(int event, int data, float x, float y) {
    m_input->p_TouchEvent(event, data, x, y);
}

void c_GameDelegate::MotionEvent(int event, int data, float x, float y, float z) {
    m_input->p_MotionEvent(event, data, x, y, z);
}

void c_GameDelegate::DiscardGraphics() {
    m_graphics->DiscardGraphics();
}

void c_GameDelegate::mark() {
    // Marking the three devices keeps them alive for as long as the delegate.
    BBGameDelegate::mark();
    gc_mark_q(m_graphics);
    gc_mark_q(m_audio);
    gc_mark_q(m_input);
}

int bb_app_SetUpdateRate(int hertz) {
    bb_app__updateRate = hertz;
    if (bb_app__game) bb_app__game->SetUpdateRate(hertz);
    return 0;
}

int bb_app_Millisecs() {
    return bb_app__game ? bb_app__game->Millisecs() : 0;
}

String bb_app_LocalTime() {
    return bb_app__game ? bb_app__game->LocalTime() : String("1970-01-01 00:00:00");
}

int bb_app_CopyText(const char* utf8) {
    return bb_app__game ? bb_app__game->CopyText(utf8) : -1;
}

int bb_app_ArtArriving() {
    return bb_app__game && bb_app__game->ArtArriving() ? 1 : 0;
}

std::vector<std::string> bb_app_PreferredLanguages() {
    return bb_app__game ? bb_app__game->PreferredLanguages() : std::vector<std::string>();
}

std::string bb_app_LoadCatalogue(const std::string& language) {
    return bb_app__game ? bb_app__game->LoadCatalogue(language) : std::string();
}

String bb_app_LoadState() {
    return bb_app__game ? bb_app__game->LoadState() : String();
}

int bb_app_SaveState(String state) {
    return bb_app__game ? bb_app__game->SaveState(state) : -1;
}

bool bb_app_LockState(int waitMs) {
    if (!bb_app__game) return false;
    // waitMs -1 uses the host's default short try; 500 waits up to 500 milliseconds.
    return waitMs < 0 ? bb_app__game->LockState() : bb_app__game->LockState(waitMs);
}

void bb_app_SetStateDamaged(bool damaged) {
    if (bb_app__game) bb_app__game->SetStateDamaged(damaged);
}

String bb_app_LoadSideFile(String name) {
    return bb_app__game ? bb_app__game->LoadSideFile(name) : String();
}

int bb_app_SaveSideFile(String name, String text) {
    return bb_app__game ? bb_app__game->SaveSideFile(name, text) : -1;
}

int bb_app_RemoveSideFile(String name) {
    return bb_app__game ? bb_app__game->RemoveSideFile(name) : -1;
}

int bb_app_AppendSideFile(String name, String line) {
    return bb_app__game ? bb_app__game->AppendSideFile(name, line) : -1;
}

void bb_app_UnlockState() {
    if (bb_app__game) bb_app__game->UnlockState();
}
