// The game's keys: virtual keys, each gathered from the keyboard, joystick
// 0's buttons and stick and the iCade (controls.cpp), and the framework key
// codes the game reads directly.
//
// A virtual key's number is also the iCade entry (m_Keys) of the iCade
// button that works it, so the two numberings never need a table between
// them.
#ifndef ZORBEL_GAME_KEYS_H
#define ZORBEL_GAME_KEYS_H

#include "host/keys.h"

namespace VirtualKey {
constexpr int Up = 0;
constexpr int Left = 3;
constexpr int Right = 5;
constexpr int Down = 8;
constexpr int Confirm = 10;  // space, enter, Z/J, pad A
constexpr int Back = 11;     // control, X/K, pad B: undo on the board
constexpr int ButtonX = 12;  // shift, C/L, pad X
constexpr int ButtonY = 13;  // V/I, pad Y
constexpr int Pause = 99;    // escape, delete, backspace, pad start
}  // namespace VirtualKey

// Every virtual key, for screens that treat any of them alike.
constexpr int kAllVirtualKeys[] = {VirtualKey::Up,      VirtualKey::Left,    VirtualKey::Right,
                                   VirtualKey::Down,    VirtualKey::Confirm, VirtualKey::Back,
                                   VirtualKey::ButtonX, VirtualKey::ButtonY, VirtualKey::Pause};
// The action buttons (any of them starts a game from the title menu).
constexpr int kActionKeys[] = {VirtualKey::Confirm, VirtualKey::Back, VirtualKey::ButtonX,
                               VirtualKey::ButtonY};

// Joystick 0's buttons as the framework numbers them.
namespace PadButton {
constexpr int A = KeyCodes::JoyButton0 + 0;
constexpr int B = KeyCodes::JoyButton0 + 1;
constexpr int X = KeyCodes::JoyButton0 + 2;
constexpr int Y = KeyCodes::JoyButton0 + 3;
constexpr int Start = KeyCodes::JoyButton0 + 7;
constexpr int DpadLeft = KeyCodes::JoyButton0 + 8;
constexpr int DpadUp = KeyCodes::JoyButton0 + 9;
constexpr int DpadRight = KeyCodes::JoyButton0 + 10;
constexpr int DpadDown = KeyCodes::JoyButton0 + 11;
}  // namespace PadButton

#endif
