// The game's words in the player's language: the marked calls that xgettext
// collects into po/zorbel.pot (Tr, TrN, TrC), the text the font draws, and
// numbers and dates written as the language writes them.
//
// Every text a player reads goes through one of the three calls with its
// English original written out in the call, so that the template always
// holds exactly the texts of the code (a test compares the two). Formats
// with numbers use FormatText's directives ("%d", "%2$d"), never printf.
#ifndef ZORBEL_GAME_WORDS_H
#define ZORBEL_GAME_WORDS_H

#include <string>
#include <vector>

#include "framework/translate.h"
#include "game/daily.h"
#include "runtime/string.h"

namespace words {

inline std::string Tr(const char* id) { return zorbel::Translate(id); }
inline std::string TrN(const char* id, const char* plural, long n) {
    return zorbel::TranslatePlural(id, plural, n < 0 ? 0ul : static_cast<unsigned long>(n));
}
inline std::string TrC(const char* context, const char* id) { return zorbel::TranslateIn(context, id); }

// A translated format with its arguments filled in.
inline std::string Fill(const std::string& format, const std::vector<zorbel::FormatArg>& args) {
    return zorbel::FormatText(format, args);
}

// UTF-8 text as a runtime string: what the font draws and the files beside
// the state file hold.
String Text(const std::string& utf8);

// The number of characters (code points) of UTF-8 text.
int CharCount(const std::string& utf8);

// Tenths as a decimal number with the language's decimal mark ("5.3", "5,3").
std::string Decimal(int tenths);
// A percentage as the language writes it ("75%", "75 %", "%75").
std::string Percent(int percent);
// A date as the language writes it ("2026-12-13", "13.12.2026").
std::string DateText(const zorbel::Date& date);

// Breaks a paragraph into lines of at most `width` characters at its spaces;
// a word longer than a line is split between two characters.
std::vector<std::string> Wrap(const std::string& paragraph, int width);

}  // namespace words

#endif
