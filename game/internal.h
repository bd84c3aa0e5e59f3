// Small helpers shared by the game's source files.
#ifndef ZORBEL_GAME_INTERNAL_H
#define ZORBEL_GAME_INTERNAL_H

#include <cmath>
#include <climits>
#include <cstdlib>

// Float to int, truncating toward zero. Values beyond the int range clamp to
// its ends and NaN gives 0, so a stray infinity never becomes undefined.
inline int zorbel_ToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return (int)v;
}

// 32-bit wrapping integer arithmetic.
inline int zorbel_WrapAdd(int a, int b) { return (int)((unsigned)a + (unsigned)b); }
inline int zorbel_WrapSub(int a, int b) { return (int)((unsigned)a - (unsigned)b); }
inline int zorbel_WrapMul(int a, int b) { return (int)((unsigned)a * (unsigned)b); }

// A scale factor that positions may be divided by.
inline bool zorbel_UsableScale(float s) { return s > 0.0f && std::isfinite(s); }

// The sound setting (m_Settings[5]) is 1 (sound on) or 0 (off). A value
// read from a state file is taken by what it sounded like: 1 and 2 played
// the effects and mean on, anything else was silent and means off.
inline int zorbel_SoundSetting(int stored) { return stored == 1 || stored == 2 ? 1 : 0; }
// The setting after the sound button is worked (mouse, keys or controller).
inline int zorbel_SoundToggled(int setting) { return 1 - zorbel_SoundSetting(setting); }

// Score lists (savedata.cpp). A finished game of a difficulty (1 to 3) goes
// into the best list below any equal score (when it beats one of the ten)
// and becomes the newest recent score. `scores` is the 60 saved entries:
// best lists at 10 (d - 1), recent lists at 30 + 10 (d - 1). Returns the
// place it took in the best list (0 for the first), or -1.
int zorbel_RecordScore(int* scores, int difficulty, int score);
// Remembers a finished game until the next successful save, which adds it
// to the lists found in the state file at that moment (so that games saved
// meanwhile by another copy of the game are kept too).
void zorbel_NoteFinishedGame(int difficulty, int score);
// The last save before the program ends: p_Save, waiting up to three seconds
// for the state lock where another copy of the game holds it (during play a
// save only tries for a few milliseconds and keeps its games for later).
int zorbel_SaveBeforeExit(c_MyApp* app);

// The game in progress (savedgame.cpp). Keeps a game that is on in
// ".gorvangame" beside the state file, or removes the file when the game
// on screen is over; nothing outside a game. The host's result (0 done).
int zorbel_KeepGameInProgress(c_MyApp* app);
// At start: reads ".gorvangame" and offers it on the title menu (with the
// keys' focus on "Continue") when it holds a game that can be; a damaged
// file is said once on standard error and not offered.
void zorbel_LookForSavedGame(c_MyApp* app);
// The offered game, exactly as it was left, becomes the game on screen.
void zorbel_ContinueSavedGame(c_MyApp* app);
// Whether the offered game is a daily (the daily button continues it).
bool zorbel_SavedGameIsDaily(c_MyApp* app);
// The offer ends and the file goes: a new game replaces it, or the game
// was finished or quit.
void zorbel_ForgetSavedGame(c_MyApp* app);
// Where the title menu's "Continue" button lies (centre and size, virtual
// pixels) in a screen of w by h.
void zorbel_ContinueButton(float w, float h, bool landscape, float* x, float* y, float* bw, float* bh);

#endif
