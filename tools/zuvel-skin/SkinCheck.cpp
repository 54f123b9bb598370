#include "SkinCheck.h"

#include "EntryCheck.h"
#include "Guard.h"

#include "character/CharacterSkin.h"
#include "character/MainConfig.h"
#include "character/MenuConfig.h"
#include "menu/MenuLook.h"
#include "skin/PicConfig.h"
#include "skin/TextScanner.h"
#include "util/StrBuf.h"

#include <cstring>

namespace zskin
{

namespace
{

// Indexed by the parser's error code, so the order must follow the MAIN_ERR_ values. The table
// stops before MAIN_ERR_NO_MAIN, and ReportParseFailure tests for that before it indexes.
const char* const MAIN_KEYS[] = {
    "", "VerMajor=", "VerMinor=", "Menu=", "Top=", "PicMain=", "PicCap=", "PicNum="};

// The bytes as the package reader keeps them: all of them, a zero byte after.
void Fill(CStrBuf& buf, const std::string& s)
{
    // The extra byte is room for the closing zero and is not counted in the length. The copy goes
    // by size and not up to a zero, so an offset in the buffer is the same offset in the string;
    // the checks pass offsets between the two freely.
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

// The inverse of ScannerAt: the bytes from the start of the text to the scanner. The Distance used
// here is the one for scanners, not the edit distance between strings defined further down.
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
    // Written on a hit only, so a caller's starting value survives a failed search. The start
    // offset is passed by value, so a caller may give the same variable as start and result, as
    // the count of "Pic=" lines does.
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

} // namespace

CSkinCheck::CSkinCheck() : pSkin(new CCharacterSkin) {}

// Hands the pictures back through the player's own release code, under the guard. That is skipped
// once bFaulted is set. A PlayerFault is swallowed here because an exception leaving a destructor
// would end the program.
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

// Compares the name from the "Menu=" line with the player's own comparison, so both agree on what
// counts as equal. CheckMain must have run, since it sets the name; with no name the answer is
// false.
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
    return bParsed;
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
    const std::vector<std::string> fields = SplitEntry(strEntry);
    const std::string strWho = "picture " + Quoted(fields[0]) + " (" + strRole + ")";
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

// Turns the parser's single error into one that names the cause. The error code says which key it
// stopped at, and the fault whether its value or its line end was bad. When neither was, the key
// was not found where the player looked for it, and the order of the lines is examined.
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
        // Neither accepted nor cutting a list, so the faults CheckEntry finds keep the effect of
        // refusing the character.
        CheckEntry(strText, c.dwErrorAt,
                   c.error == MAIN_ERR_PICMAIN ? "main picture" : "drag picture", false, false,
                   report);
        break;
    case MAIN_ERR_NO_MAIN:
        refuse(nLine, "\"PicNum=\" is 0 and there is no \"PicMain=\": the character would have "
                      "no picture");
        break;
    case MAIN_ERR_NO_LIST:
        // A list that yielded nothing has two causes: its first entry was there but bad, which
        // CheckEntry explains, or no "Pic=" line followed at all.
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

    // The "PicNum=" line ends right before the list starts.
    const int nPicNumLine = LineOf(strText, c.dwListAt) - 1;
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

void CSkinCheck::CheckMenu(const std::string& strText, CReport& report)
{
    const std::string strWhat = "the player would drop the menu, and the character would have no "
                                "menu";
    MENUPICTURES pics = {};
    pics.pMain = pSkin->pPicMain ? pSkin->pPicMain->pConfig : nullptr;
    pics.pDrag = pSkin->pPicDrag ? pSkin->pPicDrag->pConfig : nullptr;
    pics.pList = pSkin->pPics ? pSkin->pPics[0].pConfig : nullptr;
    pics.dwListCount = pSkin->dwPicCount;

    CStrBuf text;
    Fill(text, strText);
    MENULOOK look;
    MENUPARSE res = {};
    const bool bOk = ParseMenuConfig(text, pics, &look, &res);
    if (!bOk)
    {
        static const char* const REASONS[] = {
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
        const int nReason = res.error >= MENU_ERR_VERSION && res.error <= MENU_ERR_NO_ITEMS
                                ? static_cast<int>(res.error)
                                : 0;
        report.Error(PlayerEffect::Wrong, MENU_CONF, LineOf(strText, res.dwErrorAt),
                     std::string(REASONS[nReason]) + ": " + strWhat);
        return;
    }
    if (res.dwSurplusItems)
        report.Error(PlayerEffect::Wrong, MENU_CONF, LineOf(strText, res.dwSurplusAt),
                     Number(res.dwSurplusItems) + " item" + (res.dwSurplusItems == 1 ? "" : "s") +
                         " more than the menu holds (" + Number(MENU_ITEM_CAPACITY) +
                         " items besides the pictures): the player drops them");
    if (res.dwUnmatched)
        report.Error(PlayerEffect::Wrong, MENU_CONF, LineOf(strText, res.dwUnmatchedAt),
                     Number(res.dwUnmatched) + " picture line" + (res.dwUnmatched == 1 ? "" : "s") +
                         " name no picture of main.conf: the item would do nothing");
    FreeMenuTree(res.pRoot);

    DWORD dwPicNum = 0, dwItem = 0;
    if (FindKey(text, 0, "PicNum=", dwPicNum) && !FindKey(text, 0, "32=", dwItem))
        report.Warning(MENU_CONF, LineOf(strText, dwPicNum),
                       "the picture lines are not shown: there is no item 32 to hold them");
}

} // namespace zskin
