// The list of pictures in the data folder: file names, frame sizes and counts,
// and the painter of each frame.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen {

struct ImageEntry {
  std::string name;  // path below data/ without ".png" and the scale suffix
  Sheet sheet;       // frame size at scale 1
  FrameDraw paint;
  bool scaled;       // written at scales 1, 2 and 4 (name, name-hd, name-hd2)
  // Written without its empty space, with a frame table beside it
  // (tools/assetgen/pack.h).
  bool packed = false;
};

const std::vector<ImageEntry>& image_catalog();

// File name of an image at an art scale: "x.png", "x-hd.png" or "x-hd2.png".
std::string scaled_file_name(const std::string& name, int scale);

}  // namespace assetgen
