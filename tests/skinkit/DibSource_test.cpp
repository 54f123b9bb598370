// Tests of the bitmap file images and the pixel access of DIBSOURCE: header
// fields for every depth, where each pixel lands in the stored rows, and the
// sources that are refused.
#include "DibSource.h"

#include "RunLengthEncoder.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>

using namespace skinkit;
using namespace skinkit_test;

namespace
{

struct HeaderCase
{
    std::uint16_t bits;
    std::int32_t width;
    std::int32_t height;
    std::uint32_t colours;
    std::uint32_t rowSize;
    std::uint32_t offBits;
    std::uint32_t fileSize;
};

std::ostream& operator<<(std::ostream& os, const HeaderCase& c)
{
    return os << c.bits << " bits " << c.width << "x" << c.height;
}

class DibHeaders : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(DibHeaders, DescribeTheUncompressedImage)
{
    const HeaderCase& c = GetParam();
    DIBSOURCE src = CreateDibSource(c.width, c.height, c.bits);
    for (std::uint32_t i = 0; i < c.colours; ++i)
        src.palette.push_back(0xFF000000 | (0x010203 * (i + 1)));
    for (std::size_t i = 0; i < src.rows.size(); ++i)
        src.rows[i] = static_cast<std::uint8_t>(i * 7 + 1);

    ASSERT_EQ(StoredRowSize(c.width, c.bits), c.rowSize);
    Bytes h = BuildDibHeaders(src);
    ASSERT_EQ(h.size(), c.offBits);
    EXPECT_EQ(h[0], 'B');
    EXPECT_EQ(h[1], 'M');
    EXPECT_EQ(U32At(h, 2), c.fileSize);
    EXPECT_EQ(U32At(h, 6), 0u);
    EXPECT_EQ(U32At(h, 10), c.offBits);
    EXPECT_EQ(U32At(h, 14), 40u);
    EXPECT_EQ(I32At(h, 18), c.width);
    EXPECT_EQ(I32At(h, 22), c.height);
    EXPECT_EQ(U16At(h, 26), 1u);
    EXPECT_EQ(U16At(h, 28), c.bits);
    EXPECT_EQ(U32At(h, 30), 0u); // BI_RGB
    EXPECT_EQ(U32At(h, 34), c.rowSize * std::uint32_t(c.height));
    EXPECT_EQ(U32At(h, 46), c.colours);
    for (std::uint32_t i = 0; i < c.colours; ++i)
    {
        // RGBQUAD: blue, green, red, then a reserved byte that must stay 0.
        std::uint32_t rgb = 0x010203 * (i + 1);
        EXPECT_EQ(h[54 + 4 * i], std::uint8_t(rgb)) << i;
        EXPECT_EQ(h[55 + 4 * i], std::uint8_t(rgb >> 8)) << i;
        EXPECT_EQ(h[56 + 4 * i], std::uint8_t(rgb >> 16)) << i;
        EXPECT_EQ(h[57 + 4 * i], 0u) << i;
    }

    Bytes image = BuildDibImage(src);
    EXPECT_EQ(image.size(), c.fileSize);
    EXPECT_EQ(image, Cat({h, src.rows}));
    EXPECT_EQ(BuildPictureBlob(src),
              Cat({h, EncodeRunLength(src.rows, c.width, c.height, c.bits)}));
}

INSTANTIATE_TEST_SUITE_P(
    EveryDepth, DibHeaders,
    ::testing::Values(HeaderCase{1, 10, 2, 2, 4, 62, 70}, HeaderCase{4, 3, 2, 3, 4, 66, 74},
                      HeaderCase{8, 5, 3, 256, 8, 1078, 1102}, HeaderCase{16, 3, 2, 0, 8, 54, 70},
                      HeaderCase{24, 5, 1, 0, 16, 54, 70}, HeaderCase{32, 2, 2, 0, 8, 54, 70}));

struct PixelCase
{
    std::uint16_t bits;
    std::int32_t width;
    std::int32_t height;
    std::int32_t x;
    std::int32_t y; // from the top
    std::uint32_t value;
    std::size_t offset; // into the stored rows, bottom row first
    Bytes stored;       // the bytes there afterwards
};

std::ostream& operator<<(std::ostream& os, const PixelCase& c)
{
    return os << c.bits << " bits, pixel " << c.x << "," << c.y;
}

class DibPixels : public ::testing::TestWithParam<PixelCase>
{
};

// Rows start all ones, so a packed pixel must clear its own bits only.
TEST_P(DibPixels, LandInTheStoredRowsAsWindowsReadsThem)
{
    const PixelCase& c = GetParam();
    DIBSOURCE src = CreateDibSource(c.width, c.height, c.bits);
    std::fill(src.rows.begin(), src.rows.end(), 0xFF);

    SetPixel(src, c.x, c.y, c.value);

    Bytes expected(src.rows.size(), 0xFF);
    std::copy(c.stored.begin(), c.stored.end(), expected.begin() + c.offset);
    EXPECT_EQ(Hex(src.rows), Hex(expected));
    EXPECT_EQ(GetPixel(src, c.x, c.y), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    EveryDepth, DibPixels,
    ::testing::Values(PixelCase{1, 10, 2, 9, 0, 0, 5, {0xBF}},
                      PixelCase{1, 10, 2, 0, 1, 0, 0, {0x7F}},
                      PixelCase{4, 3, 2, 1, 1, 0x3, 0, {0xF3}},
                      PixelCase{4, 3, 2, 2, 0, 0x5, 5, {0x5F}},
                      PixelCase{8, 5, 3, 4, 2, 0x12, 4, {0x12}},
                      PixelCase{16, 3, 2, 2, 0, 0x1234, 12, {0x34, 0x12}},
                      PixelCase{24, 5, 2, 1, 0, 0x112233, 19, {0x33, 0x22, 0x11}},
                      PixelCase{32, 2, 2, 0, 0, 0xAABBCCDD, 8, {0xDD, 0xCC, 0xBB, 0xAA}}));

TEST(DibSource, InconsistentSourcesAreRefused)
{
    const std::function<void(DIBSOURCE&)> breaks[] = {
        [](DIBSOURCE& s) { s.wBitCount = 2; },
        [](DIBSOURCE& s) { s.wBitCount = 0; },
        [](DIBSOURCE& s) { s.palette.clear(); },
        [](DIBSOURCE& s) { s.palette.resize(257); },
        [](DIBSOURCE& s) { s.wBitCount = 24, s.rows.resize(StoredRowSize(5, 24) * 2); },
        [](DIBSOURCE& s) { s.rows.pop_back(); },
        [](DIBSOURCE& s) { s.nHeight = 0, s.rows.clear(); },
        [](DIBSOURCE& s) { s.nWidth = 0, s.rows.clear(); },
    };
    for (std::size_t i = 0; i < std::size(breaks); ++i)
    {
        DIBSOURCE src = CreateDibSource(5, 2, 8);
        src.palette = {0, 0xFFFFFF};
        ASSERT_NO_THROW(BuildDibHeaders(src));
        breaks[i](src);
        EXPECT_THROW(BuildDibHeaders(src), std::invalid_argument) << "case " << i;
        EXPECT_THROW(BuildPictureBlob(src), std::invalid_argument) << "case " << i;
    }

    DIBSOURCE src = CreateDibSource(5, 2, 8);
    EXPECT_THROW(GetPixel(src, 5, 0), std::out_of_range);
    EXPECT_THROW(SetPixel(src, 0, -1, 0), std::out_of_range);
    EXPECT_THROW(CreateDibSource(5, 2, 2), std::invalid_argument);
}

} // namespace
