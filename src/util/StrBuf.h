// The program's one owned buffer type: length-counted bytes with a zero byte
// after the last one in use, so the contents serve as text while counted
// operations may store zeros. Grows by doubling, never shrinks.
#pragma once

#include "memory/Mem.h"

#include <windows.h>

class CTextScanner;

class CStrBuf : public CMem
{
public:
    CStrBuf() : pBuf(nullptr), dwLen(0), dwBufSize(0) {}
    CStrBuf(const char* pText, DWORD n);
    ~CStrBuf();
    CStrBuf(const CStrBuf&) = delete;
    CStrBuf& operator=(const CStrBuf&) = delete;

    // Fatal guard when the object holds no buffer.
    char* GetStr() const;
    DWORD GetLength() const { return dwLen; }
    DWORD GetBufSize() const { return dwBufSize; }
    bool HasData() const { return dwLen != 0 && pBuf; }
    // Byte i, or the terminator when i is at or beyond the length.
    char* PtrAt(DWORD i) const;

    // Only on an object without a buffer: exactly n zeroed bytes, length 0.
    bool AllocBuffer(DWORD n);
    char* AssignIfEmpty(const char* pText, DWORD n);
    bool AppendStr(const char* pText, DWORD n);
    bool AppendBytes(const void* pData, DWORD n);
    void SetLength(DWORD n);

    void Empty();
    void Release();

    DWORD ReplaceChar(char chFrom, char chTo);
    bool ToUInt(UINT* pOut, bool bCheck) const;
    bool ToULong(ULONG* pOut, bool bCheck) const;
    bool ToLong(LONG* pOut, bool bCheck) const;
    bool ToShort(SHORT* pOut, bool bCheck) const;

    void AttachScanner(CTextScanner& scanner) const;

private:
    char* Assign(const char* pText, DWORD n);
    void Grow(DWORD n);
    bool Convert(LONG* pOut, bool bCheck, bool bAllowSign) const;

    char* pBuf;
    DWORD dwLen;
    DWORD dwBufSize;
};

// Decimal digits only; with bAllowSign one leading '-' before at least one
// digit. A count of 0 is a number.
bool IsNumber(const char* pText, DWORD n, bool bAllowSign);
