// Drawing helpers shared by every picture of the data folder.
//
// All artwork is drawn with Cairo in "design units": one unit is one pixel of
// the scale-1 picture. Each sheet is rendered once per art scale (1, 2, 4) with
// the Cairo matrix scaled accordingly, so every scale gets its own
// anti-aliased rasterisation instead of an upscaled bitmap.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Rgb {
  double r, g, b;
};

// 0xRRGGBB to a Cairo colour.
constexpr Rgb hex(uint32_t v) {
  return Rgb{((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);  // towards white
Rgb darker(Rgb c, double t);   // towards black

void color(cairo_t* cr, Rgb c, double alpha = 1.0);

// The common outline ink and its width in design units.
extern const Rgb kInk;
constexpr double kInkWidth = 1.25;

// Paths.
void circle(cairo_t* cr, double x, double y, double r);
void ellipse(cairo_t* cr, double x, double y, double rx, double ry);
void round_rect(cairo_t* cr, double x, double y, double w, double h, double r);
void polygon(cairo_t* cr, const std::vector<double>& xy);  // x0 y0 x1 y1 ...
void regular_polygon(cairo_t* cr, double x, double y, double r, int sides, double rot_deg);
void star(cairo_t* cr, double x, double y, double r_out, double r_in, int points, double rot_deg);
void heart(cairo_t* cr, double x, double y, double size);

// Fill the current path with `fill`, then outline it with ink; the path is consumed.
void fill_ink(cairo_t* cr, Rgb fill, double ink_width = kInkWidth, double alpha = 1.0);
// Vertical linear gradient fill from `top` to `bottom` between y0 and y1, then ink.
void fill_grad_ink(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1,
                   double ink_width = kInkWidth);
void stroke(cairo_t* cr, Rgb c, double width, double alpha = 1.0);

// A sheet of equally sized frames, laid out left to right, top to bottom.
struct Sheet {
  int frame_w = 0, frame_h = 0, count = 0;
  int fixed_columns = 0;  // 0: the smallest power of two c with c * c >= count
  int columns() const;
  int rows() const;
  int width(int scale) const { return columns() * frame_w * scale; }
  int height(int scale) const { return rows() * frame_h * scale; }
};

using FrameDraw = std::function<void(cairo_t* cr, int frame)>;

// Renders every frame of a sheet at the given scale into a new ARGB32 surface.
// Each frame is clipped to its own cell and drawn in design units.
cairo_surface_t* render_sheet(const Sheet& sheet, int scale, const FrameDraw& draw);

// Encodes a surface as PNG into memory.
std::vector<uint8_t> encode_png(cairo_surface_t* surface);

// Deterministic pseudo random numbers for textures and noise.
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed ? seed : 1u) {}
  uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  double uniform() { return (next() >> 8) / 16777216.0; }  // [0, 1)
  double range(double a, double b) { return a + (b - a) * uniform(); }

 private:
  uint32_t s_;
};

}  // namespace assetgen
