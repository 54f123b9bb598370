// How a loaded frame strip is cut into frames: read from the strip's bitmap
// headers, checked against the strip's real size so that no frame row is
// copied from outside the image. Pure arithmetic over the image bytes.
#pragma once

#include <windows.h>

struct FRAMELAYOUT
{
    FRAMELAYOUT();

    // False when the strip cannot give at least one whole frame of the
    // configured size from the bytes it holds, or when its frames, each
    // carrying a name of dwNameLen bytes, would take more than
    // MAX_PICTURE_BYTES.
    bool Measure(const BYTE* pImage, DWORD dwImageSize, LONG nFrameWidth, LONG nFrameHeight,
                 DWORD dwNameLen);
    // The strip's headers become those of one frame: the frames copy them.
    // The frames keep the strip's row order.
    void RewriteStripHeaders(BYTE* pImage) const;
    // Fills a buffer of dwFrameFileSize bytes with frame i: the top rows of
    // the strip, as many as the frame has.
    void CopyFrame(const BYTE* pImage, DWORD dwFrame, BYTE* pFrame) const;
    // Whether frames of this width are cut from a strip of this bit count
    // (bSplit), known before the strip is decoded.
    static bool Splits(LONG nFrameWidth, WORD wBitCount);

    LONG nStripWidth;
    LONG nStripHeight; // rows, whichever way they are stored
    // Rows stored top row first (a negative height in the header).
    bool bTopDown;
    // Stored rows before the strip's top row that a frame shows: a bottom-up
    // strip taller than its frame keeps its top rows last.
    DWORD dwSkipRows;
    WORD wBitCount;
    DWORD dwPixelOffset;
    DWORD dwStripStride;
    DWORD dwFrameCount;
    // Frames are cut into bitmaps of their own unless a 1- or 4-bit frame
    // does not start on a byte boundary; those are drawn from the strip.
    bool bSplit;
    LONG nFrameWidth;
    LONG nFrameHeight;
    DWORD dwFrameStride;
    DWORD dwFrameRowBytes;
    DWORD dwFrameFileSize;
};

// A frame drawn straight from its strip: the source row and the number of
// scan lines that show the strip's top nFrameHeight rows.
void StripSourceRows(const BYTE* pImage, LONG nFrameHeight, int* pySrc, UINT* puLines);
