#include "LivingCheck.h"

#include "SkinTexts.h"

#include "character/BehaviourConfig.h"
#include "character/ExtraKeys.h"
#include "character/PicSlot.h"
#include "motion/HandOverGraph.h"
#include "skin/PicConfig.h"
#include "skin/TextScanner.h"
#include "util/StrBuf.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace zskin
{

const LIVEKEYROW LIVE_KEYS[LIVE_KEY_COUNT] = {
    {MIRROR_KEY, "\"right\" or \"left\", the way every picture's art faces",
     "the player mirrors no picture"},
    {NEXT_KEY,
     "a list picture, a colon and its choices, each a list picture (~ before it for that "
     "picture walking the other way) and a weight from 1 to 1000, as in \"walk: walk 4, ~walk 2, "
     "sit 1\"",
     "the player ignores this line, and the picture hands over as its entry says"},
    {START_KEY, "the name of the list picture the character starts with",
     "the character starts as its entries say"},
    {PICCLIMB_KEY, "the name of the list picture that climbs a wall (with Floor=\"1\")",
     "the character turns round at every wall"},
    {PICHANG_KEY, "the name of the list picture that hangs from a work area's top",
     "a climber that reaches a work area's top falls"},
};

namespace
{

const DWORD LIVE_MIRROR = 0, LIVE_NEXT = 1, LIVE_START = 2;

std::string Trimmed(const std::string& s)
{
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string Lower(std::string s)
{
    for (char& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// One choice of a Next line as the player splits it: "~name weight".
struct CHOICETEXT
{
    std::string strText; // as written, trimmed
    std::string strName;
    std::string strWeight;
};

CHOICETEXT SplitChoice(const std::string& strItem)
{
    CHOICETEXT c;
    c.strText = Trimmed(strItem);
    std::string s = c.strText;
    if (!s.empty() && s[0] == '~')
        s.erase(0, 1);
    const std::size_t blank = s.find_last_of(" \t");
    c.strWeight = blank == std::string::npos ? s : s.substr(blank + 1);
    c.strName = blank == std::string::npos ? std::string() : Trimmed(s.substr(0, blank));
    return c;
}

bool GoodWeight(const std::string& s)
{
    if (s.empty() || s.size() > 4 || !std::all_of(s.begin(), s.end(), ::isdigit))
        return false;
    const unsigned long n = std::strtoul(s.c_str(), nullptr, 10);
    return n >= 1 && n <= MAX_NEXT_WEIGHT;
}

std::vector<std::string> Items(const std::string& s)
{
    std::vector<std::string> items;
    std::size_t at = 0;
    for (;;)
    {
        const std::size_t comma = s.find(',', at);
        items.push_back(s.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos)
            return items;
        at = comma + 1;
    }
}

std::string Quoted(const std::string& s)
{
    return "\"" + s + "\"";
}

} // namespace

CLivingCheck::CLivingCheck(const std::string& strText, const CStrBuf& text, NAMES names,
                           CReport& report)
    : strText(strText), text(text), names(names), report(report)
{
}

bool CLivingCheck::ValueAt(DWORD at, std::string& v) const
{
    CTextScanner s;
    text.AttachScanner(s);
    s.Skip(at);
    CStrBuf quoted;
    if (!s.ReadQuoted(quoted, 0) || !quoted.HasData())
        return false;
    v.assign(quoted.GetStr(), quoted.GetLength());
    return true;
}

void CLivingCheck::Check(const PICSLOT* pList, DWORD dwListLen, const std::vector<int>& lines,
                         LONG nFirst, const DESKTOPCONFIG& desk)
{
    BEHAVIOURCONFIG c;
    ParseBehaviourConfig(text, pList, dwListLen, c);
    for (DWORD i = 0; i < c.dwFaults; ++i)
        Fault(c.faults[i]);
    Unused(FOLLOWRULES(c, desk, dwListLen), pList, lines, nFirst);
}

void CLivingCheck::Fault(const BEHAVEFAULTAT& fault)
{
    // The fault stands where the key's value starts, right after the key.
    DWORD dwKey = LIVE_KEY_COUNT;
    for (DWORD k = 0; k < LIVE_KEY_COUNT; ++k)
    {
        const std::size_t n = std::strlen(LIVE_KEYS[k].pKey);
        if (fault.dwAt >= n && Lower(strText.substr(fault.dwAt - n, n)) == Lower(LIVE_KEYS[k].pKey))
            dwKey = k;
    }
    if (dwKey == LIVE_KEY_COUNT)
        return;
    const LIVEKEYROW& row = LIVE_KEYS[dwKey];
    const int nLine = LineOf(strText, fault.dwAt);
    std::string v;
    const bool bValue = ValueAt(fault.dwAt, v) && v.find('\n') == std::string::npos;
    if (fault.fault == BEHAVE_FAULT_VALUE || !bValue)
    {
        const std::string strWhat =
            bValue ? std::string("\"") + row.pKey + "\" is \"" + v + "\": it takes "
            : strText.compare(fault.dwAt, 2, "\"\"") == 0
                ? std::string("\"") + row.pKey + "\" is empty: it takes "
                : std::string("the value of \"") + row.pKey +
                      "\" must stand in double quotes right after the equals sign, on its line; "
                      "it takes ";
        report.Error(PlayerEffect::Wrong, MAIN_CONF, nLine,
                     strWhat + row.pTakes + "; " + row.pWithout);
        return;
    }
    if (fault.fault == BEHAVE_FAULT_SECOND_LINE)
        return SecondLine(v, nLine);
    if (dwKey == LIVE_NEXT)
        return NextFault(fault, v, nLine);
    std::string strWhy;
    names(v, strWhy);
    report.Error(PlayerEffect::Wrong, MAIN_CONF, nLine,
                 std::string("\"") + row.pKey + "\" names " + strWhy + ": " + row.pWithout);
}

void CLivingCheck::NextFault(const BEHAVEFAULTAT& fault, const std::string& v, int nLine)
{
    const LIVEKEYROW& row = LIVE_KEYS[LIVE_NEXT];
    auto wrong = [&](const std::string& s)
    { report.Error(PlayerEffect::Wrong, MAIN_CONF, nLine, "the Next line \"" + v + "\": " + s + "; " + row.pWithout); };
    const std::size_t colon = v.find(':');
    if (fault.fault == BEHAVE_FAULT_NO_COLON || colon == std::string::npos)
        return wrong("no colon after the picture that chooses; it takes " + std::string(row.pTakes));
    std::string strWhy;
    const std::string strFrom = Trimmed(v.substr(0, colon));
    if (fault.fault == BEHAVE_FAULT_PICTURE && !names(strFrom, strWhy))
        return wrong("before its colon it names " + strWhy);
    const std::vector<std::string> items = Items(v.substr(colon + 1));
    if (fault.fault == BEHAVE_FAULT_TOO_MANY)
        return wrong(items.size() > NEXT_CHOICES
                         ? "it has " + std::to_string(items.size()) + " choices, and the player "
                               "holds " + std::to_string(NEXT_CHOICES) + " a picture"
                         : "the player holds Next lines for " + std::to_string(NEXT_LINES) +
                               " pictures, and this one is past them");
    for (const std::string& strItem : items)
    {
        const CHOICETEXT c = SplitChoice(strItem);
        const bool bWeight = GoodWeight(c.strWeight) && !c.strName.empty();
        if (!bWeight && fault.fault == BEHAVE_FAULT_WEIGHT)
            return wrong(c.strText.empty()
                             ? "a choice is empty (a comma with nothing after it, or before it); "
                               "write each choice as a list picture and its weight, as in \"" +
                                   strFrom + " 1\""
                         : c.strName.empty()
                             ? "the choice \"" + c.strText + "\" has no weight: write the picture, "
                               "a blank and a whole number from 1 to 1000, as in \"" + c.strText + " 1\""
                             : "the choice \"" + c.strText + "\" has the weight \"" + c.strWeight +
                                   "\": a weight is a whole number from 1 to " +
                                   std::to_string(MAX_NEXT_WEIGHT) + ", as in \"" +
                                   (c.strText[0] == '~' ? "~" : "") + c.strName + " 1\"");
        if (bWeight && fault.fault == BEHAVE_FAULT_PICTURE && !names(c.strName, strWhy))
            return wrong("the choice \"" + c.strText + "\" names " + strWhy);
    }
    wrong("the player does not take it");
}

void CLivingCheck::SecondLine(const std::string& v, int nLine)
{
    const std::string strFrom = Lower(Trimmed(v.substr(0, v.find(':'))));
    int nFirst = 0;
    CTextScanner start;
    text.AttachScanner(start);
    for (CTextScanner at = start.FindText("Next="); at.HasMore() && !nFirst;
         at = at.FindText("Next="))
    {
        at.Skip(5);
        const DWORD dwAt = static_cast<DWORD>(Distance(at, start));
        std::string w;
        if (ValueAt(dwAt, w) && Lower(Trimmed(w.substr(0, w.find(':')))) == strFrom)
            nFirst = LineOf(strText, dwAt);
    }
    report.Warning(MAIN_CONF, nLine,
                   "a second Next line for \"" + Trimmed(v.substr(0, v.find(':'))) +
                       "\": the first" + (nFirst ? " (line " + std::to_string(nFirst) + ")" : "") +
                       " holds and the player ignores this one; put all its choices on one line");
}

void CLivingCheck::Unused(const FOLLOWRULES& rules, const PICSLOT* pList,
                          const std::vector<int>& lines, LONG nFirst)
{
    const BEHAVIOURCONFIG& c = rules.behave;
    const DWORD dwListLen = rules.dwPicCount;
    if (c.dwLines == 0)
        return;
    auto name = [&](LONG n) { return Quoted(pList[n].pConfig->strName.GetStr()); };
    auto line = [&](LONG n) { return static_cast<std::size_t>(n) < lines.size() ? lines[n] : 0; };
    std::vector<bool> reached(dwListLen, false);
    auto reach = [&](LONG n, LONG nFrom)
    {
        if (n >= 0 && static_cast<DWORD>(n) < dwListLen && n != nFrom)
            reached[n] = true;
    };
    reach(c.nStartPic >= 0 ? c.nStartPic : nFirst, -1);
    // The player shows the fall and chase pictures itself.
    reach(rules.desktop.nFallPic, -1);
    reach(rules.desktop.nChasePic, -1);
    for (DWORD i = 0; i < dwListLen; ++i)
    {
        const PICCONFIG& p = *pList[i].pConfig;
        const NEXTLINE* pLine = c.LineOf(static_cast<LONG>(i));
        if (pLine && p.dwRepeat == 0)
            report.Warning(MAIN_CONF, line(i),
                           "the Next line of " + name(i) +
                               " is never used: its repeat (field 9) is 0, so it never hands "
                               "over; give it a repeat, as in 20 frame steps");
        const FOLLOWPIC pic = {p.dwRepeat, p.nNext, p.dwMoveInterval && p.dStepX != 0.0};
        FOLLOWER followers[NEXT_CHOICES + 1];
        const DWORD dwCount = FollowersOf(rules, static_cast<LONG>(i), pic, followers);
        for (DWORD k = 0; k < dwCount; ++k)
            reach(followers[k].nPic, static_cast<LONG>(i));
    }
    for (DWORD i = 0; i < dwListLen; ++i)
        if (!reached[i])
            report.Warning(MAIN_CONF, line(i),
                           "list picture " + name(i) +
                               " is shown only from the menu: no Next choice of another picture, "
                               "no other entry's hand-over and no Start= leads to it; add it to a "
                               "Next line, as in \"" +
                               std::string(pList[c.lines[0].nFrom].pConfig->strName.GetStr()) +
                               ": ..., " + pList[i].pConfig->strName.GetStr() + " 1\"");
}

} // namespace zskin
