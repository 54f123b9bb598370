// The keys of a character that lives on its own (Mirror, Next, Start) judged
// with the player's own reading: every fault it finds is named with its line
// and what to write instead; what it takes but never uses (a second Next line
// for a picture, a Next line of a picture that never hands over, a list
// picture nothing leads to) is a warning.
#pragma once

#include "Diagnostics.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct DESKTOPCONFIG;
struct FOLLOWRULES;

class CStrBuf;
struct BEHAVEFAULTAT;
struct BEHAVIOURCONFIG;
struct PICSLOT;

namespace zskin
{

// One of the keys, with what it takes and what the player does without it.
struct LIVEKEYROW
{
    const char* pKey;
    const char* pTakes;
    const char* pWithout;
};

const DWORD LIVE_KEY_COUNT = 5;
extern const LIVEKEYROW LIVE_KEYS[LIVE_KEY_COUNT];

class CLivingCheck
{
public:
    // The list picture a name is, or false with the report's words.
    typedef std::function<bool(const std::string& strName, std::string& strWhy)> NAMES;

    CLivingCheck(const std::string& strText, const CStrBuf& text, NAMES names, CReport& report);

    // Against the parsed list, whose entries stand on lines; nFirst is the
    // list picture the character starts with when no Start= says (-1: the
    // main picture); desk holds the desktop keys (the player shows the fall
    // and chase pictures itself, and climbs only with a floor).
    void Check(const PICSLOT* pList, DWORD dwListLen, const std::vector<int>& lines, LONG nFirst,
               const DESKTOPCONFIG& desk);

private:
    void Fault(const BEHAVEFAULTAT& fault);
    void NextFault(const BEHAVEFAULTAT& fault, const std::string& v, int nLine);
    void SecondLine(const std::string& v, int nLine);
    // What may follow each picture is HandOverGraph.h's.
    void Unused(const FOLLOWRULES& rules, const PICSLOT* pList, const std::vector<int>& lines,
                LONG nFirst);
    // The quoted value at offset at, as the player reads it; false without one.
    bool ValueAt(DWORD at, std::string& v) const;

    const std::string& strText;
    const CStrBuf& text;
    NAMES names;
    CReport& report;
};

} // namespace zskin
