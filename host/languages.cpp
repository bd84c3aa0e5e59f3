// The player's languages and the translation files: the C library's view of
// both, which a platform with its own (the browser) overrides.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/paths.h"

std::vector<std::string> bb_environment_languages(const char* language, const char* lcAll, const char* lcMessages,
                                                  const char* lang) {
    std::vector<std::string> listed;
    if (language && *language) {
        const std::string all = language;
        size_t at = 0;
        for (;;) {
            const size_t colon = all.find(':', at);
            listed.push_back(all.substr(at, colon == std::string::npos ? std::string::npos : colon - at));
            if (colon == std::string::npos) break;
            at = colon + 1;
        }
        return listed;
    }
    for (const char* v : {lcAll, lcMessages, lang}) {
        if (v && *v) {
            listed.push_back(v);
            break;
        }
    }
    return listed;
}

std::vector<std::string> BBGame::PreferredLanguages() {
    return bb_environment_languages(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                    std::getenv("LANG"));
}

std::string BBGame::LoadCatalogue(const std::string& language) {
    // A language's name is letters and one underscore ("pt_BR"): nothing
    // that could lead out of the folder.
    if (language.empty() || language.size() > 16) return std::string();
    for (char c : language)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')) return std::string();
    const std::string path = bb_locations().localeDir + "/" + language + "/LC_MESSAGES/zorbel.mo";
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::string();
    std::string bytes;
    char buf[16384];
    size_t n;
    // A catalogue is a few kilobytes; anything past a megabyte is not one.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && bytes.size() < (1u << 20)) bytes.append(buf, n);
    std::fclose(f);
    return bytes.size() < (1u << 20) ? bytes : std::string();
}
