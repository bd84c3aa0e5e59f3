// Frame cutting, padding, handles and the whole-surface flag of images.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/framework/support.h"

namespace {

using fwtest::BlankSurface;
using Frames = std::vector<std::pair<int, int>>;

// Lists each frame's (x, y) in order, so a whole frame layout can be compared in one expectation.
Frames framesOf(c_Image* image) {
    Frames out;
    for (int i = 0; i < image->m_frames.Length(); ++i) {
        out.emplace_back(image->m_frames[i]->m_x, image->m_frames[i]->m_y);
    }
    return out;
}

// Builds an image over a blank w by h surface, cut into `frames` frames with the given flags.
c_Image* strip(int w, int h, int frames, int flags) {
    return (new c_Image())->m_new()->p_Init(BlankSurface(w, h), frames, flags);
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override { fwtest::ResetFramework(); }
};

// `width` and `height` are the expected size of one frame. Frame x positions form the sequence
// firstX + i·step, and every frame has the same y.
struct StripCase {
    const char* name;
    int surfaceW, surfaceH, frameCount, flags;
    int width, height;
    int firstX, step;  // frame i at firstX + i * step
    int firstY;
};

TEST_F(ImageTest, StripsCutFramesSideBySide) {
    // Frame width is surface width divided by frame count, rounded down: 570 / 96 gives 5, using
    // 480 pixels. PadX takes one pixel off each side (width 3, first x 1) but keeps the step. PadY
    // does the same vertically (12 - 2 = 10 tall, at y 1). A 10 pixel strip in 3 frames gives
    // width 3 at x 0, 3 and 6, and pixel 9 is unused.
    const StripCase cases[] = {
        {"font strip", 570, 12, 96, 0, 5, 12, 0, 5, 0},
        {"font strip, PadX", 570, 12, 96, c_Image::PadX, 3, 12, 1, 5, 0},
        {"PadY", 40, 12, 4, c_Image::PadY, 10, 10, 0, 10, 1},
        {"PadX and PadY", 40, 12, 4, c_Image::PadX | c_Image::PadY, 8, 10, 1, 10, 1},
        {"remainder dropped", 10, 3, 3, 0, 3, 3, 0, 3, 0},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.name);
        c_Image* img = strip(c.surfaceW, c.surfaceH, c.frameCount, c.flags);
        EXPECT_EQ(img->m_width, c.width);
        EXPECT_EQ(img->m_height, c.height);
        ASSERT_EQ(img->m_frames.Length(), c.frameCount);
        for (int i = 0; i < c.frameCount; ++i) {
            EXPECT_EQ(img->m_frames[i]->m_x, c.firstX + i * c.step) << "frame " << i;
            EXPECT_EQ(img->m_frames[i]->m_y, c.firstY) << "frame " << i;
        }
        // An image of several frames is never whole-surface, and neither is a padded one.
        EXPECT_EQ(img->m_flags & c_Image::WholeSurface, 0);
    }
}

TEST_F(ImageTest, GridOfFramesFromOneFrameImage) {
    c_Image* whole = strip(64, 64, 1, 0);
    // Four 32 by 32 frames from a 64 by 64 image fill a row of two and then wrap to the next row.
    // The grab shares its source's surface and records the source.
    c_Image* grid = whole->p_GrabImage(0, 0, 32, 32, 4, 0);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(framesOf(grid), (Frames{{0, 0}, {32, 0}, {0, 32}, {32, 32}}));
    EXPECT_EQ(grid->m_width, 32);
    EXPECT_EQ(grid->m_height, 32);
    EXPECT_EQ(grid->m_source, whole);
    EXPECT_EQ(grid->m_surface, whole->m_surface);
    EXPECT_EQ(grid->m_flags & c_Image::WholeSurface, 0);
}

TEST_F(ImageTest, LaterRowsStartAtTheLeftEdge) {
    c_Image* whole = strip(48, 32, 1, 0);
    // The next frame in the first row would start at x 48, which does not fit in a 48-wide
    // surface. The second row starts at x 0, not at the grab's x of 16.
    c_Image* grid = whole->p_GrabImage(16, 0, 16, 16, 4, 0);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(framesOf(grid), (Frames{{16, 0}, {32, 0}, {0, 16}, {16, 16}}));
}

TEST_F(ImageTest, GrabAddsTheSourceFrameOrigin) {
    // The padded source's only frame starts at x = 1.
    c_Image* source = strip(34, 20, 1, c_Image::PadX);
    ASSERT_EQ(source->m_width, 32);
    c_Image* cut = source->p_GrabImage(0, 0, 16, 20, 2, 0);
    ASSERT_NE(cut, nullptr);
    // Grab coordinates are relative to the source frame, so 0 and 16 become 1 and 17 on the
    // surface.
    EXPECT_EQ(framesOf(cut), (Frames{{1, 0}, {17, 0}}));
}

TEST_F(ImageTest, GrabImageNeedsExactlyOneFrame) {
    c_Image* two = strip(64, 32, 2, 0);
    // Grabbing from an image with two frames returns null.
    EXPECT_EQ(two->p_GrabImage(0, 0, 16, 16, 1, 0), nullptr);
}

TEST_F(ImageTest, WholeSurfaceOnlyForOneUnpaddedFrame) {
    EXPECT_NE(strip(30, 20, 1, 0)->m_flags & c_Image::WholeSurface, 0);
    EXPECT_EQ(strip(30, 20, 1, c_Image::PadX)->m_flags & c_Image::WholeSurface, 0);
    EXPECT_EQ(strip(30, 20, 1, c_Image::PadY)->m_flags & c_Image::WholeSurface, 0);
    EXPECT_EQ(strip(30, 20, 2, 0)->m_flags & c_Image::WholeSurface, 0);
    // A grab that covers the whole source at (0, 0) is whole-surface too.
    c_Image* whole = strip(30, 20, 1, 0);
    // Only a grab at (0, 0) covering the full 30 by 20 source keeps the flag; half the width loses
    // it.
    EXPECT_NE(whole->p_GrabImage(0, 0, 30, 20, 1, 0)->m_flags & c_Image::WholeSurface, 0);
    EXPECT_EQ(whole->p_GrabImage(0, 0, 15, 20, 1, 0)->m_flags & c_Image::WholeSurface, 0);
}

TEST_F(ImageTest, CentreHandleIsAppliedAfterPaddingAndCleared) {
    c_Image* plain = strip(32, 20, 1, c_Image::CentreHandle);
    // The centred handle is half the frame size: 32 by 20 gives (16, 10). The flag is removed once
    // it has been applied, while the whole-surface flag stays.
    EXPECT_EQ(plain->m_handleX, 16.0f);
    EXPECT_EQ(plain->m_handleY, 10.0f);
    EXPECT_EQ(plain->m_flags & c_Image::CentreHandle, 0);
    EXPECT_NE(plain->m_flags & c_Image::WholeSurface, 0);

    c_Image* padded = strip(34, 20, 1, c_Image::CentreHandle | c_Image::PadX);
    // Padding is applied first: 34 minus two padding pixels is 32, so the handle is 16. The flags
    // are then PadX alone, with no whole-surface bit.
    EXPECT_EQ(padded->m_handleX, 16.0f);
    EXPECT_EQ(padded->m_handleY, 10.0f);
    EXPECT_EQ(padded->m_flags, c_Image::PadX);

    c_Image* odd = strip(33, 21, 1, c_Image::CentreHandle);
    // Odd sizes give half-pixel handles: 33 / 2 = 16.5 and 21 / 2 = 10.5, kept as floats and not
    // rounded.
    EXPECT_EQ(odd->m_handleX, 16.5f);
    EXPECT_EQ(odd->m_handleY, 10.5f);
}

TEST_F(ImageTest, SetHandleClearsCentreHandle) {
    c_Image* img = strip(32, 20, 1, 0);
    img->m_flags |= c_Image::CentreHandle;
    // SetHandle returns 0, overrides a pending centred handle, and leaves the whole-surface flag
    // alone.
    EXPECT_EQ(img->p_SetHandle(3.5f, -2.0f), 0);
    EXPECT_EQ(img->m_handleX, 3.5f);
    EXPECT_EQ(img->m_handleY, -2.0f);
    EXPECT_EQ(img->m_flags & c_Image::CentreHandle, 0);
    EXPECT_NE(img->m_flags & c_Image::WholeSurface, 0);
}

TEST_F(ImageTest, FrameCountBelowOneCountsAsOne) {
    for (int count : {0, -1, -96}) {
        SCOPED_TRACE(count);
        // A count of 0 or below gives one frame covering the full width, which is also
        // whole-surface.
        c_Image* img = strip(40, 10, count, 0);
        EXPECT_EQ(img->m_width, 40);
        EXPECT_EQ(framesOf(img), (Frames{{0, 0}}));
        EXPECT_NE(img->m_flags & c_Image::WholeSurface, 0);
    }
}

TEST_F(ImageTest, DefaultFlagsStartAtZero) {
    EXPECT_EQ(c_Image::m_DefaultFlags, 0);
}

// Frame tables as the asset generator writes them, and the ways a damaged or
// foreign one is refused (with nothing left in the rectangles).
TEST(FrameTable, ReadsRectanglesAndRefusesAnythingElse) {
    // `rects` holds six numbers per frame, flattened in the order they appear in the table.
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        std::vector<int> rects;
    };
    // A table is the header "zorbel-frames 1", a "cell W H N" line that must match the 16 by 8
    // cell asked for, then exactly N rows of six non-negative decimal integers, with any white
    // space between tokens. The first pair plus the last pair must stay inside the cell: 1 + 16 >
    // 16 and 5 + 4 > 8 are refused. The sums are checked without wrapping, so 2147483647 +
    // 2147483647 is refused too.
    const Case cases[] = {
        {"two frames", "zorbel-frames 1\ncell 16 8 2\n0 0 0 0 16 8\n3 2 16 0 5 4\n", true,
         {0, 0, 0, 0, 16, 8, 3, 2, 16, 0, 5, 4}},
        {"any white space", "  zorbel-frames\t1 cell 16 8 1\r\n1 1 40 7 2 2", true, {1, 1, 40, 7, 2, 2}},
        {"no frames", "zorbel-frames 1\ncell 16 8 0\n", true, {}},
        {"other magic", "zorbel-frame 1\ncell 16 8 0\n", false, {}},
        {"other version", "zorbel-frames 2\ncell 16 8 0\n", false, {}},
        {"other cell size", "zorbel-frames 1\ncell 8 16 0\n", false, {}},
        {"no cell word", "zorbel-frames 1\n16 8 0\n", false, {}},
        {"fewer rectangles than counted", "zorbel-frames 1\ncell 16 8 2\n0 0 0 0 16 8\n", false, {}},
        {"a rectangle cut short", "zorbel-frames 1\ncell 16 8 1\n0 0 0 0 16\n", false, {}},
        {"more than counted", "zorbel-frames 1\ncell 16 8 1\n0 0 0 0 16 8\n1\n", false, {}},
        {"a word after the numbers", "zorbel-frames 1\ncell 16 8 1\n0 0 0 0 16 8 end\n", false, {}},
        {"a negative number", "zorbel-frames 1\ncell 16 8 1\n0 0 -1 0 16 8\n", false, {}},
        {"a number with letters", "zorbel-frames 1\ncell 16 8 1\n0 0 1x 0 16 8\n", false, {}},
        {"a rectangle wider than its cell", "zorbel-frames 1\ncell 16 8 1\n1 0 0 0 16 8\n", false, {}},
        {"a rectangle below its cell", "zorbel-frames 1\ncell 16 8 1\n0 5 0 0 4 4\n", false, {}},
        {"a number beyond 2^31 - 1", "zorbel-frames 1\ncell 16 8 1\n0 0 2147483648 0 1 1\n", false, {}},
        {"numbers whose sum wraps round", "zorbel-frames 1\ncell 16 8 1\n2147483647 0 0 0 2147483647 1\n", false,
         {}},
        {"a count too large", "zorbel-frames 1\ncell 16 8 2000000\n", false, {}},
        {"empty", "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `rects` starts with stale content, to show the parser replaces it: a success leaves
        // exactly the numbers read, and a failure leaves it empty.
        std::vector<int> rects = {9, 9};
        EXPECT_EQ(bb_graphics_ParseFrameTable(c.text, 16, 8, &rects), c.ok);
        EXPECT_EQ(rects, c.rects);
    }
}

}  // namespace
