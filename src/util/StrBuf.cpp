#include "StrBuf.h"

#include "report/Fatal.h"

#include <stdlib.h>
#include <string.h>

namespace
{

// Copies at most n bytes of pText, stopping at its zero byte and filling the
// rest with zeros.
void CopyText(char* pTo, const char* pText, DWORD n)
{
    strncpy(pTo, pText, n);
}

DWORD Measure(const char* pText)
{
    FatalGuard(pText != nullptr);
    return static_cast<DWORD>(strlen(pText));
}

} // namespace

CStrBuf::CStrBuf(const char* pText, DWORD n) : pBuf(nullptr), dwLen(0), dwBufSize(0)
{
    Assign(pText, n);
}

CStrBuf::CStrBuf(const char* pText, MEASURETEXT) : pBuf(nullptr), dwLen(0), dwBufSize(0)
{
    Assign(pText, Measure(pText));
}

CStrBuf::~CStrBuf()
{
    if (pBuf)
        Free(pBuf);
}

char* CStrBuf::GetStr() const
{
    FatalGuard(pBuf != nullptr);
    return pBuf;
}

char* CStrBuf::PtrAt(DWORD i) const
{
    if (pBuf && i < dwLen)
        return pBuf + i;
    return pBuf ? pBuf + dwLen : nullptr;
}

bool CStrBuf::AllocBuffer(DWORD n)
{
    if (pBuf)
        return false;
    pBuf = static_cast<char*>(Alloc(n));
    FatalGuard(pBuf != nullptr);
    ZeroMem(pBuf, n);
    dwBufSize = n;
    dwLen = 0;
    return true;
}

char* CStrBuf::Assign(const char* pText, DWORD n)
{
    if (!pText)
    {
        pBuf = nullptr;
        dwLen = 0;
        dwBufSize = 0;
        FatalExit();
    }
    dwLen = n;
    pBuf = static_cast<char*>(Alloc(dwLen + 1));
    CopyText(pBuf, pText, dwLen);
    pBuf[dwLen] = 0;
    dwBufSize = dwLen + 1;
    return pBuf;
}

char* CStrBuf::AssignIfEmpty(const char* pText, DWORD n)
{
    if (pBuf)
        return nullptr;
    return Assign(pText, n);
}

char* CStrBuf::AssignIfEmpty(const char* pText, MEASURETEXT)
{
    return AssignIfEmpty(pText, Measure(pText));
}

void CStrBuf::Grow(DWORD n)
{
    if (dwLen + n < dwBufSize)
        return;
    const DWORD dwNewSize = 2 * (dwLen + n);
    char* pNew = static_cast<char*>(Alloc(dwNewSize));
    FatalGuard(pNew != nullptr);
    if (dwLen)
        CopyMem(pNew, pBuf, dwLen);
    if (pBuf)
        Free(pBuf);
    pBuf = pNew;
    dwBufSize = dwNewSize;
}

bool CStrBuf::AppendStr(const char* pText, MEASURETEXT)
{
    return AppendStr(pText, Measure(pText));
}

bool CStrBuf::AppendStr(const char* pText, DWORD n)
{
    if (n == 0)
        return true;
    Grow(n);
    CopyText(pBuf + dwLen, pText, n);
    dwLen += n;
    pBuf[dwLen] = 0;
    return true;
}

bool CStrBuf::AppendBytes(const void* pData, DWORD n)
{
    FatalGuard(pBuf != nullptr && n != 0);
    Grow(n);
    CopyMem(pBuf + dwLen, pData, n);
    dwLen += n;
    pBuf[dwLen] = 0;
    return true;
}

void CStrBuf::SetLength(DWORD n)
{
    // Callers keep n below the buffer size; a larger n is clamped so the
    // terminator still lands inside the buffer.
    if (pBuf && n >= dwBufSize)
        n = dwBufSize - 1;
    dwLen = n;
    if (pBuf)
        pBuf[n] = 0;
}

void CStrBuf::Empty()
{
    if (dwLen == 0)
        return;
    if (pBuf)
        ZeroMem(pBuf, dwLen);
    dwLen = 0;
}

void CStrBuf::Release()
{
    if (pBuf)
        Free(pBuf);
    pBuf = nullptr;
    dwLen = 0;
    dwBufSize = 0;
}

DWORD CStrBuf::ReplaceChar(char chFrom, char chTo)
{
    DWORD dwCount = 0;
    for (char* p = GetStr(); *p; ++p)
    {
        if (*p == chFrom)
        {
            *p = chTo;
            ++dwCount;
        }
    }
    return dwCount;
}

bool CStrBuf::Convert(LONG* pOut, bool bCheck, bool bAllowSign) const
{
    if (dwLen == 0 || !pBuf)
        return false;
    if (bCheck && !IsNumber(pBuf, dwLen, bAllowSign))
        return false;
    *pOut = atol(pBuf);
    return true;
}

bool CStrBuf::ToUInt(UINT* pOut, bool bCheck) const
{
    LONG n;
    if (!Convert(&n, bCheck, false))
        return false;
    *pOut = static_cast<UINT>(n);
    return true;
}

bool CStrBuf::ToULong(ULONG* pOut, bool bCheck) const
{
    LONG n;
    if (!Convert(&n, bCheck, false))
        return false;
    *pOut = static_cast<ULONG>(n);
    return true;
}

bool CStrBuf::ToLong(LONG* pOut, bool bCheck) const
{
    return Convert(pOut, bCheck, true);
}

bool CStrBuf::ToShort(SHORT* pOut, bool bCheck) const
{
    LONG n;
    if (!Convert(&n, bCheck, false))
        return false;
    *pOut = static_cast<SHORT>(n);
    return true;
}

bool IsNumber(const char* pText, DWORD n, bool bAllowSign)
{
    DWORD i = 0;
    if (bAllowSign && n != 0)
    {
        const char ch = pText[0];
        if (!(ch >= '0' && ch <= '9') && ch != '-')
            return false;
        if (ch == '-')
        {
            if (n == 1)
                return false;
            i = 1;
        }
    }
    for (; i < n; ++i)
    {
        if (pText[i] < '0' || pText[i] > '9')
            return false;
    }
    return true;
}
