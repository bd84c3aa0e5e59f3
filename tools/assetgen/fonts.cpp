// Font pictures. Both fonts use the pixel glyphs of pixelfont.cpp; a font pixel
// is one design unit, so the scaled sheets stay crisp (whole-number scaling).
#include "framework/glyph_set.h"
#include "tools/assetgen/art.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/pixelfont.h"

namespace assetgen {

// Game font cell: 16 by 16 units, glyph ink in columns 5..9 and rows 4..12
// (caps 4..10, baseline under row 10, descenders 11..12), so a glyph's cap box
// is centred on the cell centre (8, 8) within half a unit. Marks over
// capitals reach up to row 1, dashes columns 4 and 10. Frame f holds the
// character glyphset::CodeOf(f). Ink pixels are
// white; the pixels around the ink get a half-transparent dark edge that keeps
// tinted text readable on light panels.
constexpr int kCellGlyphX = 5, kCellGlyphY = 4;
static_assert(glyphset::kFrameCount <= kFontSheetFrames, "the font sheet holds every glyph");

void paint_font_cell(cairo_t* cr, int frame) {
  const long code = glyphset::CodeOf(frame);
  auto ink = [&](int x, int y) { return glyph_pixel(code, x - kCellGlyphX, y - kCellGlyphY); };
  color(cr, hex(0x120d1e), 0.55);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      if (ink(x, y)) continue;
      bool edge = false;
      for (int dy = -1; dy <= 1 && !edge; ++dy)
        for (int dx = -1; dx <= 1 && !edge; ++dx) edge = ink(x + dx, y + dy);
      if (edge) cairo_rectangle(cr, x, y, 1, 1);
    }
  cairo_fill(cr);
  color(cr, hex(0xffffff));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (ink(x, y)) cairo_rectangle(cr, x, y, 1, 1);
  cairo_fill(cr);
}

// Default font strip frame: 9 by 11 pixels; columns 0 and 8 are the empty
// border that the loader cuts off, the glyph sits in columns 2..6, rows 1..9.
void paint_default_font_frame(cairo_t* cr, int frame) {
  const int code = 32 + frame;
  color(cr, hex(0xffffff));
  for (int y = 0; y < kGlyphH; ++y)
    for (int x = 0; x < kGlyphW; ++x)
      if (glyph_pixel(code, x, y)) cairo_rectangle(cr, 2 + x, 1 + y, 1, 1);
  cairo_fill(cr);
}

}  // namespace assetgen
