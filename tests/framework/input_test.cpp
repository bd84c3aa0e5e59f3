// The input device: event sequences and what the game reads afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/framework/support.h"

namespace {

// One step of a sequence: an event into the device, or an update boundary.
struct Step {
    // `event` is the event code passed to the device. `data` is the key code, mouse button or
    // finger.
    enum Kind { Key, Mouse, Touch, Motion, EndUpdate } kind;
    int event;
    int data;
    float x, y, z;
};

// Each helper fills only the fields its device method uses and zeroes the rest.
Step key(int event, int code) { return {Step::Key, event, code, 0, 0, 0}; }
Step mouse(int event, int button, float x, float y) { return {Step::Mouse, event, button, x, y, 0}; }
Step touch(int event, int finger, float x, float y) { return {Step::Touch, event, finger, x, y, 0}; }
Step motion(int event, float x, float y, float z) { return {Step::Motion, event, 0, x, y, z}; }
Step endUpdate() { return {Step::EndUpdate, 0, 0, 0, 0, 0}; }

// One reading the game takes afterwards.
struct Read {
    enum Query {
        KeyDown, KeyHit, MouseDown, MouseHit, TouchDown, MouseX, MouseY, TouchX, TouchY,
        // TotalHits sums the hit counts over all 512 key slots, and TotalDown counts how many of
        // those slots are held.
        AccelX, AccelY, TotalHits, TotalDown
    } query;
    int arg;
    float expected;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<Read> reads;
};

// Every reading is returned as a float, so one expected column serves counts, flags and
// coordinates.
float take(const Read& r) {
    switch (r.query) {
    case Read::KeyDown: return static_cast<float>(bb_input_KeyDown(r.arg));
    case Read::KeyHit: return static_cast<float>(bb_input_KeyHit(r.arg));
    case Read::MouseDown: return static_cast<float>(bb_input_MouseDown(r.arg));
    case Read::MouseHit: return static_cast<float>(bb_input_MouseHit(r.arg));
    case Read::TouchDown: return static_cast<float>(bb_input_TouchDown(r.arg));
    case Read::MouseX: return bb_input_MouseX();
    case Read::MouseY: return bb_input_MouseY();
    case Read::TouchX: return bb_input_TouchX(r.arg);
    case Read::TouchY: return bb_input_TouchY(r.arg);
    case Read::AccelX: return bb_input_AccelX();
    case Read::AccelY: return bb_input_AccelY();
    case Read::TotalHits: {
        int sum = 0;
        for (int k = 0; k < 512; ++k) sum += bb_input_device->m_keyHit[k];
        return static_cast<float>(sum);
    }
    case Read::TotalDown: {
        int sum = 0;
        for (int k = 0; k < 512; ++k) sum += bb_input_device->m_keyDown[k] ? 1 : 0;
        return static_cast<float>(sum);
    }
    }
    return -1;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host is created before the framework reset, and each test gets a new input device.
        // TearDown clears the global pointer so a later test cannot reach this device.
        host = std::make_unique<BBGame>();
        fwtest::ResetFramework();
        bb_input_SetInputDevice((new c_InputDevice())->m_new());
    }
    void TearDown() override { bb_input_device = nullptr; }

    // Feeds the steps to the current device in order; EndUpdate steps mark where the game's update
    // would end.
    void run(const std::vector<Step>& steps) {
        c_InputDevice* d = bb_input_device;
        for (const Step& s : steps) {
            switch (s.kind) {
            case Step::Key: d->p_KeyEvent(s.event, s.data); break;
            case Step::Mouse: d->p_MouseEvent(s.event, s.data, s.x, s.y); break;
            case Step::Touch: d->p_TouchEvent(s.event, s.data, s.x, s.y); break;
            case Step::Motion: d->p_MotionEvent(s.event, s.data, s.x, s.y, s.z); break;
            case Step::EndUpdate: d->p_EndUpdate(); break;
            }
        }
    }

    std::unique_ptr<BBGame> host;
};

TEST_F(InputTest, EventSequences) {
    // Codes as these cases use them: keys 1 down, 2 up and 3 character; mouse 4 down, 5 up and 6
    // move; touch 7 down, 8 up and 9 move; motion 10 sets the accelerometer. Mouse button 0 reads
    // as key 1 and as finger 0 (key 384). Button 1 is key 2, and finger n is key 384 + n. Valid
    // key codes run from 1 to 511 and fingers from 0 to 31.
    const std::vector<Case> cases = {
        {"click of the first button between two updates",
         {mouse(4, 0, 10, 20), mouse(5, 0, 30, 40)},
         {{Read::MouseHit, 0, 1}, {Read::KeyHit, 1, 1}, {Read::KeyHit, 384, 1},
          {Read::MouseDown, 0, 0}, {Read::TouchDown, 0, 0}, {Read::MouseX, 0, 10},
          {Read::MouseY, 0, 20}, {Read::TouchX, 0, 10}, {Read::TouchY, 0, 20},
          {Read::TotalHits, 0, 2}}},
        {"button held",
         {mouse(4, 0, 1, 2)},
         {{Read::MouseDown, 0, 1}, {Read::TouchDown, 0, 1}, {Read::KeyDown, 1, 1}}},
        {"two presses of a key before one update",
         {key(1, 65), key(2, 65), key(1, 65)},
         {{Read::KeyHit, 65, 2}, {Read::KeyDown, 65, 1}, {Read::TotalHits, 0, 2}}},
        {"release keeps the hit count",
         {key(1, 27), key(2, 27)},
         {{Read::KeyHit, 27, 1}, {Read::KeyDown, 27, 0}}},
        {"key codes 0 and 512 read as nothing",
         {key(1, 0), key(1, 511)},
         {{Read::KeyDown, 0, 0}, {Read::KeyHit, 0, 0}, {Read::KeyDown, 512, 0},
          {Read::KeyHit, 512, 0}, {Read::KeyDown, 511, 1}, {Read::KeyDown, -1, 0}}},
        {"codes outside the key space are dropped",
         {key(1, 512), key(1, -1), key(1, 100000), key(2, -7), mouse(4, 600, 0, 0),
          touch(7, 200, 3, 3)},
         {{Read::TotalHits, 0, 0}, {Read::TotalDown, 0, 0}, {Read::MouseX, 0, 0}}},
        {"mouse move moves the pointer and finger 0",
         {mouse(6, -1, 5, 6)},
         {{Read::MouseX, 0, 5}, {Read::MouseY, 0, 6}, {Read::TouchX, 0, 5},
          {Read::TouchY, 0, 6}, {Read::TotalHits, 0, 0}}},
        {"mouse up does not move the pointer, mouse down does",
         {mouse(6, -1, 1, 1), mouse(4, 1, 7, 8), mouse(5, 1, 70, 80)},
         {{Read::MouseX, 0, 7}, {Read::MouseY, 0, 8}, {Read::MouseHit, 1, 1},
          {Read::MouseDown, 1, 0}, {Read::KeyHit, 384, 0}}},
        {"right button is code 2 and not a touch",
         {mouse(4, 1, 0, 0)},
         {{Read::KeyDown, 2, 1}, {Read::MouseDown, 1, 1}, {Read::TouchDown, 0, 0},
          {Read::MouseDown, 0, 0}}},
        {"finger 1 moves only itself",
         {touch(7, 1, 50, 60)},
         {{Read::TouchX, 1, 50}, {Read::TouchY, 1, 60}, {Read::MouseX, 0, 0},
          {Read::TouchX, 0, 0}, {Read::TouchDown, 1, 1}, {Read::KeyHit, 385, 1},
          {Read::MouseHit, 0, 0}}},
        {"finger 0 moves the mouse too and is the first button",
         {touch(7, 0, 50, 60)},
         {{Read::MouseX, 0, 50}, {Read::MouseY, 0, 60}, {Read::MouseDown, 0, 1},
          {Read::MouseHit, 0, 1}, {Read::KeyHit, 384, 1}}},
        {"touch up does not move the finger",
         {touch(7, 2, 1, 1), touch(9, 2, 5, 5), touch(8, 2, 9, 9)},
         {{Read::TouchX, 2, 5}, {Read::TouchY, 2, 5}, {Read::TouchDown, 2, 0},
          {Read::KeyHit, 386, 1}}},
        {"finger 0 up releases the first mouse button",
         {mouse(4, 0, 3, 3), touch(8, 0, 0, 0)},
         {{Read::MouseDown, 0, 0}, {Read::TouchDown, 0, 0}, {Read::MouseHit, 0, 1}}},
        {"fingers outside 0 to 31 read as 0",
         {touch(9, 40, 1, 1), touch(9, -1, 1, 1), touch(9, 31, 4, 5)},
         {{Read::TouchX, 40, 0}, {Read::TouchX, -1, 0}, {Read::TouchY, 32, 0},
          {Read::TouchX, 31, 4}, {Read::TouchY, 31, 5}}},
        {"end of update clears hits, not states or positions",
         {key(1, 65), mouse(4, 0, 9, 9), endUpdate()},
         {{Read::KeyHit, 65, 0}, {Read::MouseHit, 0, 0}, {Read::KeyDown, 65, 1},
          {Read::MouseDown, 0, 1}, {Read::MouseX, 0, 9}, {Read::TotalHits, 0, 0}}},
        {"accelerometer",
         {motion(10, 1, 2, 3), motion(11, 7, 7, 7)},
         {{Read::AccelX, 0, 1}, {Read::AccelY, 0, 2}}},
        {"unknown events are ignored",
         {key(4, 65), mouse(7, 0, 5, 5), touch(4, 0, 5, 5)},
         {{Read::TotalHits, 0, 0}, {Read::MouseX, 0, 0}, {Read::TouchX, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs again for each case, so each sequence starts with a fresh host, framework and
        // device rather than with the previous case's state.
        SetUp();
        run(c.steps);
        for (const Read& r : c.reads) {
            EXPECT_EQ(take(r), r.expected) << "query " << r.query << " arg " << r.arg;
        }
    }
}

// Every pointer press between two updates keeps the place it went down at
// in the log, although the pointer holds only the last; the end of an
// update empties the log, and presses beyond its length still count as hits.
TEST_F(InputTest, PointerPressesKeepTheirPlaces) {
    // Logged, in order: the mouse press (384 at 10, 20), finger 3 (387 at 30, 40), button 1 (code
    // 2 at 90, 90), key 65 (no place) and the second mouse press (384 at 60, 70). The release and
    // the move are not logged.
    run({mouse(4, 0, 10, 20), mouse(5, 0, 11, 21), mouse(6, -1, 50, 50), touch(7, 3, 30, 40),
         mouse(4, 1, 90, 90), key(1, 65), mouse(4, 0, 60, 70)});
    const float want[5][3] = {{384, 10, 20}, {387, 30, 40}, {2, 90, 90}, {65, 0, 0}, {384, 60, 70}};
    ASSERT_EQ(bb_input_EventCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bb_input_EventCode(i), want[i][0]) << i;
        EXPECT_EQ(bb_input_EventX(i), want[i][1]) << i;
        EXPECT_EQ(bb_input_EventY(i), want[i][2]) << i;
    }
    // Indexes past the count, and negative ones, read as 0.
    EXPECT_EQ(bb_input_EventX(5), 0);
    EXPECT_EQ(bb_input_EventCode(-1), 0);
    EXPECT_EQ(bb_input_MouseX(), 60);
    run({endUpdate()});
    EXPECT_EQ(bb_input_EventCount(), 0);
    // Eighty presses of finger 1 overflow the log. The entry at index 63 holds the 64th press, so
    // the earliest presses are the ones kept, while KeyHit counts all 80.
    for (int i = 0; i < 80; ++i) run({touch(7, 1, static_cast<float>(i), 0), touch(8, 1, 0, 0)});
    EXPECT_EQ(bb_input_EventCount(), c_InputDevice::EventLogLength);
    EXPECT_EQ(bb_input_EventX(63), 63);
    EXPECT_EQ(bb_input_KeyHit(385), 80);
}

// Every press between two updates is logged in the order it happened, by key
// code: keys, repeats, the first mouse button as the first finger (384) with
// its place, other buttons as their own codes with theirs; releases, moves
// and characters are not presses.
TEST_F(InputTest, PressesAreLoggedInTheirOrder) {
    // Logged: key 50, the mouse press as 384, key 49 twice, button 1 as 2, and finger 2 as 386.
    // Not logged: releases, the character 97, the move, finger 40 and key 600, which are out of
    // range.
    run({key(1, 50), mouse(4, 0, 10, 20), key(2, 50), mouse(5, 0, 10, 20), key(3, 97), key(1, 49), key(1, 49),
         mouse(6, -1, 5, 5), mouse(4, 1, 7, 8), touch(7, 2, 30, 40), touch(7, 40, 1, 1), key(1, 600)});
    const float want[][3] = {{50, 0, 0}, {384, 10, 20}, {49, 0, 0}, {49, 0, 0}, {2, 7, 8}, {386, 30, 40}};
    ASSERT_EQ(bb_input_EventCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(bb_input_EventCode(i), want[i][0]) << i;
        EXPECT_EQ(bb_input_EventX(i), want[i][1]) << i;
        EXPECT_EQ(bb_input_EventY(i), want[i][2]) << i;
    }
    EXPECT_EQ(bb_input_EventCode(6), 0);
    EXPECT_EQ(bb_input_EventCode(-1), 0);
    run({endUpdate()});
    EXPECT_EQ(bb_input_EventCount(), 0);
    for (int i = 0; i < 70; ++i) run({key(1, 65 + i % 26)});
    EXPECT_EQ(bb_input_EventCount(), c_InputDevice::EventLogLength);
    // The entry at index 63 is the 64th press, with code 65 + 63 % 26 = 76.
    EXPECT_EQ(bb_input_EventCode(63), 65 + 63 % 26);
}

TEST_F(InputTest, AccelerometerKeepsAllThreeAxes) {
    // Event 10 also stores z, which the readers used in EventSequences never return.
    bb_input_device->p_MotionEvent(10, -1, 0.5f, -0.25f, 9.75f);
    EXPECT_EQ(bb_input_device->m_accelX, 0.5f);
    EXPECT_EQ(bb_input_device->m_accelY, -0.25f);
    EXPECT_EQ(bb_input_device->m_accelZ, 9.75f);
}

TEST_F(InputTest, CharacterQueueHoldsThirtyTwoPerUpdate) {
    // Thirty-three characters are sent; the 33rd finds the queue full and is dropped.
    for (int i = 0; i < 33; ++i) bb_input_device->p_KeyEvent(3, 'a' + i);
    std::vector<int> got;
    for (int c; (c = bb_input_GetChar()) != 0;) got.push_back(c);
    ASSERT_EQ(got.size(), 32u);
    EXPECT_EQ(got.front(), 'a');
    EXPECT_EQ(got.back(), 'a' + 31);
    EXPECT_EQ(bb_input_GetChar(), 0);
    // Characters typed after reading but before the end of update are still full.
    bb_input_device->p_KeyEvent(3, 'z');
    EXPECT_EQ(bb_input_GetChar(), 0);
    bb_input_device->p_EndUpdate();
    bb_input_device->p_KeyEvent(3, 'z');
    // A character code above 65535 comes back whole.
    bb_input_device->p_KeyEvent(3, 65573);
    EXPECT_EQ(bb_input_GetChar(), 'z');
    EXPECT_EQ(bb_input_GetChar(), 65573);
    EXPECT_EQ(bb_input_GetChar(), 0);
}

TEST_F(InputTest, KeyboardRequestsReachTheHost) {
    // Enabling and disabling the keyboard are passed on to the host, which holds the state.
    bb_input_EnableKeyboard();
    EXPECT_TRUE(host->KeyboardEnabled());
    bb_input_DisableKeyboard();
    EXPECT_FALSE(host->KeyboardEnabled());
    EXPECT_TRUE(bb_input_device->p_SetKeyboardEnabled(true));
}

TEST_F(InputTest, NewDeviceHasFourJoystickRecords) {
    c_InputDevice* d = bb_input_device;
    // Sizes are fixed by the device: 4 joystick records, each with 2 entries per axis array and 32
    // buttons; 512 key slots; 32 queued characters; and 32 touch positions, one per finger 0 to
    // 31.
    ASSERT_EQ(d->m_joyStates.Length(), 4);
    for (int p = 0; p < 4; ++p) {
        ASSERT_NE(d->m_joyStates[p], nullptr);
        EXPECT_EQ(d->m_joyStates[p]->m_joyX.Length(), 2);
        EXPECT_EQ(d->m_joyStates[p]->m_buttons.Length(), 32);
    }
    EXPECT_EQ(d->m_keyDown.Length(), 512);
    EXPECT_EQ(d->m_keyHit.Length(), 512);
    EXPECT_EQ(d->m_charQueue.Length(), 32);
    EXPECT_EQ(d->m_touchX.Length(), 32);
}

// A host with scripted joysticks.
class JoystickHost : public BBGame {
public:
    bool present[4] = {false, false, false, false};
    unsigned held[4] = {0, 0, 0, 0};  // button bits
    float axisX[4] = {0, 0, 0, 0};
    std::vector<int> polled;

    // Records each port asked for and reports an absent port as false. A present port gets axisX
    // in joyx[0], its negation in joyy[1], 0.5 in joyz[0], and button b held when bit b of `held`
    // is set.
    bool PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                      Array<bool> buttons) override {
        polled.push_back(port);
        if (!present[port]) return false;
        joyx[0] = axisX[port];
        joyy[1] = -axisX[port];
        joyz[0] = 0.5f;
        for (int b = 0; b < 32; ++b) buttons[b] = ((held[port] >> b) & 1u) != 0;
        return true;
    }
};

class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<JoystickHost>();
        fwtest::ResetFramework();
        bb_input_SetInputDevice((new c_InputDevice())->m_new());
    }
    void TearDown() override { bb_input_device = nullptr; }

    // One update as the delegate brackets it; returns JoyDown/JoyHit during it.
    void update(int button, int port, int* down, int* hit) {
        // BeginUpdate is where joysticks are polled. A joystick button's key code is 256 + 32·port
        // + button.
        bb_input_device->p_BeginUpdate();
        *down = bb_input_JoyDown(button, port);
        *hit = bb_input_KeyHit(256 + 32 * port + button);
        bb_input_device->p_EndUpdate();
    }

    std::unique_ptr<JoystickHost> host;
};

TEST_F(JoystickTest, PollingStopsAtTheFirstMissingPort) {
    host->present[1] = true;
    host->held[1] = 1u << 3;
    int down, hit;
    update(3, 1, &down, &hit);
    // Port 0 is missing, so polling stops there and port 1's held button is never seen.
    EXPECT_EQ(host->polled, (std::vector<int>{0}));
    EXPECT_EQ(down, 0);
    EXPECT_EQ(hit, 0);

    host->present[0] = true;
    host->polled.clear();
    update(3, 1, &down, &hit);
    // With port 0 present, polling goes on through port 1 and stops at port 2, the first missing
    // port.
    EXPECT_EQ(host->polled, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(down, 1);
    EXPECT_EQ(hit, 1);
}

// A pad unplugged while a button and the stick are held leaves neither
// held; its presses are logged with the other presses.
TEST_F(JoystickTest, UnpluggedPadLeavesNothingHeld) {
    host->present[0] = true;
    host->held[0] = 1u << 2;
    host->axisX[0] = 0.9f;
    int down, hit;
    update(2, 0, &down, &hit);
    EXPECT_EQ(down, 1);
    bb_input_device->p_BeginUpdate();
    EXPECT_EQ(bb_input_EventCount(), 0);  // held, not pressed again
    bb_input_device->p_EndUpdate();
    host->present[0] = false;
    update(2, 0, &down, &hit);
    EXPECT_EQ(down, 0);
    EXPECT_EQ(bb_input_JoyX(0, 0), 0.0f);
    // Plugging the pad back in with the button still held counts as a new press, logged as 256 +
    // 2.
    host->present[0] = true;
    bb_input_device->p_BeginUpdate();
    ASSERT_EQ(bb_input_EventCount(), 1);
    EXPECT_EQ(bb_input_EventCode(0), 256 + 2);
    bb_input_device->p_EndUpdate();
}

TEST_F(JoystickTest, HeldButtonCountsOneHitAtItsFirstUpdate) {
    host->present[0] = true;
    // Bit 31 is button 31, the highest of the 32, with key code 256 + 31.
    host->held[0] = 1u << 31;
    int down, hit;
    std::vector<int> hits, downs;
    for (int i = 0; i < 4; ++i) {
        update(31, 0, &down, &hit);
        downs.push_back(down);
        hits.push_back(hit);
    }
    host->held[0] = 0;
    update(31, 0, &down, &hit);
    downs.push_back(down);
    hits.push_back(hit);
    EXPECT_EQ(downs, (std::vector<int>{1, 1, 1, 1, 0}));
    // Holding the button across four updates gives a hit only at the first. After release, the key
    // reads up.
    EXPECT_EQ(hits, (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(bb_input_KeyDown(256 + 31), 0);
}

TEST_F(JoystickTest, AxesAreReadFromTheRecords) {
    host->present[0] = true;
    host->present[2] = true;
    host->axisX[0] = 0.25f;
    host->axisX[2] = -0.75f;
    bb_input_device->p_BeginUpdate();
    EXPECT_EQ(bb_input_JoyX(0, 0), 0.25f);
    // JoyY(1, 0) reads joyy[1], which the host set to -0.25.
    EXPECT_EQ(bb_input_JoyY(1, 0), -0.25f);
    // Port 2 lies behind the missing port 1 and is never polled.
    EXPECT_EQ(bb_input_JoyX(0, 2), 0.0f);
    EXPECT_EQ(bb_input_device->m_joyStates[0]->m_joyZ[0], 0.5f);
    // Sticks and ports outside the records read as 0.
    EXPECT_EQ(bb_input_JoyX(2, 0), 0.0f);
    EXPECT_EQ(bb_input_JoyY(0, 4), 0.0f);
    EXPECT_EQ(bb_input_JoyX(-1, 0), 0.0f);
}

TEST_F(JoystickTest, JoyDownCombinesButtonAndPort) {
    host->present[0] = true;
    host->present[1] = true;
    host->held[1] = 1u << 5;
    bb_input_device->p_BeginUpdate();
    EXPECT_EQ(bb_input_JoyDown(5, 1), 1);
    // Button 5 on port 1 is key 256 + 32 + 5 = 293.
    EXPECT_EQ(bb_input_KeyDown(256 + 32 + 5), 1);
    EXPECT_EQ(bb_input_JoyDown(5, 0), 0);
}

}  // namespace
