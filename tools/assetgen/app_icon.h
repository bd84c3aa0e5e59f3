// The application icon: four pegs of the game on the title menu's blue,
// drawn at any pixel size from one 256-unit design.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <cairo.h>

namespace assetgen {

// The design, in 256 by 256 units.
void paint_app_icon(cairo_t* cr);

// The icon at size by size pixels, as PNG bytes (empty on failure).
std::vector<uint8_t> app_icon_png(int size);

// The pixel sizes installed, and each one's place below an icon theme
// folder: "hicolor/48x48/apps/zorbel.png".
const std::vector<int>& app_icon_sizes();
std::string app_icon_file(int size);

}  // namespace assetgen
