// Message catalogues: the translations of the program's texts, read from
// the compiled files of GNU gettext (".mo", as msgfmt writes them from a
// translator's ".po" file), and the choice of language.
//
// A catalogue maps each original text (the message id, in English) to its
// translation. Texts that depend on a number have one translation per plural
// form; which form a number takes is the language's own rule, written in the
// catalogue's header as a C expression of n:
//
//   Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 &&
//                 n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);
//
// The expression is parsed once, when the catalogue is loaded, into a small
// tree that is evaluated for each lookup; it may use n, decimal numbers,
// parentheses, ! * / % + - < <= > >= == != && || and ?:, as in C. A
// catalogue whose header has no rule, or a rule that does not parse, uses
// English's (n != 1). A text the catalogue lacks, or translates as empty,
// is shown as it is, in English, with English's plural rule.
//
// The reading is careful: a file that is not a catalogue, or whose tables
// point outside it, loads as an empty catalogue (every text in English).
//
// The player's languages come from the platform, best first (the
// environment's in gettext's order on the desktop, the browser's list in
// the browser). "C", "POSIX" and English ("en", "en_GB", "en-US", ...) mean
// the program's own English texts and end the list. Each name is tried as
// written without its codeset and modifier ("pt_BR.UTF-8@euro" -> "pt_BR",
// a browser's "pt-BR" -> "pt_BR"), then as its language alone ("pt").
#ifndef ZORBEL_FRAMEWORK_CATALOG_H
#define ZORBEL_FRAMEWORK_CATALOG_H

#include <string>
#include <unordered_map>
#include <vector>

namespace zorbel {

class PluralRule {
public:
    PluralRule();  // English: n != 1
    // False (and the rule unchanged) when the text does not parse.
    bool Parse(const std::string& expression);
    unsigned long Evaluate(unsigned long n) const;

private:
    struct Node {
        int op;        // see catalog.cpp
        unsigned long value;
        int a, b, c;   // operand nodes, -1 when unused
    };
    std::vector<Node> nodes_;
    int root_;
    friend class PluralParser;
};

class Catalog {
public:
    // Loads a compiled catalogue from its bytes; false (and an empty
    // catalogue) when they are not one.
    bool Load(const unsigned char* bytes, size_t size);
    bool Empty() const { return singular_.empty() && plural_.empty(); }

    // The translation of `id`, or `id` itself.
    const char* Translate(const char* id) const;
    // The form for n of a text with a plural: the translation's form chosen
    // by the language's rule, or, untranslated, `id` for n == 1 and
    // `idPlural` otherwise.
    const char* TranslatePlural(const char* id, const char* idPlural, unsigned long n) const;

    int PluralCount() const { return pluralCount_; }
    const PluralRule& Rule() const { return rule_; }

private:
    std::unordered_map<std::string, std::string> singular_;
    std::unordered_map<std::string, std::vector<std::string>> plural_;
    PluralRule rule_;
    int pluralCount_ = 2;
};

// The catalogue names to try, best first, for the player's languages.
// Empty for English.
std::vector<std::string> LanguageCandidates(const std::vector<std::string>& wanted);

}  // namespace zorbel

#endif
