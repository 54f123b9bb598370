// Loading, checking and drawing bitmap file images.
//
// Everything SetDIBitsToDevice reads - the info header, the colour table or
// bit masks and every pixel row the header announces - must lie inside the
// held image. A picture from a damaged skin whose header claims more than its
// bytes hold is refused at load, since at draw time GDI would read past the
// buffer and put whatever lies there on the screen.
#include "DibImage.h"

#include "DibLayout.h"
#include "RunLengthDecoder.h"
#include "StoredRow.h"
#include "report/Fatal.h"

#include <string.h>

namespace
{

const DWORD BIT_MASKS_SIZE = 3 * sizeof(DWORD);
const DWORD MAX_PALETTE_COLOURS = 256;

// The decoder reads the width and the bit count at their info-header places
// whatever the header size, so the source must reach that far.
const DWORD DECODER_FIELDS_END = DIB_AT_BIT_COUNT + 2;

// No 32-bit process can allocate this much, and keeping below it keeps every
// size sum and the decoder's doubling inside 32 bits.
const DWORD MAX_IMAGE_SIZE = 0x7FFFFFFF;

WORD ReadU16(const BYTE* p)
{
    return DibRead<WORD>(p, 0);
}

DWORD ReadU32(const BYTE* p)
{
    return DibRead<DWORD>(p, 0);
}

LONG ReadI32(const BYTE* p)
{
    return DibRead<LONG>(p, 0);
}

bool IsCoreHeader(const BYTE* pImage)
{
    return ReadU32(pImage + DIB_AT_HEADER_SIZE) == DIB_CORE_HEADER_SIZE;
}

// Width and height as drawing reads them; a negative (top-down) height
// counts as its absolute value.
void ReadDrawSize(const BYTE* pImage, LONGLONG* pWidth, LONGLONG* pHeight)
{
    if (IsCoreHeader(pImage))
    {
        *pWidth = ReadU16(pImage + DIB_AT_CORE_WIDTH);
        *pHeight = ReadU16(pImage + DIB_AT_CORE_HEIGHT);
        return;
    }
    const LONGLONG llHeight = ReadI32(pImage + DIB_AT_HEIGHT);
    *pWidth = ReadI32(pImage + DIB_AT_WIDTH);
    *pHeight = llHeight < 0 ? -llHeight : llHeight;
}

// The header, colour table and bit masks that drawing reads after the file
// header;
// 0 for an encoding other than plain rows, which no picture of a package has.
ULONGLONG InfoSize(const BYTE* pImage, ULONGLONG ullHeader, WORD* pBitCount)
{
    if (ullHeader == DIB_CORE_HEADER_SIZE)
    {
        const WORD wBits = ReadU16(pImage + DIB_AT_CORE_BIT_COUNT);
        *pBitCount = wBits;
        return DIB_CORE_HEADER_SIZE + (wBits <= 8 ? sizeof(RGBTRIPLE) << wBits : 0);
    }
    const WORD wBits = ReadU16(pImage + DIB_AT_BIT_COUNT);
    const DWORD dwCompression = ReadU32(pImage + DIB_AT_COMPRESSION);
    const DWORD dwClrUsed = ReadU32(pImage + DIB_AT_CLR_USED);
    *pBitCount = wBits;
    if (dwCompression != BI_RGB && dwCompression != BI_BITFIELDS)
        return 0;
    ULONGLONG ullColours = wBits <= 8 ? 1u << wBits : 0;
    if (dwClrUsed != 0)
        ullColours = dwClrUsed < MAX_PALETTE_COLOURS ? dwClrUsed : MAX_PALETTE_COLOURS;
    ULONGLONG ullFixed = DIB_INFO_HEADER_SIZE + (dwCompression == BI_BITFIELDS ? BIT_MASKS_SIZE : 0);
    if (ullFixed < ullHeader)
        ullFixed = ullHeader;
    return ullFixed + sizeof(RGBQUAD) * ullColours;
}

// True when the headers in the first dwHeaderBytes bytes at pImage describe
// an image of dwImageSize bytes whose every part drawing reads lies inside
// it. The header itself must lie before the pixel rows, inside those bytes,
// and so must its colour table: a frame cut from a strip takes the strip's
// first bfOffBits bytes as all of its headers.
// *pullUsed receives how many bytes from the start drawing reads.
bool HeaderFits(const BYTE* pImage, DWORD dwHeaderBytes, DWORD dwImageSize, ULONGLONG* pullUsed)
{
    if (dwImageSize > MAX_IMAGE_SIZE || dwHeaderBytes < DIB_AT_HEADER_SIZE + sizeof(DWORD))
        return false;
    const DWORD dwHeader = ReadU32(pImage + DIB_AT_HEADER_SIZE);
    const ULONGLONG ullHeader =
        dwHeader == DIB_CORE_HEADER_SIZE || dwHeader > DIB_INFO_HEADER_SIZE ? dwHeader : DIB_INFO_HEADER_SIZE;
    const DWORD dwOffBits = ReadU32(pImage + DIB_AT_OFF_BITS);
    if (DIB_FILE_HEADER_SIZE + ullHeader > dwHeaderBytes || DIB_FILE_HEADER_SIZE + ullHeader > dwOffBits ||
        dwOffBits > dwImageSize)
        return false;

    WORD wBits = 0;
    const ULONGLONG ullInfo = InfoSize(pImage, ullHeader, &wBits);
    if (ullInfo == 0 || DIB_FILE_HEADER_SIZE + ullInfo > dwOffBits)
        return false;

    LONGLONG llWidth, llHeight;
    ReadDrawSize(pImage, &llWidth, &llHeight);
    if (llWidth < 0)
        return false;
    const ULONGLONG ullStride = StoredRowSize(static_cast<ULONGLONG>(llWidth), wBits);
    const ULONGLONG ullRoom = dwImageSize - dwOffBits;
    if (ullStride != 0 && ULONGLONG(llHeight) > ullRoom / ullStride)
        return false;
    const ULONGLONG ullRowsEnd = dwOffBits + ullStride * ULONGLONG(llHeight);
    *pullUsed = ullRowsEnd > DIB_FILE_HEADER_SIZE + ullInfo ? ullRowsEnd : DIB_FILE_HEADER_SIZE + ullInfo;
    return true;
}

// The headers of a compressed source: they must describe an image drawing
// can read within MAX_PICTURE_BYTES, and rows must follow them. A blob that
// is only headers has no rows to decode. The image is sized by what drawing
// reads, not by bfSize, which a damaged skin may set to anything. A bit
// count the decoder has no unit for is damage like any other: refused here,
// it leaves the decoder's fatal guard to states no input reaches.
bool CompressedHeaderFits(const BYTE* pSource, DWORD dwSourceSize, DWORD* pdwOffBits,
                          ULONGLONG* pullUsed)
{
    if (dwSourceSize < DECODER_FIELDS_END ||
        GetRunUnitSize(ReadU16(pSource + DIB_AT_BIT_COUNT)) == 0)
        return false;
    *pdwOffBits = ReadU32(pSource + DIB_AT_OFF_BITS);
    return *pdwOffBits < dwSourceSize &&
           HeaderFits(pSource, *pdwOffBits, ReadU32(pSource + DIB_AT_FILE_SIZE), pullUsed) &&
           *pullUsed <= MAX_PICTURE_BYTES;
}

} // namespace

CDibImage::CDibImage() : pImage(nullptr), pObject(nullptr)
{
    dwKind = PICTURE_KIND_DIB;
}

CDibImage::~CDibImage() {}

bool CDibImage::Load(const char* pName, const void* pSource, DWORD dwSourceSize, bool bCompressed)
{
    BYTE* pNoRoom = nullptr;
    return LoadInRoom(pName, pSource, dwSourceSize, bCompressed, &pNoRoom, 0);
}

bool CDibImage::LoadInto(const char* pName, const void* pSource, DWORD dwSourceSize,
                         BYTE** ppRoom, DWORD dwRoom)
{
    FatalGuard(ppRoom != nullptr);
    return LoadInRoom(pName, pSource, dwSourceSize, true, ppRoom, dwRoom);
}

bool CDibImage::LoadInRoom(const char* pName, const void* pSource, DWORD dwSourceSize,
                           bool bCompressed, BYTE** ppRoom, DWORD dwRoom)
{
    bOwnsObject = 0;
    FatalGuard(pSource != nullptr);
    const BYTE* pBytes = static_cast<const BYTE*>(pSource);
    pImage = nullptr;
    if (!(bCompressed ? LoadCompressed(pBytes, dwSourceSize, *ppRoom, dwRoom)
                      : LoadPlain(pBytes, dwSourceSize)))
        return false;
    if (*ppRoom && pImage == *ppRoom)
        *ppRoom = nullptr;
    if (pName)
        strName.AppendStr(pName, MEASURE);
    return true;
}

bool CDibImage::LoadPlain(const BYTE* pSource, DWORD dwSourceSize)
{
    ULONGLONG ullUsed;
    if (dwSourceSize > MAX_PICTURE_BYTES ||
        !HeaderFits(pSource, dwSourceSize, dwSourceSize, &ullUsed))
        return false;
    BYTE* p = static_cast<BYTE*>(Alloc(dwSourceSize));
    if (!p)
        return false;
    CopyMem(p, pSource, dwSourceSize);
    pImage = p;
    dwDataSize = dwSourceSize;
    return true;
}

bool CDibImage::LeastCompressedSize(const void* pSource, DWORD dwSourceSize, DWORD* pdwSize)
{
    DWORD dwOffBits;
    ULONGLONG ullUsed;
    if (!CompressedHeaderFits(static_cast<const BYTE*>(pSource), dwSourceSize, &dwOffBits,
                              &ullUsed))
        return false;
    *pdwSize = DWORD(ullUsed);
    return true;
}

bool CDibImage::LoadCompressed(const BYTE* pSource, DWORD dwSourceSize, BYTE* pRoom,
                               DWORD dwRoom)
{
    DWORD dwOffBits;
    ULONGLONG ullUsed;
    if (!CompressedHeaderFits(pSource, dwSourceSize, &dwOffBits, &ullUsed))
        return false;
    // Decoded bytes may fill what bfSize leaves after the headers, up to the
    // ceiling.
    const DWORD dwFileSize = ReadU32(pSource + DIB_AT_FILE_SIZE);
    const DWORD dwLimit = dwFileSize < MAX_PICTURE_BYTES ? dwFileSize : MAX_PICTURE_BYTES;
    const BYTE* pStream = pSource + dwOffBits;
    const DWORD dwStream = dwSourceSize - dwOffBits;
    const LONG nWidth = ReadI32(pSource + DIB_AT_WIDTH);
    const WORD wBits = ReadU16(pSource + DIB_AT_BIT_COUNT);

    // The rows go straight into the image, which is as large as drawing
    // reads; only a stream that decodes longer than that (rare: the rows the
    // header announces are all a strip has) is measured and decoded again
    // into an image of its rows' size.
    DWORD dwSize = DWORD(ullUsed);
    // A room is never freed here: until the image is made in it, it is the
    // caller's.
    const bool bInRoom = pRoom && dwRoom >= dwSize;
    BYTE* p = bInRoom ? pRoom : static_cast<BYTE*>(Alloc(dwSize));
    if (!p)
        return false;
    DWORD dwRows;
    RUNLENGTHRESULT result = DecodeRunLengthInto(pStream, dwStream, nWidth, wBits, p + dwOffBits,
                                                 dwSize - dwOffBits, &dwRows);
    if (result == RUNLENGTH_TOO_LONG && dwSize < dwLimit)
    {
        if (p != pRoom)
            Free(p);
        p = nullptr;
        if (MeasureRunLength(pStream, dwStream, nWidth, wBits, dwLimit - dwOffBits, &dwRows) !=
            RUNLENGTH_DECODED)
            return false;
        dwSize = dwOffBits + dwRows;
        p = static_cast<BYTE*>(Alloc(dwSize));
        if (!p)
            return false;
        result = DecodeRunLengthInto(pStream, dwStream, nWidth, wBits, p + dwOffBits, dwRows,
                                     &dwRows);
    }
    if (result != RUNLENGTH_DECODED)
    {
        if (p != pRoom)
            Free(p);
        return false;
    }
    CopyMem(p, pSource, dwOffBits);
    // A stream that decodes short leaves rows nobody wrote: they show black,
    // never old heap contents.
    ZeroMem(p + dwOffBits + dwRows, dwSize - dwOffBits - dwRows);
    // The held image says how large it is.
    memcpy(p + DIB_AT_FILE_SIZE, &dwSize, sizeof dwSize);

    pImage = p;
    dwDataSize = dwSize;
    return true;
}

bool CDibImage::GetInfo(BITMAPINFO** ppInfo)
{
    FatalGuard(ppInfo != nullptr);
    if (!pImage)
    {
        *ppInfo = nullptr;
        return false;
    }
    *ppInfo = reinterpret_cast<BITMAPINFO*>(pImage + DIB_FILE_HEADER_SIZE);
    return true;
}

bool CDibImage::Draw(HDC hDC, int x, int y, DWORD dwWidth, DWORD dwHeight, int xSrc, int ySrc,
                     UINT uStartScan, UINT uLines)
{
    if (!pImage)
        return false;
    if (dwWidth == 0 || dwHeight == 0 || uLines == 0)
    {
        LONGLONG llWidth, llHeight;
        ReadDrawSize(pImage, &llWidth, &llHeight);
        if (dwWidth == 0)
            dwWidth = static_cast<DWORD>(llWidth);
        if (dwHeight == 0)
            dwHeight = static_cast<DWORD>(llHeight);
        if (uLines == 0)
            uLines = static_cast<UINT>(llHeight);
    }
    const BITMAPINFO* pInfo = reinterpret_cast<const BITMAPINFO*>(pImage + DIB_FILE_HEADER_SIZE);
    return SetDIBitsToDevice(hDC, x, y, dwWidth, dwHeight, xSrc, ySrc, uStartScan, uLines,
                             pImage + ReadU32(pImage + DIB_AT_OFF_BITS), pInfo, DIB_RGB_COLORS) != 0;
}

bool CDibImage::DrawMirrored(HDC hDC, int x, int y, DWORD dwWidth, DWORD dwHeight, int xSrc,
                             int ySrc)
{
    return DrawScaled(hDC, x, y, dwWidth, dwHeight, xSrc, ySrc, 1, true);
}

bool CDibImage::DrawScaled(HDC hDC, int x, int y, DWORD dwWidth, DWORD dwHeight, int xSrc,
                           int ySrc, LONG nScale, bool bMirror)
{
    if (!pImage || dwWidth == 0 || dwHeight == 0 || nScale < 1)
        return false;
    const BITMAPINFO* pInfo = reinterpret_cast<const BITMAPINFO*>(pImage + DIB_FILE_HEADER_SIZE);
    const int w = static_cast<int>(dwWidth), h = static_cast<int>(dwHeight);
    const int nW = w * nScale, nH = h * nScale;
    // A destination width of the other sign mirrors; it then runs leftward
    // from its x, so the last column lands on x + width - 1.
    const int xDest = bMirror ? x + nW - 1 : x;
    // Each source pixel repeated, never blended: pixel art stays crisp, and
    // the outline, scaled the same way, fits it exactly.
    const int nOldMode = SetStretchBltMode(hDC, COLORONCOLOR);
    const bool bDrawn = StretchDIBits(hDC, xDest, y, bMirror ? -nW : nW, nH, xSrc, ySrc, w, h,
                                      pImage + ReadU32(pImage + DIB_AT_OFF_BITS), pInfo,
                                      DIB_RGB_COLORS, SRCCOPY) != 0;
    if (nOldMode)
        SetStretchBltMode(hDC, nOldMode);
    return bDrawn;
}

bool CDibImage::Release()
{
    if (pImage)
        Free(pImage);
    pImage = nullptr;
    // Nothing ever attaches an object, and its kind would be unknown here:
    // it is forgotten, not freed.
    pObject = nullptr;
    bOwnsObject = 0;
    pContext = nullptr;
    strName.Empty();
    return true;
}

bool CDibImage::GetSize(SIZE* pSize)
{
    FatalGuard(pImage != nullptr);
    LONGLONG llWidth, llHeight;
    ReadDrawSize(pImage, &llWidth, &llHeight);
    pSize->cx = static_cast<LONG>(llWidth);
    pSize->cy = static_cast<LONG>(llHeight);
    return true;
}

bool CDibImage::Attach(const char* pName, void* pData, DWORD dwSize)
{
    pImage = static_cast<BYTE*>(pData);
    dwDataSize = dwSize;
    if (pName)
        strName.AppendStr(pName, MEASURE);
    return true;
}
