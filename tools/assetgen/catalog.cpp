#include "tools/assetgen/catalog.h"

#include "framework/glyph_set.h"
#include "tools/assetgen/art.h"

namespace assetgen {

const std::vector<ImageEntry>& image_catalog() {
  static const std::vector<ImageEntry> list = {
      {"common/icons", {32, 32, 16}, paint_icon, true},
      {"common/Buttons", {64, 64, 19}, paint_button, true},
      {"common/dpad", {32, 32, 16}, paint_dpad, true},
      {"common/icade", {64, 64, 2}, paint_icade, true},
      {"common/NembLogo", {256, 256, 1}, paint_studio_logo, true},
      {"common/Testcard_Circle", {256, 256, 1}, paint_testcard, true},
      // 16 columns, so the first 128 frames (codes 32..159) keep their place
      // as the sheet grows downwards, and blank frames after the last glyph up
      // to a power-of-two height (512 units): the texture coordinates of every
      // glyph then stay exact binary fractions, a power of two apart from
      // those of the 128-frame sheet, and the GPU samples the same texels.
      {"fonts/editundo", {16, 16, kFontSheetFrames, 16}, paint_font_cell, true},
      {"logo", {256, 128, 1}, paint_title, true},
      {"parts", {8, 8, 16}, paint_part, true},
      {"BadgesA", {64, 64, 64}, paint_badge, true},
      {"pegs", {64, 64, 16}, paint_peg, true},
      // The character and its clothes: few frames used, little ink in each.
      {"body", {128, 128, 64}, paint_body, true, true},
      {"hat", {128, 128, 64}, paint_hat, true, true},
      {"top", {128, 128, 64}, paint_top, true, true},
      {"pants", {128, 128, 64}, paint_pants, true, true},
      {"shoes", {128, 128, 64}, paint_shoes, true, true},
      // The framework's default font: one row of 96 frames, each with an
      // empty column left and right (loaded with PadX).
      {"vexa_font", {9, 11, 96, 96}, paint_default_font_frame, false},
  };
  return list;
}

std::string scaled_file_name(const std::string& name, int scale) {
  if (scale == 2) return name + "-hd.png";
  if (scale == 4) return name + "-hd2.png";
  return name + ".png";
}

}  // namespace assetgen
