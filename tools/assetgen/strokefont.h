// A small stroke font for titles and labels inside the artwork: capitals,
// digits and a little punctuation on a 4 by 6 grid, drawn as round-capped
// polylines so that it stays smooth at every art scale.
#pragma once

#include <cairo.h>

#include <string>

namespace assetgen {

// Adds the strokes of `text` to the current path. (x, y) is the top-left of
// the first glyph, `h` the cap height; glyphs are 4/6 h wide and advance by
// `h` (4/6 h plus a gap). Returns the total width of the text.
double stroke_text_path(cairo_t* cr, const std::string& text, double x, double y, double h,
                        double spacing = 1.0);
double stroke_text_width(const std::string& text, double h, double spacing = 1.0);

}  // namespace assetgen
