// Small text helpers shared by the game's tests: game strings as plain
// bytes, and the '|'-separated fields of the state text.
#pragma once

#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace texts {

// Each 16-bit unit as one byte (the tests only compare ASCII texts).
inline std::string Narrow(const String& s) {
    std::string out;
    for (int i = 0; i < s.Length(); ++i) out += static_cast<char>(s[i]);
    return out;
}

inline std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : text) {
        if (ch == '|') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    out.push_back(cur);
    return out;
}

inline std::string Join(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += '|';
        out += fields[i];
    }
    return out;
}

inline std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// What loading a fully valid state text prints.
constexpr char kAllLoaded[] =
    "Settings Loaded\nBadges Loaded\nHighscore 0 Loaded\nHighscore 1 Loaded\nHighscore 2 Loaded\n";

}  // namespace texts
