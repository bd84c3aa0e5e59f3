// The program's language: the catalogue in use and the functions that look
// a text up in it, plus the formatting of translated texts.
//
// Texts are marked in the source by the calls that translate them, so that
// xgettext finds them (the keywords are listed in po/CMakeLists.txt):
//
//   Translate("Continue")                       a text
//   TranslatePlural("%d row", "%d rows", n)     a text that depends on n
//   TranslateIn("date", "%1$04d-%2$02d-%3$02d") a text with a context, for
//                                               ids that would otherwise clash
//
// Until a catalogue is in use (and when the player's language is English)
// every text is its own English original.
//
// Translated formats come from a file a translator edits, so they are never
// handed to printf: FormatText reads them itself. It knows %d and %s, with
// an optional argument number ("%2$d", as gettext's translators reorder
// arguments), a zero flag and a width ("%02d"), and "%%". A directive that
// names a missing argument, or one it does not know, is copied as it is:
// a damaged translation shows its mistake, it never reads past the arguments.
#ifndef ZORBEL_FRAMEWORK_TRANSLATE_H
#define ZORBEL_FRAMEWORK_TRANSLATE_H

#include <string>
#include <vector>

#include "framework/catalog.h"

namespace zorbel {

// Makes `catalog` the program's, for language `language` ("en" for English).
void UseCatalog(const Catalog& catalog, const std::string& language);
// The language in use: the catalogue's name ("de", "pt_BR"), "en" for English.
const std::string& CurrentLanguage();

// Puts the player's language in use and returns its name: `chosen` when it
// names a language of kLanguages ("en" is English), otherwise the first of
// the platform's languages (bb_app_PreferredLanguages) that has a catalogue,
// otherwise English. A catalogue that is missing or damaged counts as none.
std::string StartLanguage(const std::string& chosen);

const char* Translate(const char* id);
const char* TranslatePlural(const char* id, const char* idPlural, unsigned long n);
const char* TranslateIn(const char* context, const char* id);

// One argument of FormatText: a number or a text.
struct FormatArg {
    FormatArg(long n) : isNumber(true), number(n) {}
    FormatArg(int n) : isNumber(true), number(n) {}
    FormatArg(unsigned long n) : isNumber(true), number(static_cast<long>(n)) {}
    FormatArg(const std::string& s) : isNumber(false), text(s) {}
    FormatArg(const char* s) : isNumber(false), text(s ? s : "") {}
    bool isNumber;
    long number = 0;
    std::string text;
};

std::string FormatText(const std::string& format, const std::vector<FormatArg>& args);

// The languages the program is translated into, as the catalogues are
// named, and each one's own name for itself. English comes first.
struct LanguageName {
    const char* code;
    const char* name;
};
extern const LanguageName kLanguages[];
extern const int kLanguageCount;
// The index of `code` in kLanguages, or -1.
int LanguageIndex(const std::string& code);

}  // namespace zorbel

#endif
