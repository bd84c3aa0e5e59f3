// Checks the generated data folder with the decoders the game uses: stb_image
// for pictures and a RIFF WAVE reader that follows the host's rules.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/glyph_set.h"
#include "tests/scratch.h"

namespace {

const std::string kData = ZORBEL_DATA_DIR;

struct Picture {
  int w = 0, h = 0, comp = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
  bool ok() const { return px != nullptr; }
  const unsigned char* at(int x, int y) const { return px.get() + (static_cast<size_t>(y) * w + x) * comp; }
  int alpha(int x, int y) const { return comp == 4 ? at(x, y)[3] : 255; }
};

Picture load_png(const std::string& path) {
  Picture p;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return p;
  p.px.reset(stbi_load_from_file(f, &p.w, &p.h, &p.comp, 0));
  std::fclose(f);
  return p;
}

// A packed picture's frame table ("x.frames" beside "x.png"): the frame size
// and six numbers a frame (cell x, cell y, sheet x, sheet y, width, height).
struct FrameTable {
  bool ok = false;
  int fw = 0, fh = 0;
  std::vector<std::vector<int>> rects;
};

std::string table_path(const std::string& png) { return png.substr(0, png.size() - 4) + ".frames"; }

FrameTable load_table(const std::string& png) {
  FrameTable t;
  std::ifstream in(table_path(png));
  std::string magic, cell;
  int version = 0, count = 0;
  if (!(in >> magic >> version >> cell >> t.fw >> t.fh >> count) || magic != "zorbel-frames" || version != 1)
    return t;
  for (int i = 0; i < count; ++i) {
    std::vector<int> r(6);
    for (int& v : r)
      if (!(in >> v)) return t;
    t.rects.push_back(r);
  }
  t.ok = true;
  return t;
}

// The sheet as the game sees it: a packed picture is laid out again as the
// whole sheet of frames its table describes (columns as the generator lays
// them out: the smallest power of two whose square holds them all).
Picture load(const std::string& path) {
  Picture packed = load_png(path);
  if (!packed.ok() || packed.comp != 4) return packed;
  std::ifstream probe(table_path(path));
  if (!probe) return packed;
  FrameTable t = load_table(path);
  if (!t.ok) return Picture{};
  const int count = static_cast<int>(t.rects.size());
  int columns = 1;
  while (columns * columns < count) columns *= 2;
  const int rows = (count + columns - 1) / columns;
  Picture p;
  p.w = columns * t.fw;
  p.h = rows * t.fh;
  p.comp = 4;
  const size_t bytes = static_cast<size_t>(p.w) * p.h * 4;
  p.px.reset(static_cast<unsigned char*>(std::calloc(bytes, 1)));
  for (int i = 0; i < count; ++i) {
    const std::vector<int>& r = t.rects[i];
    for (int y = 0; y < r[5]; ++y)
      std::memcpy(p.px.get() + ((static_cast<size_t>(i / columns) * t.fh + r[1] + y) * p.w + (i % columns) * t.fw + r[0]) * 4,
                  packed.at(r[2], r[3] + y), static_cast<size_t>(r[4]) * 4);
  }
  return p;
}

std::string scaled(const std::string& name, int scale) {
  return kData + "/" + name + (scale == 2 ? "-hd" : scale == 4 ? "-hd2" : "") + ".png";
}

// Where the game's loader finds frame i: cells of the frame size read left to
// right, top to bottom; a new row starts at x = 0. Returns false where the
// loader would stop with "Image frame outside surface".
bool frame_origins(int surface_w, int surface_h, int fw, int fh, int count,
                   std::vector<std::pair<int, int>>* out) {
  int cx = 0, cy = 0;
  for (int i = 0; i < count; ++i) {
    if (cx + fw > surface_w) {
      cx = 0;
      cy += fh;
      if (fw > surface_w) return false;
    }
    if (cy + fh > surface_h) return false;
    out->emplace_back(cx, cy);
    cx += fw;
  }
  return true;
}

struct SheetCase {
  const char* name;
  int fw, fh, count;
};

// The game's asset table (frame sizes at art scale 1).
const SheetCase kSheets[] = {
    {"common/icons", 32, 32, 16},        {"common/Buttons", 64, 64, 19},
    {"common/dpad", 32, 32, 16},         {"common/icade", 64, 64, 2},
    {"common/NembLogo", 256, 256, 1},    {"common/Testcard_Circle", 256, 256, 1},
    {"fonts/editundo", 16, 16, 512},     {"logo", 256, 128, 1},
    {"parts", 8, 8, 16},                 {"BadgesA", 64, 64, 64},
    {"pegs", 64, 64, 16},                {"body", 128, 128, 64},
    {"hat", 128, 128, 64},               {"top", 128, 128, 64},
    {"pants", 128, 128, 64},             {"shoes", 128, 128, 64},
};

class SheetSizes : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetSizes, EveryScaleHoldsItsFramesExactly) {
  const SheetCase& c = GetParam();
  for (int scale : {1, 2, 4}) {
    SCOPED_TRACE(scaled(c.name, scale));
    Picture p = load(scaled(c.name, scale));
    ASSERT_TRUE(p.ok()) << stbi_failure_reason();
    EXPECT_EQ(p.comp, 4);
    const int fw = c.fw * scale, fh = c.fh * scale;
    std::vector<std::pair<int, int>> origins;
    ASSERT_TRUE(frame_origins(p.w, p.h, fw, fh, c.count, &origins));
    // No wasted space: whole cells only, and the last row is in use.
    EXPECT_EQ(p.w % fw, 0);
    EXPECT_EQ(p.h % fh, 0);
    EXPECT_GT(origins.back().second + fh, p.h - fh);
  }
}

// The character's sheets are written packed: a power-of-two sheet no side of
// which exceeds 2048 pixels (4096 at art scale 4), a table of every frame
// whose rectangles lie inside it without overlapping, nothing outside them,
// and ink on the edge of no rectangle unless it is the edge of its cell.
TEST(PackedSheets, CharacterSheetsKeepOnlyTheirInk) {
  for (const char* name : {"body", "hat", "top", "pants", "shoes"}) {
    for (int scale : {1, 2, 4}) {
      SCOPED_TRACE(scaled(name, scale));
      Picture p = load_png(scaled(name, scale));
      ASSERT_TRUE(p.ok());
      ASSERT_EQ(p.comp, 4);
      FrameTable t = load_table(scaled(name, scale));
      ASSERT_TRUE(t.ok) << "no frame table";
      EXPECT_EQ(t.fw, 128 * scale);
      EXPECT_EQ(t.fh, 128 * scale);
      EXPECT_EQ(t.rects.size(), 64u);
      EXPECT_LE(std::max(p.w, p.h), scale == 4 ? 4096 : 2048);
      EXPECT_EQ(p.w & (p.w - 1), 0) << p.w;
      EXPECT_EQ(p.h & (p.h - 1), 0) << p.h;
      std::vector<int> owner(static_cast<size_t>(p.w) * p.h, -1);
      int inked = 0;
      for (size_t i = 0; i < t.rects.size(); ++i) {
        const std::vector<int>& r = t.rects[i];
        if (r[4] == 0) continue;
        ++inked;
        ASSERT_TRUE(r[0] + r[4] <= t.fw && r[1] + r[5] <= t.fh) << "frame " << i << " leaves its cell";
        ASSERT_TRUE(r[2] + r[4] <= p.w && r[3] + r[5] <= p.h) << "frame " << i << " leaves the sheet";
        for (int y = 0; y < r[5]; ++y)
          for (int x = 0; x < r[4]; ++x) {
            int& o = owner[static_cast<size_t>(r[3] + y) * p.w + r[2] + x];
            EXPECT_EQ(o, -1) << "frames " << o << " and " << i << " overlap";
            o = static_cast<int>(i);
            const bool edge = x == 0 || y == 0 || x == r[4] - 1 || y == r[5] - 1;
            const bool cellEdge = (x == 0 && r[0] == 0) || (y == 0 && r[1] == 0) ||
                                  (x == r[4] - 1 && r[0] + r[4] == t.fw) || (y == r[5] - 1 && r[1] + r[5] == t.fh);
            if (edge && !cellEdge) ASSERT_EQ(p.alpha(r[2] + x, r[3] + y), 0) << "frame " << i << " ink on its rim";
          }
      }
      EXPECT_EQ(inked, std::string(name) == "body" ? 2 : 33);
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
          if (owner[static_cast<size_t>(y) * p.w + x] < 0) ASSERT_EQ(p.alpha(x, y), 0) << x << ", " << y;
    }
  }
}

TEST_P(SheetSizes, ScalesShowTheSamePicture) {
  // The -hd and -hd2 sheets are the same art drawn finer: the coverage of each
  // frame, sampled at scale-1 pixel centres, agrees with the scale-1 sheet.
  const SheetCase& c = GetParam();
  Picture p1 = load(scaled(c.name, 1));
  ASSERT_TRUE(p1.ok());
  for (int scale : {2, 4}) {
    Picture ps = load(scaled(c.name, scale));
    ASSERT_TRUE(ps.ok());
    ASSERT_EQ(ps.w, p1.w * scale);
    long differing = 0, total = 0;
    for (int y = 0; y < p1.h; ++y)
      for (int x = 0; x < p1.w; ++x) {
        int a1 = p1.alpha(x, y);
        // average of the block that covers the same area
        int sum = 0;
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx) sum += ps.alpha(x * scale + dx, y * scale + dy);
        int as = sum / (scale * scale);
        total++;
        if (std::abs(a1 - as) > 96) differing++;
      }
    EXPECT_LT(differing * 100, total * 3) << c.name << " at scale " << scale;
  }
}

INSTANTIATE_TEST_SUITE_P(AssetTable, SheetSizes, ::testing::ValuesIn(kSheets),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// Frame f of a sheet as a vector of RGBA (or the alpha only), sampled every
// `step` pixels (one sample per design pixel with step = art scale).
std::vector<uint8_t> frame_pixels(const Picture& p, int fw, int fh, int f, bool alpha_only,
                                  int step = 1) {
  std::vector<std::pair<int, int>> o;
  frame_origins(p.w, p.h, fw, fh, f + 1, &o);
  std::vector<uint8_t> out;
  for (int y = step / 2; y < fh; y += step)
    for (int x = step / 2; x < fw; x += step) {
      const unsigned char* q = p.at(o[f].first + x, o[f].second + y);
      if (alpha_only) {
        out.push_back(q[3]);
      } else {
        // colour only counts where something is drawn
        for (int k = 0; k < 4; ++k) out.push_back(q[3] ? q[k] : 0);
      }
    }
  return out;
}

double fraction_different(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int step) {
  long diff = 0, n = 0;
  for (size_t i = 0; i < a.size(); i += step, ++n) {
    bool d = false;
    for (int k = 0; k < step; ++k) d = d || std::abs(a[i + k] - b[i + k]) > 24;
    diff += d;
  }
  return static_cast<double>(diff) / n;
}

long drawn_pixels(const std::vector<uint8_t>& rgba) {
  long n = 0;
  for (size_t i = 3; i < rgba.size(); i += 4) n += rgba[i] > 0;
  return n;
}

class Wardrobe : public ::testing::TestWithParam<const char*> {};

TEST_P(Wardrobe, PiecesAreDrawnAndAllDifferent) {
  for (int scale : {1, 2, 4}) {
    Picture p = load(scaled(GetParam(), scale));
    ASSERT_TRUE(p.ok());
    const int fs = 128 * scale;
    std::vector<std::vector<uint8_t>> frames;
    for (int f = 0; f <= 32; ++f) {
      frames.push_back(frame_pixels(p, fs, fs, f, false, scale));
      EXPECT_GT(drawn_pixels(frames.back()), 40L)
          << GetParam() << " frame " << f << " at scale " << scale << " is (nearly) empty";
    }
    for (int a = 0; a <= 32; ++a)
      for (int b = a + 1; b <= 32; ++b)
        EXPECT_GT(fraction_different(frames[a], frames[b], 4), 0.004)
            << GetParam() << " frames " << a << " and " << b << " look the same at scale " << scale;
  }
}

TEST_P(Wardrobe, PiecesStayOnTheCharacterPanel) {
  // The game draws the 128 by 128 frame at twice its size centred at y = 96
  // over a panel from y = 8 to 200: rows 20 to 116 of the frame.
  Picture p = load(scaled(GetParam(), 1));
  ASSERT_TRUE(p.ok());
  for (int f = 0; f <= 32; ++f) {
    std::vector<uint8_t> a = frame_pixels(p, 128, 128, f, true);
    int top = 128, bottom = -1;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x)
        if (a[y * 128 + x] > 64) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    EXPECT_GE(top, 19) << GetParam() << " frame " << f;
    EXPECT_LE(bottom, 118) << GetParam() << " frame " << f;
  }
}

struct Anchor {
  const char* layer;
  int x, y;  // a point of the body (scale-1 frame pixels) the layer must cover
};

// Points of the fixed body: top of the head, chest and both sides of the
// torso, both hips, both feet.
const Anchor kAnchors[] = {
    {"hat", 64, 32},   {"top", 64, 75},   {"top", 53, 74},  {"top", 75, 74},
    {"pants", 57, 88}, {"pants", 71, 88}, {"shoes", 53, 110}, {"shoes", 75, 110},
};

TEST(Wardrobe, EveryPieceSitsOnTheBody) {
  for (const Anchor& a : kAnchors) {
    Picture p = load(scaled(a.layer, 1));
    ASSERT_TRUE(p.ok());
    for (int f = 0; f <= 32; ++f) {
      std::vector<std::pair<int, int>> o;
      frame_origins(p.w, p.h, 128, 128, f + 1, &o);
      EXPECT_GT(p.alpha(o[f].first + a.x, o[f].second + a.y), 128)
          << a.layer << " frame " << f << " leaves (" << a.x << ", " << a.y << ") bare";
    }
  }
  // and the body itself is there under them
  Picture body = load(scaled("body", 1));
  ASSERT_TRUE(body.ok());
  for (const Anchor& a : kAnchors) EXPECT_EQ(body.alpha(128 + a.x, a.y), 255) << a.x << ", " << a.y;
}

TEST(Icons, TintedIconsAreLightOnTransparency) {
  // pause, quit, resume, sound on, sound off, focus ring: drawn with a colour
  // multiplied in, so their solid pixels are white or light grey.
  for (int scale : {1, 2, 4}) {
    Picture p = load(scaled("common/icons", scale));
    ASSERT_TRUE(p.ok());
    const int fs = 32 * scale;
    for (int f : {0, 1, 3, 4, 5, 6}) {
      std::vector<uint8_t> px = frame_pixels(p, fs, fs, f, false);
      long solid = 0, light = 0, clear = 0;
      for (size_t i = 0; i < px.size(); i += 4) {
        if (px[i + 3] == 0) ++clear;
        if (px[i + 3] < 250) continue;
        ++solid;
        light += std::min({px[i], px[i + 1], px[i + 2]}) >= 200;
      }
      EXPECT_GT(solid, 20L * scale * scale) << "frame " << f;
      EXPECT_EQ(light, solid) << "frame " << f << " has dark solid pixels";
      EXPECT_GT(clear, static_cast<long>(px.size() / 4 / 10)) << "frame " << f << " has no transparent margin";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layers, Wardrobe, ::testing::Values("hat", "top", "pants", "shoes"));

TEST(Body, FigureFrameIsDrawnOnThePanel) {
  Picture p = load(scaled("body", 1));
  ASSERT_TRUE(p.ok());
  std::vector<uint8_t> a = frame_pixels(p, 128, 128, 1, true);
  long n = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x)
      if (a[y * 128 + x] > 64) {
        ++n;
        EXPECT_TRUE(y >= 20 && y <= 116) << "body pixel at row " << y;
      }
  EXPECT_GT(n, 1500);
}

TEST(Pegs, NineKindsDifferInShape) {
  // Outlines alone (alpha masks) must tell the kinds apart, so that the game
  // can be played without colour vision.
  for (int scale : {1, 2}) {
    Picture p = load(scaled("pegs", scale));
    ASSERT_TRUE(p.ok());
    const int fs = 64 * scale;
    std::vector<std::vector<uint8_t>> masks;
    for (int k = 0; k < 9; ++k) masks.push_back(frame_pixels(p, fs, fs, k, true));
    for (int a = 0; a < 9; ++a)
      for (int b = a + 1; b < 9; ++b)
        EXPECT_GT(fraction_different(masks[a], masks[b], 1), 0.04) << "kinds " << a << " and " << b;
  }
}

double mean_luma(const std::vector<uint8_t>& rgba) {
  double s = 0, w = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    double a = rgba[i + 3] / 255.0;
    s += a * (0.3 * rgba[i] + 0.59 * rgba[i + 1] + 0.11 * rgba[i + 2]);
    w += a;
  }
  return w > 0 ? s / w : 0;
}

double coverage(const std::vector<uint8_t>& rgba) {
  double w = 0;
  for (size_t i = 3; i < rgba.size(); i += 4) w += rgba[i] / 255.0;
  return w / (rgba.size() / 4);
}

TEST(Pegs, FeedbackPegsReadByLightnessAndFill) {
  // Exact (7) is the dark solid one, right kind (3) the light one, miss (8) a
  // hollow peg with clearly less ink than either.
  Picture p = load(scaled("pegs", 1));
  ASSERT_TRUE(p.ok());
  auto exact = frame_pixels(p, 64, 64, 7, false);
  auto kind = frame_pixels(p, 64, 64, 3, false);
  auto miss = frame_pixels(p, 64, 64, 8, false);
  EXPECT_LT(mean_luma(exact), 100);
  EXPECT_GT(mean_luma(kind), 170);
  EXPECT_LT(coverage(miss), 0.75 * std::min(coverage(exact), coverage(kind)));
}

// --- fonts -----------------------------------------------------------------

struct InkBox {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool empty() const { return x1 < 0; }
};

// Box of the bright (glyph) pixels in a rectangle.
InkBox ink_box(const Picture& p, int ox, int oy, int w, int h) {
  InkBox b;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* q = p.at(ox + x, oy + y);
      if (q[3] > 200 && q[0] > 200 && q[1] > 200 && q[2] > 200) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
    }
  return b;
}

TEST(GameFont, GlyphsFitTheAdvanceAndSitCentredInTheirCells) {
  for (int scale : {1, 2, 4}) {
    SCOPED_TRACE(scale);
    Picture p = load(scaled("fonts/editundo", scale));
    ASSERT_TRUE(p.ok());
    const int cs = 16 * scale;
    std::vector<std::pair<int, int>> o;
    ASSERT_TRUE(frame_origins(p.w, p.h, cs, cs, 128, &o));
    EXPECT_TRUE(ink_box(p, o[0].first, o[0].second, cs, cs).empty()) << "the space has ink";
    for (int code = 33; code <= 126; ++code) {
      InkBox b = ink_box(p, o[code - 32].first, o[code - 32].second, cs, cs);
      ASSERT_FALSE(b.empty()) << "no glyph for " << code;
      // narrower than the advance of 7, lower than the line height of 10
      EXPECT_LE(b.x1 - b.x0 + 1, 6 * scale) << code;
      EXPECT_LE(b.y1 - b.y0 + 1, 10 * scale) << code;
      // inside the middle of the cell
      EXPECT_GE(b.x0, 4 * scale) << code;
      EXPECT_LT(b.x1, 12 * scale) << code;
      EXPECT_GE(b.y0, 3 * scale) << code;
      EXPECT_LT(b.y1, 14 * scale) << code;
    }
    // Capitals are centred on the cell centre (8, 8) within one font pixel.
    for (int code : {'H', 'O', 'M', 'X'}) {
      InkBox b = ink_box(p, o[code - 32].first, o[code - 32].second, cs, cs);
      double cx = (b.x0 + b.x1 + 1) / 2.0 / scale, cy = (b.y0 + b.y1 + 1) / 2.0 / scale;
      EXPECT_NEAR(cx, 8.0, 1.0) << static_cast<char>(code);
      EXPECT_NEAR(cy, 8.0, 1.0) << static_cast<char>(code);
    }
  }
}

TEST(GameFont, GlyphsAreAllDifferent) {
  Picture p = load(scaled("fonts/editundo", 1));
  ASSERT_TRUE(p.ok());
  std::vector<std::vector<uint8_t>> cells;
  for (int code = 33; code <= 126; ++code) cells.push_back(frame_pixels(p, 16, 16, code - 32, true));
  for (size_t a = 0; a < cells.size(); ++a)
    for (size_t b = a + 1; b < cells.size(); ++b)
      EXPECT_NE(cells[a], cells[b]) << "codes " << a + 33 << " and " << b + 33;
}

// FNV-1a of the first 128 frames of the game font sheet at scales 1, 2 and 4
// (the whole first eight rows of 16 cells: 256 by 128 pixels at scale 1,
// RGBA as stored), recorded by hand from the generator's output when the
// font held only codes 32..159. The glyphs of ASCII, the box and the game's
// symbols must stay pixel for pixel as they were.
TEST(GameFont, FirstHundredTwentyEightFramesArePixelIdentical) {
  const uint64_t kRecorded[3] = {0xe1e7f4c4524ab56dull, 0x80d3c5f9a09c7c7bull,
                                 0x94b9565a16b248e3ull};
  const int scales[3] = {1, 2, 4};
  for (int i = 0; i < 3; ++i) {
    const int scale = scales[i];
    Picture p = load(scaled("fonts/editundo", scale));
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p.comp, 4);
    ASSERT_EQ(p.w, 256 * scale) << "16 cells to a row keep the old frames in place";
    ASSERT_GE(p.h, 128 * scale);
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < 128 * scale; ++y)
      for (int x = 0; x < 256 * scale; ++x)
        for (int c = 0; c < 4; ++c) {
          h ^= p.at(x, y)[c];
          h *= 1099511628211ull;
        }
    EXPECT_EQ(h, kRecorded[i]) << "scale " << scale;
  }
}

// Every character of the font has ink at every scale, save the two spaces.
TEST(GameFont, EveryCharacterHasInkAtEveryScale) {
  for (int scale : {1, 2, 4}) {
    SCOPED_TRACE(scale);
    Picture p = load(scaled("fonts/editundo", scale));
    ASSERT_TRUE(p.ok());
    const int cs = 16 * scale;
    std::vector<std::pair<int, int>> o;
    ASSERT_TRUE(frame_origins(p.w, p.h, cs, cs, glyphset::kFrameCount, &o));
    for (int f = 0; f < glyphset::kFrameCount; ++f) {
      const long code = glyphset::CodeOf(f);
      const bool blank = code == 0x20 || code == 0xA0;
      EXPECT_EQ(ink_box(p, o[f].first, o[f].second, cs, cs).empty(), blank)
          << "frame " << f << " U+" << std::hex << code;
    }
  }
}

// The translated texts of a translator's file (every msgstr, escapes as
// written: they are ASCII), as UTF-8.
std::string translations_of(const std::string& po_path) {
  std::ifstream in(po_path);
  std::string line, text;
  bool in_msgstr = false;
  while (std::getline(in, line)) {
    if (line.rfind("msgstr", 0) == 0) in_msgstr = true;
    else if (line.empty() || line[0] != '"') in_msgstr = false;
    if (!in_msgstr) continue;
    const size_t open = line.find('"'), close = line.rfind('"');
    if (open != std::string::npos && close > open) text += line.substr(open + 1, close - open - 1) + "\n";
  }
  return text;
}

// The code points of UTF-8 text; -1 for a byte that starts no character.
std::vector<long> code_points(const std::string& s) {
  std::vector<long> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      out.push_back(-1);
      ++i;
      continue;
    }
    long code = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(code);
    i += n;
  }
  return out;
}

// Every character of every language's translations is one the game font
// draws, with ink at every scale (a space is the only blank one): none
// shows as the box that stands for a missing glyph.
TEST(GameFont, EveryCharacterOfEveryTranslationHasAGlyphAtEveryScale) {
  std::ifstream linguas(std::string(ZORBEL_SOURCE_DIR) + "/po/LINGUAS");
  std::vector<std::string> languages;
  for (std::string l; std::getline(linguas, l);)
    if (!l.empty() && l[0] != '#') languages.push_back(l);
  ASSERT_GE(languages.size(), 11u);
  std::vector<Picture> sheets;
  std::vector<std::vector<std::pair<int, int>>> origins;
  for (int scale : {1, 2, 4}) {
    sheets.push_back(load(scaled("fonts/editundo", scale)));
    ASSERT_TRUE(sheets.back().ok());
    origins.emplace_back();
    ASSERT_TRUE(frame_origins(sheets.back().w, sheets.back().h, 16 * scale, 16 * scale, glyphset::kFrameCount,
                              &origins.back()));
  }
  for (const std::string& lang : languages) {
    const std::string text = translations_of(std::string(ZORBEL_SOURCE_DIR) + "/po/" + lang + ".po");
    ASSERT_GT(text.size(), 1000u) << lang << ".po holds its translations";
    std::vector<long> seen;
    for (long code : code_points(text)) {
      if (code == '\n' || std::find(seen.begin(), seen.end(), code) != seen.end()) continue;
      seen.push_back(code);
      const int frame = glyphset::FrameOf(code);
      ASSERT_NE(frame, glyphset::kNoGlyph) << lang << ": U+" << std::hex << code << " has no glyph";
      if (code == ' ' || code == 0xA0) continue;
      for (size_t k = 0; k < sheets.size(); ++k) {
        const int cs = 16 << (k == 2 ? 2 : k);
        EXPECT_FALSE(ink_box(sheets[k], origins[k][frame].first, origins[k][frame].second, cs, cs).empty())
            << lang << ": U+" << std::hex << code << " at scale " << (cs / 16);
      }
    }
    EXPECT_GT(seen.size(), 40u) << lang;
  }
}

// An accented letter is its base letter, unmoved, plus a mark: over small
// letters in rows 0..1 (ring -1..1; tilde and breve -1..0, a row clear of
// the letter), over capitals and ascenders in rows -2..-1 (ring -3..-1;
// tilde and breve -3..-2), below the baseline in rows 7..8. Cell rows are
// glyph rows + 4.
TEST(GameFont, MarksSitBesideAnUnmovedBaseLetter) {
  struct Case {
    long code, base;
    int mark_top, mark_bottom;  // glyph rows that hold the mark
  };
  const Case cases[] = {
      {0x00E9, 'e', 0, 1},     {0x00EB, 'e', 0, 0},     {0x00E5, 'a', -1, 1},
      {0x00C9, 'E', -2, -1},   {0x00C4, 'A', -2, -2},   {0x00C5, 'A', -3, -1},
      {0x0160, 'S', -2, -1},   {0x017C, 'z', 0, 0},     {0x0125, 'h', -2, -1},
      {0x00E7, 'c', 7, 8},     {0x0104, 'A', 7, 8},     {0x015F, 's', 7, 8},
      {0x0150, 'O', -2, -1},   {0x0419, 0x0418, -3, -2}, {0x0439, 0x0438, -1, 0},
      {0x00D1, 'N', -3, -2},   {0x00F1, 'n', -1, 0},    {0x011F, 'g', -1, 0},
      {0x0130, 'I', -2, -2},   {0x00ED, 0x0131, 0, 1},  {0x0457, 0x0131, 0, 0},
  };
  for (int scale : {1, 2, 4}) {
    Picture p = load(scaled("fonts/editundo", scale));
    ASSERT_TRUE(p.ok());
    const int cs = 16 * scale;
    std::vector<std::pair<int, int>> o;
    ASSERT_TRUE(frame_origins(p.w, p.h, cs, cs, glyphset::kFrameCount, &o));
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "U+" << std::hex << c.code << " scale " << std::dec << scale);
      const auto& a = o[glyphset::FrameOf(c.code)];
      const auto& b = o[glyphset::FrameOf(c.base)];
      // The cell rows away from the mark and its dark edge are the base
      // letter's, unchanged.
      const bool above = c.mark_top < 7;
      const int y0 = above ? c.mark_bottom + 6 : 0, y1 = above ? 16 : c.mark_top + 3;
      for (int y = y0 * scale; y < y1 * scale; ++y)
        for (int x = 0; x < cs; ++x)
          ASSERT_EQ(std::memcmp(p.at(a.first + x, a.second + y), p.at(b.first + x, b.second + y), 4), 0)
              << "x " << x << " y " << y;
      // The mark is in its rows and nowhere above or below them.
      InkBox mark = ink_box(p, a.first, a.second + (c.mark_top + 4) * scale, cs,
                            (c.mark_bottom - c.mark_top + 1) * scale);
      EXPECT_FALSE(mark.empty());
      if (above) {
        EXPECT_TRUE(ink_box(p, a.first, a.second, cs, (c.mark_top + 4) * scale).empty());
      } else {
        EXPECT_TRUE(ink_box(p, a.first, a.second + (c.mark_bottom + 5) * scale, cs,
                            cs - (c.mark_bottom + 5) * scale).empty());
      }
    }
  }
}

// No two characters look the same, except these true look-alikes: Cyrillic
// letters drawn as their Latin twins, Ð and Đ, the soft hyphen and the
// hyphen, and Latin-1 symbols the game's own symbols already show (the
// cross of 136 is the multiplication sign).
TEST(GameFont, CharactersAreAllDifferentButTrueLookAlikes) {
  const long kLookAlikes[][2] = {
      {'A', 0x0410}, {'B', 0x0412}, {'E', 0x0415}, {'K', 0x041A}, {'M', 0x041C},
      {'H', 0x041D}, {'O', 0x041E}, {'P', 0x0420}, {'C', 0x0421}, {'T', 0x0422},
      {'X', 0x0425}, {'a', 0x0430}, {'e', 0x0435}, {'o', 0x043E}, {'p', 0x0440},
      {'c', 0x0441}, {'y', 0x0443}, {'x', 0x0445}, {'S', 0x0405}, {'I', 0x0406},
      {'J', 0x0408}, {'s', 0x0455}, {'i', 0x0456}, {'j', 0x0458},
      {0x00C8, 0x0400}, {0x00CB, 0x0401}, {0x00CF, 0x0407}, {0x00E8, 0x0450},
      {0x00EB, 0x0451}, {0x00EF, 0x0457}, {0x00D0, 0x0110}, {'-', 0x00AD},
      {156, 0x00A7}, {157, 0x00B0}, {155, 0x00B1}, {154, 0x00F7}, {136, 0x00D7},
  };
  auto listed = [&](long a, long b) {
    for (const auto& l : kLookAlikes)
      if ((l[0] == a && l[1] == b) || (l[0] == b && l[1] == a)) return true;
    return false;
  };
  Picture p = load(scaled("fonts/editundo", 1));
  ASSERT_TRUE(p.ok());
  std::vector<std::vector<uint8_t>> cells;
  for (int f = 0; f < glyphset::kFrameCount; ++f) cells.push_back(frame_pixels(p, 16, 16, f, true));
  for (int a = 0; a < glyphset::kFrameCount; ++a)
    for (int b = a + 1; b < glyphset::kFrameCount; ++b) {
      const long ca = glyphset::CodeOf(a), cb = glyphset::CodeOf(b);
      if (ca == 0x20 || cb == 0x20) continue;  // the spaces are tested for no ink
      EXPECT_EQ(cells[a] == cells[b], listed(ca, cb)) << std::hex << "U+" << ca << " and U+" << cb;
    }
}

TEST(DefaultFont, StripOf96FramesWithEmptyPadColumns) {
  Picture p = load(kData + "/vexa_font.png");
  ASSERT_TRUE(p.ok());
  ASSERT_EQ(p.w % 96, 0) << "the loader divides the width by 96";
  const int fw = p.w / 96;
  ASSERT_GE(fw, 5);
  for (int f = 0; f < 96; ++f) {
    for (int y = 0; y < p.h; ++y) {
      EXPECT_EQ(p.alpha(f * fw, y), 0) << "frame " << f << " left pad";
      EXPECT_EQ(p.alpha(f * fw + fw - 1, y), 0) << "frame " << f << " right pad";
    }
    // After PadX the visible glyph is fw - 2 wide, starting at column 1.
    InkBox b = ink_box(p, f * fw + 1, 0, fw - 2, p.h);
    if (f >= 1 && f <= 94) EXPECT_FALSE(b.empty()) << "no glyph in frame " << f;
    if (f == 0) EXPECT_TRUE(b.empty());
  }
}

// --- sounds ----------------------------------------------------------------

struct Wav {
  bool ok = false;
  int channels = 0, rate = 0, bits = 0;
  std::vector<uint8_t> data;
};

uint32_t le(const std::vector<uint8_t>& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  return v;
}

// The host's rules: RIFF, WAVE, "fmt " first with integer PCM, then chunks
// until "data".
Wav read_wav(const std::string& path) {
  Wav w;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 44 || std::memcmp(&b[0], "RIFF", 4) || std::memcmp(&b[8], "WAVE", 4) ||
      std::memcmp(&b[12], "fmt ", 4))
    return w;
  uint32_t fmt = le(b, 16, 4);
  if (le(b, 20, 2) != 1) return w;
  w.channels = static_cast<int>(le(b, 22, 2));
  w.rate = static_cast<int>(le(b, 24, 4));
  w.bits = static_cast<int>(le(b, 34, 2));
  size_t at = 20 + fmt;
  while (at + 8 <= b.size()) {
    uint32_t size = le(b, at + 4, 4);
    if (!std::memcmp(&b[at], "data", 4)) {
      if (at + 8 + size > b.size()) return w;
      w.data.assign(b.begin() + at + 8, b.begin() + at + 8 + size);
      w.ok = true;
      return w;
    }
    at += 8 + size;
  }
  return w;
}

TEST(Sounds, EveryEffectIsShortAudiblePcm) {
  std::vector<std::vector<uint8_t>> all;
  for (int n : {1, 2, 3, 4, 5, 95, 98, 99}) {
    char name[32];
    std::snprintf(name, sizeof name, "/sfx/%03d.wav", n);
    SCOPED_TRACE(name);
    Wav w = read_wav(kData + name);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_GE(w.rate, 11025);
    const size_t frames = w.data.size() / 2;
    const double seconds = static_cast<double>(frames) / w.rate;
    EXPECT_GE(seconds, 0.03);
    EXPECT_LE(seconds, 1.5);
    int peak = 0;
    for (size_t i = 0; i + 1 < w.data.size(); i += 2)
      peak = std::max(peak, std::abs(static_cast<int16_t>(le(w.data, i, 2))));
    EXPECT_GT(peak, 8000) << "too quiet";
    EXPECT_LT(peak, 32767) << "clipped";
    // starts and ends near silence (no click)
    EXPECT_LT(std::abs(static_cast<int16_t>(le(w.data, 0, 2))), 600);
    EXPECT_LT(std::abs(static_cast<int16_t>(le(w.data, w.data.size() - 2, 2))), 600);
    for (const auto& other : all) EXPECT_NE(other, w.data);
    all.push_back(w.data);
  }
}

// --- the generator -----------------------------------------------------------

std::vector<uint8_t> slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

long long mtime_ns(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

TEST(Generator, RepeatsItsOutputByteForByteAndLeavesUnchangedFilesAlone) {
  const std::string scratch = ::scratch::NewDir("assetgen");
  const std::string dir = scratch + "/data", stamp = scratch + "/stamp";
  const std::string run = std::string("'") + ZORBEL_ASSETGEN + "' '" + dir + "' --stamp '" + stamp + "'";
  ASSERT_EQ(std::system(("rm -rf '" + scratch + "' && mkdir -p '" + scratch + "' && " + run + " > /dev/null").c_str()), 0);
  // Same bytes as the build's data folder.
  std::vector<std::string> files;
  for (const SheetCase& c : kSheets)
    for (int s : {1, 2, 4}) files.push_back(scaled(c.name, s).substr(kData.size()));
  for (const char* n : {"body", "hat", "top", "pants", "shoes"})
    for (int s : {1, 2, 4}) files.push_back(table_path(scaled(n, s)).substr(kData.size()));
  files.push_back("/vexa_font.png");
  for (const char* n : {"001", "002", "003", "004", "005", "095", "098", "099"})
    files.push_back(std::string("/sfx/") + n + ".wav");
  for (const std::string& f : files) {
    std::vector<uint8_t> a = slurp(kData + f), b = slurp(dir + f);
    EXPECT_FALSE(b.empty()) << f;
    EXPECT_TRUE(a == b) << f << " differs between two runs";
  }
  // With the folder complete, a repair run touches nothing.
  const long long hat = mtime_ns(dir + "/hat-hd2.png"), pegs = mtime_ns(dir + "/pegs.png");
  ASSERT_EQ(std::system((run + " --repair > /dev/null").c_str()), 0);
  EXPECT_EQ(mtime_ns(dir + "/pegs.png"), pegs);
  // A missing file is painted again, and only that file is written.
  ASSERT_EQ(std::remove((dir + "/pegs.png").c_str()), 0);
  ASSERT_EQ(std::system((run + " --repair > /dev/null").c_str()), 0);
  EXPECT_TRUE(slurp(dir + "/pegs.png") == slurp(kData + "/pegs.png"));
  EXPECT_EQ(mtime_ns(dir + "/hat-hd2.png"), hat);
  // So is a missing frame table.
  ASSERT_EQ(std::remove((dir + "/hat-hd.frames").c_str()), 0);
  ASSERT_EQ(std::system((run + " --repair > /dev/null").c_str()), 0);
  EXPECT_TRUE(slurp(dir + "/hat-hd.frames") == slurp(kData + "/hat-hd.frames"));
  // A frame table beside a picture written whole (left from an older run)
  // would make the loader read the whole sheet as packed: a run removes it.
  { std::ofstream stale(dir + "/pegs.frames"); stale << "zorbel-frames 1\ncell 64 64 0\n"; }
  ASSERT_EQ(std::system((run + " > /dev/null").c_str()), 0);
  EXPECT_FALSE(std::ifstream(dir + "/pegs.frames").good());
}

TEST(Generator, RejectsAMissingOutputFolderArgument) {
  std::string cmd = std::string("'") + ZORBEL_ASSETGEN + "' > /dev/null 2>&1";
  int status = std::system(cmd.c_str());
  EXPECT_NE(status, 0);
}

}  // namespace
