#include "SkinCheck.h"

#include "EntryCheck.h"
#include "Guard.h"
#include "KeyPlacement.h"
#include "LivingCheck.h"

#include "character/CharacterSkin.h"
#include "character/DesktopConfig.h"
#include "character/ExtraKeys.h"
#include "character/FullScreenConfig.h"
#include "character/MainConfig.h"
#include "character/MenuConfig.h"
#include "character/MenuLook.h"
#include "character/ScaleConfig.h"
#include "skin/PicConfig.h"
#include "skin/TextScanner.h"
#include "util/StrBuf.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <sstream>

namespace zskin
{

namespace
{

const char* const MAIN_KEYS[] = {
    "", "VerMajor=", "VerMinor=", "Menu=", "Top=", "PicMain=", "PicCap=", "PicNum="};

// The bytes as the package reader keeps them: all of them, a zero byte after.
void Fill(CStrBuf& buf, const std::string& s)
{
    buf.AllocBuffer(static_cast<DWORD>(s.size()) + 1);
    std::memcpy(buf.GetStr(), s.data(), s.size());
    buf.SetLength(static_cast<DWORD>(s.size()));
}

CTextScanner ScannerAt(const CStrBuf& text, DWORD at)
{
    CTextScanner s;
    text.AttachScanner(s);
    s.Skip(at);
    return s;
}

DWORD OffsetOf(const CTextScanner& s, const CStrBuf& text)
{
    CTextScanner start;
    text.AttachScanner(start);
    return static_cast<DWORD>(Distance(s, start));
}

// Where the key is first found from offset at on; false when it is not.
bool FindKey(const CStrBuf& text, DWORD at, const char* pKey, DWORD& found)
{
    const CTextScanner hit = ScannerAt(text, at).FindText(pKey);
    if (!hit.HasMore())
        return false;
    found = OffsetOf(hit, text);
    return true;
}

std::string Quoted(const std::string& s)
{
    return "\"" + s + "\"";
}

std::string Number(unsigned long n)
{
    return std::to_string(n);
}

std::string Lower(std::string s)
{
    for (char& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// A key the player searches main.conf for, without its equals sign, and
// what it is for when the tool says so.
struct KNOWNKEY
{
    std::string strName;
    const char* pFor; // null for those every character has
};

// Those of the main configuration, the list's "Pic", the extra keys.
const std::vector<KNOWNKEY>& KnownMainKeys()
{
    static const std::vector<KNOWNKEY> keys = []
    {
        std::vector<KNOWNKEY> k;
        for (const char* pKey : MAIN_KEYS)
            if (*pKey)
                k.push_back({std::string(pKey, std::strlen(pKey) - 1), nullptr});
        k.push_back({"Pic", nullptr});
        for (const EXTRAKEY& row : EXTRA_KEYS)
            k.push_back({std::string(row.pKey, std::strlen(row.pKey) - 1), row.pFor});
        return k;
    }();
    return keys;
}

std::size_t Distance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
    {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j)
        {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] != b[j - 1])});
            diag = up;
        }
    }
    return row[b.size()];
}

bool IsWordChar(char ch)
{
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
}

// One line of a text, without its line end.
std::string LineText(const std::string& strText, int nLine)
{
    std::size_t at = 0;
    for (int n = 1; n < nLine && at != std::string::npos; ++n)
    {
        at = strText.find('\n', at);
        if (at != std::string::npos)
            ++at;
    }
    if (at == std::string::npos || at > strText.size())
        return std::string();
    std::string line = strText.substr(at, strText.find('\n', at) - at);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// Word-like keys (a word right before an equals sign) outside double quotes.
struct KEYWORD
{
    std::string strWord;
    std::size_t at;
};

std::vector<KEYWORD> KeyWords(const std::string& strText)
{
    std::vector<KEYWORD> words;
    bool bQuoted = false;
    for (std::size_t i = 0; i < strText.size(); ++i)
    {
        const char ch = strText[i];
        if (ch == '\n')
            bQuoted = false;
        else if (ch == '"')
            bQuoted = !bQuoted;
        else if (ch == '=' && !bQuoted)
        {
            std::size_t start = i;
            while (start > 0 && IsWordChar(strText[start - 1]))
                --start;
            if (start < i)
                words.push_back({strText.substr(start, i - start), start});
        }
    }
    return words;
}

// The nearest known key, or null when none is near.
const KNOWNKEY* NearestKey(const std::string& strWord)
{
    const KNOWNKEY* pBest = nullptr;
    std::size_t bestDistance = 3;
    for (const KNOWNKEY& key : KnownMainKeys())
    {
        const std::size_t d = Distance(Lower(strWord), Lower(key.strName));
        if (d < bestDistance)
        {
            bestDistance = d;
            pBest = &key;
        }
    }
    return pBest;
}

// The screen the tool assumes for where a picture lands, and the size past
// which a frame fits no common screen.
const long SMALL_SCREEN_W = 1024, SMALL_SCREEN_H = 768;
const long LARGE_SCREEN_W = 1920, LARGE_SCREEN_H = 1080;

} // namespace

CSkinCheck::CSkinCheck() : pSkin(new CCharacterSkin) {}

CSkinCheck::~CSkinCheck()
{
    if (!pSkin || bFaulted)
        return;
    try
    {
        Guarded([this] { pSkin->ReleasePictures(nullptr); });
    }
    catch (const PlayerFault&)
    {
    }
}

bool CSkinCheck::MenuInPackage() const
{
    if (strMenuName.empty())
        return false;
    CStrBuf name(strMenuName.c_str(), static_cast<DWORD>(strMenuName.size()));
    CTextScanner s;
    name.AttachScanner(s);
    return s.RestEquals("Menu.conf");
}

bool CSkinCheck::CheckMain(const std::string& strText, CReport& report)
{
    if (strText.empty())
    {
        report.Error(PlayerEffect::Refuses, MAIN_CONF, 0, "is empty");
        return false;
    }
    pText.reset(new CStrBuf);
    Fill(*pText, strText);
    const CStrBuf& text = *pText;

    // Every list picture has a "Pic=" line, so the list never needs more
    // room than there are such lines; the cap then never binds.
    DWORD dwPicLines = 0;
    for (DWORD at = 0; FindKey(text, at, "Pic=", at); at += 4)
        ++dwPicLines;

    CheckKeys(strText, report);
    MAINCONFIG config;
    const bool bParsed = ParseMainConfig(text, dwPicLines + 1, config);
    if (config.strMenuName.HasData())
        strMenuName = config.strMenuName.GetStr();
    if (bParsed)
        CheckPictures(strText, config, report);
    else
        ReportParseFailure(strText, config, report);
    pSkin->TakePictures(config);

    int nEntry = 0;
    auto add = [&](const PICSLOT* pSlot, const std::string& strRole, int nLine)
    {
        SKINPICTURE p;
        const PICCONFIG& c = *pSlot->pConfig;
        p.strName = c.strName.HasData() ? c.strName.GetStr() : "";
        p.strRole = strRole;
        p.nEntry = nEntry++;
        p.nWidth = c.dwWidth;
        p.nHeight = c.dwHeight;
        p.dwFrameDelay = c.dwFrameDelay;
        p.nLine = nLine;
        pictures.push_back(p);
    };
    if (bParsed)
    {
        DWORD at = 0;
        if (pSkin->pPicMain)
            add(pSkin->pPicMain, "main picture",
                FindKey(text, config.dwPicsAt, "PicMain=", at) ? LineOf(strText, at) : 0);
        if (pSkin->pPicDrag)
            add(pSkin->pPicDrag, "drag picture",
                FindKey(text, config.dwPicsAt, "PicCap=", at) ? LineOf(strText, at) : 0);
        CTextScanner pos = ScannerAt(text, config.dwListAt);
        for (DWORD i = 0; i < pSkin->dwPicCount; ++i)
        {
            CTextScanner hit = pos.FindText("Pic=");
            add(&pSkin->pPics[i], "list picture " + Number(i), LineOf(strText, OffsetOf(hit, text)));
            if (!hit.NextLine())
                break;
            pos = hit;
        }
    }
    CheckDesktopKeys(strText, bParsed, report);
    CheckScaleKey(strText, report);
    if (bParsed)
        CheckLivingKeys(strText, report);
    CKeyPlacement(strText, text).Check(config, pSkin->dwPicCount, report);
    CheckFullScreenKey(strText, report);
    return bParsed;
}

namespace
{

bool Digits(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), ::isdigit);
}

// Decimal digits with at most one point between them, above 0.
bool PositiveDecimal(const std::string& s)
{
    const std::size_t dot = s.find('.');
    if (dot == std::string::npos)
        return Digits(s) && std::strtod(s.c_str(), nullptr) > 0;
    return Digits(s.substr(0, dot)) && Digits(s.substr(dot + 1)) &&
           std::strtod(s.c_str(), nullptr) > 0;
}

std::string Decimal(double d)
{
    std::ostringstream s;
    s << d;
    return s.str();
}

// A gravity the player holds to its range: what it takes and what it uses.
std::string ClampedGravity(const std::string& v, const DESKTOPCONFIG& desk)
{
    return "\"Gravity=\" is \"" + v + "\": the player takes the acceleration from " +
           Decimal(MIN_GRAVITY) + " to " + Decimal(MAX_GRAVITY) +
           " pixels per second squared and the top speed from " + Decimal(MIN_TOP_FALL_SPEED) +
           " to " + Decimal(MAX_TOP_FALL_SPEED) +
           " pixels per second, so the character falls as with \"" + Decimal(desk.dGravity) + "," +
           Decimal(desk.dTopFallSpeed) + "\"";
}

// What the tool says of a desktop key's quoted value beyond the player's
// verdict: which part is wrong and why, and what the player takes silently.
class CDeskValueCheck
{
public:
    // The list picture a name is, or false with the report's words.
    typedef std::function<bool(const std::string& strName, std::string& strWhy)> NAMES;

    CDeskValueCheck(const DESKTOPCONFIG& desk, bool bParsed, NAMES names, CReport& report)
        : desk(desk), bParsed(bParsed), names(names), report(report)
    {
    }

    void Check(DWORD dwKey, const std::string& v, int nLine)
    {
        static void (CDeskValueCheck::*const CHECKS[DESK_KEY_COUNT])(const DESKKEYROW&,
                                                                     const std::string&, int) = {
            &CDeskValueCheck::Floor, &CDeskValueCheck::Fall, &CDeskValueCheck::Gravity,
            &CDeskValueCheck::Chase};
        (this->*CHECKS[dwKey])(DESK_KEYS[dwKey], v, nLine);
    }

private:
    void Wrong(int nLine, const std::string& s)
    {
        report.Error(PlayerEffect::Wrong, MAIN_CONF, nLine, s);
    }

    std::string Is(const DESKKEYROW& row, const std::string& v)
    {
        return std::string("\"") + row.pKey + "\" is \"" + v + "\": ";
    }

    // False, said with the row's cost, when the name is no list picture.
    bool Picture(const DESKKEYROW& row, const std::string& strName, int nLine)
    {
        std::string strWhy;
        if (!bParsed || names(strName, strWhy))
            return true;
        Wrong(nLine, std::string("\"") + row.pKey + "\" names " + strWhy + ": " + row.pNoPicture);
        return false;
    }

    void Floor(const DESKKEYROW& row, const std::string& v, int nLine)
    {
        if (v == "1")
            bFloor = true;
        else if (v != "0")
            Wrong(nLine, Is(row, v) + "only \"1\" (the character stands on the desktop and falls "
                                      "when let go) and \"0\" (it stays where it is put) exist");
    }

    void Fall(const DESKKEYROW& row, const std::string& v, int nLine)
    {
        if (Picture(row, v, nLine) && !bFloor)
            report.Warning(MAIN_CONF, nLine,
                           std::string("\"") + row.pKey + "\" without " +
                               DESK_KEYS[DESK_KEY_FLOOR].pKey +
                               "\"1\": the character never falls, so the picture is never shown");
    }

    void Gravity(const DESKKEYROW& row, const std::string& v, int nLine)
    {
        const std::size_t comma = v.find(',');
        if (comma == std::string::npos || !PositiveDecimal(v.substr(0, comma)) ||
            !PositiveDecimal(v.substr(comma + 1)))
            Wrong(nLine, Is(row, v) + "it takes two decimal numbers above 0, " + row.pTakes);
        else if (desk.bGravityClamped)
            report.Warning(MAIN_CONF, nLine, ClampedGravity(v, desk));
    }

    void Chase(const DESKKEYROW& row, const std::string& v, int nLine)
    {
        const std::size_t comma = v.find(',');
        const std::string strName = v.substr(0, comma);
        const std::string strRadius = comma == std::string::npos ? "" : v.substr(comma + 1);
        if (strName.empty())
            Wrong(nLine, std::string("\"") + row.pKey +
                             "\" names no picture: the name before the comma is empty; give the "
                             "list picture that runs after the cursor, as in \"walk" +
                             v.substr(comma) + "\"");
        else
            Picture(row, strName, nLine);
        if (!Digits(strRadius) || std::strtoul(strRadius.c_str(), nullptr, 10) == 0)
            Wrong(nLine, Is(row, v) +
                             "after the picture's name and a comma comes the radius in "
                             "pixels, a whole number above 0, as in \"" +
                             strName + ",150\"");
    }

    const DESKTOPCONFIG& desk;
    const bool bParsed;
    NAMES names;
    CReport& report;
    bool bFloor = false;
};

} // namespace

bool CSkinCheck::NamesListPicture(const std::string& strName, std::string& strWhy) const
{
    std::string strList;
    for (const SKINPICTURE& p : pictures)
    {
        const bool bList = p.strRole.compare(0, 4, "list") == 0;
        if (Lower(p.strName) != Lower(strName))
        {
            if (bList)
                strList += (strList.empty() ? "" : ", ") + p.strName;
            continue;
        }
        if (bList)
            return true;
        strWhy = "\"" + strName + "\", the " + p.strRole + ", not a list picture";
        return false;
    }
    strWhy = "\"" + strName + "\", which is no list picture (" +
             (strList.empty() ? std::string("the list is empty") : "the list has " + strList) + ")";
    return false;
}

bool CSkinCheck::DeskValue(const std::string& strText, const DESKKEYROW& row, std::string& v,
                           int& nLine, CReport& report) const
{
    const CStrBuf& text = *pText;
    DWORD at = 0;
    if (!FindKey(text, 0, row.pKey, at))
        return false;
    nLine = LineOf(strText, at);
    const DWORD dwValueAt = at + DWORD(std::strlen(row.pKey));
    CStrBuf quoted;
    if (strText.compare(dwValueAt, 2, "\"\"") == 0)
        report.Error(PlayerEffect::Wrong, MAIN_CONF, nLine,
                     std::string("\"") + row.pKey +
                         (row.bNameAlone ? "\" names no picture: the name is empty; give "
                                         : "\" is empty: it takes ") +
                         row.pTakes + "; the player leaves its behaviour off");
    else if (!ScannerAt(text, dwValueAt).ReadQuoted(quoted, 0) ||
             std::memchr(quoted.GetStr(), '\n', quoted.GetLength()))
        report.Error(PlayerEffect::Wrong, MAIN_CONF, nLine,
                     std::string("the value of \"") + row.pKey +
                         "\" must stand in double quotes right after the equals sign, on its "
                         "line; the player cannot read it");
    else
    {
        v.assign(quoted.GetStr(), quoted.GetLength());
        return true;
    }
    return false;
}

void CSkinCheck::CheckDesktopKeys(const std::string& strText, bool bParsed, CReport& report)
{
    // The player's own reading: a gravity it holds to its range is taken
    // without a fault, so only the tool can say so.
    DESKTOPCONFIG desk;
    ParseDesktopConfig(*pText, bParsed ? pSkin->pPics : nullptr, bParsed ? pSkin->dwPicCount : 0,
                       desk);
    CDeskValueCheck check(desk, bParsed,
                          [this](const std::string& strName, std::string& strWhy)
                          { return NamesListPicture(strName, strWhy); },
                          report);
    for (DWORD k = 0; k < DESK_KEY_COUNT; ++k)
    {
        const std::size_t before = report.Errors();
        std::string v;
        int nLine = 0;
        if (DeskValue(strText, DESK_KEYS[k], v, nLine, report))
            check.Check(k, v, nLine);
        // The player's own reading decides: a key it leaves off that the
        // checks above let pass is named too, so the tool never passes what
        // the player would not use.
        if (bParsed && desk.faults[k] != DESK_FAULT_NONE && report.Errors() == before)
            report.Error(PlayerEffect::Wrong, MAIN_CONF,
                         nLine ? nLine : LineOf(strText, desk.dwFaultAt[k]),
                         std::string("the player does not take the value of \"") +
                             DESK_KEYS[k].pKey + "\" and leaves its behaviour off");
    }
}

void CSkinCheck::CheckScaleKey(const std::string& strText, CReport& report)
{
    SCALECONFIG scale;
    if (ParseScaleConfig(*pText, scale))
        return;
    report.Warning(MAIN_CONF, LineOf(strText, scale.dwFaultAt),
                   std::string("\"") + SCALE_KEY + "\" takes a whole number from " +
                       Number(MIN_AUTHOR_SCALE) + " to " + Number(MAX_AUTHOR_SCALE) +
                       " in double quotes; the player draws the character at the scale of its "
                       "monitor alone, as without the key");
}

void CSkinCheck::CheckFullScreenKey(const std::string& strText, CReport& report)
{
    FULLSCREENCONFIG fullScreen;
    if (ParseFullScreenConfig(*pText, fullScreen))
        return;
    // A value without its double quotes is the placement checks' to tell.
    const int nLine = LineOf(strText, fullScreen.dwFaultAt);
    if (CKeyPlacement::ReportSpeaksOf(report, nLine))
        return;
    report.Warning(MAIN_CONF, nLine,
                   std::string("\"") + FULLSCREEN_KEY +
                       "\" takes \"stay\" or \"aside\" in double quotes; the player steps the "
                       "character aside while a full-screen program covers its monitor, as "
                       "without the key");
}

void CSkinCheck::CheckLivingKeys(const std::string& strText, CReport& report)
{
    DESKTOPCONFIG desk;
    ParseDesktopConfig(*pText, pSkin->pPics, pSkin->dwPicCount, desk);
    std::vector<int> lines;
    for (const SKINPICTURE& p : pictures)
        if (p.strRole.compare(0, 4, "list") == 0)
            lines.push_back(p.nLine);
    CLivingCheck check(strText, *pText,
                       [this](const std::string& strName, std::string& strWhy)
                       { return NamesListPicture(strName, strWhy); },
                       report);
    // Without Start= the character starts on its main picture, or walks
    // with the first of the list.
    check.Check(pSkin->pPics, pSkin->dwPicCount, lines, pSkin->pPicMain ? PIC_NONE : 0, desk);
}

void CSkinCheck::CheckEntry(const std::string& strText, std::size_t at, const std::string& strRole,
                            bool bAccepted, bool bCutsList, CReport& report)
{
    const int nLine = LineOf(strText, at);
    CStrBuf value;
    if (!ScannerAt(*pText, static_cast<DWORD>(at)).ReadQuoted(value, 0))
    {
        report.Error(bCutsList ? PlayerEffect::Wrong : PlayerEffect::Refuses, MAIN_CONF, nLine,
                     "the " + strRole +
                         " needs its entry in double quotes right after the "
                         "equals sign" +
                         (bCutsList ? "; the player ends the list here" : ""));
        return;
    }
    const std::string strEntry(value.GetStr(), value.GetLength());
    if (strEntry.find('\n') != std::string::npos)
    {
        // Every message about its fields would be about the wrong text.
        const int nEnd = nLine + static_cast<int>(std::count(strEntry.begin(), strEntry.end(), '\n'));
        report.Error(bAccepted || bCutsList ? PlayerEffect::Wrong : PlayerEffect::Refuses,
                     MAIN_CONF, nLine,
                     "the " + strRole + "'s entry has no closing double quote on its line: the "
                     "player reads on to the next double quote, on line " + std::to_string(nEnd) +
                     ", and takes the lines between for the entry; end the entry with a \"");
        return;
    }
    const std::vector<std::string> fields = SplitEntry(strEntry);
    const std::string strWho = "picture " + Quoted(fields[0]) + " (" + strRole + ")";
    if (bAccepted)
        CheckPlace(fields, strWho, strRole == "main picture", strRole == "drag picture", nLine,
                   report);
    for (const ENTRYISSUE& issue : CheckEntryFields(strEntry, bAccepted))
    {
        std::string strWhere = strWho;
        if (issue.nField)
            strWhere +=
                ", field " + std::to_string(issue.nField) + " (" + FieldName(issue.nField) + ")";
        if (issue.bWarning)
        {
            report.Warning(MAIN_CONF, nLine, strWhere + ": " + issue.strText);
            continue;
        }
        PlayerEffect effect = issue.effect;
        std::string strText2 = strWhere + ": " + issue.strText;
        if (bCutsList && effect == PlayerEffect::Refuses)
        {
            effect = PlayerEffect::Wrong;
            strText2 += "; the player ends the list here";
        }
        report.Error(effect, MAIN_CONF, nLine, strText2);
    }
}

void CSkinCheck::ReportParseFailure(const std::string& strText, const MAINCONFIG& c,
                                    CReport& report)
{
    const CStrBuf& text = *pText;
    const int nLine = LineOf(strText, c.dwErrorAt);
    auto refuse = [&](int n, const std::string& s)
    { report.Error(PlayerEffect::Refuses, MAIN_CONF, n, s); };
    const char* pKey = c.error < MAIN_ERR_NO_MAIN ? MAIN_KEYS[c.error] : "";
    DWORD at = 0;

    switch (c.error)
    {
    case MAIN_ERR_VERMAJOR:
    case MAIN_ERR_VERMINOR:
    case MAIN_ERR_TOP:
    case MAIN_ERR_PICNUM:
    case MAIN_ERR_MENU:
        if (c.fault == MAIN_FAULT_VALUE)
            refuse(nLine, std::string("the value of ") + Quoted(pKey) +
                              (c.error == MAIN_ERR_MENU
                                   ? " must be a name in double quotes right after the equals sign"
                                   : " must be decimal digits in double quotes right after the "
                                     "equals sign"));
        else if (c.fault == MAIN_FAULT_LINE_END)
            refuse(nLine, "the " + Quoted(pKey) + " line must end with a line feed");
        else if (c.error == MAIN_ERR_TOP && FindKey(text, 0, "Top=", at))
        {
            DWORD menu = 0;
            FindKey(text, 0, "Menu=", menu);
            refuse(LineOf(strText, menu),
                   "the \"Menu=\" line must stand before the \"Top=\" line (line " +
                       std::to_string(LineOf(strText, at)) +
                       "): the player searches for \"Top=\" only after the \"Menu=\" line");
        }
        else if (c.error == MAIN_ERR_PICNUM && FindKey(text, 0, "PicNum=", at))
            refuse(LineOf(strText, at), "the \"PicNum=\" line must stand after the \"Top=\" line");
        else if (c.error == MAIN_ERR_TOP)
            refuse(nLine, "no \"Top=\" line after the version lines (\"Menu=\", when there is "
                          "one, must come before it)");
        else if (c.error == MAIN_ERR_PICNUM)
            refuse(nLine, "no \"PicNum=\" line after the \"Top=\" line");
        else
            refuse(0, std::string("no ") + Quoted(pKey) + " line; the player needs it");
        break;
    case MAIN_ERR_PICMAIN:
    case MAIN_ERR_PICCAP:
        CheckEntry(strText, c.dwErrorAt,
                   c.error == MAIN_ERR_PICMAIN ? "main picture" : "drag picture", false, false,
                   report);
        break;
    case MAIN_ERR_NO_MAIN:
        refuse(nLine, "\"PicNum=\" is 0 and there is no \"PicMain=\": the character would have "
                      "no picture");
        break;
    case MAIN_ERR_NO_LIST:
        if (c.listEnd == MAIN_FAULT_VALUE || c.listEnd == MAIN_FAULT_ENTRY)
            CheckEntry(strText, c.dwListEndAt, "list picture 0", false, false, report);
        else
            refuse(nLine, "\"PicNum=\" announces " + Number(c.uPicNum) +
                              " pictures but no \"Pic=\" line follows it");
        break;
    default:
        refuse(nLine, "the player ran out of memory reading it");
        break;
    }
}

void CSkinCheck::CheckPictures(const std::string& strText, const MAINCONFIG& c, CReport& report)
{
    const CStrBuf& text = *pText;
    DWORD at = 0;
    if (c.pMain && FindKey(text, c.dwPicsAt, "PicMain=", at))
    {
        CheckEntry(strText, at + 8, "main picture", true, false, report);
        const PICCONFIG& p = *c.pMain->pConfig;
        if (p.nX == -1 || p.nY == -1)
            report.Warning(MAIN_CONF, LineOf(strText, at),
                           "the main picture has no x and y: the character starts in the "
                           "top-left corner of the screen");
    }
    if (c.pDrag && FindKey(text, c.dwPicsAt, "PicCap=", at))
        CheckEntry(strText, at + 7, "drag picture", true, false, report);

    CTextScanner pos = ScannerAt(text, c.dwListAt);
    for (DWORD i = 0; i < c.dwListLen; ++i)
    {
        CTextScanner hit = pos.FindText("Pic=");
        const DWORD dwAt = OffsetOf(hit, text);
        CheckEntry(strText, dwAt + 4, "list picture " + Number(i), true, false, report);
        const PICCONFIG& p = *c.pList[i].pConfig;
        if (p.nNext != -1 && DWORD(p.nNext) >= c.dwListLen)
            report.Warning(MAIN_CONF, LineOf(strText, dwAt),
                           "list picture " + Number(i) + " names next picture " +
                               Number(DWORD(p.nNext)) + ", but the list ends at " +
                               Number(c.dwListLen - 1) +
                               ": the player goes on with the following one");
        if (i == 0 && !c.pMain && (p.nX == -1 || p.nY == -1))
            report.Warning(MAIN_CONF, LineOf(strText, dwAt),
                           "without a main picture the character starts with list picture 0, "
                           "which has no x and y: it starts in the top-left corner of the screen");
        if (!hit.NextLine())
        {
            pos = hit;
            break;
        }
        pos = hit;
    }

    DWORD dwPicNum = 0;
    const int nPicNumLine =
        FindKey(text, c.dwPicsAt, "PicNum=", dwPicNum) ? LineOf(strText, dwPicNum) : 0;
    switch (c.listEnd)
    {
    case MAIN_FAULT_LIST_FULL:
    {
        const CTextScanner more = pos.FindText("Pic=");
        if (c.uPicNum && more.HasMore())
            report.Warning(MAIN_CONF, LineOf(strText, OffsetOf(more, text)),
                           "\"PicNum=\" says " + Number(c.uPicNum) +
                               ": this \"Pic=\" line and those after it are ignored");
        break;
    }
    case MAIN_FAULT_VALUE:
    case MAIN_FAULT_ENTRY:
        CheckEntry(strText, c.dwListEndAt, "list picture " + Number(c.dwListLen), false, true,
                   report);
        break;
    case MAIN_FAULT_NONE:
        break;
    default:
        report.Warning(MAIN_CONF, nPicNumLine,
                       "\"PicNum=\" says " + Number(c.uPicNum) + ", but the list ends after " +
                           Number(c.dwListLen) + " picture" + (c.dwListLen == 1 ? "" : "s") +
                           ": the player shows only those");
        break;
    }
}

void CSkinCheck::CheckKeys(const std::string& strText, CReport& report)
{
    const std::vector<KNOWNKEY>& known = KnownMainKeys();
    for (const KEYWORD& k : KeyWords(strText))
    {
        const std::string word = Lower(k.strWord);
        const bool bKnown = std::any_of(known.begin(), known.end(), [&](const KNOWNKEY& key)
                                        { return Lower(key.strName) == word; });
        if (bKnown)
            continue;
        const int nLine = LineOf(strText, k.at);
        std::string strText2 = "\"" + k.strWord + "=\": no such key";
        // The player finds a key anywhere, also at the end of a longer word.
        std::string strTail;
        for (const KNOWNKEY& key : known)
        {
            const std::string name = Lower(key.strName);
            if (word.size() > name.size() &&
                word.compare(word.size() - name.size(), name.size(), name) == 0 &&
                name.size() > strTail.size())
                strTail = key.strName;
        }
        if (!strTail.empty())
            strText2 += "; the player may take its end for \"" + strTail + "=\" (it searches "
                        "for keys anywhere in the text)";
        else
            strText2 += "; the player ignores it";
        if (const KNOWNKEY* pNear = NearestKey(k.strWord))
            strText2 += "; did you mean \"" + pNear->strName + "=\"" +
                        (pNear->pFor ? std::string(" (") + pNear->pFor + ")" : std::string()) + "?";
        report.Warning(MAIN_CONF, nLine, strText2);
    }
}

void CSkinCheck::CheckPlace(const std::vector<std::string>& fields, const std::string& strWho,
                            bool bMain, bool bDrag, int nLine, CReport& report)
{
    if (fields.size() < 7)
        return;
    const std::string &x = fields[3], &y = fields[4];
    // -1 is the player's "not given".
    auto negative = [](const std::string& v) { return v.size() > 1 && v[0] == '-' && v != "-1"; };
    auto digits = [](const std::string& v)
    { return !v.empty() && std::all_of(v.begin(), v.end(), ::isdigit); };
    if (!bDrag && (negative(x) || negative(y)))
    {
        const bool bX = negative(x);
        const std::string strOther = bX ? "y" : "x";
        const std::string& other = bX ? y : x;
        std::string strWhere = bMain ? "the character starts in the top-left corner of the "
                                       "screen, at 0, 0"
                                     : "the picture shows wherever the character is when it "
                                       "comes";
        report.Warning(MAIN_CONF, nLine,
                       strWho + ": " + (bX ? "x" : "y") + " is " + (bX ? x : y) +
                           ": the player places a picture only where x and y are both 0 or "
                           "more, so it drops " + strOther +
                           (other.empty() ? "" : " (" + other + ")") + " too, and " + strWhere +
                           "; the screen's left and top edges are 0");
    }
    else if (!bDrag && digits(x) && digits(y))
    {
        const long nX = std::strtol(x.c_str(), nullptr, 10), nY = std::strtol(y.c_str(), nullptr, 10);
        if (nX >= SMALL_SCREEN_W || nY >= SMALL_SCREEN_H)
            report.Warning(MAIN_CONF, nLine,
                           strWho + ": at " + x + ", " + y + " it lies wholly outside a " +
                               std::to_string(SMALL_SCREEN_W) + "x" +
                               std::to_string(SMALL_SCREEN_H) +
                               " screen: there nothing of it is seen where it starts");
    }
    if (digits(fields[5]) && digits(fields[6]))
    {
        const long w = std::strtol(fields[5].c_str(), nullptr, 10),
                   h = std::strtol(fields[6].c_str(), nullptr, 10);
        if (w > LARGE_SCREEN_W || h > LARGE_SCREEN_H)
            report.Warning(MAIN_CONF, nLine,
                           strWho + ": frames of " + fields[5] + "x" + fields[6] +
                               " are larger than a " + std::to_string(LARGE_SCREEN_W) + "x" +
                               std::to_string(LARGE_SCREEN_H) +
                               " screen: on most screens part of the character is never seen");
    }
}

namespace
{

const char* const MENU_REASONS[] = {
    "",
    "no \"Ver=\" line with decimal digits in double quotes and a line feed",
    "\"MenuUI=\" needs four colour numbers in double quotes, separated by commas, and a "
    "line feed",
    "\"PicNum=\" must be decimal digits in double quotes followed by a line feed",
    "the last item line must end with a line feed",
    "a picture line needs a caption, an equals sign and the picture's name in double "
    "quotes",
    "fewer picture lines follow \"PicNum=\" than it says",
    "no item line right after the \"MenuUI=\" line (NUMBER=\"caption\", one a line; the "
    "first other line ends the items)",
};

const char* const NO_MENU = "the player would drop the menu, and the character would have no menu";

// A menu line: its number (or -1) and its text.
struct MENULINE
{
    int nLine;
    std::string strText;
};

std::vector<MENULINE> Lines(const std::string& strText)
{
    std::vector<MENULINE> lines;
    std::size_t at = 0;
    for (int n = 1; at <= strText.size(); ++n)
    {
        const std::size_t end = strText.find('\n', at);
        std::string line = strText.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back({n, line});
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return lines;
}

// Where the "Ver=" search landed, said so that an author sees why.
std::string VersionProblem(const std::string& strText, const CStrBuf& text, int& nLine)
{
    DWORD at = 0;
    nLine = 0;
    if (!FindKey(text, 0, "Ver=", at))
    {
        std::string s = "no \"Ver=\" line: menu.conf starts with Ver=\"1\" (notes may stand "
                        "before it, without equals signs)";
        for (const KEYWORD& k : KeyWords(strText))
            if (Lower(k.strWord) != "ver" && Lower(k.strWord).find("ver") == 0)
            {
                nLine = LineOf(strText, k.at);
                return s + "; \"" + k.strWord + "=\" is no key: the key is \"Ver=\"";
            }
        return s;
    }
    nLine = LineOf(strText, at);
    const std::string strLine = LineText(strText, nLine);
    const bool bWordEnd = at > 0 && IsWordChar(strText[at - 1]);
    const std::size_t first = strLine.find_first_not_of(" \t");
    const bool bNote = first != std::string::npos && strLine.compare(first, 3, "Ver") != 0 &&
                       strLine.compare(first, 3, "ver") != 0 && strLine.compare(first, 3, "VER") != 0;
    std::string strNoKey;
    for (const KEYWORD& k : KeyWords(strText))
        if (Lower(k.strWord) != "ver" && Lower(k.strWord).find("ver") == 0)
        {
            strNoKey = "; \"" + k.strWord + "=\" on line " + std::to_string(LineOf(strText, k.at)) +
                       " is no key: the key is \"Ver=\"";
            break;
        }
    if (bWordEnd || bNote)
        return "the player takes the \"" + strText.substr(at, 4) + "\" in \"" + strLine +
               "\" for its \"Ver=\" key, and no version in double quotes follows it: keep "
               "equals signs out of the lines before Ver=\"1\", and write that line first" +
               strNoKey;
    return MENU_REASONS[1] + strNoKey;
}

} // namespace

void CSkinCheck::ReportMenuFailure(const std::string& strText, const MENUPARSE& res,
                                   CReport& report)
{
    CStrBuf text;
    Fill(text, strText);
    const int nReason = res.error >= MENU_ERR_VERSION && res.error <= MENU_ERR_NO_ITEMS
                            ? static_cast<int>(res.error)
                            : 0;
    int nLine = LineOf(strText, res.dwErrorAt);
    std::string strWhy = MENU_REASONS[nReason];
    if (res.error == MENU_ERR_VERSION)
    {
        strWhy = VersionProblem(strText, text, nLine);
    }
    report.Error(PlayerEffect::Wrong, MENU_CONF, nLine, strWhy + ": " + NO_MENU);
}

void CSkinCheck::CheckMenuLines(const std::string& strText, CReport& report)
{
    CStrBuf text;
    Fill(text, strText);
    DWORD at = 0, ui = 0;
    if (!FindKey(text, 0, "Ver=", at) || !FindKey(text, at, "MenuUI=", ui))
        return;
    const std::vector<MENULINE> lines = Lines(strText);
    std::size_t i = static_cast<std::size_t>(LineOf(strText, ui)); // the line after MenuUI=
    for (; i < lines.size(); ++i)
    {
        const std::string& line = lines[i].strText;
        std::size_t digits = 0;
        while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])))
            ++digits;
        if (!digits || digits >= line.size() || line[digits] != '=')
            break;
        const long n = std::strtol(line.substr(0, digits).c_str(), nullptr, 10);
        if (n >= 5 && n <= 31)
            report.Warning(MENU_CONF, lines[i].nLine,
                           "item " + std::to_string(n) + " does nothing: the player answers "
                           "items 1 to 4 and 32 only");
        const std::size_t open = line.find('"', digits);
        const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close != std::string::npos && line.find('"', close + 1) != std::string::npos)
            report.Warning(MENU_CONF, lines[i].nLine,
                           "the caption ends at its second double quote: the menu shows \"" +
                               line.substr(open + 1, close - open - 1) +
                               "\" and drops the rest; a double quote shows where the caption "
                               "holds the byte 1B (ESC), an equals sign where it holds 1A");
    }

    // Picture lines: each names a picture of main.conf, or does nothing.
    DWORD dwPicNum = 0;
    if (!FindKey(text, ui, "PicNum=", dwPicNum))
        return;
    const int nPicNumLine = LineOf(strText, dwPicNum);
    const std::string strNum = LineText(strText, nPicNumLine);
    const std::size_t q = strNum.find('"');
    const long nPics = q == std::string::npos ? 0 : std::strtol(strNum.c_str() + q + 1, nullptr, 10);
    std::string strNames;
    for (const SKINPICTURE& p : pictures)
        strNames += (strNames.empty() ? "" : ", ") + p.strName;
    for (long k = 0; k < nPics && std::size_t(nPicNumLine) + std::size_t(k) < lines.size(); ++k)
    {
        const MENULINE& l = lines[std::size_t(nPicNumLine) + std::size_t(k)];
        const std::size_t eq = l.strText.find('=');
        const std::size_t open = eq == std::string::npos ? eq : l.strText.find('"', eq);
        const std::size_t close = open == std::string::npos ? open : l.strText.find('"', open + 1);
        if (close == std::string::npos)
            continue;
        const std::string strName = l.strText.substr(open + 1, close - open - 1);
        const bool bMatch = std::any_of(pictures.begin(), pictures.end(), [&](const SKINPICTURE& p)
                                        { return Lower(p.strName) == Lower(strName); });
        if (!bMatch)
            report.Error(PlayerEffect::Wrong, MENU_CONF, l.nLine,
                         "the picture line \"" + l.strText.substr(0, eq) + "\" names \"" +
                             strName + "\", which is no picture of main.conf (" +
                             (strNames.empty() ? "it has none" : "it has " + strNames) +
                             "): the item would do nothing");
    }
}

namespace
{

// The player's searches run to the text's first zero byte, so a NUL byte
// ends the menu where it stands: where it stands, in words.
std::string NulByteProblem(const std::string& strText, std::size_t nul)
{
    const std::size_t start = strText.rfind('\n', nul) + 1; // 0 on the first line
    const std::string strLine = LineText(strText, LineOf(strText, nul));
    const std::size_t eq = strLine.find('='), at = nul - start;
    const bool bItem = eq != std::string::npos && eq > 0 &&
                       std::all_of(strLine.begin(), strLine.begin() + long(eq), ::isdigit);
    const std::string strWhere =
        bItem && at > eq ? "in the caption of item " + strLine.substr(0, eq)
        : !bItem && eq != std::string::npos && at < eq ? "in the caption of a picture line"
                                                       : "on this line";
    return "a NUL byte (00) " + strWhere + ": menu.conf ends there for the player";
}

} // namespace

void CSkinCheck::CheckMenu(const std::string& strText, CReport& report)
{
    MENUPICTURES pics = {};
    pics.pMain = pSkin->pPicMain ? pSkin->pPicMain->pConfig : nullptr;
    pics.pDrag = pSkin->pPicDrag ? pSkin->pPicDrag->pConfig : nullptr;
    pics.pList = pSkin->pPics ? pSkin->pPics[0].pConfig : nullptr;
    pics.dwListCount = pSkin->dwPicCount;

    CStrBuf text;
    Fill(text, strText);
    MENULOOK look;
    MENUPARSE res = {};
    const std::size_t nul = strText.find('\0');
    const int nNulLine = nul == std::string::npos ? 0 : LineOf(strText, nul);
    if (!ParseMenuConfig(text, pics, &look, &res))
    {
        // Told as the NUL byte's fault when the menu would stand without it.
        std::string strWithout = strText;
        std::replace(strWithout.begin(), strWithout.end(), '\0', ' ');
        CStrBuf without;
        Fill(without, strWithout);
        MENUPARSE other = {};
        const bool bNulsFault = nNulLine && ParseMenuConfig(without, pics, &look, &other);
        FreeMenuTree(other.pRoot);
        if (bNulsFault)
            report.Error(PlayerEffect::Wrong, MENU_CONF, nNulLine,
                         NulByteProblem(strText, nul) + "; " + NO_MENU);
        else
            ReportMenuFailure(strText, res, report);
        return;
    }
    if (nNulLine)
        report.Error(PlayerEffect::Wrong, MENU_CONF, nNulLine,
                     NulByteProblem(strText, nul) + ", which drops the rest of it");
    if (res.dwSurplusItems)
        report.Error(PlayerEffect::Wrong, MENU_CONF, LineOf(strText, res.dwSurplusAt),
                     Number(res.dwSurplusItems) + " item" + (res.dwSurplusItems == 1 ? "" : "s") +
                         " more than the menu holds (" + Number(MENU_ITEM_CAPACITY) +
                         " items besides the pictures): the player drops them");
    FreeMenuTree(res.pRoot);
    CheckMenuLines(strText, report);

    DWORD dwPicNum = 0, dwItem = 0;
    if (FindKey(text, 0, "PicNum=", dwPicNum) && !FindKey(text, 0, "32=", dwItem))
        report.Warning(MENU_CONF, LineOf(strText, dwPicNum),
                       "the picture lines are not shown: there is no item 32 to hold them");
}

} // namespace zskin
