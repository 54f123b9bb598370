// An animated GIF read one frame at a time. A frame is a patch over the
// canvas the frames before it left (the logical screen), drawn after the
// previous frame's disposal; a frame costs time in proportion to its patch,
// plus the copy of the canvas a caller makes of it, so a GIF of thousands
// of small frames decodes in a moment.
//
// The frames come out as stb_image made them, the tool's reader before this
// one, so a GIF builds into the frames it always did: disposals 2 and 3
// both put back what the previous frame covered (stb's 2 leaves the
// background as it was before the frame, not the background colour), a
// pixel of the transparent index is not drawn, and on the first frame the
// pixels it leaves are the background colour when its index is above 0.
// Two of stb's faults are not kept: its disposal 3 from the third frame on
// read memory before its buffer, and its background colour had red and blue
// swapped.
#pragma once

#include "Image.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zskin
{

class CGifDecoder
{
public:
    // The header and the logical screen; false with the reason when the
    // bytes are no GIF.
    bool Open(const std::uint8_t* pData, std::size_t nSize, std::string& strError);
    int Width() const { return nWidth; }
    int Height() const { return nHeight; }

    // The frames the blocks hold, walked without decoding them. False with
    // the reason when a block is damaged or the data ends inside a frame;
    // bEndMark is false when it ends after a whole frame without the GIF's
    // end mark.
    bool CountFrames(int& nFrames, bool& bEndMark, std::string& strError) const;

    // The next frame drawn onto the canvas, with its delay in milliseconds;
    // false at the end, with strError set when the frame is damaged.
    bool NextFrame(int& nDelayMs, std::string& strError);
    const RGBAIMAGE& Canvas() const { return canvas; }

private:
    // The bytes, read with their bounds: a read past the end fails.
    struct CURSOR
    {
        const std::uint8_t* p = nullptr;
        std::size_t n = 0, at = 0;
        bool Byte(std::uint8_t& b);
        bool Word(int& w);
        bool Skip(std::size_t k);
        // The data sub-blocks up to their empty one.
        bool SkipSubBlocks();
    };
    // LZW codes are at most 12 bits. The table: each code is its prefix
    // code followed by one colour index; first is the index it begins with.
    static const int MAX_CODES = 1 << 12;
    struct CODETABLE
    {
        short prefix[MAX_CODES];
        std::uint8_t first[MAX_CODES], suffix[MAX_CODES];
        std::uint8_t stack[MAX_CODES]; // one code's indices, last first
    };
    // A frame's patch and what was under it.
    struct PATCH
    {
        int x = 0, y = 0, w = 0, h = 0;
        bool bInterlaced = false;
        std::vector<std::uint8_t> drawn; // a byte a pixel, 1 where a code reached it
        std::vector<std::uint8_t> under; // the canvas's pixels before the frame
    };

    bool ReadControl(CURSOR& c);
    bool ReadFrame(CURSOR& c, std::string& strError);
    bool DecodeRaster(CURSOR& c, const std::uint8_t (*pColours)[4], std::string& strError);
    void Dispose();
    void FillBackground();
    std::string Damaged(const std::string& strWhat) const;

    CURSOR data;
    int nWidth = 0, nHeight = 0;
    std::size_t nFirstBlock = 0; // after the header and the global colour table
    std::uint8_t bScreenFlags = 0, bBackground = 0;
    // Colour tables as RGBA; the transparent index has alpha 0.
    std::uint8_t global[256][4] = {};
    std::uint8_t local[256][4] = {};
    // From the last graphic control extension: packed flags (disposal,
    // transparency), delay and transparent index, kept for later frames
    // that have none.
    std::uint8_t bControl = 0;
    int nDelayMs = 0, nTransparent = -1;
    int nFrame = 0; // frames drawn so far
    RGBAIMAGE canvas;
    PATCH patch;
    CODETABLE codes;
};

} // namespace zskin
