#include "FrameLayout.h"

#include "picture/DibImage.h"
#include "picture/RunLengthDecoder.h"
#include "picture/StoredRow.h"

#include <string.h>

namespace
{

const DWORD FILE_HEADER_SIZE = 14;
const DWORD INFO_HEADER_END = FILE_HEADER_SIZE + 40;
const DWORD OFFSET_FILE_SIZE = 2;
const DWORD OFFSET_PIXELS = 10;
const DWORD OFFSET_WIDTH = 18;
const DWORD OFFSET_HEIGHT = 22;
const DWORD OFFSET_BIT_COUNT = 28;
const DWORD OFFSET_HEADER_SIZE = 14;
const DWORD OFFSET_CORE_HEIGHT = 20;
const DWORD CORE_HEADER_SIZE = 12;
// A frame picture's name starts in a buffer of this size and doubles when
// the name passes it.
const DWORD FRAME_NAME_BUFFER = 32;

template <class T> T ReadAt(const BYTE* p, DWORD dwOffset)
{
    T v;
    memcpy(&v, p + dwOffset, sizeof v);
    return v;
}

template <class T> void WriteAt(BYTE* p, DWORD dwOffset, T v)
{
    memcpy(p + dwOffset, &v, sizeof v);
}

} // namespace

FRAMELAYOUT::FRAMELAYOUT()
    : nStripWidth(0), nStripHeight(0), bTopDown(false), dwSkipRows(0), wBitCount(0),
      dwPixelOffset(0), dwStripStride(0), dwFrameCount(0), bSplit(false), nFrameWidth(0),
      nFrameHeight(0), dwFrameStride(0), dwFrameRowBytes(0), dwFrameFileSize(0)
{
}

bool FRAMELAYOUT::Measure(const BYTE* pImage, DWORD dwImageSize, LONG nWidth, LONG nHeight,
                          DWORD dwNameLen)
{
    if (!pImage || dwImageSize < INFO_HEADER_END || nWidth <= 0 || nHeight <= 0)
        return false;
    nStripWidth = ReadAt<LONG>(pImage, OFFSET_WIDTH);
    const LONG nRawHeight = ReadAt<LONG>(pImage, OFFSET_HEIGHT);
    wBitCount = ReadAt<WORD>(pImage, OFFSET_BIT_COUNT);
    dwPixelOffset = ReadAt<DWORD>(pImage, OFFSET_PIXELS);
    if (nStripWidth <= 0 || nRawHeight == 0 || nRawHeight == LONG(0x80000000) ||
        nWidth > nStripWidth || dwPixelOffset < INFO_HEADER_END || dwPixelOffset > dwImageSize)
        return false;
    if (GetRunUnitSize(wBitCount) == 0)
        return false;
    bTopDown = nRawHeight < 0;
    nStripHeight = bTopDown ? -nRawHeight : nRawHeight;
    nFrameWidth = nWidth;
    nFrameHeight = nHeight;
    dwSkipRows = !bTopDown && nStripHeight > nHeight ? DWORD(nStripHeight - nHeight) : 0;

    const ULONGLONG qwStride = StoredRowSize(static_cast<ULONGLONG>(nStripWidth), wBitCount);
    const DWORD dwRows = static_cast<DWORD>(nStripHeight < nHeight ? nStripHeight : nHeight);
    // Every row that a frame copies must lie inside the decoded image.
    if (qwStride * (ULONGLONG(dwSkipRows) + dwRows) > dwImageSize - dwPixelOffset)
        return false;
    dwStripStride = static_cast<DWORD>(qwStride);
    dwFrameCount = static_cast<DWORD>(nStripWidth / nWidth);

    bSplit = nWidth % 8 == 0 || (wBitCount != 1 && wBitCount != 4);
    // Every frame takes a region handle, a split one also a picture with its
    // name and an image of its own; together they stay within one picture's
    // ceiling.
    if (!bSplit)
        return ULONGLONG(dwFrameCount) * sizeof(HRGN) <= MAX_PICTURE_BYTES;
    if (wBitCount >= 8)
        dwFrameRowBytes = static_cast<DWORD>(wBitCount / 8) * static_cast<DWORD>(nWidth);
    else if (wBitCount == 4)
        dwFrameRowBytes = static_cast<DWORD>(nWidth) / 2;
    else
        dwFrameRowBytes = static_cast<DWORD>(nWidth) / 8;
    const ULONGLONG qwFrameStride = StoredRowSize(static_cast<ULONGLONG>(nWidth), wBitCount);
    const ULONGLONG qwFileSize = dwPixelOffset + qwFrameStride * static_cast<DWORD>(nHeight);
    // The first test keeps the product below 64 bits.
    const ULONGLONG qwPerFrame =
        sizeof(HRGN) + sizeof(CDibImage) + FRAME_NAME_BUFFER + 2ULL * dwNameLen + qwFileSize;
    if (qwFileSize > MAX_PICTURE_BYTES || qwPerFrame * dwFrameCount > MAX_PICTURE_BYTES)
        return false;
    dwFrameStride = static_cast<DWORD>(qwFrameStride);
    dwFrameFileSize = static_cast<DWORD>(qwFileSize);
    return true;
}

void FRAMELAYOUT::RewriteStripHeaders(BYTE* pImage) const
{
    WriteAt<LONG>(pImage, OFFSET_WIDTH, nFrameWidth);
    WriteAt<LONG>(pImage, OFFSET_HEIGHT, bTopDown ? -nFrameHeight : nFrameHeight);
    WriteAt<DWORD>(pImage, OFFSET_FILE_SIZE, dwFrameFileSize);
}

void FRAMELAYOUT::CopyFrame(const BYTE* pImage, DWORD dwFrame, BYTE* pFrame) const
{
    // Rows the strip does not have and the padding of each row stay zero:
    // nothing left over from the heap ever reaches the screen.
    memset(pFrame, 0, dwFrameFileSize);
    memcpy(pFrame, pImage, dwPixelOffset);
    const BYTE* pStripPixels = pImage + dwPixelOffset + dwSkipRows * dwStripStride;
    BYTE* pFramePixels = pFrame + dwPixelOffset;
    const LONG nRows = nStripHeight < nFrameHeight ? nStripHeight : nFrameHeight;
    for (LONG r = 0; r < nRows; ++r)
        memcpy(pFramePixels + r * dwFrameStride,
               pStripPixels + r * dwStripStride + dwFrame * dwFrameRowBytes, dwFrameRowBytes);
}

void StripSourceRows(const BYTE* pImage, LONG nFrameHeight, int* pySrc, UINT* puLines)
{
    *pySrc = 0;
    *puLines = static_cast<UINT>(nFrameHeight);
    // SetDIBitsToDevice counts the source rows of a bottom-up image from its
    // bottom, and scan line 0 is the bottom row: the top rows of a strip
    // taller than its frame lie above its extra rows, in the last lines.
    const LONG nHeight = ReadAt<DWORD>(pImage, OFFSET_HEADER_SIZE) == CORE_HEADER_SIZE
                             ? LONG(ReadAt<WORD>(pImage, OFFSET_CORE_HEIGHT))
                             : ReadAt<LONG>(pImage, OFFSET_HEIGHT);
    if (nHeight > nFrameHeight && nFrameHeight > 0)
    {
        *pySrc = static_cast<int>(nHeight - nFrameHeight);
        *puLines = static_cast<UINT>(nHeight);
    }
}
