// The character and the 33 pieces of each clothing layer.
//
// Everything here is drawn in the 128 by 128 frame of the body sheet. The game
// draws the body and the four layers at the same spot at twice the size, so the
// clothes only need to match the fixed body geometry below. The figure spans
// rows 20 to 116, the part of the frame that lands on the character panel.
#include <cmath>
#include <functional>

#include "tools/assetgen/art.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/strokefont.h"

namespace assetgen {
namespace {

// --- body geometry -------------------------------------------------------
constexpr double kHeadX = 64, kHeadY = 47, kHeadR = 15;
constexpr double kShoulderLX = 50.5, kShoulderY = 67, kHandLX = 43.5, kHandY = 86.5;
constexpr double kWaistY = 84, kAnkleY = 106;

const Rgb kSkin = hex(0xf7c9a0);
const Rgb kSkinShade = hex(0xe9a982);
const Rgb kWhite = hex(0xfbf8f0);
const Rgb kCheek = hex(0xff8fa3);

// --- palette shared by the clothes ---------------------------------------
const Rgb kRed = hex(0xe84855), kOrange = hex(0xf9a03f), kYellow = hex(0xf6d743),
          kGreen = hex(0x4cbb5e), kTeal = hex(0x2ec4b6), kBlue = hex(0x3a86ff),
          kNavy = hex(0x283a7a), kPurple = hex(0x8f5bd6), kPink = hex(0xff7eb6),
          kBrown = hex(0x9c6b3c), kTan = hex(0xd9b382), kBlack = hex(0x34323e),
          kGrey = hex(0x9a9aa8), kCream = hex(0xfff1c9), kMint = hex(0xa8e6cf),
          kDenim = hex(0x4a6fa5), kMaroon = hex(0x8c2f39), kOlive = hex(0x7a8b3a),
          kSky = hex(0x8ecae6), kGold = hex(0xf2c14e), kLilac = hex(0xc8a2e8),
          kSilver = hex(0xc9ccd6);

enum Pattern {
  kSolid,
  kHStripes,
  kVStripes,
  kDots,
  kChecks,
  kZigzag,
  kDiagonal,
  kStars,
  kHearts,
  kPlaid,
  kFlowers,
  kCamo,
  kArgyle,
  kScales,
};

struct Style {
  Rgb base;
  Rgb accent;
  Pattern pat;
  Rgb trim;
};

// Draws the pattern across the whole 128 by 128 frame and ignores the shape it decorates. piece()
// clips to the shape first, so only the part inside shows. Every grid starts at or before 0 and
// most run past 128, so any shape in the frame is covered.
void draw_pattern(cairo_t* cr, Pattern p, Rgb a) {
  switch (p) {
    case kSolid:
      return;
    case kHStripes:
      color(cr, a);
      // The bands are 3 tall and repeat every 6 units, so accent and base take turns in equal
      // strips starting at y = 0.
      for (double y = 0; y < 128; y += 6) cairo_rectangle(cr, 0, y, 128, 3);
      cairo_fill(cr);
      return;
    case kVStripes:
      color(cr, a);
      // The stripes are 2.5 wide and repeat every 6 units from x = 1, so the base shows between
      // them in 3.5-unit gaps.
      for (double x = 1; x < 128; x += 6) cairo_rectangle(cr, x, 0, 2.5, 128);
      cairo_fill(cr);
      return;
    case kDots:
      color(cr, a);
      // There are 32 rows 5.5 apart, reaching y = 170.5. Odd rows are shifted 3 units right, half
      // the 6-unit spacing, so the dots sit in a staggered grid.
      for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) circle(cr, i * 6 + (j % 2) * 3, j * 5.5, 1.4);
      cairo_fill(cr);
      return;
    case kChecks:
      color(cr, a);
      for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i)
          if ((i + j) % 2) cairo_rectangle(cr, i * 4.5, j * 4.5, 4.5, 4.5);
      cairo_fill(cr);
      return;
    case kZigzag:
      // Each row is its own polyline, starting a new row every 7 units. The vertex at x + 2 moves
      // 2 up or down by the parity of x / 4: x = 0 gives (2, y + 2), x = 4 gives (6, y - 2), and
      // so on.
      for (double y = 2; y < 128; y += 7) {
        cairo_move_to(cr, 0, y);
        for (double x = 0; x < 128; x += 4) cairo_line_to(cr, x + 2, y + ((int)(x / 4) % 2 ? -2 : 2));
      }
      // All rows are stroked at once in the accent colour, so the zigzags are lines and are never
      // filled.
      stroke(cr, a, 1.6);
      return;
    case kDiagonal:
      color(cr, a);
      // Each stripe is a parallelogram 3 wide that rises from (x, 128) to (x + 128, 0), a 45
      // degree slant. x starts at -128 so the stripes whose base lies left of the frame still
      // cross its upper left corner.
      for (double x = -128; x < 128; x += 7) {
        polygon(cr, {x, 128, x + 3, 128, x + 131, 0, x + 128, 0});
      }
      cairo_fill(cr);
      return;
    case kStars:
      color(cr, a);
      // The stars are 9 apart across and 8 apart down, and odd rows shift 4.5. A 20 by 20 grid
      // reaches x = 175.5 and y = 152, past the frame in both directions.
      for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 20; ++i) star(cr, i * 9 + (j % 2) * 4.5, j * 8, 2.6, 1.1, 5, 0);
      cairo_fill(cr);
      return;
    case kHearts:
      color(cr, a);
      for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 20; ++i) heart(cr, i * 8 + (j % 2) * 4, j * 7.5, 1.6);
      cairo_fill(cr);
      return;
    case kPlaid:
      // The vertical and horizontal bars are filled in two separate passes, so where they cross
      // the accent is laid down twice. A single fill of all bars would cover the crossings only
      // once.
      color(cr, a, 0.55);
      for (double x = 0; x < 128; x += 8) cairo_rectangle(cr, x, 0, 3, 128);
      cairo_fill(cr);
      color(cr, a, 0.55);
      for (double y = 0; y < 128; y += 8) cairo_rectangle(cr, 0, y, 128, 3);
      cairo_fill(cr);
      // Thin 0.7-unit ink lines sit 5 units into each 8-unit cell, on top of both bar passes.
      color(cr, kInk, 0.35);
      for (double x = 5; x < 128; x += 8) cairo_rectangle(cr, x, 0, 0.7, 128);
      for (double y = 5; y < 128; y += 8) cairo_rectangle(cr, 0, y, 128, 0.7);
      cairo_fill(cr);
      return;
    case kFlowers:
      for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
          // The flowers lie on an 11 by 10 grid, and odd rows are offset 5.5. Each flower is five
          // petal circles 72 degrees apart on a 2.2 radius around (x, y). They are filled before
          // the yellow centre, so the centre lies on top.
          double x = i * 11 + (j % 2) * 5.5, y = j * 10;
          color(cr, a);
          for (int k = 0; k < 5; ++k) {
            double ang = k * 2 * M_PI / 5;
            circle(cr, x + 2.2 * std::cos(ang), y + 2.2 * std::sin(ang), 1.6);
          }
          cairo_fill(cr);
          color(cr, kYellow);
          circle(cr, x, y, 1.1);
          cairo_fill(cr);
        }
      return;
    case kCamo: {
      // The generator is seeded with 77 on every call, so every camo piece starts from the same
      // seed. Blob centres are limited to x 20..110 and y 10..120. Even and odd k alternate
      // between a darker accent and the accent.
      Rng rng(77);
      for (int k = 0; k < 90; ++k) {
        double x = rng.range(20, 110), y = rng.range(10, 120);
        color(cr, k % 2 ? a : darker(a, 0.35));
        // Each blob takes four rng.range draws. Adding or removing a draw anywhere in the loop
        // moves every blob after it.
        ellipse(cr, x, y, rng.range(2.5, 5), rng.range(1.8, 3.5));
        cairo_fill(cr);
      }
      return;
    }
    case kArgyle:
      color(cr, a);
      for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i)
          if ((i + j) % 2 == 0) {
            double x = i * 8, y = j * 10;
            polygon(cr, {x, y - 5, x + 4, y, x, y + 5, x - 4, y});
          }
      cairo_fill(cr);
      // Two sets of thin white lines cross the diamonds. Each line moves 0.8 * 128 = 102.4 across
      // while going 128 down, and the second set starts from x + 128 and leans the other way. They
      // are stroked together at the end.
      for (double x = -128; x < 128; x += 8) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 128 * 0.8, 128);
        cairo_move_to(cr, x + 128, 0);
        cairo_line_to(cr, x + 128 - 128 * 0.8, 128);
      }
      stroke(cr, kWhite, 0.5, 0.7);
      return;
    case kScales:
      for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 30; ++i) {
          double x = i * 5 + (j % 2) * 2.5, y = j * 3;
          // Starting a new sub-path keeps each arc from being joined to the end of the last one by
          // a straight segment.
          cairo_new_sub_path(cr);
          // In cairo's y-down space an arc from 0 to pi passes through the bottom of the circle,
          // so each scale is a lower half-circle. Rows are 3 apart and odd rows shift 2.5, so the
          // scales overlap like tiles.
          cairo_arc(cr, x, y, 2.5, 0, M_PI);
        }
      stroke(cr, a, 0.8);
      return;
  }
}

// Fills a path made by `path` with the style's base colour and pattern, then
// outlines it.
void piece(cairo_t* cr, const Style& s, const std::function<void()>& path, bool patterned = true) {
  // Clears any path the caller left, so path() builds only this shape.
  cairo_new_path(cr);
  path();
  color(cr, s.base);
  // The fill keeps the path so the clip below can use the same outline.
  cairo_fill_preserve(cr);
  if (patterned && s.pat != kSolid) {
    // cairo_clip consumes the path and limits drawing to the shape. The save/restore pair ends
    // that clip once the pattern is drawn, so the outline below is not clipped.
    cairo_save(cr);
    cairo_clip(cr);
    draw_pattern(cr, s.pat, s.accent);
    cairo_restore(cr);
  }
  // After a clip the path is gone, while in the unpatterned case it still remains from the fill.
  // Clearing it and calling path() again gives the outline one copy of the shape either way. This
  // means the lambda must build the same path each time it is called.
  cairo_new_path(cr);
  path();
  // The outline is stroked last, over the pattern, so the pattern's cut edges lie under the ink
  // line.
  color(cr, kInk);
  cairo_set_line_width(cr, kInkWidth);
  cairo_stroke(cr);
}

// Builds the path and hands it to fill_ink with colour c and outline width ink, which defaults to
// kInkWidth. Callers pass thinner widths, or 0 for the silhouette body and for some small details.
void solid(cairo_t* cr, Rgb c, const std::function<void()>& path, double ink = kInkWidth) {
  cairo_new_path(cr);
  path();
  fill_ink(cr, c, ink);
}

// Uses one colour for base, accent and trim with kSolid, so a piece drawn with it skips the clip
// and pattern step.
Style plain(Rgb c) { return Style{c, c, kSolid, c}; }

// A band following the arm from the shoulder: t0..t1 of the arm's length,
// half widths w0 at the shoulder end and w1 at the far end. `right` mirrors it.
void arm_band(cairo_t* cr, bool right, double t0, double t1, double w0, double w1,
              bool round_top = true) {
  // The right arm mirrors the left about x = 64: shoulder at 128 - 50.5 = 77.5 and hand at 128 -
  // 43.5 = 84.5.
  double sx = right ? 128 - kShoulderLX : kShoulderLX;
  double hx = right ? 128 - kHandLX : kHandLX;
  double dx = hx - sx, dy = kHandY - kShoulderY;
  // dx = -7 on the left and +7 on the right, with dy = 19.5 on both, so the arm is about 20.72
  // long on both sides. t0 and t1 scale that length.
  double len = std::sqrt(dx * dx + dy * dy);
  cairo_save(cr);
  cairo_translate(cr, sx, kShoulderY);
  // The rotation makes local +y point from shoulder to hand. Rotating (0, 1) by atan2(-dx, dy)
  // gives (dx, dy) / len. The band is then built with y along the arm and x across it.
  cairo_rotate(cr, std::atan2(-dx, dy));
  cairo_new_sub_path(cr);
  // Only a band starting at the shoulder gets a round end. Its arc from pi to 2 pi passes through
  // (0, -w0), the side away from the hand, so it caps the shoulder. Bands that start further
  // along, such as cuffs and robot segments, get a flat edge.
  if (round_top && t0 == 0) {
    cairo_arc(cr, 0, 0, w0, M_PI, 2 * M_PI);
  } else {
    cairo_move_to(cr, -w0, t0 * len);
    cairo_line_to(cr, w0, t0 * len);
  }
  // The arc ends at (w0, 0), or the flat start ends at (w0, t0 * len), so this line runs down the
  // outer side to the far end of the band.
  cairo_line_to(cr, w1, t1 * len);
  cairo_line_to(cr, -w1, t1 * len);
  cairo_close_path(cr);
  // Cairo turns path points into device space as they are added. Restoring the transform therefore
  // leaves the band where it was built, and the caller can fill it in frame coordinates.
  cairo_restore(cr);
}

// Point along the arm at fraction t.
void arm_point(bool right, double t, double* x, double* y) {
  double sx = right ? 128 - kShoulderLX : kShoulderLX;
  double hx = right ? 128 - kHandLX : kHandLX;
  *x = sx + (hx - sx) * t;
  *y = kShoulderY + (kHandY - kShoulderY) * t;
}

// --- the body ------------------------------------------------------------

void torso_path(cairo_t* cr) {
  // The outline is mirror-symmetric about x = 64 (52 and 76, 49 and 79, 50.5 and 77.5). Its bottom
  // at y = 88 lies under the briefs, which start at 84.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 52, 63);
  cairo_curve_to(cr, 58, 61.5, 70, 61.5, 76, 63);
  cairo_curve_to(cr, 80, 64.5, 80, 68, 79, 72);
  cairo_line_to(cr, 77.5, 88);
  cairo_line_to(cr, 50.5, 88);
  cairo_line_to(cr, 49, 72);
  cairo_curve_to(cr, 48, 68, 48, 64.5, 52, 63);
  cairo_close_path(cr);
}

void face(cairo_t* cr) {
  // eyes
  for (int s = -1; s <= 1; s += 2) {
    // s runs -1 then 1, putting the eyes at x 58 and 70. On both sides the highlight sits 0.7
    // right of and 1 above the eye centre. The cheeks sit wider, at 54.5 and 73.5, and lower, at y
    // = 53.
    color(cr, kInk);
    ellipse(cr, 64 + s * 6, 48, 2.1, 2.8);
    cairo_fill(cr);
    color(cr, kWhite);
    circle(cr, 64 + s * 6 + 0.7, 47, 0.8);
    cairo_fill(cr);
    color(cr, kCheek, 0.55);
    ellipse(cr, 64 + s * 9.5, 53, 2.6, 1.6);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  // With y growing downward, an arc from 0.2 pi to 0.8 pi around (64, 52.5) runs through the
  // bottom of the circle, so the stroke curves upward at its ends.
  cairo_arc(cr, 64, 52.5, 3.6, 0.2 * M_PI, 0.8 * M_PI);
  stroke(cr, kInk, 1.1);
}

// Parts are drawn back to front and each solid() outlines itself, so a later part covers the
// outline of an earlier one where they overlap. The feet cover the leg ends, the torso covers the
// leg tops, and the head covers the neck top and the inner half of each ear.
void paint_figure(cairo_t* cr, bool silhouette) {
  // The silhouette frame uses one flat dark colour and outline width 0 for every part. It also
  // skips the briefs, hair and face, and gives the neck the same colour instead of the shaded
  // skin.
  Rgb skin = silhouette ? hex(0x3d3552) : kSkin;
  double ink = silhouette ? 0 : kInkWidth;
  // legs and feet
  for (int s = 0; s < 2; ++s) {
    // The legs span x 51.5..62.5 and 65.5..76.5, mirror images about 64. They run from y 86 to
    // 109, so the torso, drawn later, hides their tops.
    double x = s ? 65.5 : 51.5;
    solid(cr, skin, [&] { round_rect(cr, x, 86, 11, 23, 4); }, ink);
  }
  // The foot centres 53 and 75 are 64 minus and plus 11. paint_left_shoe builds on the left foot,
  // and mirroring with x -> 128 - x moves 53 onto 75.
  solid(cr, skin, [&] { ellipse(cr, 53, 109.5, 8.5, 4.5); }, ink);
  solid(cr, skin, [&] { ellipse(cr, 75, 109.5, 8.5, 4.5); }, ink);
  // torso and briefs
  solid(cr, skin, [&] { torso_path(cr); }, ink);
  if (!silhouette) {
    // The briefs run from y 84 to 96 with a dip at the centre line. Their top corners at 50.3 and
    // 77.7 reach just past the torso's sides at that height.
    solid(cr, kWhite, [&] {
      cairo_new_sub_path(cr);
      cairo_move_to(cr, 50.3, 84);
      cairo_line_to(cr, 77.7, 84);
      cairo_line_to(cr, 77.5, 93);
      cairo_curve_to(cr, 72, 93, 66, 94, 64, 96);
      cairo_curve_to(cr, 62, 94, 56, 93, 50.5, 93);
      cairo_close_path(cr);
    });
  }
  // arms and hands
  for (int r = 0; r < 2; ++r) {
    // The arm is a band with half-width 4.6 at the shoulder and 4.0 at the hand. Sleeves use 5.6
    // and 5.0, a unit wider on each side, so a sleeve hides the arm outline beneath it.
    solid(cr, skin, [&] { arm_band(cr, r, 0, 1, 4.6, 4.0); }, ink);
    double hx, hy;
    // The hand disc is centred at t = 1.05, just beyond the end of the arm band, and has the same
    // 4.6 radius as the shoulder end.
    arm_point(r, 1.05, &hx, &hy);
    solid(cr, skin, [&] { circle(cr, hx, hy, 4.6); }, ink);
  }
  // neck, ears, head
  solid(cr, silhouette ? skin : kSkinShade, [&] { round_rect(cr, 59.5, 57, 9, 8, 2); }, ink);
  // The ears are centred 15.5 either side of x = 64 and drawn before the head, whose radius is 15.
  // Each shows only its outer part: the left ear reaches 44.9 against the head edge at 49.
  solid(cr, skin, [&] { circle(cr, 48.5, 49, 3.6); }, ink);
  solid(cr, skin, [&] { circle(cr, 79.5, 49, 3.6); }, ink);
  // The head spans y 32..62. The hats below are built around that top at y = 32 and the arc of
  // radius kHeadR.
  solid(cr, skin, [&] { circle(cr, kHeadX, kHeadY, kHeadR); }, ink);
  if (!silhouette) {
    // a curl of hair on top
    solid(cr, hex(0x6b3f2a), [&] {
      cairo_new_sub_path(cr);
      cairo_move_to(cr, 55, 36);
      cairo_curve_to(cr, 56, 29, 66, 27, 70, 31);
      cairo_curve_to(cr, 73, 27, 77, 31, 74, 35);
      cairo_curve_to(cr, 70, 33, 62, 33, 55, 36);
      cairo_close_path(cr);
    });
    face(cr);
  }
}

// --- hats ----------------------------------------------------------------
enum HatShape {
  kTopHat, kCap, kBeanie, kCowboy, kCrown, kWizard, kParty, kBeret, kViking, kChef,
  kBowler, kFez, kBunny, kPropeller, kSombrero, kMortar, kHardHat, kSanta, kPirate,
  kFlower, kBucket, kAntennae, kTurban, kMohawk, kHeadphones,
};

// Every brim is an ellipse centred on the face's axis, x = 64. Only its height and radii vary.
void brim(cairo_t* cr, double y, double rx, double ry) { ellipse(cr, 64, y, rx, ry); }

// Each case draws its parts back to front, usually a brim first, then the crown, then trim details
// with solid(). Brims and other under-parts pass patterned = false, so the style's pattern shows
// only on the main crown.
void paint_hat_shape(cairo_t* cr, HatShape h, const Style& s) {
  switch (h) {
    case kTopHat:
      // The brim spans x 43..85 at y 38, and the crown over it covers 52..76 from 20.5 to 38.5,
      // hiding the brim's middle.
      piece(cr, s, [&] { brim(cr, 38, 21, 4); }, false);
      piece(cr, s, [&] { round_rect(cr, 52, 20.5, 24, 18, 2); });
      solid(cr, s.trim, [&] { cairo_rectangle(cr, 52, 31, 24, 4.5); });
      break;
    case kCap:
      // The visor is drawn first and unpatterned, so the dome covers its inner end. It points
      // right, out to x = 92.
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 64, 37);
        cairo_line_to(cr, 92, 37.5);
        cairo_curve_to(cr, 94, 39.5, 90, 41.5, 84, 41.5);
        cairo_line_to(cr, 64, 40.5);
        cairo_close_path(cr);
      }, false);
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        // The dome is the upper half-circle of radius 16.5 around (64, 41), so its top is at y =
        // 24.5, where the button is drawn.
        cairo_arc(cr, 64, 41, 16.5, M_PI, 2 * M_PI);
        cairo_close_path(cr);
      });
      // Two seams curve from the button out to 64 minus and plus 12 at y = 41. Both are stroked
      // together.
      for (double a : {-0.5, 0.5}) {
        cairo_move_to(cr, 64, 24.5);
        cairo_curve_to(cr, 64 + a * 16, 28, 64 + a * 20, 34, 64 + a * 24, 41);
      }
      stroke(cr, kInk, 0.6, 0.6);
      solid(cr, s.trim, [&] { circle(cr, 64, 24.5, 2.2); });
      break;
    case kBeanie:
      // The dome's top is at 40 - 16.5 = 23.5, the same height as the pompom centre drawn below.
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 64, 40, 16.5, M_PI, 2 * M_PI);
        cairo_close_path(cr);
      });
      // The cuff uses plain(trim), so it stays unpatterned even on the striped beanie. The ribs
      // are placed every 3 units from x = 50 to 77, giving ten lines across it.
      piece(cr, plain(s.trim), [&] { round_rect(cr, 46.5, 35.5, 35, 7.5, 2.5); });
      for (double x = 50; x < 80; x += 3) {
        cairo_move_to(cr, x, 36.5);
        cairo_line_to(cr, x, 42);
      }
      stroke(cr, kInk, 0.5, 0.45);
      solid(cr, s.trim, [&] { circle(cr, 64, 23.5, 4.2); });
      break;
    case kCowboy:
      // The brim rises to y 31 at both tips (x 35 and 93) and sags to 44 beneath. It is drawn
      // unpatterned before the crown.
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 35, 31);
        cairo_curve_to(cr, 42, 41, 86, 41, 93, 31);
        cairo_curve_to(cr, 94, 38, 88, 44, 64, 44);
        cairo_curve_to(cr, 40, 44, 34, 38, 35, 31);
        cairo_close_path(cr);
      }, false);
      // The crown has two rounded lobes with a dent at (64, 25) between them.
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 50, 38.5);
        cairo_curve_to(cr, 49, 30, 50, 22, 56, 22);
        cairo_curve_to(cr, 60, 22, 61, 25, 64, 25);
        cairo_curve_to(cr, 67, 25, 68, 22, 72, 22);
        cairo_curve_to(cr, 78, 22, 79, 30, 78, 38.5);
        cairo_close_path(cr);
      });
      solid(cr, s.trim, [&] { cairo_rectangle(cr, 50, 33.5, 28, 3.5); });
      break;
    case kCrown:
      piece(cr, s, [&] {
        // The outline has outer tips at (48, 24) and (80, 24), peaks at (59, 21) and (69, 21), and
        // dips at (54, 31), (64, 29) and (74, 31). The white dots below go on the two tips and the
        // two peaks.
        polygon(cr, {48, 40, 48, 24, 54, 31, 59, 21, 64, 29, 69, 21, 74, 31, 80, 24, 80, 40});
      });
      solid(cr, s.trim, [&] { cairo_rectangle(cr, 48, 35, 32, 5); });
      solid(cr, kRed, [&] { circle(cr, 64, 37.5, 2); });
      solid(cr, kBlue, [&] { circle(cr, 55, 37.5, 1.6); });
      solid(cr, kGreen, [&] { circle(cr, 73, 37.5, 1.6); });
      // The dot height is chosen by comparing x to 48 and 80 exactly. That holds because the list
      // holds the same literal values; a new or moved tip needs this test changed too.
      for (double x : {48.0, 59.0, 69.0, 80.0}) solid(cr, kWhite, [&] { circle(cr, x, x == 48 || x == 80 ? 24 : 21, 1.6); });
      break;
    case kWizard:
      piece(cr, s, [&] { brim(cr, 39, 23, 4.5); }, false);
      // The cone leans right and ends in a curled tip out at (82, 26), and the star sits on its
      // lower body.
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 51, 39);
        cairo_curve_to(cr, 56, 32, 60, 26, 68, 20.5);
        cairo_curve_to(cr, 74, 19, 80, 22, 82, 26);
        cairo_curve_to(cr, 77, 24, 73, 25, 72, 28);
        cairo_curve_to(cr, 73, 32, 76, 36, 77, 39);
        cairo_close_path(cr);
      });
      solid(cr, s.trim, [&] { star(cr, 65, 32, 3.5, 1.5, 5, 0); });
      break;
    case kParty:
      // The triangle's apex is (64, 25), where the pompom is centred.
      piece(cr, s, [&] { polygon(cr, {53, 39, 64, 25, 75, 39}); });
      solid(cr, s.trim, [&] { circle(cr, 64, 25, 3.6); });
      break;
    case kBeret:
      // The stem is drawn first, so the beret's body covers its lower end.
      solid(cr, s.trim, [&] { round_rect(cr, 62, 23, 3, 4, 1); });
      piece(cr, s, [&] {
        // The save, translate, rotate and restore sit inside the lambda, so each of piece's two
        // calls builds the same tilted ellipse. Because the points are fixed as they are added,
        // the tilt stays after restore.
        cairo_save(cr);
        cairo_translate(cr, 61, 32.5);
        cairo_rotate(cr, -0.12);
        ellipse(cr, 0, 0, 20, 7.5);
        cairo_restore(cr);
      });
      break;
    case kViking:
      // For r = 0, m = 1 and the horn is on the left, running from x 51 out to its tip at (37,
      // 20); r = 1 mirrors it. The horns are drawn before the dome, so the dome hides their roots.
      for (int r = 0; r < 2; ++r) {
        double m = r ? -1 : 1;
        solid(cr, kCream, [&] {
          cairo_new_sub_path(cr);
          cairo_move_to(cr, 64 - m * 13, 34);
          cairo_curve_to(cr, 64 - m * 20, 32, 64 - m * 26, 28, 64 - m * 27, 20);
          cairo_curve_to(cr, 64 - m * 21, 25, 64 - m * 17, 27, 64 - m * 12, 28);
          cairo_close_path(cr);
        });
      }
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 64, 40, 16, M_PI, 2 * M_PI);
        cairo_close_path(cr);
      });
      solid(cr, s.trim, [&] { cairo_rectangle(cr, 47.5, 36, 33, 5); });
      solid(cr, s.trim, [&] { cairo_rectangle(cr, 62, 24, 4, 12); });
      // The rivets fall at x 51, 57, 63, 69 and 75, five along the band at y 38.5.
      for (double x = 51; x < 80; x += 6) solid(cr, kSilver, [&] { circle(cr, x, 38.5, 0.9); }, 0.5);
      break;
    case kChef:
      // Three overlapping circles make the puffed top, and the plain band drawn next covers their
      // lower half.
      piece(cr, s, [&] {
        circle(cr, 55, 31, 7.5);
        circle(cr, 73, 31, 7.5);
        circle(cr, 64, 29, 8.2);
      });
      piece(cr, plain(s.trim), [&] { round_rect(cr, 51, 31, 26, 9, 1.5); });
      break;
    case kBowler:
      piece(cr, s, [&] { brim(cr, 38.5, 19, 3.5); }, false);
      // A unit half-circle scaled to 13.5 wide and 14 tall gives a half-ellipse dome standing on y
      // = 38.5.
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_save(cr);
        cairo_translate(cr, 64, 38.5);
        cairo_scale(cr, 13.5, 14);
        cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
        cairo_restore(cr);
        cairo_close_path(cr);
      });
      solid(cr, s.trim, [&] { cairo_rectangle(cr, 50.5, 33, 27, 3.5); });
      break;
    case kFez:
      piece(cr, s, [&] { polygon(cr, {53, 40, 56, 24, 72, 24, 75, 40}); });
      // The tassel cord runs from the top centre over to the tassel hanging at x 75.5..78.5. The
      // dot at (64, 24) covers the cord's start.
      cairo_move_to(cr, 64, 24);
      cairo_curve_to(cr, 72, 22, 76, 26, 77, 33);
      stroke(cr, kInk, 1.0);
      solid(cr, s.trim, [&] { round_rect(cr, 75.5, 32, 3, 7, 1.4); });
      solid(cr, kInk, [&] { circle(cr, 64, 24, 1.2); }, 0);
      break;
    case kBunny:
      for (int r = 0; r < 2; ++r) {
        // The ears sit at x 57 and 71, mirrored about 64, with opposite 0.18 radian tilts. Each
        // outer ear is unpatterned, and the inner ear in trim sits 1 unit lower with no outline.
        double x = r ? 71 : 57, rot = r ? 0.18 : -0.18;
        piece(cr, s, [&] {
          cairo_save(cr);
          cairo_translate(cr, x, 30.5);
          cairo_rotate(cr, rot);
          ellipse(cr, 0, 0, 5.5, 10);
          cairo_restore(cr);
        }, false);
        solid(cr, s.trim, [&] {
          cairo_save(cr);
          cairo_translate(cr, x, 31.5);
          cairo_rotate(cr, rot);
          ellipse(cr, 0, 0, 2.5, 7);
          cairo_restore(cr);
        }, 0);
      }
      // The band is the upper arc from 1.15 pi to 1.85 pi, 0.5 outside the head. It is stroked
      // twice: 4.5 in ink, then 2.8 in the base colour along an arc built again, so ink shows
      // along both edges. Clearing the path first keeps the arc from joining a leftover current
      // point.
      cairo_new_path(cr);
      cairo_arc(cr, kHeadX, kHeadY, kHeadR + 0.5, 1.15 * M_PI, 1.85 * M_PI);
      stroke(cr, kInk, 4.5);
      cairo_arc(cr, kHeadX, kHeadY, kHeadR + 0.5, 1.15 * M_PI, 1.85 * M_PI);
      stroke(cr, s.base, 2.8);
      break;
    case kPropeller:
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 64, 41, 16, M_PI, 2 * M_PI);
        cairo_close_path(cr);
      });
      // The grey shaft spans y 22.5..26.5, under the blades and hub. One blade is in trim and the
      // other in accent, either side of x = 64.
      solid(cr, kGrey, [&] { cairo_rectangle(cr, 63, 22.5, 2, 4); });
      solid(cr, s.trim, [&] { ellipse(cr, 56, 23, 7.5, 2.2); });
      solid(cr, s.accent, [&] { ellipse(cr, 72, 23, 7.5, 2.2); });
      solid(cr, kGrey, [&] { circle(cr, 64, 23, 1.6); });
      break;
    case kSombrero:
      // This is the widest brim, x 34..94 at y 38, drawn before the half-ellipse crown (12 wide,
      // 15 tall).
      piece(cr, s, [&] { brim(cr, 38, 30, 6.5); }, false);
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_save(cr);
        cairo_translate(cr, 64, 38);
        cairo_scale(cr, 12, 15);
        cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
        cairo_restore(cr);
        cairo_close_path(cr);
      });
      cairo_move_to(cr, 37, 40);
      // Vertices sit at x + 1.5, and their height comes from the parity of (int)(x / 3). x = 37
      // gives 12, which is even, so y = 38.5; x = 40 gives 13, so y = 41.5. The last vertex is at
      // 89.5.
      for (double x = 37; x < 91; x += 3) cairo_line_to(cr, x + 1.5, (int)(x / 3) % 2 ? 41.5 : 38.5);
      stroke(cr, s.trim, 1.3);
      solid(cr, s.trim, [&] { cairo_rectangle(cr, 52, 32, 24, 3.5); });
      break;
    case kMortar:
      // The skullcap is unpatterned, and the board, a diamond spanning 40..88 by 21..35, is drawn
      // over it with the pattern.
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 64, 41, 15, M_PI, 2 * M_PI);
        cairo_close_path(cr);
      }, false);
      piece(cr, s, [&] { polygon(cr, {64, 21, 88, 28, 64, 35, 40, 28}); });
      solid(cr, s.trim, [&] { circle(cr, 64, 28, 1.6); });
      // The tassel cord runs from the button at (64, 28) to (82, 31), then straight down to (82,
      // 40), ending in the tassel at 80.5..83.5, 38..44.
      cairo_move_to(cr, 64, 28);
      cairo_line_to(cr, 82, 31);
      cairo_line_to(cr, 82, 40);
      stroke(cr, s.trim, 1.2);
      solid(cr, s.trim, [&] { round_rect(cr, 80.5, 38, 3, 6, 1); });
      break;
    case kHardHat:
      // The brim strip is drawn first. Then comes the dome of radius 16 around (64, 38), whose top
      // is at 22, and the trim ridge spanning 22.5..37.5.
      piece(cr, s, [&] { round_rect(cr, 44, 36.5, 40, 4.5, 2); }, false);
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 64, 38, 16, M_PI, 2 * M_PI);
        cairo_close_path(cr);
      });
      solid(cr, s.trim, [&] { round_rect(cr, 61, 22.5, 6, 15, 2.5); });
      break;
    case kSanta:
      // The cone droops right to (88, 36), where the trim pompom at (88, 37) covers its tip.
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 49, 38);
        cairo_curve_to(cr, 52, 24, 70, 18, 84, 25);
        cairo_curve_to(cr, 88, 28, 88, 33, 88, 36);
        cairo_curve_to(cr, 84, 31, 80, 30, 77, 32);
        cairo_line_to(cr, 79, 38);
        cairo_close_path(cr);
      });
      // The fur band uses plain(trim), so it is never patterned.
      piece(cr, plain(s.trim), [&] { round_rect(cr, 46, 34.5, 36, 7, 3.5); });
      solid(cr, s.trim, [&] { circle(cr, 88, 37, 3.6); });
      break;
    case kPirate:
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 40, 36);
        cairo_curve_to(cr, 44, 26, 52, 21, 64, 21);
        cairo_curve_to(cr, 76, 21, 84, 26, 88, 36);
        cairo_curve_to(cr, 80, 41, 48, 41, 40, 36);
        cairo_close_path(cr);
      });
      // The trim disc sits at (64, 29.5). The two crossed strokes below it form an X spanning x
      // 60.5..67.5, and the last stroke follows the hat's lower edge.
      solid(cr, s.trim, [&] { circle(cr, 64, 29.5, 4); }, 0.8);
      cairo_move_to(cr, 60.5, 34.5);
      cairo_line_to(cr, 67.5, 36.5);
      cairo_move_to(cr, 67.5, 34.5);
      cairo_line_to(cr, 60.5, 36.5);
      stroke(cr, s.trim, 1.2);
      cairo_move_to(cr, 42, 35.5);
      cairo_curve_to(cr, 50, 38, 78, 38, 86, 35.5);
      stroke(cr, s.trim, 1.2);
      break;
    case kFlower:
      cairo_new_path(cr);
      // The vine follows the same idea as the bunny band but spans 1.05 pi to 1.95 pi, with a 4.2
      // ink stroke under a 2.6 green one.
      cairo_arc(cr, kHeadX, kHeadY, kHeadR + 0.5, 1.05 * M_PI, 1.95 * M_PI);
      stroke(cr, kInk, 4.2);
      cairo_arc(cr, kHeadX, kHeadY, kHeadR + 0.5, 1.05 * M_PI, 1.95 * M_PI);
      stroke(cr, kGreen, 2.6);
      for (int k = 0; k < 5; ++k) {
        // Five flowers sit at angles pi * 1.12 to pi * 1.88 on radius 16 around the head centre.
        // Each flower's petal ring is turned by k radians, so no two sit alike. Even k uses accent
        // and odd k uses base for the petals.
        double a = M_PI * (1.12 + 0.19 * k);
        double x = kHeadX + (kHeadR + 1) * std::cos(a), y = kHeadY + (kHeadR + 1) * std::sin(a);
        Rgb petal = (k % 2) ? s.base : s.accent;
        for (int p = 0; p < 5; ++p) {
          double b = p * 2 * M_PI / 5 + k;
          solid(cr, petal, [&] { circle(cr, x + 2.6 * std::cos(b), y + 2.6 * std::sin(b), 2.3); }, 0.7);
        }
        solid(cr, s.trim, [&] { circle(cr, x, y, 1.7); }, 0.6);
      }
      break;
    case kBucket:
      // The brim trapezoid spans 45..83 at its bottom and 50.5..77.5 at its top, drawn unpatterned
      // before the crown.
      piece(cr, s, [&] { polygon(cr, {45, 43, 83, 43, 77.5, 35.5, 50.5, 35.5}); }, false);
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 51.5, 37);
        cairo_line_to(cr, 54.5, 26.5);
        cairo_curve_to(cr, 58, 24, 70, 24, 73.5, 26.5);
        cairo_line_to(cr, 76.5, 37);
        cairo_close_path(cr);
      });
      solid(cr, s.trim, [&] { polygon(cr, {52, 33, 76, 33, 76.8, 36.5, 51.2, 36.5}); }, 0.8);
      // Dashes 1.2 long are placed every 3 units from x 49 to 79 along the brim at y 40.5, eleven
      // in all. They are stroked together.
      for (double x = 49; x < 80; x += 3) {
        cairo_move_to(cr, x, 40.5);
        cairo_line_to(cr, x + 1.2, 40.5);
      }
      stroke(cr, kInk, 0.6, 0.6);
      break;
    case kAntennae:
      cairo_new_path(cr);
      // The headband is the same doubled arc as the bunny band. Each stalk is also stroked twice,
      // 2.4 in ink then 1.1 in base, and ends at a trim ball 12.5 from centre with a small white
      // highlight.
      cairo_arc(cr, kHeadX, kHeadY, kHeadR + 0.5, 1.15 * M_PI, 1.85 * M_PI);
      stroke(cr, kInk, 4.5);
      cairo_arc(cr, kHeadX, kHeadY, kHeadR + 0.5, 1.15 * M_PI, 1.85 * M_PI);
      stroke(cr, s.base, 2.8);
      for (int r = 0; r < 2; ++r) {
        // m is -1 for the first pass, so the left antenna is drawn first and the right one mirrors
        // it through 64.
        double m = r ? 1 : -1;
        cairo_move_to(cr, 64 + m * 6, 33);
        cairo_curve_to(cr, 64 + m * 7, 29, 64 + m * 10, 28, 64 + m * 12, 25.5);
        stroke(cr, kInk, 2.4);
        cairo_move_to(cr, 64 + m * 6, 33);
        cairo_curve_to(cr, 64 + m * 7, 29, 64 + m * 10, 28, 64 + m * 12, 25.5);
        stroke(cr, s.base, 1.1);
        solid(cr, s.trim, [&] { circle(cr, 64 + m * 12.5, 24.5, 3.4); });
        solid(cr, kWhite, [&] { circle(cr, 64 + m * 12.5 - 1, 23.5, 1); }, 0);
      }
      break;
    case kTurban:
      // The wrap spans x 47.5..80.5, with its lower edge curving up to about y 37 at the centre.
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 47.5, 41);
        cairo_curve_to(cr, 44, 30, 52, 22.5, 64, 22.5);
        cairo_curve_to(cr, 76, 22.5, 84, 30, 80.5, 41);
        cairo_curve_to(cr, 70, 37, 58, 37, 47.5, 41);
        cairo_close_path(cr);
      });
      // There are three wrap lines, each starting 2 units right and 4 units higher than the last.
      // All are stroked in a darker base colour.
      for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, 48 + k * 2, 37 - k * 4);
        cairo_curve_to(cr, 58, 30 - k * 3, 70, 34 - k * 4, 80 - k * 2, 29 - k * 2);
      }
      stroke(cr, darker(s.base, 0.3), 1.0);
      // The ribbon is stroked twice, 2.6 in ink then 1.4 in accent, and the trim diamond centred
      // at (64, 35) covers its lower end.
      cairo_move_to(cr, 64, 33);
      cairo_curve_to(cr, 66, 27, 70, 23, 74, 22);
      stroke(cr, kInk, 2.6);
      cairo_move_to(cr, 64, 33);
      cairo_curve_to(cr, 66, 27, 70, 23, 74, 22);
      stroke(cr, s.accent, 1.4);
      solid(cr, s.trim, [&] { polygon(cr, {64, 31, 67, 35, 64, 39, 61, 35}); }, 0.8);
      break;
    case kMohawk:
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 54, 37);
        // After each peak, x grows by 5 and the path drops to (x + 1, 32). This gives valleys at
        // 60, 65, 70, 75 and 80 after peaks at 55..75, before the base curve returns to (54, 37).
        const double peaks[5][2] = {{55, 25}, {60, 21.5}, {65, 20.5}, {70, 22}, {75, 26}};
        double x = 54;
        for (const auto& p : peaks) {
          cairo_line_to(cr, p[0], p[1]);
          x += 5;
          cairo_line_to(cr, x + 1, 32);
        }
        cairo_line_to(cr, 76, 37);
        cairo_curve_to(cr, 70, 34, 60, 34, 54, 37);
        cairo_close_path(cr);
      });
      break;
    case kHeadphones:
      cairo_new_path(cr);
      // The band is centred 2 below the head centre with radius 17.5, so it clears the head by
      // 2.5. It spans 1.02 pi to 1.98 pi, with a 5 ink stroke under a 3.2 base stroke.
      cairo_arc(cr, kHeadX, kHeadY + 2, kHeadR + 2.5, 1.02 * M_PI, 1.98 * M_PI);
      stroke(cr, kInk, 5);
      cairo_arc(cr, kHeadX, kHeadY + 2, kHeadR + 2.5, 1.02 * M_PI, 1.98 * M_PI);
      stroke(cr, s.base, 3.2);
      for (int r = 0; r < 2; ++r) {
        // The cups span 43..49 and 79..85, mirror images about 64. Each trim pad sits on the cup's
        // inner edge: left at 47.5..50.5 and right at 77.5..80.5.
        double x = r ? 79 : 43;
        piece(cr, s, [&] { round_rect(cr, x, 41, 6, 15, 3); });
        solid(cr, s.trim, [&] { round_rect(cr, r ? x - 1.5 : x + 4.5, 43, 3, 11, 1.5); }, 0.7);
      }
      break;
  }
}

// One piece of a clothing layer: its cut and how it is coloured.
template <class Shape>
struct Piece {
  // Pairs a shape enum value with the Style passed to that layer's paint function. Each table
  // below holds one Piece per frame.
  Shape shape;
  Style style;
};

// The frame number indexes this table directly, so entry order is frame order. Shapes repeat with
// new styles, and each entry's pattern shows only where the shape uses piece() with patterning on.
const Piece<HatShape> kHats[kWardrobePieces] = {
    {kTopHat, {kBlack, kBlack, kSolid, kRed}},
    {kCap, {kRed, kWhite, kSolid, kWhite}},
    {kBeanie, {kTeal, kWhite, kHStripes, kWhite}},
    {kCowboy, {kBrown, kTan, kSolid, kMaroon}},
    {kCrown, {kGold, kGold, kSolid, hex(0xe0a030)}},
    {kWizard, {kNavy, kYellow, kStars, kYellow}},
    {kParty, {kPink, kYellow, kDots, kYellow}},
    {kBeret, {kMaroon, kMaroon, kSolid, kBlack}},
    {kViking, {kSilver, kSilver, kSolid, kBrown}},
    {kChef, {kWhite, kWhite, kSolid, kWhite}},
    {kBowler, {kBrown, kBrown, kSolid, kBlack}},
    {kFez, {kRed, kRed, kSolid, kGold}},
    {kBunny, {kWhite, kWhite, kSolid, kPink}},
    {kPropeller, {kBlue, kYellow, kVStripes, kRed}},
    {kSombrero, {kTan, kBrown, kSolid, kRed}},
    {kMortar, {kBlack, kBlack, kSolid, kGold}},
    {kHardHat, {kYellow, kYellow, kSolid, hex(0xe0b020)}},
    {kSanta, {kRed, kRed, kSolid, kWhite}},
    {kPirate, {kBlack, kBlack, kSolid, kWhite}},
    {kFlower, {kPink, kWhite, kSolid, kYellow}},
    {kTopHat, {kPurple, kLilac, kVStripes, kGold}},
    {kCap, {kGreen, kWhite, kChecks, kYellow}},
    {kBeanie, {kOrange, kRed, kZigzag, kRed}},
    {kBucket, {kOlive, hex(0x5c6b2a), kCamo, kBrown}},
    {kWizard, {kPurple, kMint, kDots, kMint}},
    {kAntennae, {kGreen, kGreen, kSolid, kPink}},
    {kBeret, {kBlue, kWhite, kDots, kBlue}},
    {kChef, {kCream, kRed, kChecks, kRed}},
    {kTurban, {kCream, kRed, kSolid, kTeal}},
    {kMohawk, {kPink, kPink, kSolid, kPink}},
    {kHardHat, {kOrange, kWhite, kSolid, kWhite}},
    {kSanta, {kGreen, kRed, kSolid, kWhite}},
    {kHeadphones, {kBlack, kBlack, kSolid, kRed}},
};

// --- tops ----------------------------------------------------------------
enum TopShape {
  kTee, kLongSleeve, kHoodie, kSuit, kTank, kShirt, kJersey, kCoat, kKimono, kArmor,
  kPuffer, kPoncho, kVest, kVNeck, kSailor, kOveralls, kCardigan, kTurtleneck, kRobot, kScarfTee,
};

// The garment body is a little wider than the body outline (48.5 and 79.5 against 49 and 79 at y
// 72), so the body's ink edge stays hidden. neck_depth sets how far the neckline dips below 62:
// the default 3 puts its control points at y 65. hem sets the bottom edge.
void torso_fill(cairo_t* cr, const Style& s, double hem = 90.5, double neck_depth = 3) {
  piece(cr, s, [&] {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 52, 62.5);
    cairo_curve_to(cr, 56, 61.5, 58, 61.5, 58.5, 62);
    cairo_curve_to(cr, 60, 62 + neck_depth, 68, 62 + neck_depth, 69.5, 62);
    cairo_curve_to(cr, 70, 61.5, 72, 61.5, 76, 62.5);
    cairo_curve_to(cr, 80.5, 64, 80.5, 68, 79.5, 72);
    cairo_line_to(cr, 78.5, hem);
    cairo_line_to(cr, 49.5, hem);
    cairo_line_to(cr, 48.5, 72);
    cairo_curve_to(cr, 47.5, 68, 47.5, 64, 52, 62.5);
    cairo_close_path(cr);
  });
}

void sleeves(cairo_t* cr, const Style& s, double t_end, double w0 = 5.6, double w1 = 5.0) {
  for (int r = 0; r < 2; ++r) piece(cr, s, [&] { arm_band(cr, r, 0, t_end, w0, w1); });
}

// The band has a flat start and equal half-width w at both ends. Callers draw it after the sleeves
// so it lies on top of them.
void cuffs(cairo_t* cr, Rgb c, double t0, double t1, double w) {
  for (int r = 0; r < 2; ++r) solid(cr, c, [&] { arm_band(cr, r, t0, t1, w, w, false); });
}

void buttons_column(cairo_t* cr, double x, double y0, double y1, Rgb c, double r = 1.0) {
  // The step is a third of the span, so y0 < y1 gives four buttons. For example, 81..87 gives 81,
  // 83, 85, 87. The 0.01 slack keeps the last button when repeated additions land just above y1.
  for (double y = y0; y <= y1 + 0.01; y += (y1 - y0) / 3) solid(cr, c, [&] { circle(cr, x, y, r); }, 0.6);
}

// Most cases follow sleeves, then torso, then details, so each later layer covers the edges of the
// one before it.
void paint_top_shape(cairo_t* cr, TopShape t, const Style& s) {
  switch (t) {
    case kTee:
      // The short sleeves reach t = 0.42 with nearly even widths. The trim crescent then lines the
      // neckline between x 58 and 70.
      sleeves(cr, s, 0.42, 5.8, 5.6);
      torso_fill(cr, s);
      solid(cr, s.trim, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 58, 62);
        cairo_curve_to(cr, 60, 66.5, 68, 66.5, 70, 62);
        cairo_curve_to(cr, 68, 64.5, 60, 64.5, 58, 62);
        cairo_close_path(cr);
      }, 0.8);
      break;
    case kLongSleeve:
      sleeves(cr, s, 0.86);
      cuffs(cr, s.trim, 0.76, 0.88, 5.0);
      torso_fill(cr, s, 91);
      // The hem band fills 87..91, matching the 91 hem passed to torso_fill just above.
      solid(cr, s.trim, [&] { cairo_rectangle(cr, 49.5, 87, 29, 4); });
      break;
    case kHoodie:
      // The hood is drawn first, behind everything, in a darker base colour so it reads as the
      // garment's inside.
      solid(cr, darker(s.base, 0.2), [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 50, 65);
        cairo_curve_to(cr, 49, 58, 54, 57, 56, 60);
        cairo_line_to(cr, 72, 60);
        cairo_curve_to(cr, 74, 57, 79, 58, 78, 65);
        cairo_close_path(cr);
      });
      sleeves(cr, s, 0.86);
      cuffs(cr, darker(s.base, 0.2), 0.78, 0.88, 5.0);
      // A deeper neckline (5) leaves room for the hood edge. The pocket uses plain() in a darker
      // base, and two trim strings hang from 66 to 73.
      torso_fill(cr, s, 91, 5);
      piece(cr, plain(darker(s.base, 0.12)), [&] { round_rect(cr, 55, 78, 18, 9, 3); });
      cairo_move_to(cr, 61, 66);
      cairo_line_to(cr, 60.5, 73);
      cairo_move_to(cr, 67, 66);
      cairo_line_to(cr, 67.5, 73);
      stroke(cr, s.trim, 1.1);
      break;
    case kSuit:
      sleeves(cr, s, 0.84);
      cuffs(cr, kWhite, 0.8, 0.9, 4.2);
      torso_fill(cr, s, 92);
      // The white shirt V, the trim tie and the two darker lapels are layered in that order, each
      // over the last. Four black buttons run from 81 to 87.
      solid(cr, kWhite, [&] { polygon(cr, {58, 62.5, 70, 62.5, 64, 78}); }, 0.8);
      solid(cr, s.trim, [&] { polygon(cr, {63, 65, 65, 65, 66.5, 75, 64, 78, 61.5, 75}); }, 0.7);
      solid(cr, darker(s.base, 0.25), [&] { polygon(cr, {57.5, 62.5, 62, 74, 58, 70, 54, 64}); }, 0.7);
      solid(cr, darker(s.base, 0.25), [&] { polygon(cr, {70.5, 62.5, 66, 74, 70, 70, 74, 64}); }, 0.7);
      buttons_column(cr, 64, 81, 87, kBlack, 0.9);
      break;
    case kTank:
      // The tank builds its own outline with straps and no sleeves. The neckline dips to about y
      // 68, and the arm holes curve in to x 50 and 78.
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 54, 62.5);
        cairo_line_to(cr, 57.5, 62.5);
        cairo_curve_to(cr, 58, 68, 70, 68, 70.5, 62.5);
        cairo_line_to(cr, 74, 62.5);
        cairo_curve_to(cr, 74, 67, 75.5, 70, 78, 72);
        cairo_line_to(cr, 78.5, 90.5);
        cairo_line_to(cr, 49.5, 90.5);
        cairo_line_to(cr, 50, 72);
        cairo_curve_to(cr, 52.5, 70, 54, 67, 54, 62.5);
        cairo_close_path(cr);
      });
      break;
    case kShirt:
      sleeves(cr, s, 0.86);
      cuffs(cr, s.trim, 0.78, 0.88, 5.0);
      torso_fill(cr, s, 91);
      // The collar is two trim triangles meeting at (64, 65). A faint placket line runs down the
      // middle, buttons sit at x 65.5 from 70 to 87, and the breast pocket's trim flap covers its
      // top 1.6 units.
      solid(cr, s.trim, [&] { polygon(cr, {57.5, 61.5, 64, 65, 60, 69}); }, 0.8);
      solid(cr, s.trim, [&] { polygon(cr, {70.5, 61.5, 64, 65, 68, 69}); }, 0.8);
      cairo_move_to(cr, 64, 66);
      cairo_line_to(cr, 64, 90);
      stroke(cr, kInk, 0.7, 0.7);
      buttons_column(cr, 65.5, 70, 87, kWhite, 0.8);
      piece(cr, s, [&] { cairo_rectangle(cr, 53, 71, 7, 6); });
      solid(cr, s.trim, [&] { cairo_rectangle(cr, 53, 71, 7, 1.6); }, 0.6);
      break;
    case kJersey:
      // The sleeves use plain(trim), so they are unpatterned and contrast with the body.
      sleeves(cr, plain(s.trim), 0.42, 5.8, 5.6);
      torso_fill(cr, s, 90.5, 4);
      // Clearing first keeps any leftover path out of the text stroke. The "7" path is built
      // twice: stroked 3.6 wide in ink, then 2.0 in trim, so ink shows around each stroke of the
      // figure.
      cairo_new_path(cr);
      stroke_text_path(cr, "7", 60.5, 70, 12);
      stroke(cr, kInk, 3.6);
      stroke_text_path(cr, "7", 60.5, 70, 12);
      stroke(cr, s.trim, 2.0);
      break;
    case kCoat:
      sleeves(cr, s, 0.86);
      cuffs(cr, darker(s.base, 0.25), 0.76, 0.88, 5.2);
      // The hem at 99 makes the coat the longest top. A darker belt fills 84..88 with a trim
      // buckle. Two button columns at x 60 and 68 put buttons at 68, 71.67, 75.33 and 79, and a
      // centre line marks the vent below the belt.
      torso_fill(cr, s, 99);
      solid(cr, darker(s.base, 0.25), [&] { cairo_rectangle(cr, 49.3, 84, 29.4, 4); }, 0.8);
      solid(cr, s.trim, [&] { round_rect(cr, 61.5, 83.5, 5, 5, 1); }, 0.8);
      buttons_column(cr, 60, 68, 79, s.trim, 1.0);
      buttons_column(cr, 68, 68, 79, s.trim, 1.0);
      cairo_move_to(cr, 64, 88);
      cairo_line_to(cr, 64, 99);
      stroke(cr, kInk, 0.8);
      break;
    case kKimono:
      // The sleeves flare from 5.8 at the shoulder to 8.5 at t = 0.8, wider than the other
      // sleeves, and stop short of the hand.
      for (int r = 0; r < 2; ++r) piece(cr, s, [&] { arm_band(cr, r, 0, 0.8, 5.8, 8.5); });
      torso_fill(cr, s, 93);
      // The two collar strips cross. The second is drawn later and shorter, so it lies on top. The
      // accent sash fills 79..85 across the whole width.
      solid(cr, s.trim, [&] { polygon(cr, {57.5, 62, 60.5, 62, 71, 80, 68, 80}); }, 0.8);
      solid(cr, s.trim, [&] { polygon(cr, {70.5, 62, 67.5, 62, 63.5, 70, 65, 72}); }, 0.8);
      solid(cr, s.accent, [&] { cairo_rectangle(cr, 49.2, 79, 29.6, 6); });
      break;
    case kArmor:
      // The sleeves are plain grey whatever the style.
      sleeves(cr, plain(kGrey), 0.8);
      torso_fill(cr, s, 92);
      // Plate lines curve every 4.5 units from 76: 76, 80.5, 85 and 89.5. The shoulder plates sit
      // at x 50.5 and 77.5, the shoulder points.
      for (double y = 76; y < 92; y += 4.5) {
        cairo_move_to(cr, 49.5, y);
        cairo_curve_to(cr, 56, y + 2, 72, y + 2, 78.5, y);
      }
      stroke(cr, kInk, 0.8);
      for (int r = 0; r < 2; ++r) {
        double x = r ? 77.5 : 50.5;
        solid(cr, s.trim, [&] { ellipse(cr, x, 66, 7.5, 5.5); });
      }
      solid(cr, s.accent, [&] { heart(cr, 64, 69, 3.3); }, 0.8);
      break;
    case kPuffer:
      sleeves(cr, s, 0.86, 6.4, 5.8);
      torso_fill(cr, s, 92);
      // Quilt lines fall every 5.5 from 68: 68, 73.5, 79, 84.5 and 90.
      for (double y = 68; y < 92; y += 5.5) {
        cairo_move_to(cr, 49, y);
        cairo_line_to(cr, 79, y);
      }
      stroke(cr, kInk, 0.8, 0.8);
      for (int r = 0; r < 2; ++r)
        for (double t = 0.25; t < 0.9; t += 0.22) {
          double x, y;
          arm_point(r, t, &x, &y);
          cairo_move_to(cr, x - 5.5, y);
          cairo_line_to(cr, x + 5.5, y);
        }
      stroke(cr, kInk, 0.8, 0.8);
      // The collar sits over the neck opening, and the zip line runs from it down to the 92 hem.
      solid(cr, s.trim, [&] { round_rect(cr, 56, 58.5, 16, 6.5, 3); });
      cairo_move_to(cr, 64, 64);
      cairo_line_to(cr, 64, 92);
      stroke(cr, s.trim, 1.0);
      break;
    case kPoncho:
      // The cape builds its own outline with no sleeves. It spreads to x 38 and 90 at y 85 and
      // comes to a point at (64, 93).
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 58, 61.5);
        cairo_curve_to(cr, 60, 65, 68, 65, 70, 61.5);
        cairo_curve_to(cr, 76, 62, 80, 64, 82, 68);
        cairo_line_to(cr, 90, 85);
        cairo_line_to(cr, 64, 93);
        cairo_line_to(cr, 38, 85);
        cairo_line_to(cr, 46, 68);
        cairo_curve_to(cr, 48, 64, 52, 62, 58, 61.5);
        cairo_close_path(cr);
      });
      for (double x = 39; x < 90; x += 2.6) {
        // Each fringe line starts on the cape's lower edge. Left of 64 that edge rises linearly
        // from (38, 85) to (64, 93), so x = 39 starts at 85.31; the right side mirrors it. Each
        // line hangs 4 units, and the lines sit 2.6 apart.
        double y = x < 64 ? 85 + (x - 38) * 8 / 26 : 93 - (x - 64) * 8 / 26;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y + 4);
      }
      stroke(cr, s.trim, 1.0);
      break;
    case kVest:
      // A white long-sleeved shirt is drawn first whatever the style, so only the vest panels
      // carry the style.
      sleeves(cr, plain(kWhite), 0.86);
      cuffs(cr, kWhite, 0.78, 0.88, 5.0);
      torso_fill(cr, plain(kWhite), 90.5);
      piece(cr, s, [&] {
        // Both front panels go into one path, so piece fills, patterns and outlines them together.
        // The gap between 63 and 65 shows the shirt.
        polygon(cr, {51, 63, 58, 62.5, 63, 80, 63, 92, 49.5, 92, 48.7, 70});
        polygon(cr, {77, 63, 70, 62.5, 65, 80, 65, 92, 78.5, 92, 79.3, 70});
      });
      buttons_column(cr, 61, 80, 89, s.trim, 0.9);
      solid(cr, s.trim, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 64, 64.5);
        // The two triangles meet at (64, 64.5) to form a bow at the collar.
        polygon(cr, {64, 64.5, 59.5, 62, 59.5, 67});
        polygon(cr, {64, 64.5, 68.5, 62, 68.5, 67});
      }, 0.7);
      break;
    case kVNeck:
      sleeves(cr, s, 0.86);
      cuffs(cr, s.trim, 0.78, 0.88, 5.0);
      torso_fill(cr, s, 91);
      solid(cr, s.trim, [&] { polygon(cr, {57, 62, 71, 62, 64, 73}); }, 0.8);
      // The skin triangle inside the trim V leaves a trim border about 2.5 units wide and shows
      // the body through the neckline.
      solid(cr, kSkin, [&] { polygon(cr, {59.5, 62, 68.5, 62, 64, 70}); }, 0.6);
      solid(cr, s.trim, [&] { cairo_rectangle(cr, 49.5, 87, 29, 4); }, 0.8);
      break;
    case kSailor:
      sleeves(cr, s, 0.42, 5.8, 5.6);
      torso_fill(cr, s);
      // The collar runs across the shoulders and points down to (64, 76). The white lines along it
      // sit at y 67 on both sides.
      solid(cr, s.trim, [&] { polygon(cr, {52, 62.5, 76, 62.5, 79, 69, 70, 69, 64, 76, 58, 69, 49, 69}); }, 0.8);
      cairo_move_to(cr, 50, 67);
      cairo_line_to(cr, 58.5, 67);
      cairo_move_to(cr, 69.5, 67);
      cairo_line_to(cr, 78, 67);
      stroke(cr, kWhite, 0.8);
      solid(cr, kRed, [&] {
        // The two red triangles meet at (64, 75), the collar's point, to form a bow.
        polygon(cr, {64, 75, 58, 72, 58, 78});
        polygon(cr, {64, 75, 70, 72, 70, 78});
      }, 0.7);
      break;
    case kOveralls:
      // The shirt under the overalls is plain trim, so the style's pattern shows only on the bib
      // and hip band.
      sleeves(cr, plain(s.trim), 0.42, 5.8, 5.6);
      torso_fill(cr, plain(s.trim));
      // The bib fills 54..74 by 71..91, and the band fills 84..90.5 across the hips.
      piece(cr, s, [&] { round_rect(cr, 54, 71, 20, 20, 1.5); });
      piece(cr, s, [&] { cairo_rectangle(cr, 49.5, 84, 29, 6.5); });
      for (int r = 0; r < 2; ++r) {
        // The straps sit at x 56.5 and 71.5 and run from the shoulders at 62.5 to the bib top,
        // each ending in a gold button.
        double x = r ? 71.5 : 56.5;
        solid(cr, s.base, [&] { polygon(cr, {x - 2, 62.5, x + 2, 62.5, x + 2, 72, x - 2, 72}); }, 0.8);
        solid(cr, kGold, [&] { circle(cr, x, 72.5, 1.4); }, 0.6);
      }
      piece(cr, plain(darker(s.base, 0.15)), [&] { round_rect(cr, 59, 75, 10, 7, 1); });
      break;
    case kCardigan:
      sleeves(cr, s, 0.86);
      cuffs(cr, darker(s.base, 0.2), 0.78, 0.88, 5.0);
      // The shirt under the cardigan is plain trim. The two front panels leave a gap from 61.5 to
      // 66.5, where it shows.
      torso_fill(cr, plain(s.trim), 90.5);
      piece(cr, s, [&] {
        polygon(cr, {52, 62.6, 58.2, 62.2, 61.5, 76, 61.5, 92, 49.4, 92, 48.6, 70});
        polygon(cr, {76, 62.6, 69.8, 62.2, 66.5, 76, 66.5, 92, 78.6, 92, 79.4, 70});
      });
      // Buttons fall every 4.5 from 78 down the left panel edge: 78, 82.5, 87 and 91.5.
      for (double y = 78; y < 92; y += 4.5) solid(cr, kWhite, [&] { circle(cr, 60, y, 0.9); }, 0.5);
      solid(cr, darker(s.base, 0.2), [&] { cairo_rectangle(cr, 49.4, 88.5, 29.2, 3.5); }, 0.7);
      break;
    case kTurtleneck:
      sleeves(cr, s, 0.86);
      cuffs(cr, darker(s.base, 0.15), 0.78, 0.88, 5.0);
      torso_fill(cr, s, 91);
      // Cables run at x 56, 64 and 72. Each is a chain of curves bulging 2 units right every 4
      // units, from y 68 down to 92.
      for (double x = 56; x <= 72; x += 8) {
        cairo_move_to(cr, x, 68);
        for (double y = 68; y < 90; y += 4) cairo_curve_to(cr, x + 2, y + 1, x + 2, y + 3, x, y + 4);
      }
      stroke(cr, darker(s.base, 0.25), 1.0);
      // The collar is drawn after the body so it covers the neckline. Its ribs fall every 2.2 from
      // 59.5, five lines in all.
      piece(cr, plain(s.base), [&] { round_rect(cr, 57.5, 60.5, 13, 5.5, 2.5); });
      for (double x = 59.5; x < 70; x += 2.2) {
        cairo_move_to(cr, x, 61.5);
        cairo_line_to(cr, x, 65);
      }
      stroke(cr, darker(s.base, 0.25), 0.6);
      break;
    case kRobot:
      for (int r = 0; r < 2; ++r)
        for (double t = 0; t < 0.85; t += 0.28)
          piece(cr, plain(kSilver), [&] { arm_band(cr, r, t, t + 0.26, 5.4, 5.2, false); });
      // The box body ignores torso_fill and is a rounded rectangle from 47.5 to 80.5.
      piece(cr, s, [&] { round_rect(cr, 47.5, 61.5, 33, 30.5, 3); });
      piece(cr, plain(darker(s.base, 0.3)), [&] { round_rect(cr, 54, 67, 20, 14, 2); });
      solid(cr, kRed, [&] { circle(cr, 58.5, 71, 1.8); }, 0.6);
      solid(cr, kYellow, [&] { circle(cr, 64, 71, 1.8); }, 0.6);
      solid(cr, kGreen, [&] { circle(cr, 69.5, 71, 1.8); }, 0.6);
      // Vents fall every 3 from x 57: 57, 60, 63, 66 and 69, each 1.6 wide with no outline.
      for (double x = 57; x < 72; x += 3) solid(cr, s.trim, [&] { cairo_rectangle(cr, x, 76, 1.6, 3); }, 0);
      // There is one silver rivet at each corner of the body: x 50 and 78 by y 64 and 89.
      for (double x : {50.0, 78.0})
        for (double y : {64.0, 89.0}) solid(cr, kSilver, [&] { circle(cr, x, y, 0.9); }, 0.4);
      solid(cr, s.trim, [&] { round_rect(cr, 59, 84, 10, 4, 1.5); }, 0.7);
      break;
    case kScarfTee:
      // The tee takes plain(base), so the style's pattern never reaches the body. Both scarf parts
      // build their own Style from trim and accent, with a fixed stripe pattern.
      sleeves(cr, plain(s.base), 0.42, 5.8, 5.6);
      torso_fill(cr, plain(s.base));
      // The tail hangs from (57, 66) to about y 85 and is drawn before the wrap, so the wrap
      // covers its top.
      piece(cr, Style{s.trim, s.accent, kHStripes, s.trim}, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 57, 66);
        cairo_line_to(cr, 62, 84);
        cairo_line_to(cr, 56.5, 85);
        cairo_line_to(cr, 53.5, 67);
        cairo_close_path(cr);
      });
      piece(cr, Style{s.trim, s.accent, kVStripes, s.trim}, [&] { round_rect(cr, 53.5, 59.5, 21, 7, 3.5); });
      for (double x = 57; x < 62.5; x += 1.6) {
        cairo_move_to(cr, x, 85 - (x - 57) * 0.18);
        cairo_line_to(cr, x + 0.3, 88 - (x - 57) * 0.18);
      }
      stroke(cr, s.trim, 0.8);
      break;
  }
}

const Piece<TopShape> kTops[kWardrobePieces] = {
    {kTee, {kRed, kRed, kSolid, kWhite}},
    {kLongSleeve, {kBlue, kWhite, kHStripes, kNavy}},
    {kHoodie, {kGreen, kGreen, kSolid, kWhite}},
    {kSuit, {kNavy, kNavy, kSolid, kRed}},
    {kTank, {kYellow, kOrange, kVStripes, kOrange}},
    {kShirt, {kWhite, kSky, kChecks, kWhite}},
    {kJersey, {kPurple, kPurple, kSolid, kYellow}},
    {kCoat, {kTan, kTan, kSolid, kBrown}},
    {kKimono, {kPink, kWhite, kFlowers, kRed}},
    {kArmor, {kSilver, kRed, kSolid, kGrey}},
    {kPuffer, {kOrange, kOrange, kSolid, kYellow}},
    {kPoncho, {kTeal, kYellow, kZigzag, kOrange}},
    {kVest, {kBrown, kTan, kPlaid, kGold}},
    {kVNeck, {kCream, kRed, kArgyle, kRed}},
    {kSailor, {kWhite, kWhite, kSolid, kNavy}},
    {kOveralls, {kDenim, kDenim, kSolid, kYellow}},
    {kTee, {kMint, kWhite, kStars, kGreen}},
    {kTurtleneck, {hex(0x4a4e8c), kBlack, kSolid, kGrey}},
    {kHoodie, {kPink, kWhite, kHearts, kWhite}},
    {kSuit, {kBlack, kBlack, kSolid, kGold}},
    {kTank, {kGreen, kOlive, kCamo, kOlive}},
    {kShirt, {kRed, kBlack, kPlaid, kBlack}},
    {kJersey, {kOrange, kWhite, kVStripes, kNavy}},
    {kCardigan, {kMaroon, kMaroon, kSolid, kCream}},
    {kKimono, {kNavy, kSky, kScales, kGold}},
    {kPuffer, {kLilac, kLilac, kSolid, kWhite}},
    {kPoncho, {kRed, kYellow, kDiagonal, kGold}},
    {kRobot, {kSky, kSky, kSolid, kNavy}},
    {kVNeck, {kGreen, kMint, kDots, kYellow}},
    {kSailor, {kSky, kWhite, kHStripes, kNavy}},
    {kOveralls, {kRed, kWhite, kChecks, kWhite}},
    {kArmor, {kGold, kBlue, kSolid, kBrown}},
    {kScarfTee, {kGrey, kWhite, kSolid, kRed}},
};

// --- trousers ------------------------------------------------------------
enum PantsShape {
  kTrousers, kShorts, kSkirt, kJeans, kCargo, kSweats, kKilt, kTutu, kBell, kLeggings,
  kCapri, kHarem, kMaxi, kLederhosen, kTrunks, kPleated, kSarong, kMermaid, kRipped,
};

// Two legs from the waist down to `hem`, with hem widths `w_hem` per leg (the
// outer edge moves out by `flare`).
void legs_path(cairo_t* cr, double hem, double flare = 0, double crotch = 95) {
  // The outline crosses the waist, runs down the right outer edge to the hem, turns in to 64.8,
  // goes up to the crotch, crosses 0.8 units, goes back down at 63.2, and runs out to the left
  // outer edge. flare moves both outer hem corners out; for example, kBell's 4.5 puts the hem
  // edges at 45.2 and 82.8.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 50, kWaistY);
  cairo_line_to(cr, 78, kWaistY);
  cairo_line_to(cr, 78.3 + flare, hem);
  cairo_line_to(cr, 64.8, hem);
  cairo_line_to(cr, 64.4, crotch);
  cairo_line_to(cr, 63.6, crotch);
  cairo_line_to(cr, 63.2, hem);
  cairo_line_to(cr, 49.7 - flare, hem);
  cairo_close_path(cr);
}

// The band spans 50..78 from the waist down 3.5 units. Callers draw it after the main piece so it
// covers the garment's top edge and outline.
void waistband(cairo_t* cr, Rgb c) {
  solid(cr, c, [&] { cairo_rectangle(cr, 50, kWaistY, 28, 3.5); }, 0.9);
}

// flare moves both bottom corners out. The hem's control points lie 1.5 below hem, so the hem bows
// downward between the corners.
void skirt_path(cairo_t* cr, double hem, double flare) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 50, kWaistY);
  cairo_line_to(cr, 78, kWaistY);
  cairo_line_to(cr, 78 + flare, hem);
  cairo_curve_to(cr, 70, hem + 1.5, 58, hem + 1.5, 50 - flare, hem);
  cairo_close_path(cr);
}

// Each case fills the garment, adds details, and usually ends with the waistband on top.
void paint_pants_shape(cairo_t* cr, PantsShape p, const Style& s) {
  switch (p) {
    case kTrousers:
      piece(cr, s, [&] { legs_path(cr, kAnkleY); });
      // The crease lines at x 56.5 and 71.5 run from below the waistband to the ankle hem.
      cairo_move_to(cr, 56.5, 90);
      cairo_line_to(cr, 56.5, kAnkleY);
      cairo_move_to(cr, 71.5, 90);
      cairo_line_to(cr, 71.5, kAnkleY);
      stroke(cr, kInk, 0.6, 0.5);
      waistband(cr, s.trim);
      break;
    case kShorts:
      piece(cr, s, [&] { legs_path(cr, 97, 1); });
      waistband(cr, s.trim);
      break;
    case kSkirt:
      piece(cr, s, [&] { skirt_path(cr, 99, 6); });
      waistband(cr, s.trim);
      break;
    case kJeans:
      piece(cr, s, [&] { legs_path(cr, kAnkleY); });
      // The lighter cuffs fill 102..106, so they end at the 106 ankle hem. Pocket curves and the
      // fly follow in trim, and the gold button at 85.8 sits inside the 84..87.5 waistband.
      solid(cr, lighter(s.base, 0.3), [&] {
        cairo_rectangle(cr, 49.8, 102, 13.4, 4);
        cairo_rectangle(cr, 64.8, 102, 13.4, 4);
      }, 0.8);
      cairo_move_to(cr, 53, 87.5);
      cairo_curve_to(cr, 54, 91, 57, 91, 58, 87.5);
      cairo_move_to(cr, 75, 87.5);
      cairo_curve_to(cr, 74, 91, 71, 91, 70, 87.5);
      cairo_move_to(cr, 64, 87.5);
      cairo_line_to(cr, 64, 94);
      stroke(cr, s.trim, 0.8);
      waistband(cr, s.base);
      solid(cr, kGold, [&] { circle(cr, 64, 85.8, 1); }, 0.5);
      break;
    case kCargo:
      piece(cr, s, [&] { legs_path(cr, kAnkleY, 1.2); });
      for (int r = 0; r < 2; ++r) {
        // The side pockets span 48.5..56 and 72..79.5, mirror images about 64. A darker flap
        // covers the top 2.5 of each.
        double x = r ? 72 : 48.5;
        piece(cr, s, [&] { round_rect(cr, x, 92, 7.5, 7, 1); });
        solid(cr, darker(s.base, 0.2), [&] { cairo_rectangle(cr, x, 92, 7.5, 2.5); }, 0.7);
      }
      waistband(cr, s.trim);
      break;
    case kSweats:
      piece(cr, s, [&] { legs_path(cr, kAnkleY - 1); });
      solid(cr, s.trim, [&] {
        // The side stripes sit 2.2 wide at 50.6 and 75.2; 128 - 50.6 - 2.2 = 75.2, so they mirror
        // each other. They have no outline.
        cairo_rectangle(cr, 50.6, 88, 2.2, 16);
        cairo_rectangle(cr, 75.2, 88, 2.2, 16);
      }, 0);
      solid(cr, darker(s.base, 0.2), [&] {
        round_rect(cr, 50, 101.5, 13.2, 4, 1.5);
        round_rect(cr, 64.8, 101.5, 13.2, 4, 1.5);
      }, 0.8);
      waistband(cr, darker(s.base, 0.2));
      cairo_move_to(cr, 63, 87.5);
      cairo_line_to(cr, 62, 92);
      cairo_move_to(cr, 65, 87.5);
      cairo_line_to(cr, 66, 92);
      stroke(cr, kWhite, 0.8);
      break;
    case kKilt:
      piece(cr, s, [&] {
        // The kilt is a plain trapezoid from the waist out to 48..80 at y 99.
        polygon(cr, {50, kWaistY, 78, kWaistY, 80, 99, 48, 99});
      });
      // Pleat lines start every 4 from 53, seven in all. Each fans out by a tenth of its distance
      // from 64: x = 53 ends at 51.9 at the hem.
      for (double x = 53; x < 78; x += 4) {
        cairo_move_to(cr, x, 88);
        cairo_line_to(cr, x + (x - 64) * 0.1, 99);
      }
      stroke(cr, kInk, 0.6, 0.6);
      waistband(cr, kBlack);
      solid(cr, s.trim, [&] { round_rect(cr, 60.5, 89, 7, 8, 2.5); }, 0.8);
      break;
    case kTutu:
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 50, kWaistY);
        cairo_line_to(cr, 78, kWaistY);
        cairo_line_to(cr, 90, 94);
        // Ten scallops, each 5.2 wide, run leftward from x 90 to 38 along y 94, each bulging down
        // to 97.5. Closing the path returns to (50, 84).
        for (int k = 0; k < 10; ++k) {
          double x0 = 90 - k * 5.2;
          cairo_curve_to(cr, x0 - 1, 97.5, x0 - 4.2, 97.5, x0 - 5.2, 94);
        }
        cairo_close_path(cr);
      });
      waistband(cr, s.trim);
      break;
    case kBell:
      piece(cr, s, [&] { legs_path(cr, kAnkleY + 1, 4.5, 96); });
      waistband(cr, s.trim);
      break;
    case kLeggings:
      // A slightly negative flare pulls the outer hem edges in to 50 and 78, a bit narrower than
      // at the waist.
      piece(cr, s, [&] { legs_path(cr, kAnkleY - 1, -0.3, 96); });
      waistband(cr, s.trim);
      break;
    case kCapri:
      piece(cr, s, [&] { legs_path(cr, 101); });
      // The cuffs fill 98..102, finishing at the 101 hem.
      solid(cr, s.trim, [&] {
        cairo_rectangle(cr, 49.7, 98, 13.5, 4);
        cairo_rectangle(cr, 64.8, 98, 13.5, 4);
      }, 0.8);
      waistband(cr, s.trim);
      break;
    case kHarem:
      // The baggy legs bulge out past the waist on both sides and gather at 104, where the trim
      // cuffs sit. The crotch rises to 97.
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 50, kWaistY);
        cairo_line_to(cr, 78, kWaistY);
        cairo_curve_to(cr, 84, 92, 83, 101, 77, 104);
        cairo_line_to(cr, 66, 104);
        cairo_curve_to(cr, 64.5, 100, 64.5, 98, 64, 97);
        cairo_curve_to(cr, 63.5, 98, 63.5, 100, 62, 104);
        cairo_line_to(cr, 51, 104);
        cairo_curve_to(cr, 45, 101, 44, 92, 50, kWaistY);
        cairo_close_path(cr);
      });
      solid(cr, s.trim, [&] {
        cairo_rectangle(cr, 51, 102.5, 11, 3.5);
        cairo_rectangle(cr, 66, 102.5, 11, 3.5);
      }, 0.8);
      waistband(cr, s.trim);
      break;
    case kMaxi:
      piece(cr, s, [&] { skirt_path(cr, 106, 7); });
      // The border band follows the hem: corners at 43.6 and 84.4 on y 102.5 down to the 7-unit
      // flare at y 106, with the same downward bow.
      solid(cr, s.trim, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 43.6, 102.5);
        cairo_line_to(cr, 84.4, 102.5);
        cairo_line_to(cr, 85, 106);
        cairo_curve_to(cr, 70, 107.5, 58, 107.5, 43, 106);
        cairo_close_path(cr);
      }, 0.8);
      waistband(cr, s.trim);
      break;
    case kLederhosen:
      piece(cr, s, [&] { legs_path(cr, 98, 0.5); });
      for (int r = 0; r < 2; ++r) {
        // The suspender stubs at x 56 and 72 run from y 78 up above the waist at 84, so they reach
        // into the top layer's area.
        double x = r ? 72 : 56;
        solid(cr, darker(s.base, 0.3), [&] { cairo_rectangle(cr, x - 1.5, 78, 3, 8); }, 0.6);
      }
      solid(cr, s.trim, [&] { polygon(cr, {58, 87, 70, 87, 68, 93, 60, 93}); }, 0.8);
      cairo_move_to(cr, 53, 95);
      cairo_line_to(cr, 59, 95);
      cairo_move_to(cr, 69, 95);
      cairo_line_to(cr, 75, 95);
      stroke(cr, s.trim, 0.9);
      waistband(cr, darker(s.base, 0.3));
      break;
    case kTrunks:
      // A crotch at 93 and a hem at 95 leave only 2 units of inner leg.
      piece(cr, s, [&] { legs_path(cr, 95, 1.2, 93); });
      waistband(cr, s.trim);
      cairo_move_to(cr, 63, 87.5);
      cairo_curve_to(cr, 62, 90, 60, 90, 60, 91);
      cairo_move_to(cr, 65, 87.5);
      cairo_curve_to(cr, 66, 90, 68, 90, 68, 91);
      stroke(cr, kWhite, 0.8);
      break;
    case kPleated:
      // The hem is at 100 and the flare of 9 puts its corners at 41 and 87.
      piece(cr, s, [&] { skirt_path(cr, 100, 9); });
      // Pleat lines start every 3.3 from 52, eight in all. Each spreads to 64 + 1.55 times its
      // offset at y 100.5: x = 52 ends at 45.4.
      for (double x = 52; x < 78; x += 3.3) {
        cairo_move_to(cr, x, 88);
        cairo_line_to(cr, 64 + (x - 64) * 1.55, 100.5);
      }
      stroke(cr, kInk, 0.6, 0.55);
      waistband(cr, s.trim);
      break;
    case kSarong:
      // The wrap is asymmetric: the right edge reaches (82, 99) and the left hangs to (46, 104).
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 50, kWaistY);
        cairo_line_to(cr, 78, kWaistY);
        cairo_line_to(cr, 82, 99);
        cairo_curve_to(cr, 70, 105, 58, 105, 46, 104);
        cairo_close_path(cr);
      });
      // The fold runs diagonally from the knot at (76, 87) down to the lower left. The knot disc
      // and two trim tails are drawn over its start.
      cairo_move_to(cr, 76, 87);
      cairo_curve_to(cr, 70, 94, 64, 99, 58, 104.5);
      stroke(cr, kInk, 0.8);
      solid(cr, s.trim, [&] { circle(cr, 76, 87.5, 2.4); }, 0.8);
      solid(cr, s.trim, [&] { polygon(cr, {76, 88, 79, 96, 76.5, 96.5}); }, 0.7);
      solid(cr, s.trim, [&] { polygon(cr, {76, 88, 73.5, 95.5, 71, 95}); }, 0.7);
      break;
    case kMermaid:
      // The skirt is fitted and narrows to about 59.5..68.5 at y 105, then flares into a fin whose
      // tips reach 44 and 84 at y 113.
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 50, kWaistY);
        cairo_line_to(cr, 78, kWaistY);
        cairo_curve_to(cr, 79, 95, 72, 101, 68.5, 105);
        cairo_curve_to(cr, 74, 106, 80, 109, 84, 113);
        cairo_curve_to(cr, 76, 112, 69, 111, 64, 108.5);
        cairo_curve_to(cr, 59, 111, 52, 112, 44, 113);
        cairo_curve_to(cr, 48, 109, 54, 106, 59.5, 105);
        cairo_curve_to(cr, 56, 101, 49, 95, 50, kWaistY);
        cairo_close_path(cr);
      });
      // This is the same rectangle waistband() draws, built inline in trim.
      solid(cr, s.trim, [&] { cairo_rectangle(cr, 50, kWaistY, 28, 3.5); }, 0.9);
      break;
    case kRipped:
      piece(cr, s, [&] { legs_path(cr, kAnkleY); });
      // The holes at x 56.5 and 71.5 show skin under the denim. The white threads above and below
      // each hole are 7 and 6 units long.
      for (double x : {56.5, 71.5}) {
        solid(cr, kSkin, [&] { ellipse(cr, x, 97, 3.2, 2.2); }, 0.7);
        cairo_move_to(cr, x - 3.5, 95.5);
        cairo_line_to(cr, x + 3.5, 95.5);
        cairo_move_to(cr, x - 3, 98.5);
        cairo_line_to(cr, x + 3, 98.5);
        stroke(cr, kWhite, 0.7);
      }
      cairo_move_to(cr, 64, 87.5);
      cairo_line_to(cr, 64, 94);
      stroke(cr, s.trim, 0.8);
      // The waistband uses the base colour, as on kJeans, and the fly above is in trim.
      waistband(cr, s.base);
      break;
  }
}

const Piece<PantsShape> kPants[kWardrobePieces] = {
    {kTrousers, {kNavy, kNavy, kSolid, kBlack}},
    {kShorts, {kOrange, kWhite, kSolid, kBrown}},
    {kSkirt, {kPink, kWhite, kDots, kRed}},
    {kJeans, {kDenim, kDenim, kSolid, kGold}},
    {kCargo, {kOlive, kOlive, kSolid, kBrown}},
    {kSweats, {kGrey, kGrey, kSolid, kWhite}},
    {kKilt, {kRed, kGreen, kPlaid, kBrown}},
    {kTutu, {kLilac, kWhite, kDots, kPink}},
    {kBell, {kPurple, kOrange, kZigzag, kYellow}},
    {kLeggings, {kBlack, kPink, kStars, kPink}},
    {kCapri, {kTeal, kWhite, kSolid, kWhite}},
    {kHarem, {kYellow, kRed, kDiagonal, kRed}},
    {kMaxi, {kGreen, kYellow, kFlowers, kYellow}},
    {kLederhosen, {kBrown, kBrown, kSolid, kGreen}},
    {kTrunks, {kBlue, kWhite, kFlowers, kWhite}},
    {kPleated, {kNavy, kSky, kPlaid, kNavy}},
    {kTrousers, {kWhite, kRed, kVStripes, kRed}},
    {kShorts, {kGreen, kCream, kHStripes, kNavy}},
    {kSkirt, {kRed, kBlack, kChecks, kBlack}},
    {kRipped, {kDenim, kDenim, kSolid, kGold}},
    {kCargo, {kTan, hex(0x8c7a52), kCamo, kBrown}},
    {kSweats, {kRed, kRed, kSolid, kWhite}},
    {kKilt, {kNavy, kYellow, kPlaid, kGold}},
    {kTutu, {kMint, kWhite, kSolid, kTeal}},
    {kMermaid, {kTeal, kMint, kScales, kPurple}},
    {kLeggings, {kPurple, kMint, kHStripes, kMint}},
    {kCapri, {kCream, kBlue, kVStripes, kBlue}},
    {kHarem, {kPurple, kGold, kStars, kGold}},
    {kMaxi, {kSky, kWhite, kHStripes, kNavy}},
    {kLederhosen, {kOlive, kOlive, kSolid, kRed}},
    {kTrunks, {kRed, kWhite, kHearts, kWhite}},
    {kSarong, {kOrange, kYellow, kFlowers, kRed}},
    {kTrousers, {kBrown, kTan, kChecks, kTan}},
};

// --- shoes ---------------------------------------------------------------
enum ShoeShape {
  kSneaker, kBoot, kSandal, kHighTop, kRainBoot, kCowboyBoot, kSlipper, kClog, kFlipper,
  kSkate, kHeel, kFlat, kElf, kClown, kSki, kLoafer, kSocks, kWinged, kRocket,
};

// Draws the left shoe (toe pointing left) around the left foot at (53, 109.5);
// the caller mirrors it for the right foot.
void paint_left_shoe(cairo_t* cr, ShoeShape sh, const Style& s) {
  // The sole runs from toe_x - 0.5 to 62.5 (63 - toe_x wide) with corner radius half its height,
  // so its ends are fully round; a toe_x of 44 spans 43.5..62.5. The upper rises from the heel at
  // x 62 to top, sweeps along the instep to the toe, and closes along y 112.
  auto low_shoe = [&](double top, double toe_x, double sole_h, Rgb sole) {
    solid(cr, sole, [&] { round_rect(cr, toe_x - 0.5, 111.5, 63 - toe_x, sole_h, sole_h / 2); });
    piece(cr, s, [&] {
      cairo_new_sub_path(cr);
      cairo_move_to(cr, 62, 112);
      cairo_line_to(cr, 62, top);
      cairo_curve_to(cr, 57, top - 0.5, 52, top + 1.5, 50, top + 3);
      cairo_curve_to(cr, toe_x + 2, top + 4, toe_x, 108, toe_x, 110);
      cairo_curve_to(cr, toe_x, 111.5, toe_x + 1, 112, toe_x + 3, 112);
      cairo_close_path(cr);
    });
  };
  // Every case builds the shoe with the toe toward smaller x and the heel near x 62..63.5.
  // paint_shoes mirrors the result for the right foot.
  switch (sh) {
    case kSneaker:
      low_shoe(103.5, 44, 3.2, kWhite);
      // Lace strokes fall at x 53, 56 and 59, each slanting 2 units down to the right.
      for (double x = 53; x <= 59; x += 3) {
        cairo_move_to(cr, x - 1.5, 104.5);
        cairo_line_to(cr, x + 1.5, 106.5);
      }
      stroke(cr, kWhite, 1.0);
      // The curved trim stripe runs along the side from x 47 to 61 with no outline.
      solid(cr, s.trim, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 47, 109);
        cairo_curve_to(cr, 52, 106, 57, 109, 61, 107);
        cairo_line_to(cr, 61, 109);
        cairo_curve_to(cr, 57, 111, 52, 108, 47, 110.5);
        cairo_close_path(cr);
      }, 0);
      break;
    case kBoot:
      // The black sole is drawn before the boot, so the upper covers its top. The shaft rises to
      // 97, and a trim band fills the top 3 units.
      solid(cr, kBlack, [&] { round_rect(cr, 43.5, 111.5, 19.5, 3.2, 1.2); });
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 62.5, 112);
        cairo_line_to(cr, 62.5, 97);
        cairo_line_to(cr, 51.5, 97);
        cairo_line_to(cr, 51.5, 104);
        cairo_curve_to(cr, 46, 104.5, 44, 107, 44, 110);
        cairo_line_to(cr, 44, 112);
        cairo_close_path(cr);
      });
      solid(cr, s.trim, [&] { cairo_rectangle(cr, 51.3, 97, 11.4, 3); }, 0.8);
      break;
    case kSandal:
      solid(cr, s.trim, [&] { round_rect(cr, 44, 111, 19, 3, 1.5); });
      // The foot ellipse and the four toes at x 45.5, 47.7, 49.9 and 52.1 show skin. The first toe
      // sits 0.6 higher, and the straps are drawn last, over both.
      solid(cr, kSkin, [&] { ellipse(cr, 53, 109, 8.5, 3.5); }, 0.8);
      for (int k = 0; k < 4; ++k) solid(cr, kSkin, [&] { circle(cr, 45.5 + k * 2.2, 109.5 - (k == 0 ? 0.6 : 0), 1.3); }, 0.5);
      solid(cr, s.base, [&] {
        cairo_rectangle(cr, 48, 106.5, 4, 5);
        cairo_rectangle(cr, 55, 106, 4, 5.5);
        cairo_rectangle(cr, 57.5, 103, 5, 2.5);
      }, 0.7);
      break;
    case kHighTop:
      solid(cr, kWhite, [&] { round_rect(cr, 43.5, 111.3, 19.5, 3.4, 1.5); });
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 62.5, 112);
        cairo_line_to(cr, 62.5, 99);
        cairo_line_to(cr, 52, 99);
        cairo_line_to(cr, 51.5, 105);
        cairo_curve_to(cr, 46, 105, 44, 108, 44, 110);
        cairo_line_to(cr, 44, 112);
        cairo_close_path(cr);
      });
      // The white ankle patch carries a trim star. The white toe cap at the front covers the
      // upper's tip.
      solid(cr, kWhite, [&] { circle(cr, 58.5, 104.5, 2.5); }, 0.7);
      solid(cr, s.trim, [&] { star(cr, 58.5, 104.5, 2, 0.9, 5, 0); }, 0);
      solid(cr, kWhite, [&] { round_rect(cr, 43.9, 109.5, 5, 2.5, 1.2); }, 0.6);
      break;
    case kRainBoot:
      solid(cr, darker(s.base, 0.3), [&] { round_rect(cr, 43.5, 111.5, 20, 3.2, 1.2); });
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 63, 112);
        cairo_line_to(cr, 63.5, 94);
        cairo_line_to(cr, 50.5, 94);
        cairo_line_to(cr, 51, 104);
        cairo_curve_to(cr, 46, 104.5, 44, 107, 44, 110);
        cairo_line_to(cr, 44, 112);
        cairo_close_path(cr);
      });
      // The white streak runs down the shaft with no outline, on top of the boot.
      solid(cr, kWhite, [&] { round_rect(cr, 53, 96, 2, 10, 1); }, 0);
      break;
    case kCowboyBoot:
      // The heel block is drawn first, so the boot's sole edge covers its top. The pointed toe
      // reaches x 40.
      solid(cr, darker(s.base, 0.35), [&] { polygon(cr, {59, 111, 63, 111, 62.5, 115, 59.5, 115}); });
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 63, 112);
        cairo_line_to(cr, 63.5, 95);
        cairo_curve_to(cr, 59, 97, 55, 97, 51, 95);
        cairo_line_to(cr, 51.5, 104);
        cairo_curve_to(cr, 46, 105, 42, 109, 40, 112);
        cairo_close_path(cr);
      });
      cairo_move_to(cr, 53, 99);
      cairo_curve_to(cr, 56, 102, 59, 99, 61, 102);
      stroke(cr, s.trim, 1.0);
      solid(cr, kSilver, [&] { star(cr, 65.5, 110, 2.5, 1.0, 6, 0); }, 0.6);
      break;
    case kSlipper:
      piece(cr, s, [&] { ellipse(cr, 53, 109, 10, 5.5); });
      // The two ears are drawn over the slipper, with eye dots and a trim nose at the toe.
      solid(cr, s.base, [&] { ellipse(cr, 49, 103.5, 1.8, 3.5); }, 0.8);
      solid(cr, s.base, [&] { ellipse(cr, 53.5, 103, 1.8, 3.5); }, 0.8);
      solid(cr, kInk, [&] { circle(cr, 48.5, 108, 0.9); circle(cr, 53, 108, 0.9); }, 0);
      solid(cr, s.trim, [&] { circle(cr, 45, 110, 1.4); }, 0.5);
      break;
    case kClog:
      // The tan sole, 4.5 thick, is drawn before the upper.
      solid(cr, kTan, [&] { round_rect(cr, 43, 110.5, 20, 4.5, 1); });
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 62.5, 111);
        cairo_line_to(cr, 62.5, 104);
        cairo_curve_to(cr, 56, 102, 47, 103, 43.5, 109);
        cairo_line_to(cr, 43.5, 111);
        cairo_close_path(cr);
      });
      solid(cr, s.trim, [&] { heart(cr, 51, 107.5, 1.8); }, 0.5);
      break;
    case kFlipper:
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 62.5, 111.5);
        cairo_line_to(cr, 62.5, 104);
        cairo_curve_to(cr, 55, 103, 52, 104, 48, 106);
        cairo_line_to(cr, 33, 104);
        cairo_curve_to(cr, 31, 108, 31, 112, 34, 114);
        cairo_close_path(cr);
      });
      // Ribs start at x 34 with y 106.5, 109 and 111.5. Each ends at x 47 halfway toward y 108, so
      // the ribs fan together toward the foot.
      for (double y = 106.5; y < 113; y += 2.5) {
        cairo_move_to(cr, 34, y);
        cairo_line_to(cr, 47, 0.5 * y + 0.5 * 108);
      }
      stroke(cr, darker(s.base, 0.35), 0.7);
      break;
    case kSkate:
      low_shoe(101.5, 44.5, 2.5, kGrey);
      // The wheels are centred at y 115.5, below the 111.5..114 sole, so they hang under the shoe.
      solid(cr, s.trim, [&] { circle(cr, 47.5, 115.5, 2.2); circle(cr, 58.5, 115.5, 2.2); }, 0.8);
      cairo_move_to(cr, 52, 103);
      cairo_line_to(cr, 52, 108);
      stroke(cr, kWhite, 1.0);
      break;
    case kHeel:
      // The heel post is drawn first and runs down to 116. The upper's sole edge rises from the
      // toe at 112.5 to 109.5 at the heel.
      solid(cr, darker(s.base, 0.3), [&] { polygon(cr, {58.5, 108, 62.5, 108, 61.5, 116, 60.2, 116}); });
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 62.5, 109.5);
        cairo_line_to(cr, 62, 104);
        cairo_curve_to(cr, 57, 106, 54, 106, 51, 106.5);
        cairo_curve_to(cr, 46, 107, 43, 110, 43, 112.5);
        cairo_curve_to(cr, 47, 113, 53, 110, 62.5, 109.5);
        cairo_close_path(cr);
      });
      solid(cr, s.trim, [&] { circle(cr, 51, 107.5, 1.5); }, 0.6);
      break;
    case kFlat:
      // The ankle straps at y 98 and 101 are drawn before the shoe, so the upper covers their
      // lower ends.
      for (double y = 98; y < 104; y += 3) {
        cairo_move_to(cr, 56, y);
        cairo_line_to(cr, 62, y + 2.5);
      }
      stroke(cr, s.trim, 1.3);
      low_shoe(105.5, 44.5, 1.6, darker(s.base, 0.3));
      solid(cr, s.trim, [&] { circle(cr, 50, 107.5, 1.6); }, 0.6);
      break;
    case kElf:
      // The toe sweeps out and curls back up to about (40, 101), where the trim ball covers the
      // curl's tip.
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 62.5, 112.5);
        cairo_line_to(cr, 62.5, 103.5);
        cairo_curve_to(cr, 54, 103, 46, 108, 40, 106);
        cairo_curve_to(cr, 36, 104, 37, 100, 40, 101);
        cairo_curve_to(cr, 37, 98, 33, 103, 37, 108);
        cairo_curve_to(cr, 40, 112, 50, 112.5, 62.5, 112.5);
        cairo_close_path(cr);
      });
      solid(cr, s.trim, [&] { circle(cr, 40, 101, 2); }, 0.7);
      break;
    case kClown:
      // The oversized toe reaches back to x 33, well past the foot's left edge at 44.5.
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 62.5, 112.5);
        cairo_line_to(cr, 62.5, 104);
        cairo_line_to(cr, 50, 104);
        cairo_curve_to(cr, 42, 101, 33, 103, 33, 108.5);
        cairo_curve_to(cr, 33, 113, 40, 113.5, 45, 112.5);
        cairo_close_path(cr);
      });
      solid(cr, s.trim, [&] { circle(cr, 56, 106, 2.2); }, 0.7);
      break;
    case kSki:
      solid(cr, kBlack, [&] { round_rect(cr, 43, 111, 21, 4, 1); });
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 63.5, 111.5);
        cairo_line_to(cr, 63.5, 96);
        cairo_line_to(cr, 50.5, 96);
        cairo_line_to(cr, 50.5, 103);
        cairo_line_to(cr, 44, 105);
        cairo_line_to(cr, 43.5, 111.5);
        cairo_close_path(cr);
      });
      // The trim buckles fall at y 99, 103 and 107 across the shaft.
      for (double y = 99; y < 110; y += 4) solid(cr, s.trim, [&] { cairo_rectangle(cr, 52, y, 9, 1.8); }, 0.5);
      break;
    case kLoafer:
      low_shoe(105, 43.5, 2.2, darker(s.base, 0.35));
      solid(cr, darker(s.base, 0.2), [&] { round_rect(cr, 49, 105.5, 8, 3, 1); }, 0.7);
      solid(cr, s.trim, [&] { circle(cr, 53, 107, 0.9); }, 0.4);
      break;
    case kSocks:
      // The sock has no sole. The trim cuff fills 97..99.5 and a trim heel patch sits at the toe
      // end.
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 62.5, 112.5);
        cairo_line_to(cr, 62.5, 97);
        cairo_line_to(cr, 51.5, 97);
        cairo_line_to(cr, 51.5, 104.5);
        cairo_curve_to(cr, 46, 104.5, 44, 107.5, 44.5, 110);
        cairo_curve_to(cr, 45, 112.5, 48, 112.5, 50, 112.5);
        cairo_close_path(cr);
      });
      solid(cr, s.trim, [&] { cairo_rectangle(cr, 51.5, 97, 11, 2.5); }, 0.7);
      solid(cr, s.trim, [&] { ellipse(cr, 46.5, 110, 2.6, 2.2); }, 0.6);
      break;
    case kWinged:
      low_shoe(104.5, 44.5, 2.4, darker(s.base, 0.3));
      // The wing starts at the heel (x 59) and reaches back to x 69, past the heel. After
      // mirroring, the right shoe's wing points the other way.
      solid(cr, kWhite, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 59, 104);
        cairo_curve_to(cr, 62, 99, 66, 97, 69, 97);
        cairo_curve_to(cr, 67, 99, 68, 100, 66, 101);
        cairo_curve_to(cr, 67, 102, 66, 103, 64, 103);
        cairo_curve_to(cr, 63, 105, 61, 105, 59, 104);
        cairo_close_path(cr);
      }, 0.8);
      break;
    case kRocket:
      // The flame triangles are drawn first, below the shoe, with the yellow core on the orange.
      solid(cr, kOrange, [&] { polygon(cr, {47, 113.5, 51, 117.5, 55, 113.5}); }, 0.6);
      solid(cr, kYellow, [&] { polygon(cr, {49, 113.5, 51, 116, 53, 113.5}); }, 0);
      piece(cr, s, [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 62.5, 113);
        cairo_line_to(cr, 62.5, 99);
        cairo_line_to(cr, 51.5, 99);
        cairo_line_to(cr, 51.5, 104);
        cairo_curve_to(cr, 46, 104.5, 44, 107, 44, 110);
        cairo_line_to(cr, 44, 113);
        cairo_close_path(cr);
      });
      // The fin sticks out behind the heel to x 66.5. A silver band crosses the sole area, and a
      // trim porthole sits on the side.
      solid(cr, s.trim, [&] { polygon(cr, {62.5, 101, 66.5, 106, 62.5, 108}); }, 0.7);
      solid(cr, kSilver, [&] { round_rect(cr, 46, 111, 11, 3, 1); }, 0.6);
      solid(cr, s.trim, [&] { circle(cr, 56.5, 104.5, 1.6); }, 0.6);
      break;
  }
}

const Piece<ShoeShape> kShoes[kWardrobePieces] = {
    {kSneaker, {kRed, kRed, kSolid, kWhite}},
    {kBoot, {kBrown, kBrown, kSolid, kTan}},
    {kSandal, {kTan, kTan, kSolid, kBrown}},
    {kHighTop, {kBlue, kBlue, kSolid, kYellow}},
    {kRainBoot, {kYellow, kYellow, kSolid, kYellow}},
    {kCowboyBoot, {kTan, kTan, kSolid, kMaroon}},
    {kSlipper, {kPink, kPink, kSolid, kRed}},
    {kClog, {kOrange, kOrange, kSolid, kRed}},
    {kFlipper, {kTeal, kTeal, kSolid, kTeal}},
    {kSkate, {kWhite, kWhite, kSolid, kPink}},
    {kHeel, {kRed, kRed, kSolid, kGold}},
    {kFlat, {kBlack, kBlack, kSolid, kPink}},
    {kElf, {kGreen, kGreen, kSolid, kGold}},
    {kClown, {kRed, kYellow, kDots, kYellow}},
    {kSki, {kSilver, kSilver, kSolid, kRed}},
    {kLoafer, {kBrown, kBrown, kSolid, kGold}},
    {kSneaker, {kGreen, kWhite, kChecks, kYellow}},
    {kSocks, {kWhite, kRed, kHStripes, kRed}},
    {kSandal, {kPink, kPink, kSolid, kPurple}},
    {kHighTop, {kRed, kWhite, kStars, kWhite}},
    {kRainBoot, {kBlue, kWhite, kDots, kBlue}},
    {kCowboyBoot, {kBlack, kBlack, kSolid, kRed}},
    {kWinged, {kGold, kGold, kSolid, kWhite}},
    {kClog, {kBlue, kWhite, kChecks, kWhite}},
    {kFlipper, {kOrange, kYellow, kHStripes, kOrange}},
    {kSkate, {kPurple, kPink, kZigzag, kYellow}},
    {kHeel, {kPurple, kLilac, kDots, kSilver}},
    {kFlat, {kMint, kWhite, kSolid, kTeal}},
    {kElf, {kRed, kWhite, kHStripes, kGreen}},
    {kClown, {kBlue, kRed, kHStripes, kRed}},
    {kRocket, {kWhite, kWhite, kSolid, kRed}},
    {kLoafer, {kMaroon, kMaroon, kSolid, kSilver}},
    {kSneaker, {kNavy, kSky, kDiagonal, kSky}},
};

}  // namespace

void paint_body(cairo_t* cr, int frame) {
  // Frame 1 gets the coloured figure and frame 0 the silhouette. Any other frame draws nothing.
  if (frame == 1) paint_figure(cr, false);
  if (frame == 0) paint_figure(cr, true);
}

void paint_hat(cairo_t* cr, int frame) {
  // An out-of-range frame draws nothing and leaves the surface as it was. Frames 0 to
  // kWardrobePieces - 1 index kHats directly.
  if (frame < 0 || frame >= kWardrobePieces) return;
  paint_hat_shape(cr, kHats[frame].shape, kHats[frame].style);
}

void paint_top(cairo_t* cr, int frame) {
  // Frames outside 0..kWardrobePieces - 1 draw nothing. Valid frames index kTops directly.
  if (frame < 0 || frame >= kWardrobePieces) return;
  paint_top_shape(cr, kTops[frame].shape, kTops[frame].style);
}

void paint_pants(cairo_t* cr, int frame) {
  // Frames outside 0..kWardrobePieces - 1 draw nothing. Valid frames index kPants directly.
  if (frame < 0 || frame >= kWardrobePieces) return;
  paint_pants_shape(cr, kPants[frame].shape, kPants[frame].style);
}

void paint_shoes(cairo_t* cr, int frame) {
  // Frames outside 0..kWardrobePieces - 1 draw nothing, before either shoe is drawn.
  if (frame < 0 || frame >= kWardrobePieces) return;
  for (int r = 0; r < 2; ++r) {
    // The second pass maps x to 128 - x, so a left shoe built around x 53 lands around 75, on the
    // right foot. The scale has size 1, so line widths are unchanged. The save/restore per pass
    // keeps the mirror from reaching later drawing.
    cairo_save(cr);
    if (r) {
      cairo_translate(cr, 128, 0);
      cairo_scale(cr, -1, 1);
    }
    paint_left_shoe(cr, kShoes[frame].shape, kShoes[frame].style);
    cairo_restore(cr);
  }
}

}  // namespace assetgen
