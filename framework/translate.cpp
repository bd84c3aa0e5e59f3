// The catalogue in use and the formatting of translated texts.
#include "framework/translate.h"

#include "framework/app.h"

namespace zorbel {

namespace {

// The catalogue and language that every lookup reads; it starts as a default Catalog with English.
struct Current {
    Catalog catalog;
    std::string language = "en";
};

// A function-local static is built on its first call, so lookups work even before StartLanguage or
// UseCatalog runs.
Current& TheCurrent() {
    static Current current;
    return current;
}

}  // namespace

const LanguageName kLanguages[] = {
    {"en", "English"},     {"cs", "Čeština"},  {"de", "Deutsch"},   {"es", "Español"},
    {"fr", "Français"},    {"it", "Italiano"}, {"nl", "Nederlands"}, {"pl", "Polski"},
    {"pt_BR", "Português (Brasil)"}, {"ru", "Русский"}, {"tr", "Türkçe"}, {"uk", "Українська"},
};
const int kLanguageCount = sizeof(kLanguages) / sizeof(kLanguages[0]);

int LanguageIndex(const std::string& code) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (code == kLanguages[i].code) return i;
    return -1;
}

void UseCatalog(const Catalog& catalog, const std::string& language) {
    TheCurrent().catalog = catalog;
    TheCurrent().language = language;
}

const std::string& CurrentLanguage() { return TheCurrent().language; }

// A valid chosen language is the only one tried; otherwise the platform's candidates are tried in
// order. Reaching "en" stops the search, because English needs no catalogue: with candidates fr,
// en, de and no French catalogue, English is used and de is never tried.
std::string StartLanguage(const std::string& chosen) {
    std::vector<std::string> names;
    if (LanguageIndex(chosen) >= 0) names.push_back(chosen);
    else names = LanguageCandidates(bb_app_PreferredLanguages());
    for (const std::string& name : names) {
        if (name == "en") break;
        const std::string bytes = bb_app_LoadCatalogue(name);
        Catalog catalog;
        // A catalogue that loads but holds no texts counts as missing, so the next candidate is
        // tried.
        if (bytes.empty() || !catalog.Load(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) ||
            catalog.Empty())
            continue;
        UseCatalog(catalog, name);
        return name;
    }
    UseCatalog(Catalog(), "en");
    return "en";
}

const char* Translate(const char* id) { return TheCurrent().catalog.Translate(id); }

const char* TranslatePlural(const char* id, const char* idPlural, unsigned long n) {
    return TheCurrent().catalog.TranslatePlural(id, idPlural, n);
}

const char* TranslateIn(const char* context, const char* id) {
    // A compiled catalogue keys a text with a context as "context EOT id".
    static thread_local std::string key;
    key.assign(context);
    key.push_back('\4');
    key.append(id);
    const char* found = TheCurrent().catalog.Translate(key.c_str());
    // The key buffer is reused by the next call on this thread. When the lookup hands back the key
    // itself, meaning there is no translation, the caller's id is returned instead of the buffer.
    return found == key.c_str() ? id : found;
}

std::string FormatText(const std::string& format, const std::vector<FormatArg>& args) {
    std::string out;
    size_t next = 0;  // the argument a directive without a number takes
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out.push_back(format[i++]);
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out.push_back('%');
            i += 2;
            continue;
        }
        // %[N$][0][width](d|s)
        size_t j = i + 1;
        size_t number = 0;
        size_t k = j;
        while (k < format.size() && format[k] >= '0' && format[k] <= '9' && k - j < 3) number = number * 10 + (format[k++] - '0');
        size_t index;
        // Up to three digits followed by $, with a value of 1 or more, pick the argument.
        // Otherwise j stays just past the %, and the same digits are read again below as the flag
        // and width.
        if (k > j && k < format.size() && format[k] == '$' && number >= 1) {
            index = number - 1;
            j = k + 1;
        } else {
            index = next;
        }
        bool zero = false;
        if (j < format.size() && format[j] == '0') {
            zero = true;
            ++j;
        }
        size_t width = 0;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' && width < 100) width = width * 10 + (format[j++] - '0');
        const char kind = j < format.size() ? format[j] : '\0';
        // A %d given text, a %s given a number, a missing argument or an unknown letter copies
        // only the %. The characters after it then come through as ordinary text.
        if ((kind != 'd' && kind != 's') || index >= args.size() || args[index].isNumber != (kind == 'd')) {
            // Not one this program writes: shown as it is.
            out.push_back('%');
            ++i;
            continue;
        }
        std::string value;
        if (kind == 'd') {
            const long n = args[index].number;
            // Negating through unsigned long keeps the most negative long exact.
            unsigned long magnitude = n < 0 ? 0ul - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
            do {
                value.insert(value.begin(), static_cast<char>('0' + magnitude % 10));
                magnitude /= 10;
            } while (magnitude > 0);
            // Zero padding counts the sign, so -5 with %04d gives -005.
            if (zero)
                while (value.size() + (n < 0 ? 1 : 0) < width) value.insert(value.begin(), '0');
            if (n < 0) value.insert(value.begin(), '-');
        } else {
            value = args[index].text;
        }
        while (value.size() < width) value.insert(value.begin(), ' ');
        out += value;
        // A positional directive moves the next unnumbered one past it: in "%2$d %d", the second
        // directive takes the third argument.
        next = index + 1;
        i = j + 1;
    }
    return out;
}

}  // namespace zorbel
