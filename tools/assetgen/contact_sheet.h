// The contact sheet: every frame of every picture at scale 1 with its index,
// plus the character dressed in each set of clothes and the feedback pegs at
// history-strip size, for reviewing the art at a glance.
#pragma once

#include <cairo.h>

#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/catalog.h"

namespace assetgen {

// `scale1` maps each picture's name to its rendered scale-1 sheet. Returns the
// PNG bytes (empty on failure).
std::vector<uint8_t> render_contact_sheet(const std::vector<ImageEntry>& catalog,
                                          const std::map<std::string, cairo_surface_t*>& scale1);

}  // namespace assetgen
