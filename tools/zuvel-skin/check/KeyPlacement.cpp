#include "KeyPlacement.h"

#include "SkinTexts.h"

#include "character/ExtraKeys.h"
#include "character/MainConfig.h"
#include "skin/TextScanner.h"
#include "util/StrBuf.h"

#include <cctype>
#include <cstring>
#include <iterator>

namespace zskin
{

namespace
{

// The keys in the order the player's main parse reads them; the extra keys,
// each searched from the start, follow them in KeyPlaces.
const KEYPLACE MAIN_PLACES[] = {
    {"VerMajor=", SearchFrom::Start},
    {"VerMinor=", SearchFrom::Start},
    {"Menu=", SearchFrom::AfterMinor},
    {"Top=", SearchFrom::AfterMenu},
    {"PicMain=", SearchFrom::AfterTop},
    {"PicCap=", SearchFrom::AfterTop},
    {"PicNum=", SearchFrom::AfterTop},
    {"Pic=", SearchFrom::AfterPicNum},
};

// The key of the step at which the parse failed; its own finding says why.
const char* const FAILED_KEYS[] = {"",       "VerMajor=", "VerMinor=", "Menu=",
                                   "Top=",   "PicMain=",  "PicCap=",   "PicNum="};

bool SameNoCase(const std::string& a, const char* b)
{
    const std::size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Q(const std::string& s)
{
    return "\"" + s + "\"";
}

// A line as a finding quotes it: trimmed, and cut where it runs long.
std::string Excerpt(const std::string& s)
{
    const std::size_t first = s.find_first_not_of(" \t");
    std::string t = first == std::string::npos ? std::string() : s.substr(first);
    if (t.size() > 60)
        t = t.substr(0, 57) + "...";
    return t;
}

std::string Name(const char* pKey)
{
    return std::string(pKey, std::strlen(pKey) - 1);
}

} // namespace

const std::vector<KEYPLACE>& KeyPlaces()
{
    static const std::vector<KEYPLACE> places = []
    {
        std::vector<KEYPLACE> p(std::begin(MAIN_PLACES), std::end(MAIN_PLACES));
        for (const EXTRAKEY& key : EXTRA_KEYS)
            p.push_back({key.pKey, key.bEveryMatch ? SearchFrom::EveryMatch : SearchFrom::Start});
        return p;
    }();
    return places;
}

CKeyPlacement::CKeyPlacement(const std::string& strText, const CStrBuf& text)
    : strText(strText), text(text)
{
    std::size_t at = 0;
    while (at <= strText.size())
    {
        const std::size_t end = strText.find('\n', at);
        LINE l;
        l.dwAt = DWORD(at);
        l.strText = strText.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!l.strText.empty() && l.strText.back() == '\r')
            l.strText.pop_back();
        const std::size_t first = l.strText.find_first_not_of(" \t");
        l.dwFirst = DWORD(at + (first == std::string::npos ? l.strText.size() : first));
        lines.push_back(l);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
}

bool CKeyPlacement::Find(const char* pKey, DWORD dwFrom, DWORD& dwHit) const
{
    CTextScanner start, s;
    text.AttachScanner(start);
    s = start;
    s.Skip(dwFrom);
    const CTextScanner hit = s.FindText(pKey);
    if (!hit.HasMore())
        return false;
    dwHit = DWORD(Distance(hit, start));
    return true;
}

int CKeyPlacement::LineAt(DWORD dwAt) const
{
    return LineOf(strText, dwAt);
}

bool CKeyPlacement::AtLineStart(DWORD dwHit) const
{
    return lines[std::size_t(LineAt(dwHit) - 1)].dwFirst == dwHit;
}

std::vector<int> CKeyPlacement::KeyLines(const char* pKey) const
{
    std::vector<int> found;
    const std::size_t n = std::strlen(pKey);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const LINE& l = lines[i];
        const std::size_t first = l.dwFirst - l.dwAt;
        if (l.strText.size() >= first + n && SameNoCase(l.strText.substr(first, n), pKey))
            found.push_back(int(i + 1));
    }
    return found;
}

bool CKeyPlacement::ReportSpeaksOf(const CReport& report, int nLine)
{
    for (const DIAGNOSTIC& d : report.Items())
        if (d.strFile == MAIN_CONF && d.nLine == nLine)
            return true;
    return false;
}

bool CKeyPlacement::StartOf(SearchFrom from, const MAINCONFIG& c, DWORD& dwAt) const
{
    // Each step of the parse searches from where the one before it ended, so
    // a failed step leaves the places after it unknown.
    auto past = [&](MAINERROR e) { return c.error == MAIN_OK || c.error > e; };
    DWORD dwMinor = 0, dwMenu = 0;
    switch (from)
    {
    case SearchFrom::Start:
    case SearchFrom::EveryMatch:
        dwAt = 0;
        return true;
    case SearchFrom::AfterMinor:
    case SearchFrom::AfterMenu:
    {
        if (!past(from == SearchFrom::AfterMinor ? MAIN_ERR_VERMINOR : MAIN_ERR_MENU) ||
            !Find("VerMinor=", 0, dwMinor))
            return false;
        const int nAfter = LineAt(dwMinor) + 1;
        if (std::size_t(nAfter) > lines.size())
            return false;
        dwAt = lines[std::size_t(nAfter - 1)].dwAt;
        if (from == SearchFrom::AfterMinor || !Find("Menu=", dwAt, dwMenu))
            return true;
        const int nAfterMenu = LineAt(dwMenu) + 1;
        if (std::size_t(nAfterMenu) > lines.size())
            return false;
        dwAt = lines[std::size_t(nAfterMenu - 1)].dwAt;
        return true;
    }
    case SearchFrom::AfterTop:
        dwAt = c.dwPicsAt;
        return past(MAIN_ERR_TOP);
    case SearchFrom::AfterPicNum:
        dwAt = c.dwListAt;
        return past(MAIN_ERR_PICNUM);
    }
    return false;
}

std::string CKeyPlacement::WhereFrom(SearchFrom from, const MAINCONFIG& c) const
{
    DWORD dwAt = 0;
    if (from == SearchFrom::Start || from == SearchFrom::EveryMatch || !StartOf(from, c, dwAt))
        return "from the start of main.conf";
    DWORD dwMinor = 0, dwMenu = 0;
    const char* pAfter = from == SearchFrom::AfterTop      ? "Top="
                         : from == SearchFrom::AfterPicNum ? "PicNum="
                         : from == SearchFrom::AfterMenu && StartOf(SearchFrom::AfterMinor, c, dwMinor) &&
                                 Find("Menu=", dwMinor, dwMenu)
                             ? "Menu="
                             : "VerMinor=";
    return "from the line after " + Q(pAfter) + " (line " + std::to_string(LineAt(dwAt) - 1) +
           ") on";
}

void CKeyPlacement::Inside(const char* pKey, DWORD dwHit, const std::string& strFor, int nMeant,
                           const std::string& strWhy, CReport& report)
{
    const int nLine = LineAt(dwHit);
    std::string s = "the player takes " + Q(pKey) + strFor + " from inside this line (" +
                    Q(Excerpt(lines[std::size_t(nLine - 1)].strText)) + ")";
    if (nMeant)
        s += ", not from line " + std::to_string(nMeant) + " where it stands as a key";
    s += ": " + strWhy + "; keep the equals sign out of this line (a note may name " +
         Q(Name(pKey)) + " without it)";
    report.Warning(MAIN_CONF, nLine, s);
}

void CKeyPlacement::CheckFirstMatch(const KEYPLACE& place, const MAINCONFIG& c, CReport& report)
{
    DWORD dwFrom = 0, dwHit = 0;
    if (!StartOf(place.from, c, dwFrom))
        return;
    if (c.error != MAIN_OK && c.error < MAIN_ERR_NO_MAIN && SameNoCase(place.pKey, FAILED_KEYS[c.error]))
        return;
    const std::string strWhere = WhereFrom(place.from, c);
    const bool bHit = Find(place.pKey, dwFrom, dwHit);
    const int nHit = bHit ? LineAt(dwHit) : 0;
    const bool bOnItsLine = bHit && AtLineStart(dwHit);
    const std::vector<int> mine = KeyLines(place.pKey);
    int nMeant = 0;
    for (int n : mine)
        if (!nMeant && lines[std::size_t(n - 1)].dwFirst >= dwFrom)
            nMeant = n;
    if (bHit && !bOnItsLine)
        Inside(place.pKey, dwHit, "", nMeant,
               "it searches " + strWhere + ", and the first " + Q(place.pKey) + " it meets wins",
               report);
    for (int n : mine)
    {
        // The line meant, when the match lies in other text before it, is
        // named with that match.
        if (n == nHit || (n == nMeant && !bOnItsLine))
            continue;
        if (lines[std::size_t(n - 1)].dwFirst < dwFrom)
            report.Warning(MAIN_CONF, n,
                           "this " + Q(place.pKey) + " line stands before the place the player "
                           "searches it from: it searches " + strWhere + ", so it never reads "
                           "this line" +
                               (bHit ? " and takes line " + std::to_string(nHit) + "'s instead"
                                     : "") +
                               "; move the line below line " + std::to_string(LineAt(dwFrom) - 1));
        else
            report.Warning(MAIN_CONF, n,
                           "a second " + Q(place.pKey) + " line: the player takes the first " +
                               Q(place.pKey) + " it finds, on line " + std::to_string(nHit) +
                               ", and never reads this one; keep one of them");
    }
}

void CKeyPlacement::CheckList(const MAINCONFIG& c, DWORD dwListLen, CReport& report)
{
    DWORD dwFrom = 0, dwHit = 0;
    if (!StartOf(SearchFrom::AfterPicNum, c, dwFrom))
        return;
    const std::string strWhere = WhereFrom(SearchFrom::AfterPicNum, c);
    const std::vector<int> mine = KeyLines("Pic=");
    // The list as the player reads it: each entry from the line after the one before.
    const DWORD dwRead = dwListLen + (c.listEnd == MAIN_FAULT_VALUE || c.listEnd == MAIN_FAULT_ENTRY);
    DWORD dwPos = dwFrom;
    for (DWORD i = 0; i < dwRead && Find("Pic=", dwPos, dwHit); ++i)
    {
        const int nLine = LineAt(dwHit);
        if (!AtLineStart(dwHit))
        {
            int nMeant = 0;
            for (int n : mine)
                if (!nMeant && n > nLine)
                    nMeant = n;
            Inside("Pic=", dwHit, " for list picture " + std::to_string(i), nMeant,
                   "it reads the list " + strWhere + ", one \"Pic=\" after another", report);
        }
        if (std::size_t(nLine) >= lines.size())
            break;
        dwPos = lines[std::size_t(nLine)].dwAt;
    }
    for (int n : mine)
        if (lines[std::size_t(n - 1)].dwFirst < dwFrom)
            report.Warning(MAIN_CONF, n,
                           "this \"Pic=\" line stands before the \"PicNum=\" line: the player "
                           "reads the list " + strWhere + ", so this picture is not in it; move "
                           "the line below line " + std::to_string(LineAt(dwFrom) - 1));
}

void CKeyPlacement::CheckEveryMatch(const char* pKey, CReport& report)
{
    const std::size_t n = std::strlen(pKey);
    DWORD dwHit = 0;
    for (DWORD dwPos = 0; Find(pKey, dwPos, dwHit); dwPos = dwHit + DWORD(n))
        if (!AtLineStart(dwHit))
            Inside(pKey, dwHit, " as a line of its own", 0,
                   "it reads every " + Q(pKey) + " in main.conf as one", report);
}

void CKeyPlacement::CheckLineForms(CReport& report)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const LINE& l = lines[i];
        const int nLine = int(i + 1);
        std::size_t at = l.dwFirst - l.dwAt, end = at;
        while (end < l.strText.size() && std::isalpha(static_cast<unsigned char>(l.strText[end])))
            ++end;
        const std::string strWord = l.strText.substr(at, end - at);
        const KEYPLACE* pPlace = nullptr;
        for (const KEYPLACE& p : KeyPlaces())
            if (!strWord.empty() && SameNoCase(strWord + "=", p.pKey))
                pPlace = &p;
        if (!pPlace)
            continue;
        const std::string strKey = pPlace->pKey;
        const std::string strFix = "; write " + strKey + "\"...\", the value in double quotes "
                                   "right after the equals sign";
        std::size_t after = end;
        while (after < l.strText.size() && (l.strText[after] == ' ' || l.strText[after] == '\t'))
            ++after;
        const char ch = after < l.strText.size() ? l.strText[after] : '\0';
        const std::string strGap = l.strText.substr(end, after - end);
        if (!strGap.empty() && ch == '=')
            report.Warning(MAIN_CONF, nLine,
                           "a blank between " + Q(strWord) + " and its equals sign: the player "
                           "searches for " + Q(strKey) + " and passes this line by" + strFix);
        else if (ch == ':')
            report.Warning(MAIN_CONF, nLine,
                           "a colon after " + Q(strWord) + " where the equals sign goes: the "
                           "player searches for " + Q(strKey) + " and passes this line by" + strFix);
        else if (ch == '"')
            report.Warning(MAIN_CONF, nLine,
                           "no equals sign between " + Q(strWord) + " and its value: the player "
                           "searches for " + Q(strKey) + " and passes this line by" + strFix);
        else if (ch == '=' && !ReportSpeaksOf(report, nLine))
        {
            // Written as a key: the value must be what the reader takes.
            const std::string v = l.strText.substr(after + 1);
            std::string strWhy;
            if (v.empty() || v[0] == ' ' || v[0] == '\t')
                strWhy = "a blank or nothing after the equals sign: the player reads the value "
                         "only in double quotes right after it";
            else if (v[0] == '\'' || v.compare(0, 3, "\xE2\x80\x9C") == 0 ||
                     v.compare(0, 3, "\xE2\x80\x9D") == 0)
                strWhy = "the value stands in single or typographic quotes: the player reads "
                         "only straight double quotes";
            else if (v[0] != '"')
                strWhy = "the value has no double quotes: the player cannot read it";
            else if (v.find('"', 1) == std::string::npos)
                strWhy = "no closing double quote on this line: the player reads on to the next "
                         "double quote, on a later line";
            if (!strWhy.empty())
                report.Warning(MAIN_CONF, nLine, Q(strKey) + " line: " + strWhy + strFix);
        }
    }
}

void CKeyPlacement::Check(const MAINCONFIG& config, DWORD dwListLen, CReport& report)
{
    for (const KEYPLACE& place : KeyPlaces())
        if (place.from == SearchFrom::AfterPicNum)
            CheckList(config, dwListLen, report);
        else if (place.from == SearchFrom::EveryMatch)
            CheckEveryMatch(place.pKey, report);
        else
            CheckFirstMatch(place, config, report);
    CheckLineForms(report);
}

} // namespace zskin
