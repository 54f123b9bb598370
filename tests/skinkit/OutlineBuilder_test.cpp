// Tests of frame outlines: banded rectangles for typical shapes, strips cut
// into frames, masks taken from pixels of every depth, and the shape data.
#include "OutlineBuilder.h"

#include "DibSource.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace skinkit;
using namespace skinkit_test;

namespace skinkit
{
// Lets gtest print rectangles in failure messages.
void PrintTo(const SHAPERECT& rc, std::ostream* os)
{
    *os << "{" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << "}";
}
} // namespace skinkit

namespace
{

// '#' visible, anything else not; rows from the top.
FRAMEMASK Art(const std::vector<std::string>& rows)
{
    std::vector<bool> visible;
    for (const std::string& row : rows)
        for (char ch : row)
            visible.push_back(ch == '#');
    std::int32_t width = rows.empty() ? 0 : std::int32_t(rows[0].size());
    return MaskFromBools(width, std::int32_t(rows.size()), visible);
}

struct OutlineCase
{
    const char* name;
    std::vector<std::string> art;
    OUTLINE rects;
};

std::ostream& operator<<(std::ostream& os, const OutlineCase& c)
{
    return os << c.name;
}

class Outline : public ::testing::TestWithParam<OutlineCase>
{
};

TEST_P(Outline, IsBandedTopToBottomThenLeftToRight)
{
    EXPECT_EQ(BuildOutline(Art(GetParam().art)), GetParam().rects);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Outline,
    ::testing::Values(OutlineCase{"FullRectangle", {"####", "####", "####"}, {{0, 0, 4, 3}}},
                      OutlineCase{"Empty", {"....", "...."}, {}},
                      OutlineCase{
                          "LShape", {"#...", "#...", "#...", "###."}, {{0, 0, 1, 3}, {0, 3, 3, 4}}},
                      OutlineCase{"Hole",
                                  {"####", "#..#", "#..#", "####"},
                                  {{0, 0, 4, 1}, {0, 1, 1, 3}, {3, 1, 4, 3}, {0, 3, 4, 4}}},
                      // Equal rows merge only while they follow one another.
                      OutlineCase{"MergesOnlyConsecutiveRows",
                                  {".##.", ".##.", "##..", ".##.", "....", ".##."},
                                  {{1, 0, 3, 2}, {0, 2, 2, 3}, {1, 3, 3, 4}, {1, 5, 3, 6}}},
                      OutlineCase{"RowsWithTheSameSpanSet",
                                  {"#.##", "#.##", "#.#."},
                                  {{0, 0, 1, 2}, {2, 0, 4, 2}, {0, 2, 1, 3}, {2, 2, 3, 3}}},
                      OutlineCase{"SinglePixelAtBottomRight", {"...", "..#"}, {{2, 1, 3, 2}}}),
    [](const ::testing::TestParamInfo<OutlineCase>& info) { return std::string(info.param.name); });

// Three 3-pixel frames and two left-over columns; the middle frame is empty.
TEST(Outlines, StripFramesUseFrameCoordinatesAndSerialise)
{
    FRAMEMASK strip = Art({
        "##....#.##",
        "##.....###",
    });
    std::vector<FRAMEMASK> frames = SplitFrames(strip, 3);
    ASSERT_EQ(frames.size(), 3u);
    std::vector<OUTLINE> outlines = BuildOutlines(frames);
    ASSERT_EQ(outlines.size(), 3u);
    EXPECT_EQ(outlines[0], (OUTLINE{{0, 0, 2, 2}}));
    EXPECT_EQ(outlines[1], (OUTLINE{}));
    EXPECT_EQ(outlines[2], (OUTLINE{{0, 0, 1, 1}, {2, 0, 3, 1}, {1, 1, 3, 2}}));

    Bytes blob = BuildShapeBlob(outlines);
    CByteWriter w;
    w.PutU32(4);
    w.PutU32(1);
    for (std::int32_t v : {0, 0, 2, 2})
        w.PutI32(v);
    w.PutU32(0);
    w.PutU32(3);
    for (std::int32_t v : {0, 0, 1, 1, 2, 0, 3, 1, 1, 1, 3, 2})
        w.PutI32(v);
    EXPECT_EQ(Hex(blob), Hex(w.Data()));
    EXPECT_EQ(blob.size(), 4u + 16 * 4 + 4 * 3);
}

TEST(Outlines, ShapeDataWritesRectanglesAsSignedLittleEndian)
{
    Bytes blob = BuildShapeBlob({{{-1, 2, 0x01020304, -0x01020304}}});
    EXPECT_EQ(Hex(blob), Hex({1, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                              2, 0, 0, 0, 4, 3, 2, 1, 0xFC, 0xFC, 0xFD, 0xFE}));
    EXPECT_EQ(Hex(BuildShapeBlob({})), Hex({0, 0, 0, 0}));
}

TEST(Outlines, FramesThatDoNotFitAreRefused)
{
    FRAMEMASK strip = Art({"####"});
    EXPECT_THROW(SplitFrames(strip, 0), std::invalid_argument);
    EXPECT_THROW(SplitFrames(strip, 5), std::invalid_argument);
    EXPECT_EQ(SplitFrames(strip, 4).size(), 1u);
    EXPECT_THROW(MaskFromBools(2, 2, std::vector<bool>(3)), std::invalid_argument);
}

struct PixelMaskCase
{
    std::uint16_t bits;
    std::uint32_t transparent;
    std::uint32_t opaque;
};

std::ostream& operator<<(std::ostream& os, const PixelMaskCase& c)
{
    return os << c.bits << " bits";
}

class MaskFromPicture : public ::testing::TestWithParam<PixelMaskCase>
{
};

// The mask reads top-down screen rows out of bottom-up stored rows; the art is
// lopsided so that a flip or a mirror shows.
TEST_P(MaskFromPicture, MarksEveryPixelOtherThanTheTransparentOne)
{
    const PixelMaskCase& c = GetParam();
    const std::vector<std::string> art = {
        "#.........#",
        "##.........",
        "...#.......",
        "..........#",
    };
    DIBSOURCE src = CreateDibSource(11, 4, c.bits);
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 11; ++x)
            SetPixel(src, x, y, art[y][x] == '#' ? c.opaque : c.transparent);

    FRAMEMASK mask = MaskFromPixels(src, c.transparent);
    FRAMEMASK expected = Art(art);
    EXPECT_EQ(mask.nWidth, 11);
    EXPECT_EQ(mask.nHeight, 4);
    EXPECT_EQ(mask.visible, expected.visible);
}

INSTANTIATE_TEST_SUITE_P(EveryDepth, MaskFromPicture,
                         ::testing::Values(PixelMaskCase{1, 1, 0}, PixelMaskCase{4, 9, 3},
                                           PixelMaskCase{8, 200, 7},
                                           PixelMaskCase{16, 0x7C1F, 0x7C1E},
                                           PixelMaskCase{24, 0xFF00FF, 0xFE00FF},
                                           PixelMaskCase{32, 0x00FF00FF, 0x00FF00FE}));

TEST(MaskFromPixels, BitsWithoutColourDoNotMakeAPixelVisible)
{
    DIBSOURCE src16 = CreateDibSource(2, 1, 16);
    SetPixel(src16, 0, 0, 0x8000 | 0x7C1F);
    SetPixel(src16, 1, 0, 0x7C1F);
    EXPECT_EQ(MaskFromPixels(src16, 0x7C1F).visible, (std::vector<bool>{false, false}));

    DIBSOURCE src32 = CreateDibSource(2, 1, 32);
    SetPixel(src32, 0, 0, 0xFF000000 | 0xFF00FF);
    SetPixel(src32, 1, 0, 0x00FE00FF);
    EXPECT_EQ(MaskFromPixels(src32, 0x00FF00FF).visible, (std::vector<bool>{false, true}));
}

} // namespace
