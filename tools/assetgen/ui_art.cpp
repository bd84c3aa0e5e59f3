// Interface artwork: icons, menu buttons, d-pad, controller switch, studio
// logo, test card, game title, particles and badges.
#include <cmath>
#include <string>

#include "tools/assetgen/art.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/strokefont.h"

namespace assetgen {
namespace {

const Rgb kWhiteInk = hex(0xffffff);
const Rgb kLight = hex(0xe6e4ee);
// kShadow is used for drop shadows and for the icon halo.
const Rgb kShadow = hex(0x1a1426);

// Interface symbols drawn into a 32-unit box centred on (0, 0) of the current
// matrix. They are painted by the caller's source colour.
enum Symbol {
  // The enumerator order is used by the kIconSymbols and extras tables below.
  kPause, kQuit, kHome, kPlay, kSoundOn, kSoundOff, kRing, kGear, kStar, kHeart, kTrophy,
  kQuestion, kInfo, kLeft, kRight, kCheck, kRestart, kNote, kLock, kMenu,
};

// A closed six-point outline of the speaker body; the caller fills it.
void speaker_path(cairo_t* cr) {
  polygon(cr, {-11, -4, -5, -4, 2, -10, 2, 10, -5, 4, -11, 4});
}

// Adds the symbol's strokes or fills; `fill` paints the current path.
void symbol(cairo_t* cr, Symbol s, Rgb c, double alpha = 1.0) {
  // Each case builds its path and then calls one of these lambdas, and cairo_fill consumes the
  // path, so no shape carries over into the next one.
  auto fill = [&] {
    color(cr, c, alpha);
    cairo_fill(cr);
  };
  auto line = [&](double w) { stroke(cr, c, w, alpha); };
  switch (s) {
    case kPause:
      round_rect(cr, -8, -9, 5.5, 18, 1.5);
      round_rect(cr, 2.5, -9, 5.5, 18, 1.5);
      fill();
      break;
    case kQuit:
      cairo_move_to(cr, -7, -7);
      cairo_line_to(cr, 7, 7);
      cairo_move_to(cr, 7, -7);
      cairo_line_to(cr, -7, 7);
      line(4.2);
      break;
    case kHome:
      polygon(cr, {0, -11, 11, -1, 7, -1, 7, 9, -7, 9, -7, -1, -11, -1});
      fill();
      break;
    case kPlay:
      polygon(cr, {-6, -10, 10, 0, -6, 10});
      fill();
      break;
    case kSoundOn:
      speaker_path(cr);
      fill();
      cairo_arc(cr, 2, 0, 6, -0.9, 0.9);
      line(2.2);
      cairo_arc(cr, 2, 0, 10.5, -0.9, 0.9);
      line(2.2);
      break;
    case kSoundOff:
      speaker_path(cr);
      fill();
      cairo_move_to(cr, 6, -5);
      cairo_line_to(cr, 13, 5);
      cairo_move_to(cr, 13, -5);
      cairo_line_to(cr, 6, 5);
      line(2.6);
      break;
    case kRing:
      circle(cr, 0, 0, 14.2);
      line(2.0);
      // Four short ticks at 45°, 135°, 225° and 315°, between radius 11.5 and 15.5, stroked
      // together in one call.
      for (int i = 0; i < 4; ++i) {
        double a = i * M_PI / 2 + M_PI / 4;
        cairo_move_to(cr, 11.5 * std::cos(a), 11.5 * std::sin(a));
        cairo_line_to(cr, 15.5 * std::cos(a), 15.5 * std::sin(a));
      }
      line(2.4);
      break;
    case kGear:
      // Even-odd makes the radius-4 circle punch a hole in the gear. The fill rule is part of
      // cairo's state, so it is reset to winding afterwards, before later fills.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      star(cr, 0, 0, 12, 9, 8, 0);
      circle(cr, 0, 0, 4);
      fill();
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      break;
    case kStar:
      star(cr, 0, 1, 12, 5, 5, 0);
      fill();
      break;
    case kHeart:
      heart(cr, 0, 1, 10);
      fill();
      break;
    case kTrophy:
      cairo_move_to(cr, -8, -10);
      cairo_line_to(cr, 8, -10);
      cairo_curve_to(cr, 8, 0, 4, 3, 0, 3);
      cairo_curve_to(cr, -4, 3, -8, 0, -8, -10);
      cairo_close_path(cr);
      cairo_rectangle(cr, -1.5, 2, 3, 5);
      round_rect(cr, -6, 7, 12, 3.5, 1);
      fill();
      // The left handle arc runs from the bottom (π/2) through π to the top. new_sub_path keeps
      // cairo from joining it to the right arc, which runs negatively through angle 0.
      cairo_arc(cr, -8, -5, 3.5, M_PI / 2, 1.5 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc_negative(cr, 8, -5, 3.5, M_PI / 2, -M_PI / 2);
      line(2);
      break;
    case kQuestion:
      cairo_move_to(cr, -6, -5);
      cairo_curve_to(cr, -6, -13, 7, -13, 7, -5);
      cairo_curve_to(cr, 7, 0, 0, 0, 0, 4);
      line(3.6);
      circle(cr, 0, 9.5, 2.3);
      fill();
      break;
    case kInfo:
      circle(cr, 0, -8, 2.5);
      round_rect(cr, -2.2, -3, 4.4, 13, 1.2);
      fill();
      break;
    case kLeft:
      polygon(cr, {-11, 0, 0, -10, 0, -4, 10, -4, 10, 4, 0, 4, 0, 10});
      fill();
      break;
    case kRight:
      polygon(cr, {11, 0, 0, -10, 0, -4, -10, -4, -10, 4, 0, 4, 0, 10});
      fill();
      break;
    case kCheck:
      cairo_move_to(cr, -9, 0);
      cairo_line_to(cr, -3, 7);
      cairo_line_to(cr, 10, -7);
      line(4.2);
      break;
    case kRestart:
      // The arc leaves a 0.15π gap at the upper right, where the arrowhead polygon sits.
      cairo_arc(cr, 0, 0, 8.5, -0.3 * M_PI, 1.55 * M_PI);
      line(3.4);
      polygon(cr, {5, -12, 12, -6, 3, -3.5});
      fill();
      break;
    case kNote:
      circle(cr, -5, 7, 4);
      circle(cr, 7, 4, 4);
      fill();
      // The heads are filled first; this polygon adds the stems and the beam joining them.
      polygon(cr, {-2, 7, -2, -9, 10, -12, 10, 4, 8, 4, 8, -8, 0, -6, 0, 7});
      fill();
      break;
    case kLock:
      round_rect(cr, -8, -2, 16, 12, 2);
      fill();
      // With y pointing down, π..2π is the upper half circle.
      cairo_arc(cr, 0, -3, 5.5, M_PI, 2 * M_PI);
      line(2.8);
      break;
    case kMenu:
      // Three bars centred at y = −6.5, 0 and 6.5.
      for (int i = -1; i <= 1; ++i) round_rect(cr, -9, i * 6.5 - 1.8, 18, 3.6, 1.6);
      fill();
      break;
  }
}

// Symbol with a dark soft outline behind it, so that a tinted icon keeps its
// edge on any background.
void outlined_symbol(cairo_t* cr, Symbol s, Rgb c) {
  // The halo: the symbol's shape spread by 1.3 units, painted half
  // transparent, so the icon keeps an edge on light backgrounds while every
  // solid pixel stays light (the game multiplies a colour into icons).
  cairo_push_group(cr);
  // The inner group records the plain dark symbol as a pattern that can be painted repeatedly.
  cairo_push_group(cr);
  symbol(cr, s, kShadow);
  cairo_pattern_t* shape = cairo_pop_group(cr);
  // The pattern is painted at eight offsets 45° apart on a 1.3-unit circle, which spreads the
  // shape outward.
  for (int k = 0; k < 8; ++k) {
    double a = k * M_PI / 4;
    cairo_save(cr);
    cairo_translate(cr, 1.3 * std::cos(a), 1.3 * std::sin(a));
    cairo_set_source(cr, shape);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  cairo_pattern_destroy(shape);
  cairo_pop_group_to_source(cr);
  // The union of the copies sits in the outer group and is painted once at 0.45, so overlapping
  // copies do not darken each other past that alpha.
  cairo_paint_with_alpha(cr, 0.45);
  // The tinted symbol goes on top of the halo.
  symbol(cr, s, c);
}

// Icon frames 0..15 map to these symbols; kRestart, kNote, kLock and kMenu appear only on buttons.
const Symbol kIconSymbols[16] = {kPause, kQuit,  kHome, kPlay,     kSoundOn, kSoundOff,
                                 kRing,  kGear,  kStar, kHeart,    kTrophy,  kQuestion,
                                 kInfo,  kLeft,  kRight, kCheck};

// Draws a disc button: an offset shadow, a gradient body, an ink rim, an inner ring at r − 3 and a
// gloss ellipse.
void disc_button(cairo_t* cr, double cx, double cy, double r, Rgb base) {
  // shadow, rim, body, gloss
  circle(cr, cx + 1.5, cy + 2.5, r);
  color(cr, kShadow, 0.35);
  cairo_fill(cr);
  circle(cr, cx, cy, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
  Rgb top = lighter(base, 0.35), bot = darker(base, 0.25);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bot.r, bot.g, bot.b);
  cairo_set_source(cr, g);
  // fill_preserve keeps the circle, so the ink rim is stroked on exactly the body's edge.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  stroke(cr, kInk, 2.4);
  circle(cr, cx, cy, r - 3);
  stroke(cr, lighter(base, 0.55), 1.2, 0.8);
  // The gloss is clipped to the inner ring; save and restore drop the clip again.
  cairo_save(cr);
  circle(cr, cx, cy, r - 3);
  cairo_clip(cr);
  ellipse(cr, cx, cy - r * 0.55, r * 0.75, r * 0.38);
  color(cr, kWhiteInk, 0.25);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Draws text centred on cx, with a wider outline under it.
void centred_stroke_text(cairo_t* cr, const std::string& t, double cx, double y, double h,
                         Rgb c, double w, Rgb outline, double spacing = 1.0) {
  double width = stroke_text_width(t, h, spacing);
  // Clears any leftover path so that the text is not joined to earlier segments.
  cairo_new_path(cr);
  stroke_text_path(cr, t, cx - width / 2, y, h, spacing);
  // The outline is 2.2 wider, so 1.1 units of it show on each side of the colour stroke. The path
  // is rebuilt for the colour pass.
  stroke(cr, outline, w + 2.2);
  stroke_text_path(cr, t, cx - width / 2, y, h, spacing);
  stroke(cr, c, w);
}

}  // namespace

void paint_icon(cairo_t* cr, int frame) {
  // Centres the 32-unit symbol box.
  cairo_translate(cr, 16, 16);
  // frame & 15 keeps any frame inside the 16-entry table.
  outlined_symbol(cr, kIconSymbols[frame & 15], kLight);
  // Frames 0, 1 and 3 are pause, quit and play. Their ring is a dark wide stroke under a light
  // narrow one, on the same circle.
  if (frame == 0 || frame == 1 || frame == 3) {
    // the in-game buttons sit in a ring
    circle(cr, 0, 0, 14.3);
    stroke(cr, kShadow, 3.6, 0.4);
    circle(cr, 0, 0, 14.3);
    stroke(cr, kLight, 1.8);
  }
}

void paint_button(cairo_t* cr, int frame) {
  const double cx = 32, cy = 31, r = 27;
  // Frames 16..18 are the difficulty buttons without their word, for the
  // game to write the word of another language over them.
  const bool worded = frame <= 2;
  if (frame >= 16) frame -= 16;
  if (frame <= 2) {
    static const Rgb base[3] = {hex(0x3dbb4f), hex(0xf0a020), hex(0xe0384f)};
    static const char* label[3] = {"EASY", "MEDIUM", "HARD"};
    static const char* rows[3] = {"16", "12", "8"};
    disc_button(cr, cx, cy, r, base[frame]);
    if (worded) centred_stroke_text(cr, label[frame], cx, 12.5, 7, kWhiteInk, 1.7, kInk, 0.95);
    centred_stroke_text(cr, rows[frame], cx, 24, 14, kWhiteInk, 3.0, kInk);
    // One star per level: frame 2 draws three, at x = 23, 32 and 41.
    for (int i = 0; i <= frame; ++i) {
      double x = cx + (i - frame * 0.5) * 9;
      star(cr, x, 47, 4.4, 1.9, 5, 0);
      fill_ink(cr, hex(0xfff07a), 1.0);
    }
    return;
  }
  if (frame == 15) {
    // highlight drawn over the chosen button
    for (int i = 0; i < 5; ++i) {
      circle(cr, cx, cy, r + 2.5);
      stroke(cr, hex(0xfff4a0), 1.5 + i * 1.4, 0.16);
    }
    circle(cr, cx, cy, r + 2.5);
    stroke(cr, hex(0xfffbe0), 2.4);
    for (int i = 0; i < 4; ++i) {
      // Angles −45°, 45°, 135° and 225° put the four sparkles on the diagonals of the ring.
      double a = -M_PI / 4 + i * M_PI / 2;
      star(cr, cx + (r + 2.5) * std::cos(a), cy + (r + 2.5) * std::sin(a), 5, 1.6, 4, 0);
      color(cr, hex(0xffffff));
      cairo_fill(cr);
    }
    return;
  }
  if (frame == 12) {
    // the credits badge: a medal with ribbon
    polygon(cr, {20, 2, 30, 2, 36, 24, 26, 24});
    fill_ink(cr, hex(0x3a86ff), 1.5);
    polygon(cr, {44, 2, 34, 2, 28, 24, 38, 24});
    fill_ink(cr, hex(0xe84855), 1.5);
    circle(cr, 32, 38, 20);
    fill_grad_ink(cr, hex(0xffe27a), hex(0xd99a1e), 18, 58, 2.2);
    circle(cr, 32, 38, 15);
    stroke(cr, hex(0xfff3c0), 1.4);
    star(cr, 32, 39, 11, 4.6, 5, 0);
    fill_ink(cr, hex(0xfff7d6), 1.4);
    return;
  }
  struct Extra {
    Rgb base;
    Symbol sym;
  };
  // Indexed by frame; entries 0..2, 12 and 15 are empty because those frames return earlier.
  static const Extra extras[16] = {
      {}, {}, {},
      {hex(0x3dbb4f), kPlay},     {hex(0x8f5bd6), kLeft},   {hex(0x2f7cf6), kMenu},
      {hex(0x2ec4b6), kSoundOn},  {hex(0xff7eb6), kNote},   {hex(0xf2b531), kTrophy},
      {hex(0x3a86ff), kInfo},     {hex(0xf98c1f), kRestart}, {hex(0x7a7890), kGear},
      {},                         {hex(0xf7c21e), kStar},   {hex(0x5a5870), kLock},
      {}};
  disc_button(cr, cx, cy, r, extras[frame].base);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // At 1.4× the 32-unit symbol box spans about 45 units of the 54-unit disc.
  cairo_scale(cr, 1.4, 1.4);
  outlined_symbol(cr, extras[frame].sym, kWhiteInk);
  cairo_restore(cr);
}

void paint_dpad(cairo_t* cr, int frame) {
  const double c = 16;
  // Each key is drawn pointing up, with its arrow tip at y −9, and is rotated by dir quarter turns
  // about the centre. Cairo's positive rotation is clockwise on screen, so dir 1 points right, 2
  // down and 3 left.
  auto arrow_key = [&](int dir, bool pressed) {
    cairo_save(cr);
    cairo_translate(cr, c, c);
    cairo_rotate(cr, dir * M_PI / 2);
    round_rect(cr, -9, -14, 18, 22, 4);
    fill_grad_ink(cr, pressed ? hex(0x5c5a70) : hex(0x8e8ca4), pressed ? hex(0x3c3a4e) : hex(0x5c5a70),
                  -14, 8, 1.6);
    polygon(cr, {0, -9, 6, -1, -6, -1});
    color(cr, pressed ? hex(0xfff07a) : kLight);
    cairo_fill(cr);
    cairo_restore(cr);
  };
  auto round_key = [&](Rgb base, const char* letter, bool pressed) {
    circle(cr, c, c, 13);
    fill_grad_ink(cr, lighter(base, pressed ? 0.05 : 0.3), darker(base, pressed ? 0.35 : 0.15), 3, 29, 1.6);
    // The letter's cap box spans y 10.5..21.5, centred on the key's centre at 16.
    centred_stroke_text(cr, letter, c, 10.5, 11, kWhiteInk, 2.2, kInk);
  };
  // Frames 0..3 are the arrow keys and 4..7 the same keys pressed; 8 is the centre; 9..12 are the
  // lettered keys; 13 is A pressed; 14 and above are the round pieces below.
  if (frame < 4) {
    arrow_key(frame, false);
  } else if (frame < 8) {
    arrow_key(frame - 4, true);
  } else if (frame == 8) {
    // centre of the cross
    round_rect(cr, 5, 5, 22, 22, 3);
    fill_ink(cr, hex(0x5c5a70), 1.6);
    circle(cr, c, c, 5);
    color(cr, hex(0x3c3a4e));
    cairo_fill(cr);
  } else if (frame < 13) {
    static const Rgb cols[4] = {hex(0x3dbb4f), hex(0xe84855), hex(0x2f7cf6), hex(0xf7c21e)};
    static const char* letters[4] = {"A", "B", "C", "D"};
    // frame − 9 indexes the four colours and letters.
    round_key(cols[frame - 9], letters[frame - 9], false);
  } else if (frame == 13) {
    round_key(hex(0x3dbb4f), "A", true);
  } else if (frame == 14) {
    circle(cr, c, c, 14);
    fill_grad_ink(cr, hex(0x4a4860), hex(0x2a2838), 2, 30, 1.6);
    circle(cr, c, c, 9);
    stroke(cr, hex(0x6c6a84), 1.2);
  } else {
    circle(cr, c + 1, c + 2, 9);
    color(cr, kShadow, 0.4);
    cairo_fill(cr);
    circle(cr, c, c, 9);
    fill_grad_ink(cr, hex(0xff8a8a), hex(0xc02a3a), 7, 25, 1.6);
    ellipse(cr, c - 3, c - 4, 3.5, 2);
    color(cr, kWhiteInk, 0.6);
    cairo_fill(cr);
  }
}

void paint_icade(cairo_t* cr, int frame) {
  // Only frame 1 is the lit state; every other frame draws the grey panel with a strike-through.
  const bool on = frame == 1;
  // cabinet panel
  round_rect(cr, 6, 22, 52, 30, 7);
  fill_grad_ink(cr, on ? hex(0x4b6cf0) : hex(0x77758a), on ? hex(0x2a3d9a) : hex(0x4a4860), 22, 52, 2.2);
  // stick
  round_rect(cr, 18, 20, 4, 18, 2);
  fill_ink(cr, hex(0x3c3a4e), 1.2);
  circle(cr, 20, 18, 7);
  fill_grad_ink(cr, on ? hex(0xff6b6b) : hex(0xb0aec0), on ? hex(0xc01f2f) : hex(0x7c7a8e), 11, 25, 1.8);
  ellipse(cr, 18, 15.5, 2.5, 1.5);
  color(cr, kWhiteInk, 0.6);
  cairo_fill(cr);
  // buttons
  static const uint32_t cols[4] = {0xf7d21e, 0x3dbb4f, 0x2ec4f6, 0xff7eb6};
  for (int i = 0; i < 4; ++i) {
    // A 2 by 2 grid: i % 2 picks the column and i / 2 the row, giving (34,31), (44,31), (34,40)
    // and (44,40).
    double x = 34 + (i % 2) * 10, y = 31 + (i / 2) * 9;
    circle(cr, x, y, 3.6);
    fill_ink(cr, on ? hex(cols[i]) : hex(0xa8a6b6), 1.2);
  }
  if (on) {
    star(cr, 52, 12, 6, 2.2, 4, 0);
    fill_ink(cr, hex(0xfff07a), 1.0);
  } else {
    // The strike is drawn twice along the same line: wide ink first, then a narrower coloured
    // stroke on top.
    cairo_move_to(cr, 10, 56);
    cairo_line_to(cr, 54, 12);
    stroke(cr, kInk, 6.5);
    cairo_move_to(cr, 10, 56);
    cairo_line_to(cr, 54, 12);
    stroke(cr, hex(0xe84855), 3.8);
  }
}

void paint_studio_logo(cairo_t* cr, int) {
  // The logo is centred on (128, 128).
  const double c = 128;
  // medallion
  circle(cr, c + 3, c + 5, 118);
  color(cr, kShadow, 0.35);
  cairo_fill(cr);
  circle(cr, c, c, 118);
  fill_grad_ink(cr, hex(0xffd45e), hex(0xe08a1e), 10, 246, 4);
  circle(cr, c, c, 104);
  fill_grad_ink(cr, hex(0x33407e), hex(0x1c2150), 24, 232, 3);
  // a ring of nine dots, one per peg kind
  static const uint32_t dots[9] = {0xe8344e, 0xf98c1f, 0xf7d21e, 0xf8f6f0, 0x3dbb4f,
                                   0x2f7cf6, 0x9b59e0, 0x8d8c99, 0xff7eb6};
  for (int i = 0; i < 9; ++i) {
    // The dots start at the top and run clockwise, 40° apart, on radius 111, between the inner
    // disc (104) and the rim (118).
    double a = -M_PI / 2 + i * 2 * M_PI / 9;
    circle(cr, c + 111 * std::cos(a), c + 111 * std::sin(a), 5.2);
    fill_ink(cr, hex(dots[i]), 1.6);
  }
  // the mark: a friendly creature head
  circle(cr, c, 102, 44);
  fill_grad_ink(cr, hex(0x9ef0c0), hex(0x3dbb6f), 58, 146, 3.5);
  // s = −1 and s = 1 mirror each detail of the head across the vertical centre line.
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, c + s * 20, 66);
    cairo_curve_to(cr, c + s * 24, 52, c + s * 30, 48, c + s * 34, 47);
    stroke(cr, kInk, 4);
    circle(cr, c + s * 34, 47, 6.5);
    fill_ink(cr, hex(0xff7eb6), 2.5);
    ellipse(cr, c + s * 15, 98, 8.5, 11);
    fill_ink(cr, hex(0xffffff), 2.5);
    circle(cr, c + s * 13.5, 100, 5);
    color(cr, kInk);
    cairo_fill(cr);
    circle(cr, c + s * 12, 97.5, 1.8);
    color(cr, kWhiteInk);
    cairo_fill(cr);
  }
  // With y pointing down, angles 0.15π..0.85π give the lower part of a circle.
  cairo_arc(cr, c, 116, 12, 0.15 * M_PI, 0.85 * M_PI);
  stroke(cr, kInk, 3.5);
  // name
  centred_stroke_text(cr, "NEMB", c, 160, 34, hex(0xfff3c4), 7.5, kInk, 1.05);
  centred_stroke_text(cr, "GAMES", c, 205, 14, hex(0xffd45e), 3.2, kInk, 1.1);
}

void paint_testcard(cairo_t* cr, int) {
  // The ring colours and grey steps are clipped to radius R.
  const double c = 128, R = 126;
  cairo_save(cr);
  circle(cr, c, c, R);
  cairo_clip(cr);
  // colour wheel ring
  static const uint32_t ring[12] = {0xff3b3b, 0xff8c1a, 0xffd21a, 0xa6e22e, 0x3dbb4f, 0x1ac9a8,
                                    0x1ab2ff, 0x2f6cf6, 0x6a4cf0, 0xa64cf0, 0xf04cc9, 0xf04c7a};
  for (int i = 0; i < 12; ++i) {
    cairo_move_to(cr, c, c);
    // Twelve 30° wedges, clockwise from the top.
    cairo_arc(cr, c, c, R, i * M_PI / 6 - M_PI / 2, (i + 1) * M_PI / 6 - M_PI / 2);
    cairo_close_path(cr);
    color(cr, hex(ring[i]));
    cairo_fill(cr);
  }
  // grey step ring
  for (int i = 0; i < 16; ++i) {
    cairo_move_to(cr, c, c);
    cairo_arc(cr, c, c, 106, i * M_PI / 8 - M_PI / 2, (i + 1) * M_PI / 8 - M_PI / 2);
    cairo_close_path(cr);
    // Sixteen 22.5° wedges step from black (i = 0) to white (i = 15). They cover radius 106, so
    // the colour ring shows only between 106 and 126.
    double v = i / 15.0;
    cairo_set_source_rgb(cr, v, v, v);
    cairo_fill(cr);
  }
  // dark centre with a fine grid, calm enough for white text on top
  circle(cr, c, c, 92);
  color(cr, hex(0x1b1d3a));
  cairo_fill(cr);
  // Eleven lines each way, every 16 units from c − 80 to c + 80. The same loop value serves as x
  // for the vertical lines and as y for the horizontal ones.
  for (double x = c - 80; x <= c + 80; x += 16) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, 256);
    cairo_move_to(cr, 0, x);
    cairo_line_to(cr, 256, x);
  }
  // The inner clip keeps the grid inside the dark centre; its restore leaves the outer clip in
  // place.
  cairo_save(cr);
  circle(cr, c, c, 92);
  cairo_clip(cr);
  stroke(cr, hex(0x262a52), 1.0);
  cairo_restore(cr);
  // crosshair and rings, faint: the credits scroll over the middle in white
  cairo_move_to(cr, c, 14);
  cairo_line_to(cr, c, 242);
  cairo_move_to(cr, 14, c);
  cairo_line_to(cr, 242, c);
  stroke(cr, hex(0x4a5090), 1.0);
  for (double r : {30.0, 60.0}) {
    circle(cr, c, c, r);
    stroke(cr, hex(0x4a5090), 1.2);
  }
  circle(cr, c, c, 92);
  stroke(cr, hex(0xe6e4ee), 1.8);
  // tick marks around the rim of the centre
  for (int i = 0; i < 48; ++i) {
    double a = i * M_PI / 24;
    // Every fourth tick, once every 30°, starts at 84 instead of 88 and is longer.
    double r0 = (i % 4 == 0) ? 84 : 88;
    cairo_move_to(cr, c + r0 * std::cos(a), c + r0 * std::sin(a));
    cairo_line_to(cr, c + 92 * std::cos(a), c + 92 * std::sin(a));
  }
  stroke(cr, hex(0xb8bce0), 1.0);
  // Removing the outer clip here lets the rim strokes at R and 106 draw their full width on both
  // sides of the circle.
  cairo_restore(cr);
  circle(cr, c, c, R);
  stroke(cr, kInk, 3);
  circle(cr, c, c, 106);
  stroke(cr, kInk, 1.5);
}

void paint_title(cairo_t* cr, int) {
  // Chunky round letters with a warm gradient, each letter bobbing a little.
  const std::string text = "ZORBEL";
  const double h = 46, step = 38;
  // Centres the word on x 128: the width is 38·5 + 46·4/6 ≈ 220.7, so x0 ≈ 17.7.
  const double x0 = 128 - (step * (text.size() - 1) + h * 4 / 6) / 2, y0 = 20;
  static const double bob[6] = {-2.5, 1.5, -1.0, 2.0, -2.0, 1.0};
  // The letters are placed one by one at a step of 38, instead of stroke_text_path's advance of h,
  // and each is offset by its own bob entry; bob has one entry for each of the six letters.
  auto letters = [&](double dx, double dy) {
    for (size_t i = 0; i < text.size(); ++i)
      stroke_text_path(cr, std::string(1, text[i]), x0 + i * step + dx, y0 + bob[i] + dy, h);
  };
  cairo_new_path(cr);
  // The same letters are stroked four times: an offset shadow 17 wide, an ink outline 16 wide, the
  // gradient 10 wide, and a thin highlight shifted up and left.
  letters(2.5, 4.5);
  stroke(cr, kShadow, 17, 0.45);
  letters(0, 0);
  stroke(cr, kInk, 16);
  letters(0, 0);
  // The gradient runs 6 units past the cap box at each end. Width, cap and join are set directly
  // here because this pass strokes with a pattern source.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0 - 6, 0, y0 + h + 6);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.93, 0.45);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.98, 0.66, 0.2);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.91, 0.27, 0.33);
  cairo_set_source(cr, g);
  cairo_set_line_width(cr, 10);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_pattern_destroy(g);
  letters(-1.2, -1.8);
  stroke(cr, hex(0xffffff), 2.2, 0.55);
  // four pegs underneath: heart, star, disc, diamond
  static const uint32_t cols[4] = {0xe8344e, 0xf7d21e, 0xf8f6f0, 0x2f7cf6};
  for (int i = 0; i < 4; ++i) {
    // Pegs at x = 89, 115, 141 and 167.
    double px = 128 + (i - 1.5) * 26, py = 100;
    for (int pass = 0; pass < 2; ++pass) {
      // Pass 0 fills the shape offset by 1.5 as a shadow; pass 1 fills the coloured shape over it.
      double o = pass ? 0 : 1.5;
      switch (i) {
        case 0: heart(cr, px + o, py + o + 1, 8.5); break;
        case 1: star(cr, px + o, py + o + 1, 10.5, 4.6, 5, 0); break;
        case 2: circle(cr, px + o, py + o, 8.5); break;
        default: polygon(cr, {px + o, py + o - 10.5, px + o + 8, py + o, px + o, py + o + 10.5, px + o - 8, py + o}); break;
      }
      if (pass == 0) {
        color(cr, kShadow, 0.45);
        cairo_fill(cr);
      } else {
        fill_grad_ink(cr, lighter(hex(cols[i]), 0.4), hex(cols[i]), py - 10, py + 10, 2.2);
      }
    }
  }
}

void paint_part(cairo_t* cr, int frame) {
  static const uint32_t cols[8] = {0xffffff, 0xfff07a, 0xff8a5b, 0xff7eb6,
                                   0x8ee6ff, 0x9ef0a0, 0xc8a2e8, 0xf7d21e};
  // The colour comes from frame % 8 and the shape from frame / 4. Frames 0..3 are dots, 4..7
  // sparkles and 8..11 stars; from frame 12 on, odd frames are hearts and even frames rings. The
  // colours repeat, so frame 12 uses the same colour as frame 4.
  Rgb c = hex(cols[frame % 8]);
  switch (frame / 4) {
    case 0: {  // soft dot
      // Opaque at the centre, fading to transparent at radius 3.8; the paint covers the whole
      // surface through the gradient.
      cairo_pattern_t* g = cairo_pattern_create_radial(4, 4, 0, 4, 4, 3.8);
      cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 1);
      cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
      cairo_set_source(cr, g);
      cairo_paint(cr);
      cairo_pattern_destroy(g);
      break;
    }
    case 1:  // sparkle
      star(cr, 4, 4, 3.8, 1.0, 4, frame % 2 ? 45 : 0);
      color(cr, c);
      cairo_fill(cr);
      break;
    case 2:  // star
      star(cr, 4, 4.3, 3.6, 1.6, 5, 0);
      color(cr, c);
      cairo_fill(cr);
      break;
    default:  // heart or ring
      if (frame % 2) {
        heart(cr, 4, 4.3, 3.1);
        color(cr, c);
        cairo_fill(cr);
      } else {
        circle(cr, 4, 4, 2.8);
        stroke(cr, c, 1.1);
      }
      break;
  }
}

void paint_badge(cairo_t* cr, int frame) {
  static const uint32_t metals[8] = {0xf2c14e, 0xc9ccd6, 0xd08a4e, 0x3dbb4f,
                                     0x2f7cf6, 0x9b59e0, 0xe8344e, 0x2ec4b6};
  const double c = 32;
  Rgb m = hex(metals[frame % 8]);
  // The metal comes from frame % 8 and the symbol from frame / 8. Frames from 56 on all take the
  // default symbol.
  int sym = frame / 8;
  // scalloped rim
  star(cr, c, c, 29, 26, 16, 0);
  fill_grad_ink(cr, lighter(m, 0.35), darker(m, 0.25), 3, 61, 1.8);
  circle(cr, c, c, 21.5);
  fill_grad_ink(cr, darker(m, 0.45), darker(m, 0.15), 10, 54, 1.6);
  cairo_save(cr);
  cairo_translate(cr, c, c);
  Rgb ink = hex(0xfff7e0);
  switch (sym) {
    case 0:
      star(cr, 0, 1, 13, 5.5, 5, 0);
      fill_ink(cr, ink, 1.4);
      break;
    case 1:
      heart(cr, 0, 1, 10);
      fill_ink(cr, ink, 1.4);
      break;
    case 2:
      polygon(cr, {3, -14, -8, 2, -1, 2, -4, 14, 8, -3, 1, -3});
      fill_ink(cr, ink, 1.4);
      break;
    case 3:
      polygon(cr, {-11, 8, -12, -7, -5, 0, 0, -10, 5, 0, 12, -7, 11, 8});
      fill_ink(cr, ink, 1.4);
      break;
    case 4:
      polygon(cr, {0, -12, 10, -3, 0, 12, -10, -3});
      fill_ink(cr, ink, 1.4);
      break;
    case 5: {
      // Frames 40..47 show the digits 1..8.
      std::string n = std::to_string(frame % 8 + 1);
      // A cap height of 18 starting at −9 centres the digit vertically on the badge.
      centred_stroke_text(cr, n, 0, -9, 18, ink, 3.6, kInk);
      break;
    }
    case 6:
      cairo_move_to(cr, -9, 0);
      cairo_line_to(cr, -3, 7);
      cairo_line_to(cr, 10, -7);
      stroke(cr, kInk, 6.5);
      cairo_move_to(cr, -9, 0);
      cairo_line_to(cr, -3, 7);
      cairo_line_to(cr, 10, -7);
      stroke(cr, ink, 4);
      break;
    default:
      // Even-odd filling of two overlapping circles leaves only the parts they do not share. The
      // cairo_restore below returns the fill rule to its earlier setting.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      circle(cr, 0, 0, 11);
      circle(cr, 5, -4, 9);
      fill_ink(cr, ink, 1.4);
      break;
  }
  cairo_restore(cr);
  // The gloss is drawn after the restore, in the badge's own coordinates, over both the rim and
  // the symbol.
  ellipse(cr, c - 6, c - 15, 8, 3);
  color(cr, kWhiteInk, 0.3);
  cairo_fill(cr);
}

}  // namespace assetgen
