/*
 * Renders the contact sheet PNG from the scale-1 surfaces. layout runs twice with the same
 * arithmetic: once without a context, only to measure the height, and once to draw onto a surface
 * of exactly that height. It draws the dressed-character section, then the peg strips, then every
 * frame of each catalog picture over a checkerboard with its index. blit cuts single frames out of
 * a rendered sheet.
 */
#include "tools/assetgen/contact_sheet.h"

#include <algorithm>
#include <functional>

#include "tools/assetgen/art.h"
#include "tools/assetgen/pixelfont.h"

namespace assetgen {
namespace {

constexpr int kWidth = 1100;
constexpr int kMargin = 12;

// Fills the box with the darker colour, then adds the lighter 8 by 8 squares on alternate rows.
// Each odd row starts 8 units in, so the row at y + 8 begins at x + 8.
void checker(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  // The clip trims the squares that run past the box's right or bottom edge.
  cairo_clip(cr);
  color(cr, hex(0x55546a));
  cairo_paint(cr);
  color(cr, hex(0x64637a));
  for (double yy = y; yy < y + h; yy += 8)
    for (double xx = x + (static_cast<int>((yy - y) / 8) % 2) * 8; xx < x + w; xx += 16)
      cairo_rectangle(cr, xx, yy, 8, 8);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Draws frame `f` of a rendered scale-1 sheet with its top-left at (x, y).
void blit(cairo_t* cr, cairo_surface_t* s, const Sheet& sheet, int f, double x, double y,
          double scale = 1.0, bool nearest = false) {
  int cols = sheet.columns();
  // For frame 5 of a 4-column sheet of 64-unit frames, the cell starts at (64, 64) in the sheet.
  double fx = (f % cols) * sheet.frame_w, fy = (f / cols) * sheet.frame_h;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_rectangle(cr, 0, 0, sheet.frame_w, sheet.frame_h);
  // The clip is in scaled units, so only this one frame shows, at any scale.
  cairo_clip(cr);
  // Offsetting the source by the cell position puts frame f at the origin.
  cairo_set_source_surface(cr, s, -fx, -fy);
  // Nearest sampling keeps the pixels of a scaled-up frame hard-edged.
  if (nearest) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Linear search that returns the first entry with this name, or null when there is none.
const ImageEntry* find(const std::vector<ImageEntry>& catalog, const std::string& name) {
  for (const auto& e : catalog)
    if (e.name == name) return &e;
  return nullptr;
}

// Lays out (and, with a context, draws) the whole sheet; returns its height.
int layout(cairo_t* cr, const std::vector<ImageEntry>& catalog,
           const std::map<std::string, cairo_surface_t*>& scale1) {
  // Every change to y happens outside the if (cr) checks, so the measuring pass and the drawing
  // pass end at the same height.
  int y = kMargin;
  auto title = [&](const std::string& t) {
    if (cr) pixel_text(cr, t, kMargin, y, 2, hex(0xfff3c4));
    y += 24;
  };
  auto surface = [&](const std::string& name) -> cairo_surface_t* {
    auto it = scale1.find(name);
    return it == scale1.end() ? nullptr : it->second;
  };

  // Outfits: piece i of every layer on the body, over the panel colour.
  const ImageEntry* body = find(catalog, "body");
  cairo_surface_t* layers[5] = {surface("body"), surface("hat"), surface("shoes"), surface("pants"),
                                surface("top")};
  // This section needs the body entry and all five rendered layers, and is skipped without them.
  if (body && layers[0] && layers[1] && layers[2] && layers[3] && layers[4]) {
    title("outfits: body frame 1 wearing hat, top, pants and shoes number n");
    // With a 1100-unit width and 12-unit margins, (1100 - 24) / 130 gives 8 cells per row.
    const int cell_w = 130, cell_h = 128 + 14, per_row = (kWidth - 2 * kMargin) / cell_w;
    for (int i = 0; i < kWardrobePieces; ++i) {
      int x = kMargin + (i % per_row) * cell_w, yy = y + (i / per_row) * cell_h;
      if (cr) {
        color(cr, hex(0xb4b4c8));
        cairo_rectangle(cr, x, yy, 128, 128);
        cairo_fill(cr);
        blit(cr, layers[0], body->sheet, 1, x, yy);
        // Every layer is cut using the body's sheet geometry, which the catalog gives the same
        // frame size and count. The layers are stacked in the order hat, shoes, pants, top.
        for (int l = 1; l < 5; ++l) blit(cr, layers[l], body->sheet, i, x, yy);
        // the band of the frame that the panel shows
        color(cr, hex(0x000000), 0.15);
        cairo_rectangle(cr, x, yy, 128, 20);
        cairo_rectangle(cr, x, yy + 116, 128, 12);
        cairo_fill(cr);
        pixel_text(cr, std::to_string(i), x + 2, yy + 130, 1, hex(0xffffff));
      }
    }
    y += ((kWardrobePieces + per_row - 1) / per_row) * cell_h + 10;
  }

  // Pegs at the size of the history strip.
  const ImageEntry* pegs = find(catalog, "pegs");
  if (pegs && surface("pegs")) {
    title("pegs at history size: guesses 0..8, then feedback 7 (exact), 3 (kind), 8 (miss)");
    if (cr) {
      color(cr, hex(0x8c8c64));
      cairo_rectangle(cr, kMargin, y, kWidth - 2 * kMargin, 64);
      cairo_fill(cr);
      color(cr, hex(0x000050));
      cairo_rectangle(cr, kMargin, y + 64, kWidth - 2 * kMargin, 60);
      cairo_fill(cr);
      const int order[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 7, 3, 8};
      int x = kMargin + 8;
      // At 0.2 a peg is 12.8 units wide and advances 12 + 4. At 64 / 240 it is about 17 wide; only
      // that larger strip, which is over 0.21, uses nearest sampling.
      for (double s : {0.2, 64.0 / 240}) {
        // 0.2 of the design size, then what a 480 by 640 window shows
        // (the -hd sheet at 0.2 * 0.5 * 4/3, nearest sampling)
        for (int k = 0; k < 12; ++k) {
          blit(cr, surface("pegs"), pegs->sheet, order[k], x, y + 8, s, s > 0.21);
          // The extra gap after index 8 separates the nine guess pegs from the three feedback
          // pegs.
          x += static_cast<int>(64 * s) + (k == 8 ? 14 : 4);
        }
        x += 24;
      }
      x = kMargin + 8;
      for (int k = 0; k < 12; ++k) {
        // This evaluates to 0.6375, a peg about 41 units wide, so the 46-unit step leaves a small
        // gap.
        blit(cr, surface("pegs"), pegs->sheet, order[k], x, y + 66, 0.75 * 64 / 64 * 0.85);
        x += 46 + (k == 8 ? 20 : 0);
      }
    }
    // The two panels are 64 and 60 units high, plus a 10-unit space.
    y += 124 + 10;
  }

  // Every frame of every picture.
  for (const ImageEntry& e : catalog) {
    cairo_surface_t* s = surface(e.name);
    if (!s) continue;
    title(e.name + (e.scaled ? ".png" : ".png (single scale)") + "  " + std::to_string(e.sheet.frame_w) +
          "x" + std::to_string(e.sheet.frame_h) + " x " + std::to_string(e.sheet.count));
    // Cells are at least 28 units wide so the index labels fit under narrow frames: the 8-unit
    // parts get 28-unit cells and 38 per row.
    const int cell_w = std::max(e.sheet.frame_w, 22) + 6;
    const int cell_h = e.sheet.frame_h + 14;
    // At least one cell per row, so a frame wider than the sheet still gets a row of its own.
    const int per_row = std::max(1, (kWidth - 2 * kMargin) / cell_w);
    for (int f = 0; f < e.sheet.count; ++f) {
      int x = kMargin + (f % per_row) * cell_w, yy = y + (f / per_row) * cell_h;
      if (cr) {
        checker(cr, x, yy, e.sheet.frame_w, e.sheet.frame_h);
        blit(cr, s, e.sheet, f, x, yy);
        pixel_text(cr, std::to_string(f), x, yy + e.sheet.frame_h + 3, 1, hex(0xd0d0e0));
      }
    }
    y += ((e.sheet.count + per_row - 1) / per_row) * cell_h + 10;
  }
  return y + kMargin;
}

// Cairo's stream writer calls this with each chunk of PNG bytes; it never reports an error.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<uint8_t> render_contact_sheet(const std::vector<ImageEntry>& catalog,
                                          const std::map<std::string, cairo_surface_t*>& scale1) {
  int height = layout(nullptr, catalog, scale1);
  // An opaque format suffices because the background is painted over the whole surface first.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, height);
  cairo_t* cr = cairo_create(surface);
  color(cr, hex(0x1e1c2c));
  cairo_paint(cr);
  layout(cr, catalog, scale1);
  cairo_destroy(cr);
  std::vector<uint8_t> out;
  // A failed write clears the bytes, so callers see failure as an empty result.
  if (cairo_surface_write_to_png_stream(surface, append, &out) != CAIRO_STATUS_SUCCESS) out.clear();
  cairo_surface_destroy(surface);
  return out;
}

}  // namespace assetgen
