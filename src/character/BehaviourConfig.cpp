#include "BehaviourConfig.h"

#include "ExtraKeys.h"
#include "PicSlot.h"
#include "skin/TextScanner.h"
#include "util/StrBuf.h"

#include <string.h>

namespace
{

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

// [p, p + n) without blanks at either end.
void Trim(const char*& p, DWORD& n)
{
    while (n && IsBlank(*p))
    {
        ++p;
        --n;
    }
    while (n && IsBlank(p[n - 1]))
        --n;
}

// Whole decimal digits, 1 to MAX_NEXT_WEIGHT.
bool ReadWeight(const char* p, DWORD n, WORD& w)
{
    if (n == 0 || n > 4)
        return false;
    DWORD d = 0;
    for (DWORD i = 0; i < n; ++i)
    {
        if (p[i] < '0' || p[i] > '9')
            return false;
        d = d * 10 + (p[i] - '0');
    }
    if (d == 0 || d > MAX_NEXT_WEIGHT)
        return false;
    w = static_cast<WORD>(d);
    return true;
}

class CBehaviourParser
{
public:
    CBehaviourParser(const CStrBuf& text, const PICSLOT* pList, DWORD dwListLen, BEHAVIOURCONFIG& c)
        : c(c), pList(pList), dwListLen(dwListLen)
    {
        text.AttachScanner(start);
    }

    void Parse()
    {
        Mirror();
        c.nStartPic = ListPicture(START_KEY);
        c.nClimbPic = ListPicture(PICCLIMB_KEY);
        c.nHangPic = ListPicture(PICHANG_KEY);
        for (KEYVALUE key = Read(start, NEXT_KEY); key.result != KEYVALUE_ABSENT;
             key = Read(key.at, NEXT_KEY))
        {
            if (key.result == KEYVALUE_READ)
                NextLine(key.at);
        }
    }

private:
    void Fault(BEHAVEFAULT fault, const CTextScanner& at)
    {
        if (c.dwFaults == NEXT_LINES)
            return;
        c.faults[c.dwFaults++] = BEHAVEFAULTAT{fault, static_cast<DWORD>(Distance(at, start))};
    }

    // The key's first match from the scanner's cursor, its value in value;
    // a fault noted when it is there without one.
    KEYVALUE Read(const CTextScanner& from, const char* pKey)
    {
        const KEYVALUE key = ReadQuotedKey(from, pKey, value);
        if (key.result == KEYVALUE_BAD)
            Fault(BEHAVE_FAULT_VALUE, key.at);
        return key;
    }

    void Mirror()
    {
        const KEYVALUE key = Read(start, MIRROR_KEY);
        if (key.result != KEYVALUE_READ)
            return;
        if (_stricmp(value.GetStr(), "right") == 0)
            c.facing = ART_FACES_RIGHT;
        else if (_stricmp(value.GetStr(), "left") == 0)
            c.facing = ART_FACES_LEFT;
        else
            Fault(BEHAVE_FAULT_VALUE, key.at);
    }

    // The list picture a key names; -1 (a fault noted when the key is
    // there) without one.
    LONG ListPicture(const char* pKey)
    {
        const KEYVALUE key = Read(start, pKey);
        if (key.result != KEYVALUE_READ)
            return -1;
        const LONG n = FindListPicture(value.GetStr(), value.GetLength(), pList, dwListLen);
        if (n < 0)
            Fault(BEHAVE_FAULT_PICTURE, key.at);
        return n;
    }

    // The Next line now in value, its key's match at.
    void NextLine(const CTextScanner& at)
    {
        const char* p = value.GetStr();
        const DWORD n = value.GetLength();
        const char* pColon = static_cast<const char*>(memchr(p, ':', n));
        if (!pColon)
            return Fault(BEHAVE_FAULT_NO_COLON, at);
        const char* pFrom = p;
        DWORD nFrom = static_cast<DWORD>(pColon - p);
        Trim(pFrom, nFrom);
        NEXTLINE line = {};
        line.nFrom = FindListPicture(pFrom, nFrom, pList, dwListLen);
        if (line.nFrom < 0)
            return Fault(BEHAVE_FAULT_PICTURE, at);
        if (c.LineOf(line.nFrom))
            return Fault(BEHAVE_FAULT_SECOND_LINE, at);
        for (const char* pItem = pColon + 1; pItem <= p + n;)
        {
            const char* pEnd = static_cast<const char*>(memchr(pItem, ',', p + n - pItem));
            if (!pEnd)
                pEnd = p + n;
            if (!Choice(pItem, static_cast<DWORD>(pEnd - pItem), line, at))
                return;
            pItem = pEnd + 1;
        }
        if (c.dwLines == NEXT_LINES)
            return Fault(BEHAVE_FAULT_TOO_MANY, at);
        c.lines[c.dwLines++] = line;
    }

    // "~name weight" into the line; false (a fault noted) when it cannot be.
    bool Choice(const char* p, DWORD n, NEXTLINE& line, const CTextScanner& at)
    {
        Trim(p, n);
        NEXTCHOICE choice = {-1, 0, 0};
        if (n && *p == '~')
        {
            choice.bTurned = 1;
            ++p;
            --n;
        }
        DWORD nName = n;
        while (nName && !IsBlank(p[nName - 1]))
            --nName;
        if (!ReadWeight(p + nName, n - nName, choice.wWeight) || nName == 0)
        {
            Fault(BEHAVE_FAULT_WEIGHT, at);
            return false;
        }
        Trim(p, nName);
        choice.nPic = FindListPicture(p, nName, pList, dwListLen);
        if (choice.nPic < 0)
        {
            Fault(BEHAVE_FAULT_PICTURE, at);
            return false;
        }
        if (line.dwCount == NEXT_CHOICES)
        {
            Fault(BEHAVE_FAULT_TOO_MANY, at);
            return false;
        }
        line.choices[line.dwCount++] = choice;
        line.dwTotal += choice.wWeight;
        return true;
    }

    BEHAVIOURCONFIG& c;
    const PICSLOT* pList;
    DWORD dwListLen;
    CTextScanner start;
    CStrBuf value;
};

} // namespace

BEHAVIOURCONFIG::BEHAVIOURCONFIG()
    : facing(ART_UNSAID), nStartPic(-1), nClimbPic(-1), nHangPic(-1), lines(), dwLines(0), faults(),
      dwFaults(0)
{
}

const NEXTLINE* BEHAVIOURCONFIG::LineOf(LONG nPic) const
{
    for (DWORD i = 0; i < dwLines; ++i)
        if (lines[i].nFrom == nPic)
            return &lines[i];
    return nullptr;
}

const NEXTCHOICE& ChoiceAt(const NEXTLINE& line, DWORD r)
{
    for (DWORD i = 0; i + 1 < line.dwCount; ++i)
    {
        if (r < line.choices[i].wWeight)
            return line.choices[i];
        r -= line.choices[i].wWeight;
    }
    return line.choices[line.dwCount - 1];
}

bool ParseBehaviourConfig(const CStrBuf& text, const PICSLOT* pList, DWORD dwListLen,
                          BEHAVIOURCONFIG& out)
{
    out = BEHAVIOURCONFIG();
    if (!text.HasData())
        return true;
    CBehaviourParser parser(text, pList, dwListLen, out);
    parser.Parse();
    return out.dwFaults == 0;
}
