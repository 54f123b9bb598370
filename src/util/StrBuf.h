// The program's one owned buffer type: length-counted bytes with a zero byte
// after the last one in use, so the contents serve as text while counted
// operations may store zeros. Grows by doubling, never shrinks.
#pragma once

#include "memory/Mem.h"

#include <windows.h>

class CTextScanner;

// Given instead of a count: the text is measured up to its zero byte. A count
// is always exact, so a count of 0 is an empty text. A literal 0 would read as
// "no count given" and is refused at compile time: it matches the deleted
// overloads as well as the count.
struct MEASURETEXT
{
};
constexpr MEASURETEXT MEASURE{};

class CStrBuf : public CMem
{
public:
    CStrBuf() : pBuf(nullptr), dwLen(0), dwBufSize(0) {}
    CStrBuf(const char* pText, DWORD n);
    CStrBuf(const char* pText, MEASURETEXT);
    CStrBuf(const char* pText, decltype(nullptr)) = delete;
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
    // n bytes from pText, copied up to its zero byte and padded with zeros;
    // null (and nothing copied) on an object that holds a buffer.
    char* AssignIfEmpty(const char* pText, DWORD n);
    char* AssignIfEmpty(const char* pText, MEASURETEXT);
    char* AssignIfEmpty(const char* pText, decltype(nullptr)) = delete;
    bool AppendStr(const char* pText, DWORD n);
    bool AppendStr(const char* pText, MEASURETEXT);
    bool AppendStr(const char* pText, decltype(nullptr)) = delete;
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
