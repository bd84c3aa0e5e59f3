// Frame painters for every picture of the data folder. Each takes a Cairo
// context already scaled to design units and clipped to the frame, and paints
// frame number `frame`.
#pragma once

#include <cairo.h>

namespace assetgen {

// The character and its clothes (128 by 128 frames, 64 per sheet).
constexpr int kWardrobePieces = 33;  // frames 0..32 of hat, top, pants, shoes
void paint_body(cairo_t* cr, int frame);
void paint_hat(cairo_t* cr, int frame);
void paint_top(cairo_t* cr, int frame);
void paint_pants(cairo_t* cr, int frame);
void paint_shoes(cairo_t* cr, int frame);

// Pegs (64 by 64).
void paint_peg(cairo_t* cr, int frame);

// Interface pictures.
void paint_icon(cairo_t* cr, int frame);       // 32 by 32
void paint_button(cairo_t* cr, int frame);     // 64 by 64
void paint_dpad(cairo_t* cr, int frame);       // 32 by 32
void paint_icade(cairo_t* cr, int frame);      // 64 by 64
void paint_studio_logo(cairo_t* cr, int frame);  // 256 by 256
void paint_testcard(cairo_t* cr, int frame);   // 256 by 256
void paint_title(cairo_t* cr, int frame);      // 256 by 128
void paint_part(cairo_t* cr, int frame);       // 8 by 8
void paint_badge(cairo_t* cr, int frame);      // 64 by 64

// Fonts: one 16 by 16 cell of the game font (the character
// glyphset::CodeOf(frame); blank past the last one), and one frame of the
// framework's default font strip (9 by 11, code 32 + frame).
void paint_font_cell(cairo_t* cr, int frame);
// Frames of the game font sheet: 16 to a row, 32 rows.
constexpr int kFontSheetFrames = 512;
void paint_default_font_frame(cairo_t* cr, int frame);

}  // namespace assetgen
