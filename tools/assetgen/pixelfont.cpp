/*
 * Builds a bitmap pixel font in memory once, answers per-cell ink queries on it, and draws text
 * with it through Cairo. Font's constructor fills the glyphs in four ordered steps: five-cell rows
 * for codes 32..159, hand-drawn glyphs for other codes, copies of glyphs already built, and
 * letters composed from a built base glyph plus a diacritical mark. Later steps read what earlier
 * ones stored, so the order matters. Every code reaches its bitmap through glyphset::FrameOf, and
 * codes with no frame are skipped when building and read as blank when queried. glyph_pixel,
 * glyph_ink_columns and pixel_text all read the single Font that font() builds.
 */
#include "tools/assetgen/pixelfont.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/glyph_set.h"

namespace assetgen {
namespace {

// One entry per code from 32 to 159: rows of five cells separated by '/',
// '#' for ink. Missing trailing rows are empty.
const char* const kGlyphs[128] = {
    "",                                                          // 32 space
    "..#../..#../..#../..#../..#../...../..#..",                 // !
    ".#.#./.#.#./.#.#.",                                         // "
    ".#.#./.#.#./#####/.#.#./#####/.#.#./.#.#.",                 // #
    "..#../.####/#.#../.###./..#.#/####./..#..",                 // $
    "##..#/##..#/...#./..#../.#.../#..##/#..##",                 // %
    ".##../#..#./#.#../.#.../#.#.#/#..#./.##.#",                 // &
    "..#../..#../.#...",                                         // '
    "...#./..#../.#.../.#.../.#.../..#../...#.",                 // (
    ".#.../..#../...#./...#./...#./..#../.#...",                 // )
    "...../..#../#.#.#/.###./#.#.#/..#..",                       // *
    "...../..#../..#../#####/..#../..#..",                       // +
    "...../...../...../...../...../.##../.##../..#../.#...",     // ,
    "...../...../...../#####",                                   // -
    "...../...../...../...../...../.##../.##..",                 // .
    "....#/....#/...#./..#../.#.../#..../#....",                 // /
    ".###./#...#/#..##/#.#.#/##..#/#...#/.###.",                 // 0
    "..#../.##../..#../..#../..#../..#../.###.",                 // 1
    ".###./#...#/....#/...#./..#../.#.../#####",                 // 2
    "#####/...#./..#../...#./....#/#...#/.###.",                 // 3
    "...#./..##./.#.#./#..#./#####/...#./...#.",                 // 4
    "#####/#..../####./....#/....#/#...#/.###.",                 // 5
    "..##./.#.../#..../####./#...#/#...#/.###.",                 // 6
    "#####/....#/...#./..#../.#.../.#.../.#...",                 // 7
    ".###./#...#/#...#/.###./#...#/#...#/.###.",                 // 8
    ".###./#...#/#...#/.####/....#/...#./.##..",                 // 9
    "...../.##../.##../...../.##../.##..",                       // :
    "...../.##../.##../...../.##../.##../..#../.#...",           // ;
    "...#./..#../.#.../#..../.#.../..#../...#.",                 // <
    "...../...../#####/...../#####",                             // =
    ".#.../..#../...#./....#/...#./..#../.#...",                 // >
    ".###./#...#/....#/...#./..#../...../..#..",                 // ?
    ".###./#...#/#.###/#.#.#/#.###/#..../.####",                 // @
    ".###./#...#/#...#/#####/#...#/#...#/#...#",                 // A
    "####./#...#/#...#/####./#...#/#...#/####.",                 // B
    ".###./#...#/#..../#..../#..../#...#/.###.",                 // C
    "####./#...#/#...#/#...#/#...#/#...#/####.",                 // D
    "#####/#..../#..../####./#..../#..../#####",                 // E
    "#####/#..../#..../####./#..../#..../#....",                 // F
    ".###./#...#/#..../#.###/#...#/#...#/.####",                 // G
    "#...#/#...#/#...#/#####/#...#/#...#/#...#",                 // H
    ".###./..#../..#../..#../..#../..#../.###.",                 // I
    "..###/...#./...#./...#./...#./#..#./.##..",                 // J
    "#...#/#..#./#.#../##.../#.#../#..#./#...#",                 // K
    "#..../#..../#..../#..../#..../#..../#####",                 // L
    "#...#/##.##/#.#.#/#.#.#/#...#/#...#/#...#",                 // M
    "#...#/#...#/##..#/#.#.#/#..##/#...#/#...#",                 // N
    ".###./#...#/#...#/#...#/#...#/#...#/.###.",                 // O
    "####./#...#/#...#/####./#..../#..../#....",                 // P
    ".###./#...#/#...#/#...#/#.#.#/#..#./.##.#",                 // Q
    "####./#...#/#...#/####./#.#../#..#./#...#",                 // R
    ".####/#..../#..../.###./....#/....#/####.",                 // S
    "#####/..#../..#../..#../..#../..#../..#..",                 // T
    "#...#/#...#/#...#/#...#/#...#/#...#/.###.",                 // U
    "#...#/#...#/#...#/#...#/#...#/.#.#./..#..",                 // V
    "#...#/#...#/#...#/#.#.#/#.#.#/#.#.#/.#.#.",                 // W
    "#...#/#...#/.#.#./..#../.#.#./#...#/#...#",                 // X
    "#...#/#...#/.#.#./..#../..#../..#../..#..",                 // Y
    "#####/....#/...#./..#../.#.../#..../#####",                 // Z
    ".###./.#.../.#.../.#.../.#.../.#.../.###.",                 // [
    "#..../#..../.#.../..#../...#./....#/....#",                 // backslash
    ".###./...#./...#./...#./...#./...#./.###.",                 // ]
    "..#../.#.#./#...#",                                         // ^
    "...../...../...../...../...../...../...../#####",           // _
    ".#.../..#..",                                               // `
    "...../...../.###./....#/.####/#...#/.####",                 // a
    "#..../#..../####./#...#/#...#/#...#/####.",                 // b
    "...../...../.###./#..../#..../#...#/.###.",                 // c
    "....#/....#/.####/#...#/#...#/#...#/.####",                 // d
    "...../...../.###./#...#/#####/#..../.###.",                 // e
    "..##./.#..#/.#.../###../.#.../.#.../.#...",                 // f
    "...../...../.####/#...#/#...#/#...#/.####/....#/.###.",     // g
    "#..../#..../#.##./##..#/#...#/#...#/#...#",                 // h
    "..#../...../.##../..#../..#../..#../.###.",                 // i
    "...#./...../..##./...#./...#./...#./...#./#..#./.##..",     // j
    "#..../#..../#..#./#.#../##.../#.#../#..#.",                 // k
    ".##../..#../..#../..#../..#../..#../.###.",                 // l
    "...../...../##.#./#.#.#/#.#.#/#.#.#/#.#.#",                 // m
    "...../...../#.##./##..#/#...#/#...#/#...#",                 // n
    "...../...../.###./#...#/#...#/#...#/.###.",                 // o
    "...../...../####./#...#/#...#/#...#/####./#..../#....",     // p
    "...../...../.####/#...#/#...#/#...#/.####/....#/....#",     // q
    "...../...../#.##./##..#/#..../#..../#....",                 // r
    "...../...../.####/#..../.###./....#/####.",                 // s
    ".#.../.#.../###../.#.../.#.../.#..#/..##.",                 // t
    "...../...../#...#/#...#/#...#/#..##/.##.#",                 // u
    "...../...../#...#/#...#/#...#/.#.#./..#..",                 // v
    "...../...../#...#/#...#/#.#.#/#.#.#/.#.#.",                 // w
    "...../...../#...#/.#.#./..#../.#.#./#...#",                 // x
    "...../...../#...#/#...#/#...#/#...#/.####/....#/.###.",     // y
    "...../...../#####/...#./..#../.#.../#####",                 // z
    "...#./..#../..#../.#.../..#../..#../...#.",                 // {
    "..#../..#../..#../..#../..#../..#../..#..",                 // |
    ".#.../..#../..#../...#./..#../..#../.#...",                 // }
    "...../...../.#.../#.#.#/...#.",                             // ~
    "#####/#...#/#...#/#...#/#...#/#...#/#####",                 // 127 box
    "...../..#../.#.../#####/.#.../..#..",                       // 128 arrow left
    "...../..#../...#./#####/...#./..#..",                       // 129 arrow right
    "..#../.###./#.#.#/..#../..#../..#..",                       // 130 arrow up
    "..#../..#../..#../#.#.#/.###./..#..",                       // 131 arrow down
    "...../.#.#./#####/#####/.###./..#..",                       // 132 heart
    "..#../..#../#####/.###./.#.#./#...#",                       // 133 star
    "..###/..#.#/..#../..#../###../###..",                       // 134 note
    "...../....#/...#./#.#../.#...",                             // 135 check
    "...../#...#/.#.#./..#../.#.#./#...#",                       // 136 cross
    ".###./#...#/##.##/#...#/#.#.#/##.##/.###.",                 // 137 smile
    "...../...../.###./.###./.###.",                             // 138 dot
    "...../.###./#...#/#...#/#...#/.###.",                       // 139 ring
    "...../#####/#####/#####/#####/#####",                       // 140 block
    "...../#####/#...#/#...#/#...#/#####",                       // 141 square
    "..#../.###./#####/.###./..#..",                             // 142 diamond
    "...../..#../.###./#####",                                   // 143 triangle
    "..#../..##./..###/..##./..#..",                            // 144 play
    "...../##.##/##.##/##.##/##.##",                             // 145 pause
    "#..../##.../###../####./###../##.../#....",                 // 146 pointer
    "..#../.###./#.#.#/#.#.#/#...#/.###.",                       // 147 power
    "...#./..##./####./####./####./..##./...#.",                 // 148 speaker
    ".###./#...#/...#./..#../..#../...../..#..",                 // 149 question
    "..#../..#../..#../..#../...../..#..",                       // 150 exclamation
    ".###./#####/#####/#####/.###.",                             // 151 peg
    "#.#.#/.#.#./#.#.#/.#.#./#.#.#/.#.#./#.#.#",                 // 152 checker
    "#...#/.#.#./..#../.#.#./#...#",                             // 153 times
    "...../..#../...../#####/...../..#..",                       // 154 divide
    "..#../.###./..#../...../.###.",                             // 155 plus-minus
    ".###./#..../.###./#...#/.###./....#/.###.",                 // 156 section
    ".##../#..#./.##..",                                         // 157 degree
    ".###./#.#.#/#.#.#/.###./..#../..#../..#..",                 // 158 key
    "#####/#.#.#/#####/#.#.#/#####",                             // 159 grid
};


// Glyphs drawn by hand outside 32..159: the code, the glyph row of the first
// string row, and rows of five cells (columns 0..4) or seven cells (columns
// -1..5) separated by '/', '#' for ink.
struct HandGlyph {
  // The code point the glyph is stored under. Font::put drops it if glyphset::FrameOf gives it no
  // frame.
  int code;
  // Negative values start the glyph above row 0, and large ones start it low. Cells that fall
  // outside the bitmap's rows are dropped by Bitmap::set.
  int top;
  // A row of exactly seven characters starts at column -1, and a row of any other length starts at
  // column 0. An empty string yields a glyph with no ink.
  const char* rows;
};

// Applied after kGlyphs, so any frame also filled there is replaced. kSame and kComposed read some
// of these glyphs, such as 0x0110 and the Cyrillic bases, so they must stay here.
const HandGlyph kHand[] = {
    // Latin-1 punctuation and symbols
    {0x00A0, 0, ""},                                                    // no-break space
    {0x00A1, 2, "..#../...../..#../..#../..#../..#../..#.."},           // inverted !
    {0x00A2, 1, "..#../.####/#.#../#.#../.####/..#.."},                 // cent
    {0x00A3, 0, "..##./.#..#/.#.../###../.#.../.#.../#####"},           // pound
    {0x00A4, 1, "#...#/.###./.#.#./.###./#...#"},                       // currency
    {0x00A5, 0, "#...#/.#.#./..#../#####/..#../#####/..#.."},           // yen
    {0x00A6, 0, "..#../..#../..#../...../..#../..#../..#.."},           // broken bar
    {0x00A8, 0, ".#.#."},                                               // diaeresis
    {0x00A9, 0, ".###./#...#/#.###/##..#/#.###/#...#/.###."},           // copyright
    {0x00AA, 0, ".###./....#/.####/#...#/.####/...../#####"},           // ordinal a
    {0x00AB, 2, "..#.#/.#.#./#.#../.#.#./..#.#"},                       // left guillemet
    {0x00AC, 2, "#####/....#/....#"},                                   // not
    {0x00AE, 0, ".###./#...#/###.#/##.##/###.#/##.##/.###."},           // registered
    {0x00AF, 0, "#####"},                                               // macron
    {0x00B2, 0, ".##../#..#./..#../.#.../####."},                       // superscript 2
    {0x00B3, 0, "###../...#./.##../...#./###.."},                       // superscript 3
    {0x00B4, 0, "...#./..#.."},                                         // acute
    {0x00B5, 2, "#...#/#...#/#...#/#..##/###.#/#..../#...."},           // micro
    {0x00B6, 0, ".####/###.#/###.#/.##.#/..#.#/..#.#/..#.#"},           // pilcrow
    {0x00B7, 3, ".##../.##.."},                                         // middle dot
    {0x00B8, 7, "..#../.##.."},                                         // cedilla
    {0x00B9, 0, ".#.../##.../.#.../.#.../###.."},                       // superscript 1
    {0x00BA, 0, ".###./#...#/#...#/.###./...../#####"},                 // ordinal o
    {0x00BB, 2, "#.#../.#.#./..#.#/.#.#./#.#.."},                       // right guillemet
    {0x00BC, 0, "#...#/#..#./..#../.#.../#.#.#/..###/....#"},           // one quarter
    {0x00BD, 0, "#...#/#..#./..#../.#.../#.##./...#./..###"},           // one half
    {0x00BE, 0, "##..#/.#.#./###../.#.../#.#.#/..###/....#"},           // three quarters
    {0x00BF, 2, "..#../...../..#../.#.../#..../#...#/.###."},           // inverted ?
    {0x00D7, 1, "#...#/.#.#./..#../.#.#./#...#"},                       // multiplication
    // Latin letters that are not a base letter and a mark
    {0x00C6, 0, ".####/#.#../#.#../#####/#.#../#.#../#.###"},           // AE
    {0x00D8, 0, ".###./#..##/#.#.#/#.#.#/#.#.#/##..#/.###."},           // O slash
    {0x00DE, 0, "#..../####./#...#/#...#/####./#..../#...."},           // thorn
    {0x00DF, 0, ".###./#...#/#..#./#.#../#..#./#...#/#.##."},           // sharp s
    {0x00E6, 2, "##.#./..#.#/.####/#.#../.##.#"},                       // ae
    {0x00F0, 0, "..#.#/...#./..#.#/.####/#...#/#...#/.###."},           // eth
    {0x00F8, 2, ".###./#..##/#.#.#/##..#/.###."},                       // o slash
    {0x00FE, 0, "#..../#..../####./#...#/#...#/#...#/####./#..../#...."},  // thorn
    {0x010F, 0, "....#.#/....#.#/..###../.#..#../.#..#../.#..#../..###.."},  // d caron
    {0x0110, 0, "####./.#..#/.#..#/###.#/.#..#/.#..#/####."},           // D stroke
    {0x0111, 0, "..###/....#/.####/#...#/#...#/#...#/.####"},           // d stroke
    {0x0126, 0, "#...#/#####/#...#/#####/#...#/#...#/#...#"},           // H stroke
    {0x0127, 0, "#..../###../#..../#.##./##..#/#...#/#...#"},           // h stroke
    {0x0131, 2, ".##../..#../..#../..#../.###."},                       // dotless i
    {0x0132, 0, "#..##/#...#/#...#/#...#/#...#/#.#.#/#.##."},           // IJ
    {0x0133, 0, "#..#./...../#..#./#..#./#..#./#..#./#..#./...#./.##.."},  // ij
    {0x0138, 2, "#...#/#..#./###../#..#./#...#"},                       // kra
    {0x013D, 0, "#..#./#..#./#..../#..../#..../#..../#####"},           // L caron
    {0x013E, 0, ".##.#/..#.#/..#../..#../..#../..#../.###."},           // l caron
    {0x013F, 0, "#..../#..../#..../#..#./#..../#..../#####"},           // L middle dot
    {0x0140, 0, ".##../..#../..#../..#.#/..#../..#../.###."},           // l middle dot
    {0x0141, 0, ".#.../.#.../.#.#./.##../##.../.#.../.####"},           // L stroke
    {0x0142, 0, ".##../..#../..##./.##../..#../..#../.###."},           // l stroke
    {0x0149, -1, ".#.../.#.../...../#.##./##..#/#...#/#...#/#...#"},    // 'n
    {0x014A, 0, "#.##./##..#/#...#/#...#/#...#/#...#/#...#/....#/..##."},  // Eng
    {0x014B, 2, "#.##./##..#/#...#/#...#/#...#/....#/..##."},           // eng
    {0x0152, 0, ".####/#.#../#.#../#.###/#.#../#.#../.####"},           // OE
    {0x0153, 2, ".#.#./#.#.#/#.###/#.#../.#.##"},                       // oe
    {0x0165, 0, ".#.#./.#.#./###../.#.../.#.../.#..#/..##."},           // t caron
    {0x0166, 0, "#####/..#../..#../.###./..#../..#../..#.."},           // T stroke
    {0x0167, 0, ".#.../.#.../###../.#.../###../.#..#/..##."},           // t stroke
    {0x017F, 0, "..##./.#.../.#.../.#.../.#.../.#.../.#..."},           // long s
    // Cyrillic capitals that are not Latin look-alikes
    {0x0402, 0, "###../.#.../.###./.#..#/.#..#/.#..#/.#..#/....#/...#."},  // Dje
    {0x0404, 0, ".###./#...#/#..../####./#..../#...#/.###."},           // Ukrainian Ie
    {0x0409, 0, ".##../#.#../#.#../#.###/#.#.#/#.#.#/#.##."},           // Lje
    {0x040A, 0, "#.#../#.#../#.#../####./#.#.#/#.#.#/#.##."},           // Nje
    {0x040B, 0, "###../.#.../.###./.#..#/.#..#/.#..#/.#..#"},           // Tshe
    {0x040F, 0, "#...#/#...#/#...#/#...#/#...#/#...#/#####/..#.."},     // Dzhe
    {0x0411, 0, "#####/#..../#..../####./#...#/#...#/####."},           // Be
    {0x0413, 0, "#####/#..../#..../#..../#..../#..../#...."},           // Ghe
    {0x0414, 0, ".###./.#.#./.#.#./.#.#./.#.#./.#.#./#####/#...#"},     // De
    {0x0416, 0, "#.#.#/#.#.#/.###./..#../.###./#.#.#/#.#.#"},           // Zhe
    {0x0417, 0, ".###./#...#/....#/..##./....#/#...#/.###."},           // Ze
    {0x0418, 0, "#...#/#...#/#..##/#.#.#/##..#/#...#/#...#"},           // I
    {0x041B, 0, "..###/.#..#/.#..#/.#..#/.#..#/.#..#/#...#"},           // El
    {0x041F, 0, "#####/#...#/#...#/#...#/#...#/#...#/#...#"},           // Pe
    {0x0423, 0, "#...#/#...#/#...#/.####/....#/#...#/.###."},           // U
    {0x0424, 0, "..#../.###./#.#.#/#.#.#/#.#.#/.###./..#.."},           // Ef
    {0x0426, 0, "#...#/#...#/#...#/#...#/#...#/#...#/#####/....#"},     // Tse
    {0x0427, 0, "#...#/#...#/#...#/.####/....#/....#/....#"},           // Che
    {0x0428, 0, "#.#.#/#.#.#/#.#.#/#.#.#/#.#.#/#.#.#/#####"},           // Sha
    {0x0429, 0, "#.#.#/#.#.#/#.#.#/#.#.#/#.#.#/#.#.#/#####/....#"},     // Shcha
    {0x042A, 0, "##.../.#.../.#.../.###./.#..#/.#..#/.###."},           // hard sign
    {0x042B, 0, "#...#/#...#/#...#/##..#/#.#.#/#.#.#/##..#"},           // Yeru
    {0x042C, 0, "#..../#..../#..../####./#...#/#...#/####."},           // soft sign
    {0x042D, 0, ".###./#...#/....#/.####/....#/#...#/.###."},           // E
    {0x042E, 0, "#..#./#.#.#/#.#.#/###.#/#.#.#/#.#.#/#..#."},           // Yu
    {0x042F, 0, ".####/#...#/#...#/.####/..#.#/.#..#/#...#"},           // Ya
    {0x0490, -1, "....#/#####/#..../#..../#..../#..../#..../#...."},    // Ghe upturn
    // Cyrillic small letters that are not Latin look-alikes
    {0x0431, 0, "..###/.#.../#..../####./#...#/#...#/.###."},           // be
    {0x0432, 2, "####./#...#/####./#...#/####."},                       // ve
    {0x0433, 2, "#####/#..../#..../#..../#...."},                       // ghe
    {0x0434, 2, ".###./.#.#./.#.#./.#.#./#####/#...#"},                 // de
    {0x0436, 2, "#.#.#/#.#.#/.###./#.#.#/#.#.#"},                       // zhe
    {0x0437, 2, ".###./#...#/..##./#...#/.###."},                       // ze
    {0x0438, 2, "#...#/#..##/#.#.#/##..#/#...#"},                       // i
    {0x043A, 2, "#..#./#.#../##.../#.#../#..#."},                       // ka
    {0x043B, 2, "..###/.#..#/.#..#/.#..#/#...#"},                       // el
    {0x043C, 2, "#...#/##.##/#.#.#/#...#/#...#"},                       // em
    {0x043D, 2, "#...#/#...#/#####/#...#/#...#"},                       // en
    {0x043F, 2, "#####/#...#/#...#/#...#/#...#"},                       // pe
    {0x0442, 2, "#####/..#../..#../..#../..#.."},                       // te
    {0x0444, 0, "..#../..#../.###./#.#.#/#.#.#/#.#.#/.###./..#../..#.."},  // ef
    {0x0446, 2, "#...#/#...#/#...#/#...#/#####/....#"},                 // tse
    {0x0447, 2, "#...#/#...#/.####/....#/....#"},                       // che
    {0x0448, 2, "#.#.#/#.#.#/#.#.#/#.#.#/#####"},                       // sha
    {0x0449, 2, "#.#.#/#.#.#/#.#.#/#.#.#/#####/....#"},                 // shcha
    {0x044A, 2, "##.../.#.../.###./.#..#/.###."},                       // hard sign
    {0x044B, 2, "#...#/#...#/##..#/#.#.#/##..#"},                       // yeru
    {0x044C, 2, "#..../#..../####./#...#/####."},                       // soft sign
    {0x044D, 2, ".###./#...#/..###/#...#/.###."},                       // e
    {0x044E, 2, "#..#./#.#.#/###.#/#.#.#/#..#."},                       // yu
    {0x044F, 2, ".####/#...#/.####/.#..#/#...#"},                       // ya
    {0x0452, 0, "#..../###../#..../#.##./##..#/#...#/#...#/....#/...#."},  // dje
    {0x0454, 2, ".###./#...#/###../#...#/.###."},                       // Ukrainian ie
    {0x0459, 2, ".##../#.#../#.##./#.#.#/#.##."},                       // lje
    {0x045A, 2, "#.#../#.#../####./#.#.#/#.##."},                       // nje
    {0x045B, 0, "#..../###../#..../####./#...#/#...#/#...#"},           // tshe
    {0x045F, 2, "#...#/#...#/#...#/#...#/#####/..#.."},                 // dzhe
    {0x0491, 1, "....#/#####/#..../#..../#..../#...."},                 // ghe upturn
    // Typographic punctuation
    {0x2013, 3, ".######"},                                             // en dash
    {0x2014, 3, "#######"},                                             // em dash
    {0x2018, 0, "..#../.#.../.##.."},                                   // left single quote
    {0x2019, 0, ".##../..#../.#..."},                                   // right single quote
    {0x201A, 6, ".##../..#../.#..."},                                   // low single quote
    {0x201C, 0, ".#..#/#..#./##.##"},                                   // left double quote
    {0x201D, 0, "##.##/.#..#/#..#."},                                   // right double quote
    {0x201E, 6, "##.##/.#..#/#..#."},                                   // low double quote
    {0x2026, 6, "#.#.#"},                                               // ellipsis
    {0x20AC, 0, "..###/.#.../####./.#.../####./.#.../..###"},           // euro
    {0x2116, 0, "#..#.##/##.#.##/#.##.../#..#.##/#..#.../#..#.../#..#..."},  // numero
};

// Characters drawn exactly as another: symbols the game font already has
// among 128..159, the soft hyphen, Ð as Đ, and Cyrillic letters that look
// like Latin ones.
const int kSame[][2] = {
    {0x00A7, 156}, {0x00AD, '-'}, {0x00B0, 157}, {0x00B1, 155}, {0x00F7, 154},
    {0x00D0, 0x0110},
    {0x0405, 'S'}, {0x0406, 'I'}, {0x0408, 'J'}, {0x0410, 'A'}, {0x0412, 'B'},
    {0x0415, 'E'}, {0x041A, 'K'}, {0x041C, 'M'}, {0x041D, 'H'}, {0x041E, 'O'},
    {0x0420, 'P'}, {0x0421, 'C'}, {0x0422, 'T'}, {0x0425, 'X'},
    {0x0430, 'a'}, {0x0435, 'e'}, {0x043E, 'o'}, {0x0440, 'p'}, {0x0441, 'c'},
    {0x0443, 'y'}, {0x0445, 'x'}, {0x0455, 's'}, {0x0456, 'i'}, {0x0458, 'j'},
};

// Diacritical marks, as rows of five cells from the top. The tilde and the
// breve end in a blank row: their bottom row is as wide as a letter's top,
// and without a gap the two would merge into a box.
enum Mark {
  // Enumerator values index kMarkRows, so both lists must keep the same order.
  kAcute, kGrave, kCircumflex, kCaron, kDiaeresis, kTilde, kMacron, kBreve, kRing,
  kDotAbove, kDoubleAcute, kTurnedComma,  // above
  // The constructor places a mark below whenever mark >= kCedilla, so the below marks must stay
  // last.
  kCedilla, kOgonek, kCommaBelow,         // below
};
// One string per Mark, in enum order. A mark's height is its count of '/' plus one, so the
// trailing "/....." of tilde and breve adds a blank row that raises the ink by one row.
const char* const kMarkRows[] = {
    "...#./..#..", ".#.../..#..", "..#../.#.#.", ".#.#./..#..", ".#.#.", ".##.#/#..#./.....",
    ".###.", "#...#/.###./.....", "..#../.#.#./..#..", "..#..", "..#.#/.#.#.", "..#../.##..",
    "..#../.##..", "...#./...##", "..#../.#...",
};

// A base letter and a mark. Marks above sit over the x-height of small
// letters (their lowest row 1, a one-row mark on row 0 like the dot of i)
// and over the cap top of capitals and of small letters with an ascender
// (lowest row -1, a one-row mark on row -2); a mark's blank last row counts
// as one of its rows. Marks below take rows 7..8.
// `dotless` drops the dot of i and j.
struct Composed {
  // The code the composed glyph is stored under.
  int code;
  // The code of a glyph already built, possibly a hand glyph such as a Cyrillic letter, since
  // kHand is applied before this table.
  int base;
  // The mark is ORed over the base, so base ink under the mark stays.
  Mark mark;
  // When set, rows kGlyphTop..1 of the base are cleared before placement. This removes the dot and
  // makes the letter count as a small letter.
  bool dotless;
};

// Example: for 0x00E1, base 'a' has no ink above row 2 and the acute has 2 rows, so top = 1 - 2 +
// 1 = 0. For 0x00C1, 'A' has ink on row 0, so lowest is -1 and top = -1 - 2 + 1 = -2.
const Composed kComposed[] = {
    {0x00C0, 'A', kGrave, false},       {0x00C1, 'A', kAcute, false},
    {0x00C2, 'A', kCircumflex, false},  {0x00C3, 'A', kTilde, false},
    {0x00C4, 'A', kDiaeresis, false},   {0x00C5, 'A', kRing, false},
    {0x00C7, 'C', kCedilla, false},     {0x00C8, 'E', kGrave, false},
    {0x00C9, 'E', kAcute, false},       {0x00CA, 'E', kCircumflex, false},
    {0x00CB, 'E', kDiaeresis, false},   {0x00CC, 'I', kGrave, false},
    {0x00CD, 'I', kAcute, false},       {0x00CE, 'I', kCircumflex, false},
    {0x00CF, 'I', kDiaeresis, false},   {0x00D1, 'N', kTilde, false},
    {0x00D2, 'O', kGrave, false},       {0x00D3, 'O', kAcute, false},
    {0x00D4, 'O', kCircumflex, false},  {0x00D5, 'O', kTilde, false},
    {0x00D6, 'O', kDiaeresis, false},   {0x00D9, 'U', kGrave, false},
    {0x00DA, 'U', kAcute, false},       {0x00DB, 'U', kCircumflex, false},
    {0x00DC, 'U', kDiaeresis, false},   {0x00DD, 'Y', kAcute, false},
    {0x00E0, 'a', kGrave, false},       {0x00E1, 'a', kAcute, false},
    {0x00E2, 'a', kCircumflex, false},  {0x00E3, 'a', kTilde, false},
    {0x00E4, 'a', kDiaeresis, false},   {0x00E5, 'a', kRing, false},
    {0x00E7, 'c', kCedilla, false},     {0x00E8, 'e', kGrave, false},
    {0x00E9, 'e', kAcute, false},       {0x00EA, 'e', kCircumflex, false},
    {0x00EB, 'e', kDiaeresis, false},   {0x00EC, 'i', kGrave, true},
    {0x00ED, 'i', kAcute, true},        {0x00EE, 'i', kCircumflex, true},
    {0x00EF, 'i', kDiaeresis, true},    {0x00F1, 'n', kTilde, false},
    {0x00F2, 'o', kGrave, false},       {0x00F3, 'o', kAcute, false},
    {0x00F4, 'o', kCircumflex, false},  {0x00F5, 'o', kTilde, false},
    {0x00F6, 'o', kDiaeresis, false},   {0x00F9, 'u', kGrave, false},
    {0x00FA, 'u', kAcute, false},       {0x00FB, 'u', kCircumflex, false},
    {0x00FC, 'u', kDiaeresis, false},   {0x00FD, 'y', kAcute, false},
    {0x00FF, 'y', kDiaeresis, false},
    {0x0100, 'A', kMacron, false},      {0x0101, 'a', kMacron, false},
    {0x0102, 'A', kBreve, false},       {0x0103, 'a', kBreve, false},
    {0x0104, 'A', kOgonek, false},      {0x0105, 'a', kOgonek, false},
    {0x0106, 'C', kAcute, false},       {0x0107, 'c', kAcute, false},
    {0x0108, 'C', kCircumflex, false},  {0x0109, 'c', kCircumflex, false},
    {0x010A, 'C', kDotAbove, false},    {0x010B, 'c', kDotAbove, false},
    {0x010C, 'C', kCaron, false},       {0x010D, 'c', kCaron, false},
    {0x010E, 'D', kCaron, false},       {0x0112, 'E', kMacron, false},
    {0x0113, 'e', kMacron, false},      {0x0114, 'E', kBreve, false},
    {0x0115, 'e', kBreve, false},       {0x0116, 'E', kDotAbove, false},
    {0x0117, 'e', kDotAbove, false},    {0x0118, 'E', kOgonek, false},
    {0x0119, 'e', kOgonek, false},      {0x011A, 'E', kCaron, false},
    {0x011B, 'e', kCaron, false},       {0x011C, 'G', kCircumflex, false},
    {0x011D, 'g', kCircumflex, false},  {0x011E, 'G', kBreve, false},
    {0x011F, 'g', kBreve, false},       {0x0120, 'G', kDotAbove, false},
    {0x0121, 'g', kDotAbove, false},    {0x0122, 'G', kCommaBelow, false},
    {0x0123, 'g', kTurnedComma, false}, {0x0124, 'H', kCircumflex, false},
    {0x0125, 'h', kCircumflex, false},  {0x0128, 'I', kTilde, false},
    {0x0129, 'i', kTilde, true},        {0x012A, 'I', kMacron, false},
    {0x012B, 'i', kMacron, true},       {0x012C, 'I', kBreve, false},
    {0x012D, 'i', kBreve, true},        {0x012E, 'I', kOgonek, false},
    {0x012F, 'i', kOgonek, false},      {0x0130, 'I', kDotAbove, false},
    {0x0134, 'J', kCircumflex, false},  {0x0135, 'j', kCircumflex, true},
    {0x0136, 'K', kCommaBelow, false},  {0x0137, 'k', kCommaBelow, false},
    {0x0139, 'L', kAcute, false},       {0x013A, 'l', kAcute, false},
    {0x013B, 'L', kCommaBelow, false},  {0x013C, 'l', kCommaBelow, false},
    {0x0143, 'N', kAcute, false},       {0x0144, 'n', kAcute, false},
    {0x0145, 'N', kCommaBelow, false},  {0x0146, 'n', kCommaBelow, false},
    {0x0147, 'N', kCaron, false},       {0x0148, 'n', kCaron, false},
    {0x014C, 'O', kMacron, false},      {0x014D, 'o', kMacron, false},
    {0x014E, 'O', kBreve, false},       {0x014F, 'o', kBreve, false},
    {0x0150, 'O', kDoubleAcute, false}, {0x0151, 'o', kDoubleAcute, false},
    {0x0154, 'R', kAcute, false},       {0x0155, 'r', kAcute, false},
    {0x0156, 'R', kCommaBelow, false},  {0x0157, 'r', kCommaBelow, false},
    {0x0158, 'R', kCaron, false},       {0x0159, 'r', kCaron, false},
    {0x015A, 'S', kAcute, false},       {0x015B, 's', kAcute, false},
    {0x015C, 'S', kCircumflex, false},  {0x015D, 's', kCircumflex, false},
    {0x015E, 'S', kCedilla, false},     {0x015F, 's', kCedilla, false},
    {0x0160, 'S', kCaron, false},       {0x0161, 's', kCaron, false},
    {0x0162, 'T', kCedilla, false},     {0x0163, 't', kCedilla, false},
    {0x0164, 'T', kCaron, false},       {0x0168, 'U', kTilde, false},
    {0x0169, 'u', kTilde, false},       {0x016A, 'U', kMacron, false},
    {0x016B, 'u', kMacron, false},      {0x016C, 'U', kBreve, false},
    {0x016D, 'u', kBreve, false},       {0x016E, 'U', kRing, false},
    {0x016F, 'u', kRing, false},        {0x0170, 'U', kDoubleAcute, false},
    {0x0171, 'u', kDoubleAcute, false}, {0x0172, 'U', kOgonek, false},
    {0x0173, 'u', kOgonek, false},      {0x0174, 'W', kCircumflex, false},
    {0x0175, 'w', kCircumflex, false},  {0x0176, 'Y', kCircumflex, false},
    {0x0177, 'y', kCircumflex, false},  {0x0178, 'Y', kDiaeresis, false},
    {0x0179, 'Z', kAcute, false},       {0x017A, 'z', kAcute, false},
    {0x017B, 'Z', kDotAbove, false},    {0x017C, 'z', kDotAbove, false},
    {0x017D, 'Z', kCaron, false},       {0x017E, 'z', kCaron, false},
    // Cyrillic
    {0x0400, 'E', kGrave, false},       {0x0401, 'E', kDiaeresis, false},
    {0x0403, 0x0413, kAcute, false},    {0x0407, 'I', kDiaeresis, false},
    {0x040C, 'K', kAcute, false},       {0x040D, 0x0418, kGrave, false},
    {0x040E, 0x0423, kBreve, false},    {0x0419, 0x0418, kBreve, false},
    {0x0439, 0x0438, kBreve, false},    {0x0450, 'e', kGrave, false},
    {0x0451, 'e', kDiaeresis, false},   {0x0453, 0x0433, kAcute, false},
    {0x0457, 'i', kDiaeresis, true},    {0x045C, 0x043A, kAcute, false},
    {0x045D, 0x0438, kGrave, false},    {0x045E, 'y', kBreve, false},
};

// Stored rows per glyph. Index y - kGlyphTop maps glyph row kGlyphTop to index 0.
constexpr int kRows = kGlyphH - kGlyphTop;  // rows -3..8

// One glyph: a bit per column (bit x - kGlyphLeft) in each row y - kGlyphTop.
struct Bitmap {
  // One byte per row, so at most eight columns fit. Value-initialised to zero, which is an inkless
  // glyph.
  std::array<uint8_t, kRows> row{};
  bool at(int x, int y) const {
    // Out-of-box coordinates read as blank instead of indexing past the array, so callers may
    // probe any x and y.
    if (x < kGlyphLeft || x > kGlyphRight || y < kGlyphTop || y >= kGlyphH) return false;
    // Column x is bit x - kGlyphLeft of its row's byte.
    return (row[y - kGlyphTop] >> (x - kGlyphLeft)) & 1;
  }
  void set(int x, int y) {
    // Cells outside the box are dropped silently. This is how parse and mark placement lose rows
    // above kGlyphTop or past the last row.
    if (x < kGlyphLeft || x > kGlyphRight || y < kGlyphTop || y >= kGlyphH) return;
    row[y - kGlyphTop] |= static_cast<uint8_t>(1u << (x - kGlyphLeft));
  }
  // True when every row from kGlyphTop up to, but not including, y is blank. The constructor asks
  // with y = 2 to tell small letters without an ascender from capitals and tall letters.
  bool empty_above(int y) const {
    for (int r = kGlyphTop; r < y; ++r)
      if (row[r - kGlyphTop]) return false;
    return true;
  }
};

// Rows of five cells (columns 0..4) or seven cells (columns -1..5) from row
// `top` down.
Bitmap parse(const char* p, int top) {
  // Starts blank, so an empty string gives a glyph with no ink, as for the space and the no-break
  // space.
  Bitmap b;
  int y = top;
  while (*p) {
    // Each row runs to the next '/' or to the string's end. Successive rows go to successive glyph
    // rows.
    const char* end = std::strchr(p, '/');
    const size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
    // The row length picks the column origin. Example: "#####" inks columns 0..4, while ".######"
    // (seven characters) starts at -1 and inks columns 0..5.
    const int x0 = n == 7 ? -1 : 0;
    for (size_t i = 0; i < n; ++i)
      if (p[i] == '#') b.set(x0 + static_cast<int>(i), y);
    // The last row has no '/', so the loop stops after drawing it. A trailing '/' instead leaves
    // an empty remainder that ends the loop at the while test.
    if (!end) break;
    p = end + 1;
    ++y;
  }
  return b;
}

// One Bitmap per glyphset frame. Every lookup goes through glyphset::FrameOf, so code-to-frame
// mapping lives in one place.
struct Font {
  // Sized to glyphset::kFrameCount up front, so frames that no table fills stay blank.
  std::vector<Bitmap> frames = std::vector<Bitmap>(glyphset::kFrameCount);

  // Returns a pointer into frames, or null for a code without a frame. The constructor reads bases
  // and copy sources through it.
  Bitmap* slot(int code) {
    const int f = glyphset::FrameOf(code);
    return f < 0 ? nullptr : &frames[static_cast<size_t>(f)];
  }
  // Replaces the frame's whole bitmap, so a later put to the same frame wins over an earlier one.
  void put(int code, const Bitmap& b) {
    const int f = glyphset::FrameOf(code);
    if (f < 0) return;
    frames[static_cast<size_t>(f)] = b;
  }

  Font() {
    // Step 1 fills the table glyphs from row 0. kGlyphs[code - 32] maps code 32 to index 0 and
    // code 159 to index 127.
    for (int code = 32; code <= 159; ++code) put(code, parse(kGlyphs[code - 32], 0));
    // Step 2 fills the hand glyphs, each starting at its own top row.
    for (const HandGlyph& h : kHand) put(h.code, parse(h.rows, h.top));
    // Step 3 copies glyphs by value, so each source must already be built. For example, 0x00D0
    // copies 0x0110 from step 2, and 0x00A7 copies code 156 from step 1.
    for (const auto& s : kSame) put(s[0], *slot(s[1]));
    // Step 4 runs last because a base may come from any earlier step.
    for (const Composed& c : kComposed) {
      // Works on a copy, so the base glyph itself is left unchanged.
      Bitmap b = *slot(c.base);
      if (c.dotless)
        for (int y = kGlyphTop; y < 2; ++y) b.row[y - kGlyphTop] = 0;
      // The mark is parsed from row 0 and shifted to top while it is merged.
      Bitmap mark = parse(kMarkRows[c.mark], 0);
      int height = 1;
      // The height counts every row, including a blank last row that parse leaves empty.
      // ".##.#/#..#./....." has two '/' and so height 3.
      for (const char* p = kMarkRows[c.mark]; *p; ++p) height += *p == '/';
      int top;
      // Below marks always take rows 7 and 8, whatever the base.
      if (c.mark >= kCedilla) {
        top = 7;
      } else {
        // If rows kGlyphTop..1 are empty, the base is a small letter and the mark ends on row 1.
        // Otherwise the mark ends on row -1.
        const int lowest = b.empty_above(2) ? 1 : -1;
        // A one-row mark sits a row above that lowest row, on row 0 or -2; taller marks end on it.
        // Example: tilde (height 3) over 'n' gives top -1 and fills rows -1..1, with row 1 blank.
        // Over 'N' it gives top -3.
        top = height == 1 ? lowest - 1 : lowest - height + 1;
      }
      // Mark cells are ORed into the base. Any that land outside the box are dropped by set.
      for (int y = 0; y < height; ++y)
        for (int x = kGlyphLeft; x <= kGlyphRight; ++x)
          if (mark.at(x, y)) b.set(x, top + y);
      // Stored under the composed code. A composed glyph can serve as a base only for entries
      // later in this table.
      put(c.code, b);
    }
  }
};

// Built on the first call and shared afterwards. C++ initialises a function-local static exactly
// once, even when the first calls race.
const Font& font() {
  static const Font f;
  return f;
}

}  // namespace

// Codes without a frame read blank everywhere, as do coordinates outside the glyph box.
bool glyph_pixel(long code, int x, int y) {
  const int f = glyphset::FrameOf(code);
  if (f < 0) return false;
  return font().frames[static_cast<size_t>(f)].at(x, y);
}

// Finds the leftmost and rightmost ink columns over all rows, including rows above 0 and below the
// baseline. Example: 'I', whose rows are ".###./..#../...", gives first 1 and last 3.
bool glyph_ink_columns(long code, int* first, int* last) {
  // Both bounds start past the opposite end, so the first ink cell moves both. With no ink, hi
  // stays below kGlyphLeft.
  int lo = kGlyphRight + 1, hi = kGlyphLeft - 1;
  for (int y = kGlyphTop; y < kGlyphH; ++y)
    for (int x = kGlyphLeft; x <= kGlyphRight; ++x)
      if (glyph_pixel(code, x, y)) {
        if (x < lo) lo = x;
        if (x > hi) hi = x;
      }
  // With no ink, the function returns false and leaves *first and *last untouched, as for the
  // space.
  if (hi < kGlyphLeft) return false;
  *first = lo;
  *last = hi;
  return true;
}

void pixel_text(cairo_t* cr, const std::string& text, double x, double y, double px, Rgb c,
                int advance) {
  // One colour serves the whole string, since every cell joins a single path.
  color(cr, c);
  double cx = x;
  // Iterates over bytes, so each byte of a multibyte UTF-8 sequence counts as its own code. Only
  // bytes 32..159 draw, and every byte still advances.
  for (unsigned char ch : text) {
    if (ch >= 32 && ch <= 159)
      for (int gy = 0; gy < kGlyphH; ++gy)
        for (int gx = 0; gx < kGlyphW; ++gx)
          if (glyph_pixel(ch, gx, gy)) cairo_rectangle(cr, cx + gx * px, y + gy * px, px, px);
    // The advance is in glyph cells scaled by px. Example: advance 6 at px 2 moves the pen 12
    // units.
    cx += advance * px;
  }
  // A single fill at the end paints every queued square at once.
  cairo_fill(cr);
}

}  // namespace assetgen
