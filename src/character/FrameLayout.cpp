#include "FrameLayout.h"

#include "picture/DibImage.h"
#include "picture/DibLayout.h"
#include "picture/RunLengthDecoder.h"
#include "picture/StoredRow.h"

#include <string.h>

namespace
{

// A frame picture's name starts in a buffer of this size and doubles when
// the name passes it.
const DWORD FRAME_NAME_BUFFER = 32;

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
    if (!pImage || dwImageSize < DIB_INFO_HEADER_END || nWidth <= 0 || nHeight <= 0)
        return false;
    nStripWidth = DibRead<LONG>(pImage, DIB_AT_WIDTH);
    const LONG nRawHeight = DibRead<LONG>(pImage, DIB_AT_HEIGHT);
    wBitCount = DibRead<WORD>(pImage, DIB_AT_BIT_COUNT);
    dwPixelOffset = DibRead<DWORD>(pImage, DIB_AT_OFF_BITS);
    if (nStripWidth <= 0 || nRawHeight == 0 || nRawHeight == LONG(0x80000000) ||
        nWidth > nStripWidth || dwPixelOffset < DIB_INFO_HEADER_END || dwPixelOffset > dwImageSize)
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

    bSplit = Splits(nWidth, wBitCount);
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

bool FRAMELAYOUT::Splits(LONG nFrameWidth, WORD wBitCount)
{
    return nFrameWidth % 8 == 0 || (wBitCount != 1 && wBitCount != 4);
}

void FRAMELAYOUT::RewriteStripHeaders(BYTE* pImage) const
{
    DibWrite<LONG>(pImage, DIB_AT_WIDTH, nFrameWidth);
    DibWrite<LONG>(pImage, DIB_AT_HEIGHT, bTopDown ? -nFrameHeight : nFrameHeight);
    DibWrite<DWORD>(pImage, DIB_AT_FILE_SIZE, dwFrameFileSize);
}

void FRAMELAYOUT::CopyFrame(const BYTE* pImage, DWORD dwFrame, BYTE* pFrame) const
{
    // Rows the strip does not have and the padding of each row are zeroed:
    // nothing left over from the heap ever reaches the screen. Every byte is
    // written once, rows and all.
    memcpy(pFrame, pImage, dwPixelOffset);
    const BYTE* pStripPixels = pImage + dwPixelOffset + dwSkipRows * dwStripStride;
    BYTE* pFramePixels = pFrame + dwPixelOffset;
    const LONG nRows = nStripHeight < nFrameHeight ? nStripHeight : nFrameHeight;
    const DWORD dwPadding = dwFrameStride - dwFrameRowBytes;
    for (LONG r = 0; r < nRows; ++r)
    {
        BYTE* pRow = pFramePixels + r * dwFrameStride;
        memcpy(pRow, pStripPixels + r * dwStripStride + dwFrame * dwFrameRowBytes, dwFrameRowBytes);
        memset(pRow + dwFrameRowBytes, 0, dwPadding);
    }
    BYTE* pMissing = pFramePixels + nRows * dwFrameStride;
    memset(pMissing, 0, dwFrameFileSize - DWORD(pMissing - pFrame));
}

void StripSourceRows(const BYTE* pImage, LONG nFrameHeight, int* pySrc, UINT* puLines)
{
    *pySrc = 0;
    *puLines = static_cast<UINT>(nFrameHeight);
    // SetDIBitsToDevice counts the source rows of a bottom-up image from its
    // bottom, and scan line 0 is the bottom row: the top rows of a strip
    // taller than its frame lie above its extra rows, in the last lines.
    const LONG nHeight = DibRead<DWORD>(pImage, DIB_AT_HEADER_SIZE) == DIB_CORE_HEADER_SIZE
                             ? LONG(DibRead<WORD>(pImage, DIB_AT_CORE_HEIGHT))
                             : DibRead<LONG>(pImage, DIB_AT_HEIGHT);
    if (nHeight > nFrameHeight && nFrameHeight > 0)
    {
        *pySrc = static_cast<int>(nHeight - nFrameHeight);
        *puLines = static_cast<UINT>(nHeight);
    }
}
