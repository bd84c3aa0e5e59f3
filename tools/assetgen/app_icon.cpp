#include "tools/assetgen/app_icon.h"

#include "tools/assetgen/art.h"
#include "tools/assetgen/canvas.h"

namespace assetgen {

void paint_app_icon(cairo_t* cr) {
  // A rounded tile with the menu's deep blue, lit from the top.
  round_rect(cr, 12, 12, 232, 232, 44);
  fill_grad_ink(cr, hex(0x2a2a9a), hex(0x000050), 12, 244, 6);
  round_rect(cr, 24, 24, 208, 208, 34);
  stroke(cr, hex(0xffffff), 3, 0.18);

  // Four peg kinds of a guess, two by two: heart, star, diamond and the
  // black block that marks an exact hit.
  const int kinds[4] = {0, 2, 5, 7};
  const double scale = 1.5;  // a 64-unit peg frame becomes 96 units
  for (int i = 0; i < 4; ++i) {
    double cx = i % 2 ? 178 : 78;
    double cy = i / 2 ? 178 : 78;
    cairo_save(cr);
    cairo_translate(cr, cx - 32 * scale, cy - 32 * scale);
    cairo_scale(cr, scale, scale);
    cairo_new_path(cr);
    paint_peg(cr, kinds[i]);
    cairo_restore(cr);
  }
}

std::vector<uint8_t> app_icon_png(int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, size / 256.0, size / 256.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  paint_app_icon(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  std::vector<uint8_t> png = encode_png(surface);
  cairo_surface_destroy(surface);
  return png;
}

const std::vector<int>& app_icon_sizes() {
  static const std::vector<int> sizes = {48, 128, 192, 256, 512};
  return sizes;
}

std::string app_icon_file(int size) {
  std::string n = std::to_string(size);
  return "hicolor/" + n + "x" + n + "/apps/zorbel.png";
}

}  // namespace assetgen
