// Cutting a decoded strip into frames: the frame count, when frames are split
// or drawn from the strip, refusal of strips that cannot give a frame, and
// the bytes of one cut frame.
#include "character/FrameLayout.h"

#include "DibSource.h"
#include "picture/DibImage.h"
#include "picture/StoredRow.h"

#include <gtest/gtest.h>

namespace
{

// Builds the strip most of these tests cut up. Up to 8 bits a pixel holds x % 2, which fits even a
// 1-bit palette; at deeper formats it holds x * 3 + y, so neighbouring columns differ and a copy
// from the wrong column is noticed.
skinkit::Bytes Strip(int nWidth, int nHeight, WORD wBits)
{
    skinkit::DIBSOURCE dib = skinkit::CreateDibSource(nWidth, nHeight, wBits);
    // Palette formats need one entry per possible value: 2 at 1 bit, 16 at 4 bits, 256 at 8 bits.
    // The colours themselves are not tested, so all are 0.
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
    // An ASSERT, because the fields below mean something only after Measure has accepted the
    // strip. The closing 0 is the name length, which matters only for the size ceiling tested
    // further down.
    ASSERT_EQ(c.bValid,
              layout.Measure(image.data(), static_cast<DWORD>(image.size()), c.nFrameWidth, 4, 0));
    if (c.bValid)
    {
        EXPECT_EQ(c.dwFrames, layout.dwFrameCount);
        EXPECT_EQ(c.bSplit, layout.bSplit);
    }
}

// The count is the whole number of frames that fit: 100 / 30 gives 3, and the last 10 columns
// belong to no frame. From 8 bits up the valid cases are split at each width tried. At 4 bits a
// width of 16 is split but 12 is not, although 12 such pixels fill 6 whole bytes. A width of zero,
// below zero or beyond the strip (49 of 48) is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameLayoutMeasure,
    testing::Values(LayoutCase{100, 24, 30, true, 3, true}, LayoutCase{100, 8, 100, true, 1, true},
                    LayoutCase{48, 4, 12, true, 4, false}, LayoutCase{48, 1, 12, true, 4, false},
                    LayoutCase{48, 4, 16, true, 3, true}, LayoutCase{48, 16, 12, true, 4, true},
                    LayoutCase{48, 24, 0, false, 0, false}, LayoutCase{48, 24, -4, false, 0, false},
                    LayoutCase{48, 24, 49, false, 0, false}));

TEST(FrameLayoutMeasure, RefusesStripsWhoseRowsAreNotAllThere)
{
    // 40 pixels of 3 bytes make rows of 120 bytes, already a multiple of 4, so the four rows take
    // 480 bytes with no padding. Leaving out a single byte therefore breaks a real row.
    const skinkit::Bytes image = Strip(40, 4, 24);
    FRAMELAYOUT layout;
    EXPECT_TRUE(layout.Measure(image.data(), static_cast<DWORD>(image.size()), 10, 4, 0));
    EXPECT_FALSE(layout.Measure(image.data(), static_cast<DWORD>(image.size()) - 1, 10, 4, 0));
    // A frame lower than the strip only needs its own rows, the strip's top
    // ones: a top-down strip stores them first, a bottom-up one last.
    skinkit::Bytes topDown = image;
    // Offset 22 is the height in the info header, and a negative height marks a top-down bitmap.
    // Leaving off the last 120 bytes then loses the bottom row, which a frame 3 rows high does not
    // need. In the bottom-up original the same bytes are the top row, so that strip is refused.
    skinkit::PatchU32(topDown, 22, static_cast<uint32_t>(-4));
    EXPECT_TRUE(layout.Measure(topDown.data(), static_cast<DWORD>(topDown.size()) - 120, 10, 3, 0));
    EXPECT_FALSE(layout.Measure(image.data(), static_cast<DWORD>(image.size()) - 120, 10, 3, 0));
    // The file header takes 14 bytes and the info header 40, so 53 bytes end one short of complete
    // headers.
    EXPECT_FALSE(layout.Measure(image.data(), 53, 10, 4, 0));
    EXPECT_FALSE(layout.Measure(image.data(), static_cast<DWORD>(image.size()), 10, 0, 0));
}

TEST(FrameLayoutMeasure, RefusesImpossibleHeaders)
{
    skinkit::Bytes image = Strip(40, 4, 24);
    FRAMELAYOUT layout;
    skinkit::Bytes wide = image;
    // At 24 bits this width needs about 6.4 billion bytes a row. That does not fit in 32 bits,
    // where a wrapped product could look like a small row that is present.
    skinkit::PatchU32(wide, 18, 0x7FFFFFFF); // a width whose rows overflow
    EXPECT_FALSE(layout.Measure(wide.data(), static_cast<DWORD>(wide.size()), 10, 4, 0));
    skinkit::Bytes bits = image;
    // Offset 28 is the low byte of the bit count. Its high byte is already 0, so the header now
    // claims 7 bits, which is no bitmap depth.
    bits[28] = 7;
    EXPECT_FALSE(layout.Measure(bits.data(), static_cast<DWORD>(bits.size()), 10, 4, 0));
    skinkit::Bytes offset = image;
    // Offset 10 says where the pixels start; here it points one byte past the end of the file.
    skinkit::PatchU32(offset, 10, static_cast<uint32_t>(image.size()) + 1);
    EXPECT_FALSE(layout.Measure(offset.data(), static_cast<DWORD>(offset.size()), 10, 4, 0));
}

// A one-row strip of the given width whose rows are all there: only its
// headers are read, so the pixels stay zero.
skinkit::Bytes WideStrip(LONG nWidth, WORD wBits)
{
    // An 8-pixel strip supplies genuine headers and a palette for the depth. Only the row's length
    // and the width field are changed afterwards, so a strip millions of pixels wide need not be
    // drawn pixel by pixel.
    skinkit::Bytes image = Strip(8, 1, wBits);
    // The pixel offset is read from the image because it moves with the palette's size, which
    // depends on the depth.
    const uint32_t dwOffBits = *reinterpret_cast<const uint32_t*>(&image[10]);
    image.resize(dwOffBits + static_cast<size_t>(StoredRowSize(ULONGLONG(nWidth), wBits)));
    skinkit::PatchU32(image, 18, static_cast<uint32_t>(nWidth));
    return image;
}

// The limit applies to what all the frames need together, not to the strip, which is small in each
// case. The first and fifth cases differ only in the name length: 1000 names of 40,000 bytes add
// 40 million bytes and tip the total over. Frames that are not split still count, as the last two
// cases show: 4 million pass and 17 million do not.
TEST(FrameLayoutMeasure, RefusesFramesThatWouldPassThePictureCeiling)
{
    struct
    {
        const char* pName;
        LONG nStripWidth;
        WORD wBits;
        LONG nFrameWidth;
        // The strips have one row, so a larger value asks for rows the strip lacks, which is
        // allowed. In the case just inside the limit, rows of 8 bytes leave at least 2000 bytes
        // spare, enough for the 14 + 40 + 1024 bytes of headers and palette.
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
    // The rewrite changes the buffer it is given, so it gets a copy and the untouched image stays
    // for comparison.
    skinkit::Bytes strip = image;
    layout.RewriteStripHeaders(strip.data());
    // Filled with 0xEE so that a byte CopyFrame fails to write, padding included, cannot pass for
    // a zero.
    std::vector<BYTE> frame(layout.dwFrameFileSize, 0xEE);
    layout.CopyFrame(strip.data(), 2, frame.data());

    EXPECT_EQ(5, *reinterpret_cast<const LONG*>(&frame[18]));
    EXPECT_EQ(layout.dwFrameFileSize, *reinterpret_cast<const DWORD*>(&frame[2]));
    const DWORD dwOff = layout.dwPixelOffset;
    const DWORD dwStripStride = layout.dwStripStride;
    for (int r = 0; r < nHeight; ++r)
    {
        // Frame 2 starts 2 * 15 = 30 bytes into each strip row. The strip's rows are 45 bytes
        // padded to 48, so the first byte of row 1 comes from byte 48 + 30 = 78 of the pixels and
        // lands at byte 16 of the frame's.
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
    // The strip fills the first two stored rows of 8 bytes and the other two must be zero. Stored
    // bottom-up, those zero rows are the top of the picture, which is why the orientation cases
    // below have a lower strip only in the top-down form.
    layout.CopyFrame(image.data(), 0, frame.data());
    for (DWORD i = layout.dwPixelOffset + 2 * 8; i < layout.dwFrameFileSize; ++i)
        EXPECT_EQ(0, frame[i]);
}

// A strip whose every pixel differs from its neighbours above and below, so a
// row taken from the wrong place shows.
skinkit::DIBSOURCE RowStrip(int nWidth, int nHeight, WORD wBits, bool bTopDown)
{
    skinkit::DIBSOURCE dib = skinkit::CreateDibSource(nWidth, nHeight, wBits);
    dib.bTopDown = bTopDown;
    // The step of 5 from row to row is not a multiple of 2, 16, 256 or 0x1000000, so taking the
    // remainder never makes two adjacent rows equal.
    const uint32_t nValues = wBits <= 8 ? 1u << wBits : 0x1000000u;
    if (wBits <= 8)
        dib.palette.assign(nValues, 0);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            skinkit::SetPixel(dib, x, y, static_cast<uint32_t>(y * 5 + x * 3 + 1) % nValues);
    return dib;
}

struct ORIENTCASE
{
    const char* pName;
    bool bTopDown;
    WORD wBits;
    // Given without a sign; bTopDown decides which sign the header carries.
    int nStripHeight;
    int nFrameHeight;
};

// clang-format off
const ORIENTCASE ORIENT_CASES[] = {
    {"bottom-up, as high as its frames", false, 24, 5, 5},
    {"top-down, as high as its frames", true, 24, 5, 5},
    {"bottom-up, taller than its frames", false, 24, 7, 4},
    {"top-down, taller than its frames", true, 24, 7, 4},
    {"bottom-up 8 bits, taller", false, 8, 6, 3},
    {"top-down 8 bits, taller", true, 8, 6, 3},
    {"bottom-up 4 bits, taller", false, 4, 5, 2},
    {"top-down 1 bit, taller", true, 1, 5, 2},
    {"top-down, lower than its frames", true, 24, 3, 5},
};
// clang-format on

void PrintTo(const ORIENTCASE& c, std::ostream* os)
{
    *os << c.pName;
}

class FrameLayoutOrientation : public testing::TestWithParam<ORIENTCASE>
{
};

TEST_P(FrameLayoutOrientation, AFrameShowsTheStripsTopRowsTheWayUpItIsStored)
{
    const ORIENTCASE& c = GetParam();
    // Eight pixels fill whole bytes even at 1 bit, and each depth listed is split at this width.
    const int nFrameWidth = 8, nFrames = 3;
    const skinkit::DIBSOURCE src =
        RowStrip(nFrameWidth * nFrames, c.nStripHeight, c.wBits, c.bTopDown);
    skinkit::Bytes strip = skinkit::BuildDibImage(src);
    FRAMELAYOUT layout;
    ASSERT_TRUE(layout.Measure(strip.data(), static_cast<DWORD>(strip.size()), nFrameWidth,
                               c.nFrameHeight, 0));
    ASSERT_TRUE(layout.bSplit);
    layout.RewriteStripHeaders(strip.data());
    // The rewrite puts the frame's height in the strip's header but keeps the sign: a top-down
    // strip of 7 rows cut into frames 4 high ends up with -4.
    EXPECT_EQ(c.bTopDown ? -c.nFrameHeight : c.nFrameHeight,
              *reinterpret_cast<const LONG*>(&strip[22]));

    // The frame read back as a picture of its own, through its own header.
    std::vector<BYTE> frame(layout.dwFrameFileSize, 0xEE);
    // The middle frame has a neighbour on each side, so a column offset wrong in either direction
    // picks up foreign pixels.
    layout.CopyFrame(strip.data(), 1, frame.data());
    skinkit::DIBSOURCE cut = skinkit::CreateDibSource(nFrameWidth, c.nFrameHeight, c.wBits);
    // The direction comes from the frame's own header, so a header that disagrees with the order
    // of its rows fails here or in the pixel comparison.
    cut.bTopDown = *reinterpret_cast<const LONG*>(&frame[22]) < 0;
    cut.rows.assign(frame.begin() + layout.dwPixelOffset, frame.end());
    ASSERT_EQ(c.bTopDown, cut.bTopDown);
    for (int y = 0; y < c.nFrameHeight; ++y)
        for (int x = 0; x < nFrameWidth; ++x)
        {
            // Row y of the frame is row y of the strip counted from the top, in both directions.
            // With 7 rows bottom-up and frames 4 high, these are stored rows 6 down to 3.
            const uint32_t want =
                y < c.nStripHeight ? skinkit::GetPixel(src, nFrameWidth + x, y) : 0;
            ASSERT_EQ(want, skinkit::GetPixel(cut, x, y)) << "pixel " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameLayoutOrientation, testing::ValuesIn(ORIENT_CASES));

// In each case the line count is the start row plus the frame height. A bottom-up strip of 9 rows
// with frames 6 high starts at 9 - 6 = 3, skipping the lowest rows, and needs 3 + 6 = 9 lines.
// Top-down, the wanted rows come first, so it starts at 0 with 6 lines.
TEST(FrameLayoutStrip, DrawnStraightFromTheStripTheTopRowsShow)
{
    struct
    {
        const char* pName;
        LONG nStripHeight; // as the header holds it
        bool bCore;
        LONG nFrameHeight;
        int ySrc;
        UINT uLines;
    } const cases[] = {
        {"bottom-up, as high as its frames", 6, false, 6, 0, 6},
        {"bottom-up, lower than its frames", 4, false, 6, 0, 6},
        {"bottom-up, 3 rows more", 9, false, 6, 3, 9},
        {"top-down, as high as its frames", -6, false, 6, 0, 6},
        {"top-down, 3 rows more", -9, false, 6, 0, 6},
        {"core header, 3 rows more", 9, true, 6, 3, 9},
    };
    for (const auto& c : cases)
    {
        skinkit::Bytes image = Strip(12, 1, 4);
        if (c.bCore)
        {
            // A header size of 12 marks the old core header. Its height is an unsigned 16-bit
            // number at offset 14 + 6 = 20, so it cannot express a top-down strip.
            skinkit::PatchU32(image, 14, 12);
            image[20] = static_cast<BYTE>(c.nStripHeight);
            image[21] = 0;
        }
        else
            skinkit::PatchU32(image, 22, static_cast<uint32_t>(c.nStripHeight));
        // Starts at -1 because 0 is a valid answer, and an output never written would otherwise
        // look right.
        int ySrc = -1;
        UINT uLines = 0;
        StripSourceRows(image.data(), c.nFrameHeight, &ySrc, &uLines);
        EXPECT_EQ(c.ySrc, ySrc) << c.pName;
        EXPECT_EQ(c.uLines, uLines) << c.pName;
    }
}

} // namespace
