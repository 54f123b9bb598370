// A bitmap picture held as one complete, uncompressed bitmap file image
// (file header, info header, colour table, pixel rows padded to 4 bytes), so
// that drawing is a single SetDIBitsToDevice straight from it. Package blobs
// arrive with run-length rows and are decoded once, by Load.
#pragma once

#include "Picture.h"

#include <windows.h>

const DWORD PICTURE_KIND_DIB = 1;

// The most memory one picture may take: its image, and for a frame strip
// everything cut from it. 64 MB holds 64 frames of 512 x 512 pixels at 32 bits,
// far beyond any real character; a skin asking for more is refused.
const DWORD MAX_PICTURE_BYTES = 64 * 1024 * 1024;
// All the pictures of one character together: their strips and frames.
const DWORD MAX_CHARACTER_BYTES = 256 * 1024 * 1024;

class CDibImage : public CPicture
{
public:
    CDibImage();
    // Does not free pImage; owners call Release first.
    ~CDibImage() override;

    // Builds pImage from the source, which stays the caller's: a copy, or
    // with bCompressed the headers followed by the decoded rows, in a buffer
    // as large as drawing reads (or the rows decode), whatever bfSize says;
    // its bfSize is set to that. False, with no image held, when the headers
    // do not fit the bytes they describe, the rows decode longer than bfSize
    // allows, or the image would pass MAX_PICTURE_BYTES.
    bool Load(const char* pName, const void* pSource, DWORD dwSourceSize,
              bool bCompressed) override;
    // The smallest image a compressed Load of these bytes gives, from their
    // headers alone, so that a picture too large for what is left of a
    // budget is refused before its rows are decoded. False when Load refuses
    // the headers whatever the rows hold.
    static bool LeastCompressedSize(const void* pSource, DWORD dwSourceSize, DWORD* pdwSize);
    // A compressed Load that decodes into *ppRoom, an allocation of dwRoom
    // bytes through CMem, when the image fits in it, instead of into fresh
    // memory: memory already written is not handed out page by page again.
    // Only when Load succeeds in it does the room become the image, whose
    // allocation is then dwRoom bytes, and *ppRoom null; otherwise it stays
    // the caller's.
    bool LoadInto(const char* pName, const void* pSource, DWORD dwSourceSize, BYTE** ppRoom,
                  DWORD dwRoom);
    // The info header inside the image; null and false without an image.
    bool GetInfo(BITMAPINFO** ppInfo) override;
    // A zero width, height or number of lines stands for the image's own.
    bool Draw(HDC hDC, int x, int y, DWORD dwWidth, DWORD dwHeight, int xSrc, int ySrc,
              UINT uStartScan, UINT uLines) override;
    // The same rectangle of the image, mirrored left to right (no copy of
    // the pixels is made: GDI mirrors while it draws).
    bool DrawMirrored(HDC hDC, int x, int y, DWORD dwWidth, DWORD dwHeight, int xSrc, int ySrc);
    // The same rectangle of the image drawn nScale times larger, each pixel
    // a square of nScale by nScale (never smoothed), mirrored with bMirror.
    bool DrawScaled(HDC hDC, int x, int y, DWORD dwWidth, DWORD dwHeight, int xSrc, int ySrc,
                    LONG nScale, bool bMirror);
    bool Release() override;
    // Width and height as drawing reads them; the height always positive.
    bool GetSize(SIZE* pSize) override;
    // Takes over a complete image allocated through CMem; does not release
    // one already held.
    virtual bool Attach(const char* pName, void* pData, DWORD dwSize);

    BYTE* pImage;
    void* pObject;

private:
    bool LoadPlain(const BYTE* pSource, DWORD dwSourceSize);
    bool LoadInRoom(const char* pName, const void* pSource, DWORD dwSourceSize, bool bCompressed,
                    BYTE** ppRoom, DWORD dwRoom);
    bool LoadCompressed(const BYTE* pSource, DWORD dwSourceSize, BYTE* pRoom, DWORD dwRoom);
};
