// The pixel font of the game ("editundo" cells and the framework's default
// font strip). Glyphs are 5 pixels wide (columns 0..4); caps fill rows 0..6,
// the x-height rows 2..6, descenders rows 7..8. Codes 32..126 are ASCII, 127
// is a box, 128..159 are small symbols of the game. Every other character of
// framework/glyph_set.h (Latin-1, Latin Extended-A, Cyrillic, typographic
// punctuation) has a glyph too; these may also use rows -3..-1 (marks over
// capitals) and columns -1 and 5 (dashes that join their neighbours).
#pragma once

#include <cairo.h>

#include <string>

#include "tools/assetgen/canvas.h"

namespace assetgen {

constexpr int kGlyphW = 5;
constexpr int kGlyphH = 9;  // 7 rows above the baseline, 2 below
// The whole glyph box: rows kGlyphTop..kGlyphH - 1, columns
// kGlyphLeft..kGlyphRight.
constexpr int kGlyphTop = -3;
constexpr int kGlyphLeft = -1, kGlyphRight = 5;

// True when pixel (x, y) of the glyph for code point `code` is ink. Code
// points without a glyph in framework/glyph_set.h have no ink.
bool glyph_pixel(long code, int x, int y);

// Number of the leftmost and rightmost inked columns (for tests and layout);
// returns false for a glyph without ink.
bool glyph_ink_columns(long code, int* first, int* last);

// Draws text with the pixel font: (x, y) is the top-left corner of the first
// glyph's cap box, `px` the size of one font pixel in design units, `advance`
// the distance between glyphs in font pixels. Bytes 32..159 are drawn as
// their codes; other bytes have no ink.
void pixel_text(cairo_t* cr, const std::string& text, double x, double y, double px, Rgb c,
                int advance = 6);

}  // namespace assetgen
