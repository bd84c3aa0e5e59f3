// Sheets without their empty space: each frame's ink rectangle packed into a
// compact sheet, and the frame table that tells the game's loader where each
// frame's rectangle came from and where it now sits.
//
// A frame's rectangle is its ink box (the smallest box of pixels whose alpha
// is not zero) grown by one transparent pixel on every side where its cell has
// room, so that a quad drawn over the rectangle covers every pixel the whole
// cell's quad would have drawn ink on. Rectangles are placed on shelves,
// tallest first, one pixel apart, in the smallest power-of-two sheet that
// holds them (texture coordinates then stay exact binary fractions). A frame
// without ink has an empty rectangle and takes no space.
//
// The frame table is ASCII text, one record per line:
//
//   zorbel-frames 1
//   cell <frame width> <frame height> <frame count>
//   <cell x> <cell y> <sheet x> <sheet y> <width> <height>   (once per frame, in frame order)
//
// where (cell x, cell y) is the rectangle's top-left corner inside the frame's
// cell and (sheet x, sheet y) its place in the packed sheet, all in pixels of
// that sheet's art scale. An empty frame reads "0 0 0 0 0 0". The generator
// writes it beside the packed picture, with ".frames" in place of ".png".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct PackedRect {
  int cell_x = 0, cell_y = 0;  // top-left inside the frame cell
  int x = 0, y = 0;            // top-left inside the packed sheet
  int w = 0, h = 0;            // 0 by 0 for a frame without ink
};

struct PackedSheet {
  int width = 0, height = 0;      // 0 when the rectangles fit no sheet of the allowed size
  std::vector<uint32_t> pixels;   // width * height pixels, in the source's pixel format
  std::vector<PackedRect> frames;  // one per frame, in frame order
};

// Packs `count` frames of frame_w by frame_h pixels, laid out `columns` to a
// row from the top left of `pixels` (rows `stride` pixels apart, alpha in
// the top byte as Cairo's ARGB32 keeps it), into a sheet no side of which
// exceeds max_side.
PackedSheet pack_frames(const uint32_t* pixels, int stride, int frame_w, int frame_h, int columns,
                        int count, int max_side);

// The frame table of a packed sheet, in the text form above.
std::string frame_table_text(const PackedSheet& sheet, int frame_w, int frame_h);

// "x.png" to "x.frames".
std::string frame_table_name(const std::string& png_name);

}  // namespace assetgen
