// The text scanner and the value readers built on it.
#include "TextScanner.h"

#include "skin/StringSearch.h"
#include "report/Fatal.h"
#include "util/StrBuf.h"

#include <ctype.h>
#include <string.h>

namespace
{

const char QUOTE = '"';

// First byte ch from pFrom up to the zero byte; null when none. The zero
// byte itself is never found.
const char* FindByte(const char* pFrom, char ch)
{
    for (; *pFrom; ++pFrom)
    {
        if (*pFrom == ch)
            return pFrom;
    }
    return nullptr;
}

// Reads the token at the scanner the way all four value readers do.
bool ReadToken(char chDelimiter, const CTextScanner& scanner, CStrBuf& token)
{
    if (chDelimiter == QUOTE)
        return scanner.ReadQuoted(token, 0);
    return scanner.ReadUntil(token, chDelimiter, 0);
}

} // namespace

CTextScanner& CTextScanner::operator=(const CTextScanner& other)
{
    FatalGuard(this != &other);
    dwRangeLen = other.dwRangeLen;
    dwCursor = other.dwCursor;
    pRange = other.pRange;
    return *this;
}

// Declared with the string buffer, defined here: the buffer knows nothing of
// scanning, and util stays below skin.
void CStrBuf::AttachScanner(CTextScanner& scanner) const
{
    scanner.SetRange(GetBufSize() ? GetStr() : nullptr, GetLength());
}

void CTextScanner::SetRange(const char* pRange, DWORD dwRangeLen)
{
    this->pRange = pRange;
    this->dwRangeLen = dwRangeLen;
    dwCursor = 0;
}

void CTextScanner::Step()
{
    if (dwCursor < dwRangeLen)
        ++dwCursor;
}

void CTextScanner::Skip(DWORD n)
{
    // Compared against what is left so a huge n cannot wrap the cursor.
    const DWORD dwRest = dwRangeLen - dwCursor;
    dwCursor += n < dwRest ? n : dwRest;
}

DWORD CTextScanner::SkipSpace()
{
    if (!pRange)
        return 0;
    DWORD dwCount = 0;
    while (dwCursor < dwRangeLen && isspace(static_cast<unsigned char>(pRange[dwCursor])))
    {
        ++dwCursor;
        ++dwCount;
    }
    return dwCount;
}

bool CTextScanner::NextLine()
{
    if (!pRange)
        return false;
    const char* pHit = FindByte(pRange + dwCursor, '\n');
    if (!pHit || static_cast<DWORD>(pHit - pRange) >= dwRangeLen)
        return false;
    dwCursor = static_cast<DWORD>(pHit - pRange) + 1;
    return true;
}

CTextScanner CTextScanner::ResultAt(const char* pHit) const
{
    CTextScanner result;
    if (!pHit)
        return result;
    const DWORD h = static_cast<DWORD>(pHit - pRange);
    if (h < dwRangeLen)
        result.SetRange(pHit, dwRangeLen - h);
    return result;
}

CTextScanner CTextScanner::FindText(const char* pText) const
{
    if (!pRange)
        return CTextScanner();
    return ResultAt(FindNoCase(pRange + dwCursor, pText));
}

CTextScanner CTextScanner::FindChar(char ch) const
{
    if (!pRange)
        return CTextScanner();
    return ResultAt(FindByte(pRange + dwCursor, ch));
}

bool CTextScanner::FindKey(const char* pKey, CTextScanner& value) const
{
    const CTextScanner hit = FindText(pKey);
    if (!hit.HasMore())
        return false;
    // Through a copy, so value may be this scanner itself.
    CTextScanner after(*this);
    after.Skip(static_cast<DWORD>(hit.pRange - (pRange + dwCursor) + strlen(pKey)));
    value = after;
    return true;
}

bool CTextScanner::CopyTo(CStrBuf& target, DWORD n) const
{
    if (target.HasData())
        return false;
    const DWORD dwRest = dwRangeLen - dwCursor;
    if (n == 0)
        n = dwRest;
    else if (n > dwRest)
        return false;
    if (n == 0)
        return true;
    // A target that holds an empty buffer refuses the copy; that still counts
    // as success, so callers Release a target before reusing it.
    target.AssignIfEmpty(pRange + dwCursor, n);
    return true;
}

bool CTextScanner::ReadQuoted(CStrBuf& target, DWORD nMaxLen) const
{
    if (!pRange || dwCursor >= dwRangeLen || pRange[dwCursor] != QUOTE)
        return false;
    const char* pValue = pRange + dwCursor + 1;
    const char* pClose = FindByte(pValue, QUOTE);
    if (!pClose || static_cast<DWORD>(pClose - pRange) >= dwRangeLen)
        return false;
    const DWORD dwLen = static_cast<DWORD>(pClose - pValue);
    if (dwLen == 0 || (nMaxLen != 0 && dwLen >= nMaxLen))
        return false;
    // The copy starts at the cursor, so step over the opening quote first.
    CTextScanner value(*this);
    value.Step();
    return value.CopyTo(target, dwLen);
}

bool CTextScanner::ReadUntil(CStrBuf& target, char chDelimiter, DWORD nMaxLen) const
{
    if (!pRange)
        return false;
    const CTextScanner hit = FindChar(chDelimiter);
    if (hit.HasMore())
    {
        const DWORD dwLen = static_cast<DWORD>(hit.pRange - (pRange + dwCursor));
        if (dwLen == 0 || (nMaxLen != 0 && dwLen >= nMaxLen))
            return false;
        return CopyTo(target, dwLen);
    }
    if (!HasMore())
        return false;
    CopyTo(target, 0);
    return true;
}

bool CTextScanner::RestEquals(const char* pText) const
{
    return pRange && _stricmp(pRange + dwCursor, pText) == 0;
}

LONG Distance(const CTextScanner& a, const CTextScanner& b)
{
    FatalGuard(a.GetRange() != nullptr && b.GetRange() != nullptr);
    return static_cast<LONG>((a.GetRange() + a.GetCursor()) - (b.GetRange() + b.GetCursor()));
}

KEYVALUE ReadQuotedKey(const CTextScanner& from, const char* pKey, CStrBuf& target)
{
    KEYVALUE key = {KEYVALUE_ABSENT, CTextScanner()};
    target.Release();
    if (!from.FindKey(pKey, key.at))
        return key;
    // A copy the allocator refused leaves the target empty: no value either.
    key.result = key.at.ReadQuoted(target, 0) && target.HasData() ? KEYVALUE_READ : KEYVALUE_BAD;
    return key;
}

KEYVALUE ReadQuotedKey(const CStrBuf& text, const char* pKey, CStrBuf& target)
{
    CTextScanner start;
    if (text.HasData())
        text.AttachScanner(start);
    return ReadQuotedKey(start, pKey, target);
}

bool ReadUIntValue(char chDelimiter, const CTextScanner& scanner, UINT* pOut)
{
    CStrBuf token;
    return ReadToken(chDelimiter, scanner, token) && token.ToUInt(pOut, true);
}

bool ReadULongValue(char chDelimiter, const CTextScanner& scanner, ULONG* pOut)
{
    CStrBuf token;
    return ReadToken(chDelimiter, scanner, token) && token.ToULong(pOut, true);
}

bool ReadLongValue(char chDelimiter, const CTextScanner& scanner, LONG* pOut)
{
    CStrBuf token;
    return ReadToken(chDelimiter, scanner, token) && token.ToLong(pOut, true);
}

bool ReadShortValue(char chDelimiter, const CTextScanner& scanner, SHORT* pOut)
{
    CStrBuf token;
    return ReadToken(chDelimiter, scanner, token) && token.ToShort(pOut, true);
}
