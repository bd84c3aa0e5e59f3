/*
 * Implements the shared Cairo drawing helpers, the sheet renderer and the in-memory PNG encoder.
 * The path builders only add sub-paths, while fill_ink, fill_grad_ink and stroke paint and consume
 * the current path, so a caller builds one or more shapes and then finishes with one of those.
 * render_sheet places frames on the grid from Sheet::columns and calls the frame painter once per
 * cell in design units, returning a surface the caller must destroy. encode_png turns such a
 * surface into PNG bytes, unpremultiplying Cairo's pixels on the way.
 */
#include "tools/assetgen/canvas.h"

#include <png.h>

#include <cmath>
#include <csetjmp>

namespace assetgen {

const Rgb kInk = hex(0x2a1f3d);

// Linear interpolation per channel: t = 0 gives a, t = 1 gives b, and t = 0.25 moves a quarter of
// the way towards b; t is not clamped.
Rgb mix(Rgb a, Rgb b, double t) {
  return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double t) { return mix(c, Rgb{1, 1, 1}, t); }
Rgb darker(Rgb c, double t) { return mix(c, Rgb{0, 0, 0}, t); }

void color(cairo_t* cr, Rgb c, double alpha) {
  // Fully opaque colours take the plain RGB source; anything below 1 keeps its alpha.
  if (alpha >= 1.0)
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
  else
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void circle(cairo_t* cr, double x, double y, double r) {
  // Starting a new sub-path stops cairo_arc from drawing a line from the previous current point to
  // the arc's start.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
  // A zero scale would leave the context with a non-invertible matrix, so degenerate ellipses add
  // nothing.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  // The arc is already stored in device space, so restoring undoes the scale without distorting
  // later stroke widths.
  cairo_restore(cr);
}

void round_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is capped at half the shorter side, so a 10 by 4 box with r = 5 gets r = 2 and
  // fully rounded ends.
  r = std::fmin(r, std::fmin(w, h) / 2);
  cairo_new_sub_path(cr);
  // Corners go clockwise from the top right; each cairo_arc joins the previous one with a straight
  // edge.
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void polygon(cairo_t* cr, const std::vector<double>& xy) {
  // At least one x, y pair is required; a trailing odd value is ignored by the loop bound.
  if (xy.size() < 4) return;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, xy[0], xy[1]);
  for (size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(cr, xy[i], xy[i + 1]);
  cairo_close_path(cr);
}

void regular_polygon(cairo_t* cr, double x, double y, double r, int sides, double rot_deg) {
  std::vector<double> xy;
  for (int i = 0; i < sides; ++i) {
    // The -90 degrees puts vertex 0 straight above the centre, because y grows downwards; rot_deg
    // turns the shape clockwise.
    double a = (rot_deg + 360.0 * i / sides - 90) * M_PI / 180;
    xy.push_back(x + r * std::cos(a));
    xy.push_back(y + r * std::sin(a));
  }
  polygon(cr, xy);
}

void star(cairo_t* cr, double x, double y, double r_out, double r_in, int points, double rot_deg) {
  std::vector<double> xy;
  // Vertices alternate between the outer and inner radius, 180 / points degrees apart, so points =
  // 5 gives 10 vertices 36 degrees apart with the tips on even indices.
  for (int i = 0; i < points * 2; ++i) {
    double a = (rot_deg + 180.0 * i / points - 90) * M_PI / 180;
    double r = (i % 2) ? r_in : r_out;
    xy.push_back(x + r * std::cos(a));
    xy.push_back(y + r * std::sin(a));
  }
  polygon(cr, xy);
}

void heart(cairo_t* cr, double x, double y, double s) {
  // Centred on (x, y), about 2s wide and 2s tall.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x, y + s * 0.95);
  cairo_curve_to(cr, x - s * 0.6, y + s * 0.45, x - s * 1.05, y + s * 0.05, x - s * 1.0, y - s * 0.4);
  cairo_curve_to(cr, x - s * 0.95, y - s * 0.95, x - s * 0.2, y - s * 1.1, x, y - s * 0.55);
  cairo_curve_to(cr, x + s * 0.2, y - s * 1.1, x + s * 0.95, y - s * 0.95, x + s * 1.0, y - s * 0.4);
  cairo_curve_to(cr, x + s * 1.05, y + s * 0.05, x + s * 0.6, y + s * 0.45, x, y + s * 0.95);
  cairo_close_path(cr);
}

void fill_ink(cairo_t* cr, Rgb fill, double ink_width, double alpha) {
  color(cr, fill, alpha);
  if (ink_width > 0) {
    // The path is preserved so the same outline can be stroked in ink at the same alpha.
    cairo_fill_preserve(cr);
    color(cr, kInk, alpha);
    cairo_set_line_width(cr, ink_width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);
  }
}

void fill_grad_ink(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1, double ink_width) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  // Cairo holds its own reference to the pattern once it is set as the source, so it is released
  // here.
  cairo_pattern_destroy(p);
  if (ink_width > 0) {
    cairo_fill_preserve(cr);
    color(cr, kInk);
    cairo_set_line_width(cr, ink_width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);
  }
}

void stroke(cairo_t* cr, Rgb c, double width, double alpha) {
  color(cr, c, alpha);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

int Sheet::columns() const {
  // Without a fixed count, columns double until their square reaches count: 16 frames give 4
  // columns, 19 give 8 columns and therefore 3 rows.
  if (fixed_columns > 0) return fixed_columns;
  if (count <= 1) return 1;
  int c = 1;
  while (c * c < count) c *= 2;
  return c;
}

int Sheet::rows() const {
  int c = columns();
  return (count + c - 1) / c;
}

cairo_surface_t* render_sheet(const Sheet& sheet, int scale, const FrameDraw& draw) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheet.width(scale), sheet.height(scale));
  cairo_t* cr = cairo_create(surface);
  const int cols = sheet.columns();
  for (int i = 0; i < sheet.count; ++i) {
    cairo_save(cr);
    // The cell offset is in device pixels and the scale comes after it, so frame 5 of a 4-column
    // sheet of 32-unit frames at scale 2 starts at (64, 64).
    cairo_translate(cr, (i % cols) * sheet.frame_w * scale, (i / cols) * sheet.frame_h * scale);
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, 0, 0, sheet.frame_w, sheet.frame_h);
    // Clipping keeps anything a painter draws past its frame out of the neighbouring cells.
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    draw(cr, i);
    // Restoring drops the clip, matrix and source, so each frame starts from the same state.
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  // Flushing makes the pixel data current for anyone who reads it directly.
  cairo_surface_flush(surface);
  return surface;
}

namespace {

void append_png_bytes(png_structp png, png_bytep data, size_t length) {
  // The output vector comes from the io pointer registered by png_set_write_fn.
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Writing goes into memory, so there is nothing to flush.
void ignore_flush(png_structp) {}

}  // namespace

// libpng directly rather than Cairo's PNG writer: Cairo lets libpng try every
// row filter on every row, which dominates the time for the 4096 by 4096
// sheets. One fixed filter (Up: flat colours and transparent margins repeat
// row to row) gives small files, fast writes and fast decodes.
std::vector<uint8_t> encode_png(cairo_surface_t* surface) {
  // Flushing makes pending Cairo drawing land in the pixel buffer before it is read.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* src = cairo_image_surface_get_data(surface);
  std::vector<uint8_t> out;
  // A surface without data or with no pixels yields an empty result, as does any libpng failure.
  if (!src || w <= 0 || h <= 0) return out;
  // This is only a capacity guess: a 256 by 256 sheet reserves 8192 + 4096 bytes.
  out.reserve(static_cast<size_t>(w) * h / 8 + 4096);

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return out;
  }
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
  // libpng reports errors by jumping back here, where both structures are freed and an empty
  // vector signals failure.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.clear();
    return out;
  }
  png_set_write_fn(png, &out, append_png_bytes, ignore_flush);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The smallest files libpng makes (every row filter tried, zlib's best
  // level): the art is downloaded by every browser that opens the game, and
  // painting the whole folder this way takes a few seconds.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    // Each row starts stride bytes after the last one, and the stride can be wider than w * 4.
    const uint32_t* p = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y) * stride);
    uint8_t* d = row.data();
    for (int x = 0; x < w; ++x, d += 4) {
      // Cairo keeps premultiplied native-endian ARGB; PNG wants straight RGBA.
      uint32_t v = p[x];
      // Reading the pixel as a native-endian 32-bit word puts alpha in the top byte on any byte
      // order.
      uint32_t a = v >> 24;
      // Fully transparent pixels become all zero, which also avoids dividing by zero below.
      if (a == 0) {
        d[0] = d[1] = d[2] = d[3] = 0;
        continue;
      }
      uint32_t r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
      if (a != 255) {
        // Rounded unpremultiply: with a = 128 and a stored red of 64, (64 * 255 + 64) / 128 = 128.
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
      }
      d[0] = static_cast<uint8_t>(r);
      d[1] = static_cast<uint8_t>(g);
      d[2] = static_cast<uint8_t>(b);
      d[3] = static_cast<uint8_t>(a);
    }
    png_write_row(png, row.data());
  }
  // This writes the trailing chunks that close the file.
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace assetgen
