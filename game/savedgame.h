// The game in progress, kept beside the state file as ".gorvangame" when
// the program is closed, minimised, hidden or asked to end in the middle of
// a game, and offered again as "Continue" at the next start.
//
// The file is text, one field per line:
//
//   zorbel game 1
//   difficulty 2
//   daily 0
//   code 3 1 4 1
//   outfits 5 12 0 7 30 2 9 14 22 1
//   scroll -64
//   row 1 2 3 4 7 3 8 8
//   pegs 5 6
//   check 8b1f03a2
//
// the version line; the difficulty (1 to 3); 1 when the game plays the daily
// code; the hidden code (four pegs 1 to 9); the outfit shown for each of the
// ten peg kinds; the history strip's scroll; one "row" line per judged row,
// its four pegs then its four feedback pegs as the game stores them (7 per
// exact peg, then 3 per peg of the right kind, then 8); the pegs placed in
// the current row (none to three); and eight lower-case hex digits of the
// 32-bit FNV-1a hash of every byte before the "check" line. Every line ends
// with a line end.
//
// A file is taken only when every line holds and the board it describes is
// one a game can reach: every feedback is the judgement of its row against
// the code, no judged row has guessed the code (that game is over), fewer
// rows are judged than the difficulty has, the outfits are distinct and
// within the pictures there are. Anything else is a damaged file.
#ifndef ZORBEL_GAME_SAVEDGAME_H
#define ZORBEL_GAME_SAVEDGAME_H

#include <string>

namespace zorbel {

struct SavedGame {
    int difficulty = 2;
    bool daily = false;
    int code[4] = {0, 0, 0, 0};
    int outfits[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int scroll = 0;
    int rows = 0;          // judged rows, fewer than the difficulty has
    int guesses[16][4] = {};
    int feedback[16][4] = {};
    int pegs = 0;          // pegs placed in the current row, 0 to 3
    int current[4] = {0, 0, 0, 0};
};

// The name of the file beside the state file.
extern const char kSavedGameFile[];

// The file's text for a game.
std::string SavedGameText(const SavedGame& game);
// The game a file's text describes; false with the reason in *why when the
// text is damaged. `outfitKinds` is the highest outfit picture number.
bool ParseSavedGame(const std::string& text, int outfitKinds, SavedGame* out, std::string* why);

}  // namespace zorbel

#endif
