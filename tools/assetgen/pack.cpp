/*
 * Crops each frame of a regular grid sprite sheet to its ink rectangle and repacks the rectangles
 * into the smallest power-of-two sheet that holds them. pack_frames runs ink_rect once per cell
 * and sorts the frames tallest first. It then tries sheet sizes from the smallest area up, running
 * shelve on a fresh copy of the rectangles each time, and copies pixels only once a size fits.
 * frame_table_text and frame_table_name turn the result into the table's text and its file name.
 */
#include "tools/assetgen/pack.h"

#include <algorithm>
#include <cstdio>

namespace assetgen {

namespace {

// The ink box of one cell grown by a transparent pixel where the cell has room;
// w = h = 0 when the cell has no ink.
PackedRect ink_rect(const uint32_t* pixels, int stride, int x0, int y0, int fw, int fh) {
  // The bounds start inverted so that the first ink pixel sets all four. maxx stays -1 when the
  // cell has no ink.
  int minx = fw, miny = fh, maxx = -1, maxy = -1;
  for (int y = 0; y < fh; ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(y0 + y) * stride + x0;
    for (int x = 0; x < fw; ++x) {
      // Alpha sits in the top byte, and any non-zero alpha counts as ink.
      if ((row[x] >> 24) == 0) continue;
      minx = std::min(minx, x);
      maxx = std::max(maxx, x);
      miny = std::min(miny, y);
      maxy = std::max(maxy, y);
    }
  }
  PackedRect r;
  // With no ink, the default rect is returned, which is all zeros.
  if (maxx < 0) return r;
  // Grows the box by one pixel, clamped to the cell. Example: a 10x10 cell with ink in x 0..3 and
  // y 2..5 gives cell_x 0, cell_y 1, w 5, h 6.
  minx = std::max(0, minx - 1);
  miny = std::max(0, miny - 1);
  maxx = std::min(fw - 1, maxx + 1);
  maxy = std::min(fh - 1, maxy + 1);
  r.cell_x = minx;
  r.cell_y = miny;
  r.w = maxx - minx + 1;
  r.h = maxy - miny + 1;
  return r;
}

// Places the rectangles in `order` on shelves of a sheet `width` wide, one
// pixel apart; returns the height used.
int shelve(std::vector<PackedRect>& rects, const std::vector<size_t>& order, int width) {
  // shelf is the height of the tallest rect on the current shelf, and sets where the next shelf
  // starts.
  int x = 0, y = 0, shelf = 0;
  for (size_t i : order) {
    PackedRect& r = rects[i];
    if (r.w == 0) continue;
    // A rect wider than the sheet fits nowhere. The -1 tells the caller to try the next size.
    if (r.w > width) return -1;
    // Starts a new shelf when the rect would overflow, unless the shelf is still empty. The new
    // shelf begins one pixel below the tallest rect of this one.
    if (x > 0 && x + r.w > width) {
      y += shelf + 1;
      x = 0;
      shelf = 0;
    }
    r.x = x;
    r.y = y;
    // Leaves a one-pixel gap after each rect.
    x += r.w + 1;
    shelf = std::max(shelf, r.h);
  }
  // The result includes the last shelf but no gap after it. Example: width 16 and three rects 6
  // wide and 5, 4 and 3 tall. Two go at x 0 and 7, the third wraps to y 6, and the height is 9.
  return y + shelf;
}

}  // namespace

PackedSheet pack_frames(const uint32_t* pixels, int stride, int frame_w, int frame_h, int columns,
                        int count, int max_side) {
  PackedSheet out;
  std::vector<PackedRect> rects;
  // Cell i lies at grid column i % columns and grid row i / columns.
  for (int i = 0; i < count; ++i)
    rects.push_back(ink_rect(pixels, stride, (i % columns) * frame_w, (i / columns) * frame_h,
                             frame_w, frame_h));
  std::vector<size_t> order(rects.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts tallest first, then widest. The stable sort keeps frame order among rects of equal size.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (rects[a].h != rects[b].h) return rects[a].h > rects[b].h;
    return rects[a].w > rects[b].w;
  });

  // Power-of-two sizes by area, the squarer first among equals.
  std::vector<std::pair<int, int>> sizes;
  // Builds every power-of-two pair up to max_side. The list is empty when max_side is below 1, and
  // then nothing fits.
  for (int w = 1; w <= max_side; w *= 2)
    for (int h = 1; h <= max_side; h *= 2) sizes.emplace_back(w, h);
  // Sorts by area, then by the longer side. Example: for area 16, 4x4 comes first. 2x8 precedes
  // 8x2 only by generation order, since w is the outer loop.
  std::stable_sort(sizes.begin(), sizes.end(), [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
    const long long aa = static_cast<long long>(a.first) * a.second;
    const long long ab = static_cast<long long>(b.first) * b.second;
    if (aa != ab) return aa < ab;
    return std::max(a.first, a.second) < std::max(b.first, b.second);
  });
  bool any = false;
  for (const PackedRect& r : rects) any = any || r.w > 0;
  for (const auto& s : sizes) {
    std::vector<PackedRect> placed = rects;
    // If no frame has ink, a height of 1 lets the first size, 1x1, succeed.
    const int used = any ? shelve(placed, order, s.first) : 1;
    // Skips a size when a rect is too wide for it or the shelves are too tall.
    if (used < 0 || used > s.second) continue;
    out.width = s.first;
    out.height = s.second;
    out.frames = placed;
    break;
  }
  // When no size fits, width and height stay 0 and pixels and frames stay empty.
  if (out.width == 0) return out;

  // The sheet is zero-filled, so gaps and unused space have zero alpha.
  out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
  for (int i = 0; i < count; ++i) {
    const PackedRect& r = out.frames[i];
    // The copy source is the cell origin plus the rect's offset inside the cell. Inkless frames
    // have h 0 and copy nothing.
    const int sx = (i % columns) * frame_w + r.cell_x, sy = (i / columns) * frame_h + r.cell_y;
    for (int y = 0; y < r.h; ++y)
      std::copy_n(pixels + static_cast<size_t>(sy + y) * stride + sx, r.w,
                  out.pixels.begin() + static_cast<size_t>(r.y + y) * out.width + r.x);
  }
  return out;
}

std::string frame_table_text(const PackedSheet& sheet, int frame_w, int frame_h) {
  char line[96];
  // Writes a header, then one line per frame. The count is the sheet's frame count, which is 0 for
  // a sheet that fit no size.
  std::snprintf(line, sizeof line, "zorbel-frames 1\ncell %d %d %zu\n", frame_w, frame_h, sheet.frames.size());
  std::string text = line;
  for (const PackedRect& r : sheet.frames) {
    std::snprintf(line, sizeof line, "%d %d %d %d %d %d\n", r.cell_x, r.cell_y, r.x, r.y, r.w, r.h);
    text += line;
  }
  return text;
}

std::string frame_table_name(const std::string& png_name) {
  const std::string ext = ".png";
  // Only an exact lowercase ".png" suffix is replaced. "a.PNG" becomes "a.PNG.frames".
  if (png_name.size() >= ext.size() && png_name.compare(png_name.size() - ext.size(), ext.size(), ext) == 0)
    return png_name.substr(0, png_name.size() - ext.size()) + ".frames";
  return png_name + ".frames";
}

}  // namespace assetgen
