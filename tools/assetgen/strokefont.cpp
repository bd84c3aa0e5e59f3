/*
 * Turns text into cairo path segments from a table of polylines on a 4 by 6 grid. stroke_text_path
 * parses each glyph's string, scales grid units by h/6 and appends move_to and line_to segments
 * without stroking, so the caller sets the pen and colour and strokes. stroke_text_width computes
 * the same extent without drawing, so callers can centre text before adding its path. Characters
 * missing from the table, including lower case and space, add nothing but still advance.
 */
#include "tools/assetgen/strokefont.h"

#include <cstdlib>
#include <cstring>

namespace assetgen {
namespace {

struct StrokeGlyph {
  char c;
  // Grid coordinates, x 0..4 and y 0..6 from the top; a point repeated, as in "2,6 2,6", is a dot.
  const char* path;  // polylines "x,y x,y ..." separated by '|'
};

const StrokeGlyph kStroke[] = {
    {'A', "0,6 0,2 1,0 3,0 4,2 4,6|0,4 4,4"},
    {'B', "0,3 3,3 4,4 4,5 3,6 0,6 0,0 3,0 4,1 4,2 3,3"},
    {'C', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5"},
    {'D', "0,0 0,6 2,6 4,4 4,2 2,0 0,0"},
    {'E', "4,0 0,0 0,6 4,6|0,3 3,3"},
    {'F', "4,0 0,0 0,6|0,3 3,3"},
    {'G', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3 2,3"},
    {'H', "0,0 0,6|4,0 4,6|0,3 4,3"},
    {'I', "1,0 3,0|2,0 2,6|1,6 3,6"},
    {'J', "1,0 4,0|3,0 3,5 2,6 1,6 0,5"},
    {'K', "0,0 0,6|4,0 0,4|1,3 4,6"},
    {'L', "0,0 0,6 4,6"},
    {'M', "0,6 0,0 2,3 4,0 4,6"},
    {'N', "0,6 0,0 4,6 4,0"},
    {'O', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
    {'P', "0,6 0,0 3,0 4,1 4,2 3,3 0,3"},
    {'Q', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|2,4 4,6"},
    {'R', "0,6 0,0 3,0 4,1 4,2 3,3 0,3|2,3 4,6"},
    {'S', "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5"},
    {'T', "0,0 4,0|2,0 2,6"},
    {'U', "0,0 0,5 1,6 3,6 4,5 4,0"},
    {'V', "0,0 2,6 4,0"},
    {'W', "0,0 1,6 2,3 3,6 4,0"},
    {'X', "0,0 4,6|4,0 0,6"},
    {'Y', "0,0 2,3 4,0|2,3 2,6"},
    {'Z', "0,0 4,0 0,6 4,6"},
    {'0', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|1,5 3,1"},
    {'1', "1,1 2,0 2,6|1,6 3,6"},
    {'2', "0,1 1,0 3,0 4,1 4,2 0,6 4,6"},
    {'3', "0,1 1,0 3,0 4,1 4,2 3,3 1,3|3,3 4,4 4,5 3,6 1,6 0,5"},
    {'4', "3,6 3,0 0,4 4,4"},
    {'5', "4,0 0,0 0,3 3,3 4,4 4,5 3,6 1,6 0,5"},
    {'6', "3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,4 3,3 0,3"},
    {'7', "0,0 4,0 1,6"},
    {'8', "1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3 1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3"},
    {'9', "4,3 1,3 0,2 0,1 1,0 3,0 4,1 4,5 3,6 1,6"},
    {'!', "2,0 2,4|2,6 2,6"},
    {'?', "0,1 1,0 3,0 4,1 4,2 2,3 2,4|2,6 2,6"},
    {'-', "1,3 3,3"},
    {'.', "2,6 2,6"},
    {'+', "2,1 2,5|0,3 4,3"},
    {':', "2,2 2,2|2,5 2,5"},
};

// Linear search; returns nullptr for a character with no entry.
const char* find(char c) {
  for (const auto& g : kStroke)
    if (g.c == c) return g.path;
  return nullptr;
}

}  // namespace

double stroke_text_width(const std::string& text, double h, double spacing) {
  if (text.empty()) return 0;
  double u = h / 6;
  // Advances between glyphs plus one 4-unit glyph box: "AB" at h 12 and spacing 1 gives u = 2 and
  // a width of 12 + 8 = 20.
  return (text.size() - 1) * (6 * u * spacing) + 4 * u;
}

double stroke_text_path(cairo_t* cr, const std::string& text, double x, double y, double h,
                        double spacing) {
  double u = h / 6;
  double cx = x;
  for (char ch : text) {
    const char* p = find(ch);
    if (p) {
      bool start = true;
      while (*p) {
        if (*p == '|') {
          start = true;
          ++p;
          continue;
        }
        if (*p == ' ') {
          ++p;
          continue;
        }
        char* end = nullptr;
        // strtod leaves `end` on the ',' after x, which the next line skips; the parser relies on
        // every pair in the table being well formed.
        double gx = std::strtod(p, &end);
        p = end + 1;  // skip ','
        double gy = std::strtod(p, &end);
        p = end;
        if (start) {
          cairo_move_to(cr, cx + gx * u, y + gy * u);
          // A zero-length segment at each polyline start keeps single-point dots as visible round
          // caps.
          cairo_line_to(cr, cx + gx * u, y + gy * u);  // dots survive as round caps
          start = false;
        } else {
          cairo_line_to(cr, cx + gx * u, y + gy * u);
        }
      }
    }
    // The advance of 6u·spacing, that is h·spacing, applies to every character, whether or not it
    // has a glyph.
    cx += 6 * u * spacing;
  }
  return stroke_text_width(text, h, spacing);
}

}  // namespace assetgen
