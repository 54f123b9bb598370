// Where the fields of a bitmap file image lie: the file header, then an info
// header (or the short core header), then the colour table and the rows.
// Every offset comes from the SDK's own structures, and every read of a
// field goes through DibRead, which the caller has bounded.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <string.h>

const DWORD DIB_FILE_HEADER_SIZE = sizeof(BITMAPFILEHEADER);
const DWORD DIB_CORE_HEADER_SIZE = sizeof(BITMAPCOREHEADER);
const DWORD DIB_INFO_HEADER_SIZE = sizeof(BITMAPINFOHEADER);
// The end of an info header in the file image.
const DWORD DIB_INFO_HEADER_END = DIB_FILE_HEADER_SIZE + DIB_INFO_HEADER_SIZE;

const DWORD DIB_AT_FILE_SIZE = offsetof(BITMAPFILEHEADER, bfSize);
const DWORD DIB_AT_OFF_BITS = offsetof(BITMAPFILEHEADER, bfOffBits);
const DWORD DIB_AT_HEADER_SIZE = DIB_FILE_HEADER_SIZE + offsetof(BITMAPINFOHEADER, biSize);
const DWORD DIB_AT_WIDTH = DIB_FILE_HEADER_SIZE + offsetof(BITMAPINFOHEADER, biWidth);
const DWORD DIB_AT_HEIGHT = DIB_FILE_HEADER_SIZE + offsetof(BITMAPINFOHEADER, biHeight);
const DWORD DIB_AT_BIT_COUNT = DIB_FILE_HEADER_SIZE + offsetof(BITMAPINFOHEADER, biBitCount);
const DWORD DIB_AT_COMPRESSION = DIB_FILE_HEADER_SIZE + offsetof(BITMAPINFOHEADER, biCompression);
const DWORD DIB_AT_CLR_USED = DIB_FILE_HEADER_SIZE + offsetof(BITMAPINFOHEADER, biClrUsed);
const DWORD DIB_AT_CORE_WIDTH = DIB_FILE_HEADER_SIZE + offsetof(BITMAPCOREHEADER, bcWidth);
const DWORD DIB_AT_CORE_HEIGHT = DIB_FILE_HEADER_SIZE + offsetof(BITMAPCOREHEADER, bcHeight);
const DWORD DIB_AT_CORE_BIT_COUNT = DIB_FILE_HEADER_SIZE + offsetof(BITMAPCOREHEADER, bcBitCount);

static_assert(DIB_FILE_HEADER_SIZE == 14 && DIB_AT_WIDTH == 18 && DIB_AT_BIT_COUNT == 28,
              "the file image's layout is the SDK's");

// A field of type T at dwOffset; the caller has checked that the image
// reaches dwOffset + sizeof(T). Fields need not be aligned.
template <class T> T DibRead(const BYTE* pImage, DWORD dwOffset)
{
    T v;
    memcpy(&v, pImage + dwOffset, sizeof v);
    return v;
}

// The same, false when an image of dwSize bytes does not hold the field.
template <class T> bool DibReadIn(const BYTE* pImage, DWORD dwSize, DWORD dwOffset, T* pOut)
{
    if (dwOffset > dwSize || sizeof(T) > dwSize - dwOffset)
        return false;
    *pOut = DibRead<T>(pImage, dwOffset);
    return true;
}

template <class T> void DibWrite(BYTE* pImage, DWORD dwOffset, T v)
{
    memcpy(pImage + dwOffset, &v, sizeof v);
}
