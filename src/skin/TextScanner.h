// A non-owning cursor over a range of configuration text. The parsers find a
// key anywhere after the cursor, get back a scanner that starts at the key,
// and read the value behind it into a CStrBuf. Every range ends where its
// text ends, so the byte at the range end is the buffer's zero byte; the
// searches rely on that and run to the zero byte, then reject a hit at or
// beyond the range end.
#pragma once

#include <windows.h>

class CStrBuf;

class CTextScanner
{
public:
    CTextScanner() : dwRangeLen(0), dwCursor(0), pRange(nullptr) {}
    CTextScanner(const CTextScanner&) = default;
    // Assigning a scanner to itself is the fatal guard.
    CTextScanner& operator=(const CTextScanner& other);

    void SetRange(const char* pRange, DWORD dwRangeLen);
    const char* GetRange() const { return pRange; }
    DWORD GetRangeLen() const { return dwRangeLen; }
    DWORD GetCursor() const { return dwCursor; }

    bool HasMore() const { return dwCursor != dwRangeLen; }
    void Step();
    void Skip(DWORD n);
    // Crosses line ends. Returns the number of bytes skipped.
    DWORD SkipSpace();
    // To the byte after the next line feed within the range; false and no
    // move when there is none.
    bool NextLine();

    // Searches from the cursor; a hit gives a scanner that starts there and
    // runs to this range's end, a miss the empty scanner.
    CTextScanner FindText(const char* pText) const;
    CTextScanner FindChar(char ch) const;
    // Searches pKey (with its equals sign) from the cursor; on a match value
    // is this scanner with its cursor right after the key, on the key's
    // value. False, value untouched, on a miss.
    bool FindKey(const char* pKey, CTextScanner& value) const;

    // The target must hold no text. A count of 0 means the rest of the range.
    bool CopyTo(CStrBuf& target, DWORD n) const;
    // The value between the double quote at the cursor and the next one.
    // nMaxLen 0 means no limit; otherwise the value must be shorter.
    bool ReadQuoted(CStrBuf& target, DWORD nMaxLen) const;
    // The value from the cursor up to the delimiter, or the whole rest of
    // the range when no delimiter follows.
    bool ReadUntil(CStrBuf& target, char chDelimiter, DWORD nMaxLen) const;
    // The whole rest from the cursor equals pText, ignoring case.
    bool RestEquals(const char* pText) const;

private:
    CTextScanner ResultAt(const char* pHit) const;

    DWORD dwRangeLen;
    DWORD dwCursor;
    const char* pRange;
};

// Address of a's cursor minus that of b's. Fatal guard when either has no range.
LONG Distance(const CTextScanner& a, const CTextScanner& b);

// What a key that takes one value, in double quotes right after its equals
// sign, holds.
enum KEYVALUERESULT
{
    KEYVALUE_ABSENT = 0, // no match from the cursor on
    KEYVALUE_READ,       // the value is in the target
    KEYVALUE_BAD,        // a match without such a value: no quote right after it,
                         // none closing it within the range, or nothing between them
};

struct KEYVALUE
{
    KEYVALUERESULT result;
    // With a match: the scanner searched, its cursor on the value right
    // after the key, which is the place a fault is reported at. Searching on
    // from it finds the key's next match.
    CTextScanner at;
};

// The first match of pKey from the scanner's cursor, and its value in
// target (whatever target held is released first).
KEYVALUE ReadQuotedKey(const CTextScanner& from, const char* pKey, CStrBuf& target);
// The same from the start of a whole text; absent in a text without data.
KEYVALUE ReadQuotedKey(const CStrBuf& text, const char* pKey, CStrBuf& target);

// Value readers: the value at the scanner's cursor, quoted when the delimiter
// is the double quote, else up to the delimiter, must be plain decimal digits
// (ReadLongValue allows one leading minus). The output is written only on
// success; the scanner does not move.
bool ReadUIntValue(char chDelimiter, const CTextScanner& scanner, UINT* pOut);
bool ReadULongValue(char chDelimiter, const CTextScanner& scanner, ULONG* pOut);
bool ReadLongValue(char chDelimiter, const CTextScanner& scanner, LONG* pOut);
bool ReadShortValue(char chDelimiter, const CTextScanner& scanner, SHORT* pOut);
