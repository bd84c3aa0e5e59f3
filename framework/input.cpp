/*
 * Collects the host's key, mouse, touch, motion and joystick events into per-update state that the
 * game reads through the bb_input_ functions. The event handlers and p_BeginUpdate set held flags
 * in m_keyDown, add hits to m_keyHit, queue characters and append presses to the event log.
 * p_EndUpdate clears the hits, the characters and the log, while held flags carry over to the next
 * update. Every input shares one key-code space: keyboard codes, mouse buttons from 1, joystick
 * buttons from 256 at 32 per port, and fingers from 384. m_new must run before p_BeginUpdate,
 * because polling reads the four joystick states it creates, and bb_input_SetInputDevice must run
 * before the query functions.
 */
#include "framework/input.h"

#include "framework/app.h"

// The device every bb_input_ function reads; only the event-log functions check it for null.
c_InputDevice* bb_input_device = nullptr;

namespace {

// Key codes of the first mouse button and the first finger: one button.
const int MouseButton1 = 1;
const int Touch0 = 384;
// Joystick button b of port p is key 256 + 32p + b, so port 3 button 31 is 383, just below the
// first finger's code.
const int JoyButtonBase = 256;

// Accepts 0 to 511, key 0 included, whereas p_KeyDown and p_KeyHit reject 0.
bool validKey(int key) {
    return key >= 0 && key < c_InputDevice::KeyCount;
}

bool validFinger(int finger) {
    return finger >= 0 && finger < c_InputDevice::TouchCount;
}

// Sticks 0 and 1 of ports 0 to 3.
bool validStick(int stick, int port) {
    return stick >= 0 && stick < 2 && port >= 0 && port < c_InputDevice::JoyPorts;
}

} // namespace

// Two sticks with x, y and z each, and 32 buttons, matching the counts that p_BeginUpdate walks.
c_JoyState::c_JoyState() {
    m_joyX = Array<float>(2);
    m_joyY = Array<float>(2);
    m_joyZ = Array<float>(2);
    m_buttons = Array<bool>(32);
}

c_JoyState* c_JoyState::m_new() {
    return this;
}

void c_JoyState::mark() {
    Object::mark();
    gc_mark_q(m_joyX);
    gc_mark_q(m_joyY);
    gc_mark_q(m_joyZ);
    gc_mark_q(m_buttons);
}

c_InputDevice::c_InputDevice() {
    m_joyStates = Array<c_JoyState*>(JoyPorts);
    m_keyDown = Array<bool>(KeyCount);
    m_keyHit = Array<int>(KeyCount);
    m_charQueue = Array<int>(CharQueueLength);
    m_touchX = Array<float>(TouchCount);
    m_touchY = Array<float>(TouchCount);
}

// Fills all four ports with fresh joystick states; the constructor only sizes the array.
c_InputDevice* c_InputDevice::m_new() {
    for (int i = 0; i < JoyPorts; ++i) {
        gc_assign(m_joyStates[i], (new c_JoyState())->m_new());
    }
    return this;
}

namespace {

// Appends one press; once 64 are logged, further presses are dropped and the count stays at 64
// until p_EndUpdate resets it.
void logEvent(c_InputDevice* d, int code, float x, float y) {
    if (d->m_eventCount >= c_InputDevice::EventLogLength) return;
    d->m_eventCode[d->m_eventCount] = code;
    d->m_eventX[d->m_eventCount] = x;
    d->m_eventY[d->m_eventCount] = y;
    d->m_eventCount += 1;
}

} // namespace

int c_InputDevice::p_BeginUpdate() {
    // Without the game's app object nothing is polled, and joystick keys keep their last state.
    if (!bb_app__game) return 0;
    // Ports after the first empty one are not polled. An empty or unpolled
    // port has nothing held: a pad unplugged while a button or the stick was
    // held leaves neither down.
    bool polling = true;
    for (int port = 0; port < JoyPorts; ++port) {
        c_JoyState* state = m_joyStates[port];
        if (polling) {
            // Once a port reports false, polling stays off for the rest of the loop: with ports 0
            // and 2 connected but port 1 empty, only port 0 is read.
            polling = bb_app__game->PollJoystick(port, state->m_joyX, state->m_joyY, state->m_joyZ,
                                                 state->m_buttons);
        }
        if (!polling) {
            for (int i = 0; i < state->m_buttons.Length(); ++i) state->m_buttons[i] = false;
            for (int i = 0; i < 2; ++i) {
                state->m_joyX[i] = 0;
                state->m_joyY[i] = 0;
                state->m_joyZ[i] = 0;
            }
        }
        // Turns button states into key transitions. A hit and a logged press at (0, 0) happen only
        // when a button goes from up to down, so a button held across updates counts once; port 1
        // button 3, for example, is key 291.
        for (int b = 0; b < 32; ++b) {
            int key = JoyButtonBase + port * 32 + b;
            if (state->m_buttons[b]) {
                if (!m_keyDown[key]) {
                    m_keyDown[key] = true;
                    m_keyHit[key] += 1;
                    logEvent(this, key, 0, 0);
                }
            } else {
                m_keyDown[key] = false;
            }
        }
    }
    return 0;
}

// Hit counts, the character queue and the event log last one update; m_keyDown is kept, so a held
// key stays down into the next update.
int c_InputDevice::p_EndUpdate() {
    for (int i = 0; i < KeyCount; ++i) m_keyHit[i] = 0;
    m_charGet = 0;
    m_charPut = 0;
    m_eventCount = 0;
    return 0;
}

void c_InputDevice::p_KeyEvent(int event, int data) {
    // Key presses log themselves here, before the switch, unless a mouse or touch press set
    // m_pointerPress; those presses log themselves with their place. A repeated press of a key
    // already down is logged and counted again.
    if (event == 1 && validKey(data) && !m_pointerPress) logEvent(this, data, 0, 0);
    switch (event) {
    case 1:
        if (!validKey(data)) return;
        m_keyDown[data] = true;
        m_keyHit[data] += 1;
        // The first mouse button and the first finger mirror each other: a press of either sets
        // both down and adds a hit to both, and a release clears both.
        if (data == MouseButton1) {
            m_keyDown[Touch0] = true;
            m_keyHit[Touch0] += 1;
        } else if (data == Touch0) {
            m_keyDown[MouseButton1] = true;
            m_keyHit[MouseButton1] += 1;
        }
        break;
    case 2:
        if (!validKey(data)) return;
        m_keyDown[data] = false;
        if (data == MouseButton1) {
            m_keyDown[Touch0] = false;
        } else if (data == Touch0) {
            m_keyDown[MouseButton1] = false;
        }
        break;
    case 3:
        // Characters beyond the queue's length are dropped until the end of update.
        if (m_charPut < m_charQueue.Length()) {
            m_charQueue[m_charPut] = data;
            m_charPut += 1;
        }
        break;
    default:
        break;
    }
}

// Events 4, 5 and 6 are press, release and move, and button data 0 becomes key 1. A release
// returns before the position is stored, so only presses and moves update the pointer and finger
// 0's place.
void c_InputDevice::p_MouseEvent(int event, int data, float x, float y) {
    switch (event) {
    case 4:
        m_pointerPress = true;
        p_KeyEvent(1, data + 1);
        m_pointerPress = false;
        break;
    case 5:
        p_KeyEvent(2, data + 1);
        return;
    case 6:
        break;
    default:
        return;
    }
    m_mouseX = x;
    m_mouseY = y;
    m_touchX[0] = x;
    m_touchY[0] = y;
    // A press of button 0 is logged under the first finger's code 384, matching the mirroring in
    // p_KeyEvent; other buttons log their own key code.
    if (event == 4 && validKey(data + 1)) logEvent(this, data == 0 ? Touch0 : data + 1, x, y);
}

// Events 7, 8 and 9 are press, release and move of finger data, which is key 384 + data. The press
// goes through p_KeyEvent first. Fingers from 32 up still get key state but no stored place or log
// entry, and finger 0 also moves the mouse position.
void c_InputDevice::p_TouchEvent(int event, int data, float x, float y) {
    switch (event) {
    case 7:
        m_pointerPress = true;
        p_KeyEvent(1, data + Touch0);
        m_pointerPress = false;
        break;
    case 8:
        p_KeyEvent(2, data + Touch0);
        return;
    case 9:
        break;
    default:
        return;
    }
    if (!validFinger(data)) return;
    m_touchX[data] = x;
    m_touchY[data] = y;
    if (data == 0) {
        m_mouseX = x;
        m_mouseY = y;
    }
    if (event == 7) logEvent(this, Touch0 + data, x, y);
}

void c_InputDevice::p_MotionEvent(int event, int data, float x, float y, float z) {
    (void)data;
    // Only event 10 is handled; any other event leaves the readings unchanged.
    if (event != 10) return;
    m_accelX = x;
    m_accelY = y;
    m_accelZ = z;
}

// Returns true whether or not an app object was there to pass the request to.
bool c_InputDevice::p_SetKeyboardEnabled(bool enable) {
    if (bb_app__game) bb_app__game->SetKeyboardEnabled(enable);
    return true;
}

// Reads the queue front to back and returns 0 once every character put this update has been read.
// The queue refills from its start only after p_EndUpdate.
int c_InputDevice::p_GetChar() {
    if (m_charGet == m_charPut) return 0;
    int ch = m_charQueue[m_charGet];
    m_charGet += 1;
    return ch;
}

// Key 0 and codes outside 1 to 511 give no hits.
int c_InputDevice::p_KeyHit(int key) {
    if (key > 0 && key < KeyCount) return m_keyHit[key];
    return 0;
}

float c_InputDevice::p_MouseX() {
    return m_mouseX;
}

float c_InputDevice::p_MouseY() {
    return m_mouseY;
}

bool c_InputDevice::p_KeyDown(int key) {
    if (key > 0 && key < KeyCount) return m_keyDown[key];
    return false;
}

float c_InputDevice::p_TouchX(int finger) {
    if (validFinger(finger)) return m_touchX[finger];
    return 0;
}

float c_InputDevice::p_TouchY(int finger) {
    if (validFinger(finger)) return m_touchY[finger];
    return 0;
}

// An out-of-range stick or port reads as 0 rather than indexing the arrays.
float c_InputDevice::p_JoyY(int stick, int port) {
    if (!validStick(stick, port)) return 0;
    return m_joyStates[port]->m_joyY[stick];
}

float c_InputDevice::p_JoyX(int stick, int port) {
    if (!validStick(stick, port)) return 0;
    return m_joyStates[port]->m_joyX[stick];
}

float c_InputDevice::p_AccelX() {
    return m_accelX;
}

float c_InputDevice::p_AccelY() {
    return m_accelY;
}

// The event-log arrays are plain member arrays, not collected objects, and need no marking.
void c_InputDevice::mark() {
    Object::mark();
    gc_mark_q(m_joyStates);
    gc_mark_q(m_keyDown);
    gc_mark_q(m_keyHit);
    gc_mark_q(m_charQueue);
    gc_mark_q(m_touchX);
    gc_mark_q(m_touchY);
}

// Must be called before any other bb_input_ function except the event-log ones, which return 0
// when there is no device.
int bb_input_SetInputDevice(c_InputDevice* device) {
    gc_assign(bb_input_device, device);
    return 0;
}

int bb_input_KeyDown(int key) {
    return bb_input_device->p_KeyDown(key) ? 1 : 0;
}

int bb_input_KeyHit(int key) {
    return bb_input_device->p_KeyHit(key);
}

// Mouse button 0 is key 1, so MouseDown(0) also reads true while finger 0 is down, through the
// mirroring.
int bb_input_MouseDown(int button) {
    return bb_input_device->p_KeyDown(1 + button) ? 1 : 0;
}

int bb_input_MouseHit(int button) {
    return bb_input_device->p_KeyHit(1 + button);
}

int bb_input_TouchDown(int finger) {
    return bb_input_device->p_KeyDown(Touch0 + finger) ? 1 : 0;
}

float bb_input_MouseX() {
    return bb_input_device->p_MouseX();
}

float bb_input_MouseY() {
    return bb_input_device->p_MouseY();
}

float bb_input_TouchX(int finger) {
    return bb_input_device->p_TouchX(finger);
}

float bb_input_TouchY(int finger) {
    return bb_input_device->p_TouchY(finger);
}

float bb_input_JoyX(int stick, int port) {
    return bb_input_device->p_JoyX(stick, port);
}

float bb_input_JoyY(int stick, int port) {
    return bb_input_device->p_JoyY(stick, port);
}

int bb_input_JoyDown(int button, int port) {
    // For buttons 0 to 31 and ports 0 to 3, the ORs give the same key as 256 + 32 × port + button
    // in p_BeginUpdate; button 5 of port 2, for example, is 325.
    return bb_input_device->p_KeyDown(button | JoyButtonBase | (port * 32)) ? 1 : 0;
}

float bb_input_AccelX() {
    return bb_input_device->p_AccelX();
}

float bb_input_AccelY() {
    return bb_input_device->p_AccelY();
}

int bb_input_GetChar() {
    return bb_input_device->p_GetChar();
}

int bb_input_EventCount() {
    return bb_input_device ? bb_input_device->m_eventCount : 0;
}

int bb_input_EventCode(int i) {
    // Indices are checked against the current count, so entries left from earlier updates past it
    // are never returned.
    if (!bb_input_device || i < 0 || i >= bb_input_device->m_eventCount) return 0;
    return bb_input_device->m_eventCode[i];
}

float bb_input_EventX(int i) {
    if (!bb_input_device || i < 0 || i >= bb_input_device->m_eventCount) return 0;
    return bb_input_device->m_eventX[i];
}

float bb_input_EventY(int i) {
    if (!bb_input_device || i < 0 || i >= bb_input_device->m_eventCount) return 0;
    return bb_input_device->m_eventY[i];
}

int bb_input_EnableKeyboard() {
    bb_input_device->p_SetKeyboardEnabled(true);
    return 0;
}

int bb_input_DisableKeyboard() {
    bb_input_device->p_SetKeyboardEnabled(false);
    return 0;
}
