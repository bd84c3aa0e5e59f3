// The nine peg kinds and a few helper pegs. Every kind has its own shape and
// colour, so the kinds stay apart without colour vision. Kinds 7, 3 and 8 also
// mark the feedback (exact, right kind, miss), so they are the heaviest
// shapes with the clearest contrast: a black block, a white disc and a hollow
// grey ring.
#include <cmath>

#include "tools/assetgen/art.h"
#include "tools/assetgen/canvas.h"

namespace assetgen {
namespace {

constexpr double C = 32;  // frame centre

void shape_path(cairo_t* cr, int kind, double r) {
  switch (kind) {
    case 0:  // heart
      heart(cr, C, C + 1.5, r * 0.98);
      break;
    case 1:  // triangle with soft corners
      cairo_save(cr);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      regular_polygon(cr, C, C + r * 0.18, r * 1.12, 3, 0);
      cairo_restore(cr);
      break;
    case 2:  // star
      star(cr, C, C + 1.5, r * 1.12, r * 0.5, 5, 0);
      break;
    case 3:  // disc
      circle(cr, C, C, r * 0.9);
      break;
    case 4:  // plus
    {
      double a = r * 0.92, b = r * 0.36;
      polygon(cr, {C - b, C - a, C + b, C - a, C + b, C - b, C + a, C - b, C + a, C + b, C + b, C + b,
                   C + b, C + a, C - b, C + a, C - b, C + b, C - a, C + b, C - a, C - b, C - b, C - b});
      break;
    }
    case 5:  // diamond
      polygon(cr, {C, C - r * 1.12, C + r * 0.85, C, C, C + r * 1.12, C - r * 0.85, C});
      break;
    case 6:  // hexagon
      regular_polygon(cr, C, C, r * 0.98, 6, 30);
      break;
    case 7:  // block
      round_rect(cr, C - r * 0.8, C - r * 0.8, r * 1.6, r * 1.6, r * 0.22);
      break;
    case 8:  // ring
      circle(cr, C, C, r * 0.92);
      cairo_new_sub_path(cr);
      cairo_arc_negative(cr, C, C, r * 0.64, 2 * M_PI, 0);
      cairo_close_path(cr);
      break;
  }
}

struct Kind {
  Rgb fill;
  Rgb rim;
};

const Kind kKinds[9] = {
    {hex(0xe8344e), hex(0x2a1f3d)},  // 0 red heart
    {hex(0xf98c1f), hex(0x2a1f3d)},  // 1 orange triangle
    {hex(0xf7d21e), hex(0x2a1f3d)},  // 2 yellow star
    {hex(0xf8f6f0), hex(0x2a1f3d)},  // 3 white disc
    {hex(0x3dbb4f), hex(0x2a1f3d)},  // 4 green plus
    {hex(0x2f7cf6), hex(0x2a1f3d)},  // 5 blue diamond
    {hex(0x9b59e0), hex(0x2a1f3d)},  // 6 purple hexagon
    {hex(0x1c1a24), hex(0xe8e6f4)},  // 7 black block, light rim
    {hex(0x8d8c99), hex(0x2a1f3d)},  // 8 grey ring
};

void paint_kind(cairo_t* cr, int kind) {
  const double r = 24;
  const Kind& k = kKinds[kind];
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  // drop shadow
  cairo_save(cr);
  cairo_translate(cr, 1.5, 2.5);
  cairo_new_path(cr);
  shape_path(cr, kind, r);
  color(cr, hex(0x000000), 0.28);
  cairo_fill(cr);
  cairo_restore(cr);
  // body with a soft top-left light
  cairo_new_path(cr);
  shape_path(cr, kind, r);
  cairo_pattern_t* g = cairo_pattern_create_radial(C - 8, C - 10, 2, C, C, r * 1.25);
  Rgb hi = lighter(k.fill, kind == 7 ? 0.25 : 0.45);
  Rgb lo = darker(k.fill, kind == 7 ? 0.0 : 0.18);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 0.55, k.fill.r, k.fill.g, k.fill.b);
  cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  color(cr, k.rim);
  cairo_set_line_width(cr, kind == 7 ? 2.4 : 3.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // gloss
  cairo_save(cr);
  cairo_new_path(cr);
  shape_path(cr, kind, r * 0.98);
  cairo_clip(cr);
  color(cr, hex(0xffffff), kind == 7 ? 0.22 : 0.5);
  ellipse(cr, C - 7, C - 11, 7, 3.6);
  cairo_fill(cr);
  cairo_restore(cr);
  if (kind == 7) {
    // a check mark: "exact"
    cairo_move_to(cr, C - 7, C + 1);
    cairo_line_to(cr, C - 2.5, C + 6);
    cairo_line_to(cr, C + 7.5, C - 5);
    stroke(cr, hex(0xf4f1ea), 3.4);
  }
}

}  // namespace

void paint_peg(cairo_t* cr, int frame) {
  if (frame >= 0 && frame < 9) {
    paint_kind(cr, frame);
    return;
  }
  switch (frame) {
    case 9:  // empty socket
      circle(cr, C, C, 14);
      color(cr, hex(0x000000), 0.45);
      cairo_fill_preserve(cr);
      stroke(cr, hex(0xffffff), 1.5, 0.35);
      break;
    case 10:  // selection glow
      for (int i = 0; i < 6; ++i) {
        circle(cr, C, C, 27 - i * 0.6);
        stroke(cr, hex(0xfff2a8), 1.2 + i, 0.12);
      }
      circle(cr, C, C, 27);
      stroke(cr, hex(0xfff7cc), 2.0);
      break;
    case 11:  // hidden code peg
      circle(cr, C, C, 22);
      fill_ink(cr, hex(0x5a5870), 3.2);
      cairo_move_to(cr, C - 6, C - 6);
      cairo_curve_to(cr, C - 6, C - 14, C + 7, C - 14, C + 7, C - 6);
      cairo_curve_to(cr, C + 7, C - 1, C, C - 1, C, C + 5);
      stroke(cr, hex(0xf4f1ea), 4);
      circle(cr, C, C + 12, 2.4);
      color(cr, hex(0xf4f1ea));
      cairo_fill(cr);
      break;
    case 12:  // sparkle
      star(cr, C, C, 22, 5, 4, 0);
      fill_ink(cr, hex(0xfff3a0), 2);
      break;
    case 13:  // moon
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      circle(cr, C, C, 20);
      circle(cr, C + 9, C - 6, 16);
      fill_ink(cr, hex(0xffb7d5), 2.8);
      break;
    case 14:  // drop
      cairo_move_to(cr, C, C - 24);
      cairo_curve_to(cr, C + 8, C - 10, C + 18, C - 2, C + 18, C + 6);
      cairo_arc(cr, C, C + 6, 18, 0, M_PI);
      cairo_curve_to(cr, C - 18, C - 2, C - 8, C - 10, C, C - 24);
      cairo_close_path(cr);
      fill_ink(cr, hex(0x2ec4b6), 3);
      break;
    case 15:  // pentagon
      regular_polygon(cr, C, C + 1, 22, 5, 0);
      fill_ink(cr, hex(0x9c6b3c), 3);
      break;
  }
}

}  // namespace assetgen
