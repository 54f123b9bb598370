// Cutting a decoded strip into frames: the frame count, when frames are split
// or drawn from the strip, refusal of strips that cannot give a frame, and
// the bytes of one cut frame.
#include "character/FrameLayout.h"

#include "DibImage.h"
#include "picture/DibImage.h"
#include "picture/StoredRow.h"

#include <gtest/gtest.h>

namespace
{

skinkit::Bytes Strip(int nWidth, int nHeight, WORD wBits)
{
    skinkit::DIBSOURCE dib = skinkit::CreateDibSource(nWidth, nHeight, wBits);
    if (wBits <= 8)
        dib.palette.assign(static_cast<size_t>(1) << wBits, 0);
    for (int x = 0; x < nWidth; ++x)
        for (int y = 0; y < nHeight; ++y)
            skinkit::SetPixel(dib, x, y, wBits <= 8 ? (x % 2) : static_cast<uint32_t>(x * 3 + y));
    return skinkit::BuildDibImage(dib);
}

struct LayoutCase
{
    int nStripWidth;
    WORD wBits;
    LONG nFrameWidth;
    bool bValid;
    DWORD dwFrames;
    bool bSplit;
};

class FrameLayoutMeasure : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(FrameLayoutMeasure, CountsAndChoosesHowToDraw)
{
    const LayoutCase& c = GetParam();
    const skinkit::Bytes image = Strip(c.nStripWidth, 4, c.wBits);
    FRAMELAYOUT layout;
    ASSERT_EQ(c.bValid,
              layout.Measure(image.data(), static_cast<DWORD>(image.size()), c.nFrameWidth, 4, 0));
    if (c.bValid)
    {
        EXPECT_EQ(c.dwFrames, layout.dwFrameCount);
        EXPECT_EQ(c.bSplit, layout.bSplit);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameLayoutMeasure,
    testing::Values(LayoutCase{100, 24, 30, true, 3, true}, LayoutCase{100, 8, 100, true, 1, true},
                    LayoutCase{48, 4, 12, true, 4, false}, LayoutCase{48, 1, 12, true, 4, false},
                    LayoutCase{48, 4, 16, true, 3, true}, LayoutCase{48, 16, 12, true, 4, true},
                    LayoutCase{48, 24, 0, false, 0, false}, LayoutCase{48, 24, -4, false, 0, false},
                    LayoutCase{48, 24, 49, false, 0, false}));

TEST(FrameLayoutMeasure, RefusesStripsWhoseRowsAreNotAllThere)
{
    const skinkit::Bytes image = Strip(40, 4, 24);
    FRAMELAYOUT layout;
    EXPECT_TRUE(layout.Measure(image.data(), static_cast<DWORD>(image.size()), 10, 4, 0));
    EXPECT_FALSE(layout.Measure(image.data(), static_cast<DWORD>(image.size()) - 1, 10, 4, 0));
    // A frame lower than the strip only needs its own rows.
    EXPECT_TRUE(layout.Measure(image.data(), static_cast<DWORD>(image.size()) - 120, 10, 3, 0));
    EXPECT_FALSE(layout.Measure(image.data(), 53, 10, 4, 0));
    EXPECT_FALSE(layout.Measure(image.data(), static_cast<DWORD>(image.size()), 10, 0, 0));
}

TEST(FrameLayoutMeasure, RefusesImpossibleHeaders)
{
    skinkit::Bytes image = Strip(40, 4, 24);
    FRAMELAYOUT layout;
    skinkit::Bytes wide = image;
    skinkit::PatchU32(wide, 18, 0x7FFFFFFF); // a width whose rows overflow
    EXPECT_FALSE(layout.Measure(wide.data(), static_cast<DWORD>(wide.size()), 10, 4, 0));
    skinkit::Bytes bits = image;
    bits[28] = 7;
    EXPECT_FALSE(layout.Measure(bits.data(), static_cast<DWORD>(bits.size()), 10, 4, 0));
    skinkit::Bytes offset = image;
    skinkit::PatchU32(offset, 10, static_cast<uint32_t>(image.size()) + 1);
    EXPECT_FALSE(layout.Measure(offset.data(), static_cast<DWORD>(offset.size()), 10, 4, 0));
}

// A one-row strip of the given width whose rows are all there: only its
// headers are read, so the pixels stay zero.
skinkit::Bytes WideStrip(LONG nWidth, WORD wBits)
{
    skinkit::Bytes image = Strip(8, 1, wBits);
    const uint32_t dwOffBits = *reinterpret_cast<const uint32_t*>(&image[10]);
    image.resize(dwOffBits + static_cast<size_t>(StoredRowSize(ULONGLONG(nWidth), wBits)));
    skinkit::PatchU32(image, 18, static_cast<uint32_t>(nWidth));
    return image;
}

TEST(FrameLayoutMeasure, RefusesFramesThatWouldPassThePictureCeiling)
{
    struct
    {
        const char* pName;
        LONG nStripWidth;
        WORD wBits;
        LONG nFrameWidth;
        LONG nFrameHeight;
        DWORD dwNameLen;
        bool bValid;
    } const cases[] = {
        {"1000 frames of 1 x 1", 1000, 8, 1, 1, 10, true},
        {"a million frames of 1 x 1", 1000000, 8, 1, 1, 0, false},
        {"8 frames two million rows high", 64, 8, 8, 2000000, 0, false},
        {"one frame just inside", 8, 8, 8, (MAX_PICTURE_BYTES - 2000) / 8, 0, true},
        {"1000 frames with 40,000-byte names", 1000, 8, 1, 1, 40000, false},
        {"unsplit 1-bit frames: 4 million handles", 4000000, 1, 1, 1, 0, true},
        {"unsplit 1-bit frames: 17 million handles", 17000000, 1, 1, 1, 0, false},
    };
    for (const auto& c : cases)
    {
        const skinkit::Bytes image = WideStrip(c.nStripWidth, c.wBits);
        FRAMELAYOUT layout;
        EXPECT_EQ(c.bValid, layout.Measure(image.data(), static_cast<DWORD>(image.size()),
                                           c.nFrameWidth, c.nFrameHeight, c.dwNameLen))
            << c.pName;
    }
}

TEST(FrameLayoutCopy, AFrameHoldsItsOwnColumnsAndZeroPadding)
{
    // 24 bits, frames 5 wide: 15 bytes of pixels in a 16-byte frame row.
    const int nWidth = 15, nHeight = 3;
    const skinkit::Bytes image = Strip(nWidth, nHeight, 24);
    FRAMELAYOUT layout;
    ASSERT_TRUE(layout.Measure(image.data(), static_cast<DWORD>(image.size()), 5, nHeight, 0));
    ASSERT_EQ(16u, layout.dwFrameStride);
    skinkit::Bytes strip = image;
    layout.RewriteStripHeaders(strip.data());
    std::vector<BYTE> frame(layout.dwFrameFileSize, 0xEE);
    layout.CopyFrame(strip.data(), 2, frame.data());

    EXPECT_EQ(5, *reinterpret_cast<const LONG*>(&frame[18]));
    EXPECT_EQ(layout.dwFrameFileSize, *reinterpret_cast<const DWORD*>(&frame[2]));
    const DWORD dwOff = layout.dwPixelOffset;
    const DWORD dwStripStride = layout.dwStripStride;
    for (int r = 0; r < nHeight; ++r)
    {
        for (int b = 0; b < 15; ++b)
            EXPECT_EQ(image[dwOff + r * dwStripStride + 2 * 15 + b], frame[dwOff + r * 16 + b])
                << "row " << r << " byte " << b;
        EXPECT_EQ(0, frame[dwOff + r * 16 + 15]) << "padding of row " << r;
    }
}

TEST(FrameLayoutCopy, RowsTheStripLacksAreZero)
{
    const skinkit::Bytes image = Strip(8, 2, 8);
    FRAMELAYOUT layout;
    ASSERT_TRUE(layout.Measure(image.data(), static_cast<DWORD>(image.size()), 8, 4, 0));
    std::vector<BYTE> frame(layout.dwFrameFileSize, 0xEE);
    layout.CopyFrame(image.data(), 0, frame.data());
    for (DWORD i = layout.dwPixelOffset + 2 * 8; i < layout.dwFrameFileSize; ++i)
        EXPECT_EQ(0, frame[i]);
}

} // namespace
