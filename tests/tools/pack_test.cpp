// The generator's packing of a sheet without its empty space, on a small
// hand-made sheet whose ink boxes are known.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/pack.h"

namespace {

using assetgen::PackedRect;
using assetgen::PackedSheet;

// Three columns of 8 by 8 frames, two rows, five frames; every ink pixel is
// opaque or faint and has a colour of its own.
struct HandSheet {
  static constexpr int kW = 24, kH = 16, kFrame = 8, kColumns = 3, kCount = 5;
  std::vector<uint32_t> px = std::vector<uint32_t>(kW * kH, 0);
  uint32_t next = 1;
  void Ink(int frame, int x, int y, uint32_t alpha = 255) {
    px[static_cast<size_t>((frame / kColumns) * kFrame + y) * kW + (frame % kColumns) * kFrame + x] =
        (alpha << 24) | next++;
  }
  uint32_t At(int frame, int x, int y) const {
    return px[static_cast<size_t>((frame / kColumns) * kFrame + y) * kW + (frame % kColumns) * kFrame + x];
  }
  HandSheet() {
    Ink(0, 2, 3);  // frame 0: ink box x 2..4, y 3..5
    Ink(0, 4, 5);
    Ink(0, 3, 4, 128);
    // frame 1: no ink
    Ink(2, 0, 0);  // frame 2: touches the left, top and right edges, rows 0..1
    Ink(2, 7, 1);
    Ink(3, 6, 6);  // frame 3: one pixel near the bottom right
    Ink(4, 3, 0, 1);  // frame 4: column 3, top to bottom; the top pixel barely visible
    Ink(4, 3, 7);
  }
};

PackedSheet Pack(const HandSheet& s, int maxSide = 64) {
  return assetgen::pack_frames(s.px.data(), HandSheet::kW, HandSheet::kFrame, HandSheet::kFrame,
                               HandSheet::kColumns, HandSheet::kCount, maxSide);
}

}  // namespace

TEST(Packing, RectanglesAreTheInkBoxesGrownByOnePixelAndShelvedTallestFirst) {
  HandSheet s;
  PackedSheet p = Pack(s);
  // Worked by hand. Rectangles (cell x, y, width, height): frame 0 (1, 2, 5, 5),
  // frame 2 (0, 0, 8, 3) (no room to grow left, up or right), frame 3
  // (5, 5, 3, 3), frame 4 (2, 0, 3, 8). Tallest first: 4, 0, then 2 and 3
  // (3 high, the wider first). No sheet of 64 or 128 pixels holds them; in
  // 16 by 16: shelf 0 holds frame 4 at x 0 and frame 0 at x 4 (one pixel
  // apart); frame 2 does not fit beside them (10 + 8 > 16), so shelf 1 starts
  // at y 8 + 1 with frame 2 at x 0 and frame 3 at x 9.
  EXPECT_EQ(p.width, 16);
  EXPECT_EQ(p.height, 16);
  struct Want {
    int cx, cy, x, y, w, h;
  };
  const Want want[HandSheet::kCount] = {
      {1, 2, 4, 0, 5, 5}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 9, 8, 3}, {5, 5, 9, 9, 3, 3}, {2, 0, 0, 0, 3, 8},
  };
  ASSERT_EQ(p.frames.size(), static_cast<size_t>(HandSheet::kCount));
  for (int i = 0; i < HandSheet::kCount; ++i) {
    const PackedRect& r = p.frames[i];
    const Want& w = want[i];
    EXPECT_EQ(r.cell_x, w.cx) << "frame " << i;
    EXPECT_EQ(r.cell_y, w.cy) << "frame " << i;
    EXPECT_EQ(r.x, w.x) << "frame " << i;
    EXPECT_EQ(r.y, w.y) << "frame " << i;
    EXPECT_EQ(r.w, w.w) << "frame " << i;
    EXPECT_EQ(r.h, w.h) << "frame " << i;
  }
}

TEST(Packing, PackedSheetHoldsEveryFramesPixelsAndNothingElse) {
  HandSheet s;
  PackedSheet p = Pack(s);
  ASSERT_EQ(p.pixels.size(), static_cast<size_t>(p.width) * p.height);
  std::vector<bool> used(p.pixels.size(), false);
  size_t inkSeen = 0;
  for (int i = 0; i < HandSheet::kCount; ++i) {
    const PackedRect& r = p.frames[i];
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x) {
        const size_t at = static_cast<size_t>(r.y + y) * p.width + r.x + x;
        EXPECT_FALSE(used[at]) << "rectangles overlap at " << r.x + x << ", " << r.y + y;
        used[at] = true;
        EXPECT_EQ(p.pixels[at], s.At(i, r.cell_x + x, r.cell_y + y)) << "frame " << i << " at " << x << ", " << y;
        inkSeen += p.pixels[at] != 0;
      }
  }
  EXPECT_EQ(inkSeen, 8u) << "every ink pixel of the hand-made sheet is in the packed one";
  for (size_t k = 0; k < p.pixels.size(); ++k)
    if (!used[k]) EXPECT_EQ(p.pixels[k], 0u) << "pixel " << k << " outside every rectangle";
}

TEST(Packing, FrameTableListsEveryFrameInOrder) {
  HandSheet s;
  PackedSheet p = Pack(s);
  EXPECT_EQ(assetgen::frame_table_text(p, 8, 8),
            "zorbel-frames 1\n"
            "cell 8 8 5\n"
            "1 2 4 0 5 5\n"
            "0 0 0 0 0 0\n"
            "0 0 0 9 8 3\n"
            "5 5 9 9 3 3\n"
            "2 0 0 0 3 8\n");
  EXPECT_EQ(assetgen::frame_table_name("hat-hd2.png"), "hat-hd2.frames");
}

TEST(Packing, NoSheetWhenTheRectanglesDoNotFitTheLargestSide) {
  HandSheet s;
  // 8 pixels a side holds frame 4 (8 high) but not all four rectangles.
  PackedSheet p = Pack(s, 8);
  EXPECT_EQ(p.width, 0);
  EXPECT_TRUE(p.pixels.empty());
}
