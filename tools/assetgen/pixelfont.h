// The pixel font of the game ("editundo" cells and the framework's default
// font strip). Glyphs are 5 pixels wide; caps fill rows 0..6, descenders rows
// 7..8. Codes 32..126 are ASCII, 127 is a box, 128..159 are small symbols.
#pragma once

#include <cairo.h>

#include <string>

#include "tools/assetgen/canvas.h"

namespace assetgen {

constexpr int kGlyphW = 5;
constexpr int kGlyphH = 9;  // 7 rows above the baseline, 2 below

// True when pixel (x, y) of the glyph for `code` is ink. Codes outside
// 32..159 have no ink.
bool glyph_pixel(int code, int x, int y);

// Number of the leftmost and rightmost inked columns (for tests and layout);
// returns false for a glyph without ink.
bool glyph_ink_columns(int code, int* first, int* last);

// Draws text with the pixel font: (x, y) is the top-left corner of the first
// glyph's cap box, `px` the size of one font pixel in design units, `advance`
// the distance between glyphs in font pixels.
void pixel_text(cairo_t* cr, const std::string& text, double x, double y, double px, Rgb c,
                int advance = 6);

}  // namespace assetgen
