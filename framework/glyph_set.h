// The characters of the game font ("fonts/editundo"), in frame order, shared
// by the data generator (which paints one frame per character) and the game
// (which draws each character of a text as its frame).
//
// Frames 0..127 are codes 32..159: ASCII, the box (127) and the game's own
// small symbols (128..159). The Latin-1 Supplement and Latin Extended-A
// (U+00A0..U+017F) follow on directly, then Cyrillic U+0400..U+045F, the
// Ukrainian Ґ ґ (U+0490, U+0491) and the typographic punctuation of the
// translations: – — ‘ ’ ‚ “ ” „ … € №.
#pragma once

namespace glyphset {

struct Range {
    int first, last;  // code points, both included
};

constexpr Range kRanges[] = {
    {0x0020, 0x017F},  // ASCII, box, game symbols, Latin-1, Latin Extended-A
    {0x0400, 0x045F},  // Cyrillic
    {0x0490, 0x0491},  // Ґ ґ
    {0x2013, 0x2014},  // – —
    {0x2018, 0x201A},  // ‘ ’ ‚
    {0x201C, 0x201E},  // “ ” „
    {0x2026, 0x2026},  // …
    {0x20AC, 0x20AC},  // €
    {0x2116, 0x2116},  // №
};

constexpr int kNoGlyph = -1;
// The frame of the box (code 127), drawn for characters without a glyph.
constexpr int kBoxFrame = 127 - 32;

constexpr int FrameCount() {
    int n = 0;
    for (const Range& r : kRanges) n += r.last - r.first + 1;
    return n;
}

constexpr int kFrameCount = FrameCount();

// The frame of code point `code`, or kNoGlyph.
constexpr int FrameOf(long code) {
    int base = 0;
    for (const Range& r : kRanges) {
        if (code >= r.first && code <= r.last) return base + static_cast<int>(code - r.first);
        base += r.last - r.first + 1;
    }
    return kNoGlyph;
}

// The code point of frame `frame`, or -1 outside 0..kFrameCount - 1.
constexpr long CodeOf(int frame) {
    if (frame < 0) return -1;
    for (const Range& r : kRanges) {
        const int n = r.last - r.first + 1;
        if (frame < n) return r.first + frame;
        frame -= n;
    }
    return -1;
}

}  // namespace glyphset
