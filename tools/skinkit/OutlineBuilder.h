// Frame outlines for the shape blob of a package entry. A frame's visible
// pixels become a list of rectangles, banded like a Windows region: rows top
// to bottom, each row's visible runs one rectangle each, and consecutive rows
// with the same runs merged into one taller band.
#pragma once

#include "ByteWriter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skinkit
{

struct DIBSOURCE;

// Which pixels of a frame (or of a whole strip) the window shows, row by row
// from the top, nWidth entries per row.
struct FRAMEMASK
{
    std::int32_t nWidth = 0;
    std::int32_t nHeight = 0;
    std::vector<bool> visible;

    bool IsVisible(std::int32_t x, std::int32_t y) const
    {
        return visible[std::size_t(y) * std::size_t(nWidth) + std::size_t(x)];
    }
};

// A rectangle in frame coordinates: origin at the frame's top-left pixel,
// right and bottom exclusive; the shape data's RECT.
struct SHAPERECT
{
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;

    bool operator==(const SHAPERECT& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const SHAPERECT& o) const { return !(*this == o); }
};

using OUTLINE = std::vector<SHAPERECT>;

// visible holds width * height flags, top row first. Throws
// std::invalid_argument when the sizes disagree or are negative.
FRAMEMASK MaskFromBools(std::int32_t width, std::int32_t height, const std::vector<bool>& visible);

// Every pixel whose value (GetPixel of DibSource.h) differs from transparent is
// visible. Bits that carry no colour in an uncompressed bitmap are ignored:
// bit 15 of a 16-bit pixel and the high byte of a 32-bit pixel.
FRAMEMASK MaskFromPixels(const DIBSOURCE& src, std::uint32_t transparent);

// Cuts a horizontal strip into strip.nWidth / frameWidth frames, as the player
// does; columns after the last whole frame are dropped. Throws
// std::invalid_argument when not even one frame fits.
std::vector<FRAMEMASK> SplitFrames(const FRAMEMASK& strip, std::int32_t frameWidth);

OUTLINE BuildOutline(const FRAMEMASK& frame);
std::vector<OUTLINE> BuildOutlines(const std::vector<FRAMEMASK>& frames);

// Shape data: total rectangle count, then per frame its count and its
// rectangles (left, top, right, bottom as signed 32-bit), 4 + 4N + 16T bytes.
Bytes BuildShapeBlob(const std::vector<OUTLINE>& outlines);

} // namespace skinkit
