// Surfaces: premultiplication, texture set-up, the power-of-two fallback and
// release, observed through the OpenGL recorder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "graphics/gl_recorder.h"
#include "graphics/graphics.h"
#include "host/glfw/glfw_host.h"

namespace {

// Gives the surface its own malloc'd copy of the bytes, because the surface takes over the buffer
// and drops it once the texture is uploaded.
unsigned char* Copy(const std::vector<unsigned char>& bytes) {
  unsigned char* p = static_cast<unsigned char*>(std::malloc(bytes.size()));
  std::memcpy(p, bytes.data(), bytes.size());
  return p;
}

class Surface : public ::testing::Test {
 protected:
  GLRecorder rec;
};

struct PremultiplyCase {
  int depth;
  std::vector<unsigned char> in, out;
};

// Google Test calls this to name a failing case; the eight-byte depth 4 case prints as "depth 4, 2
// pixels".
void PrintTo(const PremultiplyCase& c, std::ostream* os) {
  *os << "depth " << c.depth << ", " << c.in.size() / c.depth << " pixels";
}

class Premultiply : public Surface, public ::testing::WithParamInterface<PremultiplyCase> {};

// Each case is one row of in.size()/depth pixels, so the texture is pixels x 1 and the texels can
// be compared whole.
TEST_P(Premultiply, UploadsPremultipliedTexels) {
  const PremultiplyCase& c = GetParam();
  int pixels = static_cast<int>(c.in.size()) / c.depth;
  gxtkSurface* s = new gxtkSurface(Copy(c.in), pixels, 1, c.depth);
  ASSERT_TRUE(s->OnUnsafeLoadComplete());
  EXPECT_EQ(s->pixels, nullptr) << "the pixel copy is freed after upload";
  const GLRecorder::Texture& t = rec.textures.at(s->texture);
  EXPECT_EQ(t.texels, c.out);
  EXPECT_EQ(t.uploads, 1);
  // Indexed by depth, so entry 0 is unused; the internal format must equal the upload format.
  const GLenum formats[5] = {0, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};
  EXPECT_EQ(t.format, formats[c.depth]);
  EXPECT_EQ(t.internalFormat, GLint(formats[c.depth]));
  // Alignment 1 is needed because rows of 1-, 2- or 3-byte texels need not start on 4-byte
  // boundaries.
  EXPECT_EQ(rec.unpackAlignment, 1);
}

// Colour is scaled by alpha/255: 200, 100, 50 at alpha 128 give 100, 50, 25; alpha 0 clears the
// colour; white at alpha 1 gives 1. Depth 2 scales luminance the same way. Depths 3 and 1 have no
// alpha and pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Depths, Premultiply,
    ::testing::Values(
        PremultiplyCase{4, {200, 100, 50, 128}, {100, 50, 25, 128}},
        PremultiplyCase{4, {200, 100, 50, 0, 9, 8, 7, 255}, {0, 0, 0, 0, 9, 8, 7, 255}},
        PremultiplyCase{4, {255, 255, 255, 1}, {1, 1, 1, 1}},
        PremultiplyCase{2, {200, 128, 255, 0, 77, 255}, {100, 128, 0, 0, 77, 255}},
        PremultiplyCase{3, {200, 100, 50}, {200, 100, 50}},
        PremultiplyCase{1, {200, 3}, {200, 3}}));

// When nothing is refused, the texture keeps the image's exact size and scales are 1/size: 1/100
// and 1/60.
TEST_F(Surface, TextureIsNearestAndClampedAtExactSize) {
  std::vector<unsigned char> px(100 * 60 * 4, 255);
  gxtkSurface* s = new gxtkSurface(Copy(px), 100, 60, 4);
  ASSERT_TRUE(s->OnUnsafeLoadComplete());
  ASSERT_NE(s->texture, 0u);
  const GLRecorder::Texture& t = rec.textures.at(s->texture);
  EXPECT_EQ(t.width, 100);
  EXPECT_EQ(t.height, 60);
  EXPECT_EQ(t.minFilter, GL_NEAREST);
  EXPECT_EQ(t.magFilter, GL_NEAREST);
  EXPECT_EQ(t.wrapS, GL_CLAMP_TO_EDGE);
  EXPECT_EQ(t.wrapT, GL_CLAMP_TO_EDGE);
  EXPECT_FLOAT_EQ(s->uScale, 1 / 100.0f);
  EXPECT_FLOAT_EQ(s->vScale, 1 / 60.0f);
  EXPECT_EQ(s->Width(), 100);
  EXPECT_EQ(s->Height(), 60);
  EXPECT_EQ(s->Loaded(), 1);
  EXPECT_EQ(rec.texImageCalls, 1);
}

struct FallbackCase {
  int width, height;
  int texWidth, texHeight;
};

void PrintTo(const FallbackCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << " -> " << c.texWidth << "x" << c.texHeight;
}

class PowerOfTwoFallback : public Surface, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(PowerOfTwoFallback, RefusedSizeIsRoundedUpToPowersOfTwo) {
  const FallbackCase& c = GetParam();
  // The surface retries once, with each side rounded up to a power of two; 100x60 becomes 128x64.
  rec.failTexImage = 1;  // the driver refuses the first allocation
  std::vector<unsigned char> px(static_cast<size_t>(c.width) * c.height * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i * 7 | 3);
  // Alpha 255 makes premultiplication a no-op, so the texels can be compared byte for byte with
  // px.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // opaque: texels equal the input
  gxtkSurface* s = new gxtkSurface(Copy(px), c.width, c.height, 4);
  ASSERT_TRUE(s->OnUnsafeLoadComplete());
  EXPECT_EQ(rec.texImageCalls, 2);
  const GLRecorder::Texture& t = rec.textures.at(s->texture);
  EXPECT_EQ(t.width, c.texWidth);
  EXPECT_EQ(t.height, c.texHeight);
  // The scales use the texture size, not the image size: a u of 100 pixels maps to 100/128, the
  // used corner only.
  EXPECT_FLOAT_EQ(s->uScale, 1.0f / c.texWidth);
  EXPECT_FLOAT_EQ(s->vScale, 1.0f / c.texHeight);
  EXPECT_EQ(s->Width(), c.width);
  EXPECT_EQ(s->Height(), c.height);
  // The image sits in the top-left corner of the larger texture.
  for (int y = 0; y < c.height; ++y) {
    // Texture rows are texWidth*4 bytes apart and input rows width*4. Only the first width*4 bytes
    // of each row are compared, so the padding is left unchecked.
    ASSERT_EQ(0, std::memcmp(&t.texels[static_cast<size_t>(y) * c.texWidth * 4], &px[static_cast<size_t>(y) * c.width * 4],
                             static_cast<size_t>(c.width) * 4))
        << "row " << y;
  }
}

// Sides that are already powers of two stay as they are (64, 1, 2); the others rise to the next
// one: 60 to 64, 3 to 4, 5 to 8, 129 to 256.
INSTANTIATE_TEST_SUITE_P(Sizes, PowerOfTwoFallback,
                         ::testing::Values(FallbackCase{100, 60, 128, 64}, FallbackCase{64, 64, 64, 64},
                                           FallbackCase{1, 3, 1, 4}, FallbackCase{5, 1, 8, 1},
                                           FallbackCase{129, 2, 256, 2}));

// A host whose GL takes every texture and stalls when asked for an error
// (WebGL): the renderer does not ask after making a texture's storage.
TEST_F(Surface, AHostThatDoesNotCheckNewTexturesIsNeverAskedForErrors) {
  struct Unchecked : BBGame {
    bool ChecksNewTextures() override { return false; }
  };
  // Kept so the global can be put back after the local host is gone; the second half of the test
  // depends on the earlier host.
  BBGame* const before = BBGame::_game;
  {
    Unchecked host;
    std::vector<unsigned char> px(100 * 60 * 4, 9);
    gxtkSurface* s = new gxtkSurface(Copy(px), 100, 60, 4);
    ASSERT_TRUE(s->OnUnsafeLoadComplete());
    // No error query at all, one allocation, and no fallback: the texture stays 100 wide with a
    // single upload.
    EXPECT_EQ(rec.getErrorCalls, 0);
    EXPECT_EQ(rec.texImageCalls, 1);
    EXPECT_EQ(rec.textures.at(s->texture).width, 100) << "the texture is the image's own size";
    EXPECT_EQ(rec.textures.at(s->texture).uploads, 1);
  }
  BBGame::_game = before;
  // The desktop asks once.
  std::vector<unsigned char> px(100 * 60 * 4, 9);
  gxtkSurface* s = new gxtkSurface(Copy(px), 100, 60, 4);
  ASSERT_TRUE(s->OnUnsafeLoadComplete());
  // With the earlier host back, the same load makes exactly one error query.
  EXPECT_EQ(rec.getErrorCalls, 1);
}

TEST_F(Surface, DriverRefusingNonPowerOfTwoSizes) {
  // Here the recorder rejects any size that is not a power of two rather than failing a set number
  // of calls; a depth 2 image still ends up at 128x64.
  rec.refuseNonPowerOfTwo = true;
  std::vector<unsigned char> px(100 * 60 * 2, 200);
  gxtkSurface* s = new gxtkSurface(Copy(px), 100, 60, 2);
  ASSERT_TRUE(s->OnUnsafeLoadComplete());
  EXPECT_EQ(rec.textures.at(s->texture).width, 128);
  EXPECT_EQ(rec.textures.at(s->texture).height, 64);
  EXPECT_FLOAT_EQ(s->uScale, 1 / 128.0f);
  EXPECT_FLOAT_EQ(s->vScale, 1 / 64.0f);
}

TEST_F(Surface, BothAllocationsFailing) {
  // Both the exact and the rounded allocation fail, so completion returns false, yet the pixels
  // are still released.
  rec.failTexImage = 2;
  std::vector<unsigned char> px(10 * 10 * 4, 1);
  gxtkSurface* s = new gxtkSurface(Copy(px), 10, 10, 4);
  EXPECT_FALSE(s->OnUnsafeLoadComplete());
  EXPECT_EQ(s->pixels, nullptr);
  EXPECT_NE(s->texture, 0u) << "the name stays for the destructor to delete";

  rec.failTexImage = 2;
  // ClearLog resets the recorded calls before CreateSurface meets the same two failures and
  // returns null.
  rec.ClearLog();
  gxtkGraphics* g = new gxtkGraphics();
  EXPECT_EQ(g->CreateSurface(64, 64), nullptr);
}

// CreateSurface makes an RGBA texture of the given size with no pixel data, so uploads stays 0 and
// the scales come from that size.
TEST_F(Surface, CreateSurfaceMakesAnEmptyTexture) {
  gxtkGraphics* g = new gxtkGraphics();
  gxtkSurface* s = g->CreateSurface(64, 32);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Width(), 64);
  EXPECT_EQ(s->Height(), 32);
  EXPECT_EQ(s->depth, 4);
  EXPECT_EQ(s->pixels, nullptr);
  EXPECT_FLOAT_EQ(s->uScale, 1 / 64.0f);
  EXPECT_FLOAT_EQ(s->vScale, 1 / 32.0f);
  const GLRecorder::Texture& t = rec.textures.at(s->texture);
  EXPECT_EQ(t.width, 64);
  EXPECT_EQ(t.format, GLenum(GL_RGBA));
  EXPECT_EQ(t.uploads, 0) << "nothing to upload";
}

TEST_F(Surface, DiscardDeletesTheTextureAndFreesThePixels) {
  gxtkSurface* s = new gxtkSurface(Copy(std::vector<unsigned char>(16, 9)), 2, 2, 4);
  ASSERT_TRUE(s->OnUnsafeLoadComplete());
  GLuint name = s->texture;
  // Discard returns 0, deletes the texture and zeroes the name; because the name is 0 afterwards,
  // a repeat call deletes nothing.
  EXPECT_EQ(s->Discard(), 0);
  EXPECT_EQ(s->texture, 0u);
  EXPECT_EQ(rec.textures.count(name), 0u);
  ASSERT_EQ(rec.deletedTextures.size(), 1u);
  EXPECT_EQ(rec.deletedTextures[0], name);
  s->Discard();
  EXPECT_EQ(rec.deletedTextures.size(), 1u) << "a second Discard deletes nothing";

  // A surface still holding pixels (filled but never completed) frees them.
  gxtkSurface* filled = new gxtkSurface(Copy(std::vector<unsigned char>(16, 9)), 2, 2, 4);
  filled->Discard();
  EXPECT_EQ(filled->pixels, nullptr);
}

// Reached only through the root marker installed below, which keeps the surface it points at alive
// during marking.
gxtkSurface* g_rooted = nullptr;
void MarkRooted() { gc_mark_q(g_rooted); }

TEST_F(Surface, CollectingASurfaceDeletesItsTexture) {
  gc_set_root_marker(MarkRooted);
  // A null pixel buffer still completes and yields a texture name.
  gxtkSurface* kept = new gxtkSurface(nullptr, 4, 4, 4);
  ASSERT_TRUE(kept->OnUnsafeLoadComplete());
  g_rooted = kept;
  gxtkSurface* dropped = new gxtkSurface(nullptr, 4, 4, 4);
  ASSERT_TRUE(dropped->OnUnsafeLoadComplete());
  GLuint droppedName = dropped->texture, keptName = kept->texture;
  // Dropping the only pointer leaves this surface unreachable from the root marker.
  dropped = nullptr;

  gc_mark();
  gc_force_sweep = true;
  // The collection sweeps the unmarked surface, and its texture is deleted with it.
  gc_collect();

  EXPECT_EQ(rec.textures.count(droppedName), 0u) << "the unreachable surface's texture is gone";
  EXPECT_EQ(rec.textures.count(keptName), 1u);
  g_rooted = nullptr;
  // Cleared so that later tests never mark a surface from this one.
  gc_set_root_marker(nullptr);
}

// Depth 5 is outside 1 to 4; completing such a surface ends the process with code 255, so
// EXPECT_EXIT runs it in a child process.
TEST_F(Surface, UnknownDepthEndsTheProcess) {
  EXPECT_EXIT(
      {
        gxtkSurface* s = new gxtkSurface(nullptr, 4, 4, 5);
        s->OnUnsafeLoadComplete();
      },
      ::testing::ExitedWithCode(255), "");
}

// Loading through the host's image decoder.
class SurfaceFile : public Surface {
 protected:
  void SetUp() override {
    // Created only in the first SetUp and then shared by later SurfaceFile tests; LoadSurface
    // decodes through this host.
    if (!BBDesktopHost::_desktop) new BBDesktopHost();
    // TempDir ends in a path separator, so file names are appended directly.
    dir = ::testing::TempDir();
  }
  std::string dir;
};

TEST_F(SurfaceFile, LoadSurfaceDecodesPremultipliesAndUploads) {
  std::string path = dir + "zorbel_surface_test.png";
  const unsigned char px[2 * 2 * 4] = {200, 100, 50, 128, 0, 0, 0, 255, 10, 20, 30, 0, 255, 255, 255, 255};
  // Stride 8 is two RGBA pixels per row.
  ASSERT_NE(stbi_write_png(path.c_str(), 2, 2, 4, px, 8), 0);
  gxtkGraphics* g = new gxtkGraphics();
  gxtkSurface* s = g->LoadSurface(String(path.c_str()));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Width(), 2);
  EXPECT_EQ(s->Height(), 2);
  EXPECT_EQ(s->depth, 4);
  EXPECT_EQ(s->pixels, nullptr);
  // Half alpha scales 200, 100, 50 to 100, 50, 25; the alpha 0 pixel becomes all zeros; the opaque
  // pixels are unchanged.
  const std::vector<unsigned char> expect = {100, 50, 25, 128, 0, 0, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255};
  EXPECT_EQ(rec.textures.at(s->texture).texels, expect);
  std::remove(path.c_str());
}

// The unsafe load only decodes into pixels; the texture is made later by OnUnsafeLoadComplete.
TEST_F(SurfaceFile, UnsafeLoadFillsWithoutTouchingOpenGL) {
  std::string path = dir + "zorbel_surface_grey.png";
  const unsigned char px[3] = {1, 2, 3};
  ASSERT_NE(stbi_write_png(path.c_str(), 3, 1, 1, px, 3), 0);
  gxtkGraphics* g = new gxtkGraphics();
  gxtkSurface* s = new gxtkSurface();
  EXPECT_EQ(g->LoadSurface__UNSAFE__(s, String(path.c_str())), s);
  EXPECT_NE(s->pixels, nullptr);
  EXPECT_EQ(s->width, 3);
  // A one-channel PNG keeps depth 1 rather than being widened.
  EXPECT_EQ(s->depth, 1);
  EXPECT_EQ(s->texture, 0u);
  EXPECT_TRUE(rec.textures.empty());
  EXPECT_TRUE(s->OnUnsafeLoadComplete());
  std::remove(path.c_str());
}

TEST_F(SurfaceFile, MissingFileGivesNullAndNoTexture) {
  gxtkGraphics* g = new gxtkGraphics();
  EXPECT_EQ(g->LoadSurface(String((dir + "no_such_image.png").c_str())), nullptr);
  gxtkSurface* s = new gxtkSurface();
  EXPECT_EQ(g->LoadSurface__UNSAFE__(s, String((dir + "no_such_image.png").c_str())), nullptr);
  // On failure the unsafe load returns null and leaves every field of the surface at its default.
  EXPECT_EQ(s->width, 0) << "the surface is left untouched";
  EXPECT_TRUE(rec.textures.empty());
  EXPECT_EQ(rec.texImageCalls, 0);
}

}  // namespace
