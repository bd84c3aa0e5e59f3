// The game's words: the font's text, numbers, dates and wrapped lines.
#include "game/words.h"

namespace words {

String Text(const std::string& utf8) {
    return String::Load(reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
}

int CharCount(const std::string& utf8) {
    int n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string Decimal(int tenths) {
    const std::string sign = tenths < 0 ? "-" : "";
    const int t = tenths < 0 ? -tenths : tenths;
    // TRANSLATORS: the decimal mark of numbers such as 5.3 ("," in most of Europe).
    return sign + std::to_string(t / 10) + TrC("decimal mark", ".") + std::to_string(t % 10);
}

std::string Percent(int percent) {
    // TRANSLATORS: a percentage; keep %d for the number and %% for the sign.
    return Fill(Tr("%d%%"), {percent});
}

std::string DateText(const zorbel::Date& date) {
    // TRANSLATORS: a date; %1$04d is the year, %2$02d the month and %3$02d
    // the day. Reorder them and change the separators as your language
    // writes dates with numbers, e.g. "%3$02d.%2$02d.%1$04d".
    return Fill(TrC("date", "%1$04d-%2$02d-%3$02d"), {date.year, date.month, date.day});
}

std::vector<std::string> Wrap(const std::string& paragraph, int width) {
    std::vector<std::string> lines;
    if (width < 1) width = 1;
    // Words and their lengths in characters.
    std::vector<std::string> words;
    std::string word;
    for (char c : paragraph) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(word);
    std::string line;
    int lineChars = 0;
    for (std::string w : words) {
        int n = CharCount(w);
        if (lineChars > 0 && lineChars + 1 + n <= width) {
            line += " " + w;
            lineChars += 1 + n;
            continue;
        }
        if (lineChars > 0) lines.push_back(line);
        line.clear();
        lineChars = 0;
        // A word longer than a line: as many characters as fit, then on.
        while (n > width) {
            size_t at = 0;
            for (int k = 0; k < width; ++k) {
                ++at;
                while (at < w.size() && (static_cast<unsigned char>(w[at]) & 0xC0) == 0x80) ++at;
            }
            lines.push_back(w.substr(0, at));
            w.erase(0, at);
            n -= width;
        }
        line = w;
        lineChars = n;
    }
    if (lineChars > 0 || lines.empty()) lines.push_back(line);
    return lines;
}

}  // namespace words

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// The page's read-only test hook Module._zorbel_language(): the place in
// zorbel::kLanguages of the language in use (0 for English).
extern "C" EMSCRIPTEN_KEEPALIVE int zorbel_language() {
    return zorbel::LanguageIndex(zorbel::CurrentLanguage());
}
#endif
