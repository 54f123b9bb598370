// The abstract picture: an image that is loaded from package bytes, asked for
// its header and size, drawn onto a device context and released. CDibImage
// is the one kind the program has.
#pragma once

#include "memory/Mem.h"
#include "util/StrBuf.h"

#include <windows.h>

class CPicture : public CMem
{
public:
    CPicture();
    // Releases strName only; owners call Release first.
    virtual ~CPicture();

    virtual bool Load(const char* pName, const void* pSource, DWORD dwSourceSize,
                      bool bCompressed) = 0;
    virtual bool GetInfo(BITMAPINFO** ppInfo) = 0;
    virtual bool Draw(HDC hDC, int x, int y, DWORD dwWidth, DWORD dwHeight, int xSrc, int ySrc,
                      UINT uStartScan, UINT uLines) = 0;
    virtual bool Release() = 0;
    virtual bool GetSize(SIZE* pSize) = 0;

    // Keeps the context and gives the name a 32-byte buffer when it has none.
    bool Prepare(void* pContextIn);

    BYTE bOwnsObject;
    void* pContext;
    CStrBuf strName;
    DWORD dwKind;
    DWORD dwDataSize;
};
