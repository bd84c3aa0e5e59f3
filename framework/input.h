// Input device: key states, hit counts, characters, pointer, touches, joysticks.
#pragma once

#include "runtime/runtime.h"

// One joystick port as the host last reported it.
class c_JoyState : public Object {
public:
    Array<float> m_joyX;
    Array<float> m_joyY;
    Array<float> m_joyZ;
    Array<bool> m_buttons;

    c_JoyState();
    c_JoyState* m_new();
    void mark() override;
};

class c_InputDevice : public Object {
public:
    static constexpr int KeyCount = 512;
    static constexpr int CharQueueLength = 32;
    static constexpr int TouchCount = 32;
    static constexpr int JoyPorts = 4;

    Array<c_JoyState*> m_joyStates;
    Array<bool> m_keyDown;
    Array<int> m_keyHit;
    int m_charGet = 0;
    int m_charPut = 0;
    Array<int> m_charQueue;
    float m_mouseX = 0;
    float m_mouseY = 0;
    Array<float> m_touchX;
    Array<float> m_touchY;
    float m_accelX = 0;
    float m_accelY = 0;
    float m_accelZ = 0;
    // Every press since the last end of update, in the order it happened:
    // keys, mouse buttons, touch points and joystick buttons alike, by key
    // code (a press of the first mouse button is logged as the first
    // finger's, code 384, as the two are one button), with the place it went
    // down at for pointer presses (0, 0 for the others): several pointer
    // presses between two updates each keep their own place here, although
    // the pointer position holds only the last. Presses beyond the log's
    // length are not logged (their hits still count).
    static constexpr int EventLogLength = 64;
    int m_eventCount = 0;
    int m_eventCode[EventLogLength] = {};
    float m_eventX[EventLogLength] = {};
    float m_eventY[EventLogLength] = {};
    bool m_pointerPress = false;  // a mouse or touch press is under way (it logs itself)

    c_InputDevice();
    c_InputDevice* m_new();
    virtual int p_BeginUpdate();
    virtual int p_EndUpdate();
    virtual void p_KeyEvent(int event, int data);
    virtual void p_MouseEvent(int event, int data, float x, float y);
    virtual void p_TouchEvent(int event, int data, float x, float y);
    virtual void p_MotionEvent(int event, int data, float x, float y, float z);
    virtual bool p_SetKeyboardEnabled(bool enable);
    virtual int p_GetChar();
    virtual int p_KeyHit(int key);
    virtual float p_MouseX();
    virtual float p_MouseY();
    virtual bool p_KeyDown(int key);
    virtual float p_TouchX(int finger);
    virtual float p_TouchY(int finger);
    virtual float p_JoyY(int stick, int port);
    virtual float p_JoyX(int stick, int port);
    virtual float p_AccelX();
    virtual float p_AccelY();
    void mark() override;
};

extern c_InputDevice* bb_input_device;

int bb_input_SetInputDevice(c_InputDevice* device);
int bb_input_KeyDown(int key);
int bb_input_KeyHit(int key);
int bb_input_MouseDown(int button);
int bb_input_MouseHit(int button);
int bb_input_TouchDown(int finger);
float bb_input_MouseX();
float bb_input_MouseY();
float bb_input_TouchX(int finger);
float bb_input_TouchY(int finger);
float bb_input_JoyX(int stick, int port);
float bb_input_JoyY(int stick, int port);
int bb_input_JoyDown(int button, int port);
float bb_input_AccelX();
float bb_input_AccelY();
int bb_input_GetChar();
// The presses logged since the last end of update, in order: how many, and
// the key code and place of press i (0 first); out of range gives 0.
int bb_input_EventCount();
int bb_input_EventCode(int i);
float bb_input_EventX(int i);
float bb_input_EventY(int i);
int bb_input_EnableKeyboard();
int bb_input_DisableKeyboard();
