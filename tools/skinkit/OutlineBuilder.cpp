// Frame masks, banded rectangle outlines and their shape data.
#include "OutlineBuilder.h"

#include "DibSource.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace skinkit
{

namespace
{

using SPANS = std::vector<std::pair<std::int32_t, std::int32_t>>;

SPANS RowSpans(const FRAMEMASK& frame, std::int32_t y)
{
    SPANS spans;
    std::int32_t x = 0;
    while (x < frame.nWidth)
    {
        if (!frame.IsVisible(x, y))
        {
            ++x;
            continue;
        }
        std::int32_t left = x;
        while (x < frame.nWidth && frame.IsVisible(x, y))
            ++x;
        spans.emplace_back(left, x);
    }
    return spans;
}

std::uint32_t ColourBits(std::uint16_t bitCount)
{
    switch (bitCount)
    {
    case 16:
        return 0x7FFF;
    case 32:
        return 0x00FFFFFF;
    default:
        return 0xFFFFFFFF;
    }
}

} // namespace

FRAMEMASK MaskFromBools(std::int32_t width, std::int32_t height, const std::vector<bool>& visible)
{
    if (width < 0 || height < 0 || visible.size() != std::uint64_t(width) * std::uint64_t(height))
        throw std::invalid_argument("skinkit: " + std::to_string(visible.size()) +
                                    " mask flags do not make a " + std::to_string(width) + "x" +
                                    std::to_string(height) + " mask");
    FRAMEMASK mask;
    mask.nWidth = width;
    mask.nHeight = height;
    mask.visible = visible;
    return mask;
}

FRAMEMASK MaskFromPixels(const DIBSOURCE& src, std::uint32_t transparent)
{
    if (!IsSupportedBitCount(src.wBitCount) || src.nHeight < 1 ||
        src.rows.size() !=
            std::uint64_t(StoredRowSize(src.nWidth, src.wBitCount)) * std::uint64_t(src.nHeight))
        throw std::invalid_argument("skinkit: the picture's rows do not match its " +
                                    std::to_string(src.nWidth) + "x" + std::to_string(src.nHeight) +
                                    "x" + std::to_string(src.wBitCount) + " geometry");
    std::uint32_t colour = ColourBits(src.wBitCount);
    FRAMEMASK mask;
    mask.nWidth = src.nWidth;
    mask.nHeight = src.nHeight;
    mask.visible.reserve(std::size_t(src.nWidth) * std::size_t(src.nHeight));
    for (std::int32_t y = 0; y < src.nHeight; ++y)
        for (std::int32_t x = 0; x < src.nWidth; ++x)
            mask.visible.push_back(((GetPixel(src, x, y) ^ transparent) & colour) != 0);
    return mask;
}

std::vector<FRAMEMASK> SplitFrames(const FRAMEMASK& strip, std::int32_t frameWidth)
{
    if (frameWidth < 1 || frameWidth > strip.nWidth)
        throw std::invalid_argument("skinkit: frames " + std::to_string(frameWidth) +
                                    " wide do not fit a strip " + std::to_string(strip.nWidth) +
                                    " wide");
    std::vector<FRAMEMASK> frames(std::size_t(strip.nWidth / frameWidth));
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        FRAMEMASK& frame = frames[i];
        frame.nWidth = frameWidth;
        frame.nHeight = strip.nHeight;
        frame.visible.reserve(std::size_t(frameWidth) * std::size_t(strip.nHeight));
        std::int32_t left = static_cast<std::int32_t>(i) * frameWidth;
        for (std::int32_t y = 0; y < strip.nHeight; ++y)
            for (std::int32_t x = 0; x < frameWidth; ++x)
                frame.visible.push_back(strip.IsVisible(left + x, y));
    }
    return frames;
}

OUTLINE BuildOutline(const FRAMEMASK& frame)
{
    OUTLINE rects;
    SPANS band;
    std::int32_t bandTop = 0;
    // One pass past the last row closes the final band.
    for (std::int32_t y = 0; y <= frame.nHeight; ++y)
    {
        SPANS spans = y < frame.nHeight ? RowSpans(frame, y) : SPANS();
        if (y < frame.nHeight && spans == band)
            continue;
        for (const auto& span : band)
            rects.push_back(SHAPERECT{span.first, bandTop, span.second, y});
        band = std::move(spans);
        bandTop = y;
    }
    return rects;
}

std::vector<OUTLINE> BuildOutlines(const std::vector<FRAMEMASK>& frames)
{
    std::vector<OUTLINE> outlines;
    outlines.reserve(frames.size());
    for (const FRAMEMASK& frame : frames)
        outlines.push_back(BuildOutline(frame));
    return outlines;
}

Bytes BuildShapeBlob(const std::vector<OUTLINE>& outlines)
{
    std::uint64_t total = 0;
    for (const OUTLINE& outline : outlines)
        total += outline.size();
    if (4 + 4 * std::uint64_t(outlines.size()) + 16 * total >
        std::numeric_limits<std::uint32_t>::max())
        throw std::invalid_argument("skinkit: shape data of " + std::to_string(total) +
                                    " rectangles does not fit in 32 bits");

    CByteWriter w;
    w.PutU32(static_cast<std::uint32_t>(total));
    for (const OUTLINE& outline : outlines)
    {
        w.PutU32(static_cast<std::uint32_t>(outline.size()));
        for (const SHAPERECT& rc : outline)
        {
            w.PutI32(rc.left);
            w.PutI32(rc.top);
            w.PutI32(rc.right);
            w.PutI32(rc.bottom);
        }
    }
    return w.Take();
}

} // namespace skinkit
