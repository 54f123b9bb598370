#include "MenuConfig.h"

#include "MenuLook.h"
#include "MenuRes.h"
#include "skin/PicConfig.h"
#include "skin/TextScanner.h"
#include "report/Fatal.h"
#include "util/StrBuf.h"
#include "util/TextCoding.h"

#include <string.h>

namespace
{

const char ROOT_CAPTION[] = "ZuvelMenu";
const char QUOTE_STAND_IN = 0x1B;  // shows as a double quote
const char EQUALS_STAND_IN = 0x1A; // shows as an equals sign

// The caption now in the record's buffer becomes its text.
void SetCaption(MENURES& rec)
{
    rec.strText.ReplaceChar(QUOTE_STAND_IN, '"');
    rec.strText.ReplaceChar(EQUALS_STAND_IN, '=');
    rec.pszText = rec.strText.GetStr();
    rec.uiTextLen = rec.strText.GetLength();
}

bool NameIs(const CStrBuf& name, const PICCONFIG* pConfig)
{
    if (!pConfig || !pConfig->strName.HasData())
        return false;
    CTextScanner scanner;
    pConfig->strName.AttachScanner(scanner);
    return scanner.RestEquals(name.GetStr());
}

// Lines that start at or after the scanner's cursor: a picture line needs
// one, so no more picture records than this can ever be filled.
DWORD LinesFrom(const CTextScanner& from)
{
    CTextScanner s(from);
    DWORD n = 1;
    while (s.NextLine())
        ++n;
    return n;
}

// What ReadUntil would read, without the copy: text up to the delimiter, or
// the rest of the range when none follows.
bool HasValueUntil(const CTextScanner& at, char chDelimiter)
{
    const CTextScanner hit = at.FindChar(chDelimiter);
    if (hit.HasMore())
        return Distance(hit, at) > 0;
    return at.GetRange() && at.HasMore();
}

// What ReadQuoted would read, without the copy: a quote at the cursor and a
// closing one after at least one byte.
bool HasQuotedValue(const CTextScanner& at)
{
    if (!at.GetRange() || !at.HasMore() || at.GetRange()[at.GetCursor()] != '"')
        return false;
    CTextScanner value(at);
    value.Step();
    const CTextScanner close = value.FindChar('"');
    return close.HasMore() && Distance(close, value) > 0;
}

// One pass over a menu configuration text. Records are written only below
// the capacity of the array they go to; what does not fit is counted.
class CMenuParser
{
public:
    CMenuParser(const CStrBuf& text, const MENUPICTURES& pictures, MENULOOK* pLook,
                MENUPARSE* pResult)
        : text(text), pics(pictures), pLook(pLook), res(*pResult), uiPicNum(0), dwPicLines(0),
          dwSubmenus(0), dwPictureItems(0), bLinesChecked(false), bFlat(false), dwCapacity(0),
          pRoot(nullptr)
    {
    }

    bool Run();

private:
    bool Fail(MENUERROR error, const CTextScanner& at);
    DWORD OffsetOf(const CTextScanner& at) const;
    bool ReadHead(CTextScanner& items);
    void ReadPictureCount(const CTextScanner& items);
    bool ReadItems(CTextScanner items);
    bool ReadItem(CTextScanner& line, UINT uiNumber);
    MENURES* NextRootRecord(const CTextScanner& at);
    void CountSurplus(const CTextScanner& at);
    bool ReadPictureSubmenu(MENURES& rec, const CTextScanner& at);
    bool ReadPictureLines(MENURES* pRecords, DWORD dwRoom, DWORD* pdwRead);
    bool CheckPictureLine(CTextScanner& line, MENURES& rec, bool bKept);
    DWORD PictureRoom(DWORD dwRoom) const;
    UINT PictureCommand(const CStrBuf& name) const;

    const CStrBuf& text;
    const MENUPICTURES& pics;
    MENULOOK* pLook;
    MENUPARSE& res;
    UINT uiPicNum;
    DWORD dwPicLines; // lines from the picture start on
    DWORD dwSubmenus;
    DWORD dwPictureItems; // picture records filled so far, over the whole menu
    // Every picture item reads the same lines: once they have been read
    // whole and found sound, a later item reads only what it keeps.
    bool bLinesChecked;
    bool bFlat;
    DWORD dwCapacity;
    CTextScanner picStart;
    MENURES* pRoot;
};

DWORD CMenuParser::OffsetOf(const CTextScanner& at) const
{
    if (!at.GetRange())
        return text.GetLength();
    return static_cast<DWORD>(at.GetRange() + at.GetCursor() - text.GetStr());
}

bool CMenuParser::Fail(MENUERROR error, const CTextScanner& at)
{
    res.error = error;
    res.dwErrorAt = OffsetOf(at);
    return false;
}

bool CMenuParser::Run()
{
    pRoot = new MENURES;
    if (!pRoot)
        return false;
    res.pRoot = pRoot;
    pRoot->strText.AssignIfEmpty(ROOT_CAPTION, sizeof ROOT_CAPTION - 1);
    pRoot->pszText = pRoot->strText.GetStr();
    pRoot->uiTextLen = pRoot->strText.GetLength();
    pRoot->uiMenuID = MENU_ROOT_ID;
    pRoot->bHasSub = 1;

    CTextScanner items;
    if (!ReadHead(items))
        return false;
    ReadPictureCount(items);
    if (res.error != MENU_OK)
        return false;

    // An unquoted "32=" value puts the picture items straight into the root.
    CTextScanner value;
    CStrBuf caption;
    bFlat = items.FindKey("32=", value) && !value.ReadQuoted(caption, 0);
    dwCapacity = MENU_ITEM_CAPACITY;
    if (uiPicNum)
        dwPicLines = LinesFrom(picStart);
    if (bFlat && uiPicNum)
        dwCapacity += PictureRoom(uiPicNum < dwPicLines ? uiPicNum : dwPicLines);
    pRoot->pSubMenuRes = new MENURES[dwCapacity];
    if (!pRoot->pSubMenuRes)
        return false;
    if (!ReadItems(items))
        return false;
    if (pRoot->uiMenuResNum == 0)
        return Fail(MENU_ERR_NO_ITEMS, items);
    return true;
}

bool CMenuParser::ReadHead(CTextScanner& items)
{
    CTextScanner start;
    text.AttachScanner(start);
    CTextScanner pos;
    UINT uiVersion = 0;
    if (!start.FindKey("Ver=", pos) || !ReadUIntValue('"', pos, &uiVersion) || !pos.NextLine())
        return Fail(MENU_ERR_VERSION, pos);

    CTextScanner look;
    CStrBuf lookText;
    if (!pos.FindKey("MenuUI=", look) || !look.ReadQuoted(lookText, 0))
        return Fail(MENU_ERR_LOOK, look.GetRange() ? look : pos);
    CTextScanner lookValue;
    lookText.AttachScanner(lookValue);
    if (!ParseMenuLook(lookValue, pLook) || !look.NextLine())
        return Fail(MENU_ERR_LOOK, look);
    items = look;
    return true;
}

void CMenuParser::ReadPictureCount(const CTextScanner& items)
{
    CTextScanner pos;
    if (!items.FindKey("PicNum=", pos))
        return;
    if (!ReadUIntValue('"', pos, &uiPicNum) || !pos.NextLine())
    {
        Fail(MENU_ERR_PICNUM, pos);
        return;
    }
    picStart = pos;
}

bool CMenuParser::ReadItems(CTextScanner items)
{
    for (;;)
    {
        UINT n = 0;
        if (!ReadUIntValue('=', items, &n))
            return true;
        if (n != 0 && n <= MENU_ITEM_CAPACITY)
        {
            CTextScanner line(items);
            line.Skip(2);
            CTextScanner quote = line.FindChar('"');
            if (quote.HasMore())
            {
                if (!ReadItem(quote, n))
                    return false;
                items = quote;
            }
        }
        if (!items.NextLine())
            return Fail(MENU_ERR_ITEM_LINE_END, items);
    }
}

// The item line's caption is at the scanner; false fails the whole parse.
bool CMenuParser::ReadItem(CTextScanner& at, UINT n)
{
    if (n == MENU_PICTURE_ITEM && bFlat)
    {
        MENURES* pFirst = pRoot->pSubMenuRes + pRoot->uiMenuResNum;
        DWORD dwRead = 0;
        if (!ReadPictureLines(pFirst, dwCapacity - pRoot->uiMenuResNum, &dwRead))
            return false;
        pRoot->uiMenuResNum += dwRead;
        return true;
    }

    MENURES scratch;
    MENURES* pRec = NextRootRecord(at);
    // Every picture submenu is a popup of its own, and the menu holds only
    // so many, and only so many picture items: a submenu beyond them is
    // dropped like a surplus item.
    if (pRec && n == MENU_PICTURE_ITEM && uiPicNum &&
        (dwSubmenus == MENU_MAX_POPUPS - 1 || (bLinesChecked && PictureRoom(uiPicNum) == 0)))
    {
        CountSurplus(at);
        pRec = nullptr;
    }
    if (!at.ReadQuoted(pRec ? pRec->strText : scratch.strText, 0))
        return true;
    if (!pRec)
        return true;
    SetCaption(*pRec);
    pRec->uiMenuID = n;
    // Only an end item that is really on the menu stops the double-click
    // from ending the program.
    if (n == MENU_CMD_CLOSE)
        res.bHasCloseItem = 1;
    ++pRoot->uiMenuResNum;
    if (n == MENU_PICTURE_ITEM && uiPicNum)
    {
        ++dwSubmenus;
        return ReadPictureSubmenu(*pRec, at);
    }
    return true;
}

// The record an accepted item goes to, or null when the root is full.
MENURES* CMenuParser::NextRootRecord(const CTextScanner& at)
{
    if (pRoot->uiMenuResNum < dwCapacity)
        return pRoot->pSubMenuRes + pRoot->uiMenuResNum;
    CountSurplus(at);
    return nullptr;
}

void CMenuParser::CountSurplus(const CTextScanner& at)
{
    // Only a caption that reads counts as a dropped item.
    CStrBuf caption;
    if (at.ReadQuoted(caption, 0) && res.dwSurplusItems++ == 0)
        res.dwSurplusAt = OffsetOf(at);
}

bool CMenuParser::ReadPictureSubmenu(MENURES& rec, const CTextScanner& at)
{
    // Every picture needs a line of its own.
    if (uiPicNum > dwPicLines)
        return Fail(MENU_ERR_PICTURE_COUNT, at);
    const DWORD dwRoom = PictureRoom(uiPicNum);
    rec.pSubMenuRes = new MENURES[dwRoom];
    if (!rec.pSubMenuRes)
        return false;
    rec.bHasSub = 1;
    rec.uiMenuResNum = dwRoom;
    DWORD dwRead = 0;
    return ReadPictureLines(rec.pSubMenuRes, dwRoom, &dwRead);
}

// Room for up to dwWanted more picture records in the whole menu. Only the
// first submenu can be refused for lack of room, and then only after the
// lines were read, so dwWanted is never 0 where a record array is made.
DWORD CMenuParser::PictureRoom(DWORD dwWanted) const
{
    const DWORD dwLeft = MENU_MAX_PICTURE_ITEMS - dwPictureItems;
    return dwWanted < dwLeft ? dwWanted : dwLeft;
}

// Reads the "PicNum=" picture lines into up to dwRoom records; lines beyond
// the room are read and checked the first time but dropped.
bool CMenuParser::ReadPictureLines(MENURES* pRecords, DWORD dwRoom, DWORD* pdwRead)
{
    dwRoom = PictureRoom(dwRoom);
    const UINT uiWanted = bLinesChecked && dwRoom < uiPicNum ? dwRoom : uiPicNum;
    CTextScanner line(picStart);
    UINT k = 0;
    while (k < uiWanted)
    {
        MENURES scratch;
        const bool bKept = k < dwRoom;
        if (!CheckPictureLine(line, bKept ? pRecords[k] : scratch, bKept))
        {
            if (res.error != MENU_OK)
                return false;
            break;
        }
        if (!bKept && res.dwSurplusItems++ == 0)
            res.dwSurplusAt = OffsetOf(line);
        ++k;
        if (k == uiWanted)
            break;
        if (!line.NextLine())
            return Fail(MENU_ERR_PICTURE_LINE, line);
    }
    if (k != uiWanted)
        return Fail(MENU_ERR_PICTURE_COUNT, line);
    if (uiWanted < uiPicNum)
        res.dwSurplusItems += uiPicNum - uiWanted;
    bLinesChecked = true;
    *pdwRead = k < dwRoom ? k : dwRoom;
    dwPictureItems += *pdwRead;
    return true;
}

// One picture line at the scanner into rec. False with no error set when
// the line holds no caption (the lines have ended); false with the error
// when it is damaged. A dropped line is only checked, with the same tests
// but nothing copied and nothing matched: a text may hold millions.
bool CMenuParser::CheckPictureLine(CTextScanner& line, MENURES& rec, bool bKept)
{
    if (bKept ? !line.ReadUntil(rec.strText, '=', 0) : !HasValueUntil(line, '='))
        return false;
    CTextScanner name(line);
    name.Skip(1);
    name = name.FindChar('=');
    if (!name.HasMore())
        return Fail(MENU_ERR_PICTURE_LINE, line);
    name.Skip(1);
    CStrBuf picName;
    if (bKept ? !name.ReadQuoted(picName, 0) : !HasQuotedValue(name))
        return Fail(MENU_ERR_PICTURE_LINE, name);
    if (!bKept)
        return true;
    SetCaption(rec);
    rec.uiMenuID = PictureCommand(picName);
    if (rec.uiMenuID == 0 && res.dwUnmatched++ == 0)
        res.dwUnmatchedAt = OffsetOf(name);
    return true;
}

UINT CMenuParser::PictureCommand(const CStrBuf& name) const
{
    if (NameIs(name, pics.pMain))
        return MENU_CMD_SHOW_MAIN;
    if (NameIs(name, pics.pDrag))
        return MENU_CMD_SHOW_DRAG;
    for (DWORD j = 0; pics.pList && j < pics.dwListCount; ++j)
    {
        if (NameIs(name, &pics.pList[j]))
            return MENU_CMD_SHOW_LIST + j;
    }
    return 0;
}

// Every record of the tree, the root included, takes the text's coding.
void MarkUtf8(MENURES* pRoot)
{
    pRoot->bUtf8 = 1;
    for (UINT i = 0; i < pRoot->uiMenuResNum; ++i)
    {
        MENURES& item = pRoot->pSubMenuRes[i];
        item.bUtf8 = 1;
        for (UINT j = 0; item.pSubMenuRes && j < item.uiMenuResNum; ++j)
            item.pSubMenuRes[j].bUtf8 = 1;
    }
}

} // namespace

bool ParseMenuLook(const CTextScanner& value, MENULOOK* pLook)
{
    FatalGuard(pLook != nullptr);
    COLORREF* const apFields[] = {&pLook->crBack, &pLook->crText, &pLook->crSelBack,
                                  &pLook->crSelFrame};
    CTextScanner s(value);
    for (UINT i = 0; i < 4; ++i)
    {
        if (i != 0)
        {
            CTextScanner comma = s.FindChar(',');
            if (!comma.HasMore())
                return false;
            s = comma;
            s.Step();
            if (!s.HasMore())
                return false;
        }
        s.SkipSpace();
        if (!s.HasMore())
            return false;
        ULONG ul = 0;
        if (!ReadULongValue(',', s, &ul))
            return false;
        *apFields[i] = ul;
    }
    return true;
}

bool ParseMenuConfig(const CStrBuf& text, const MENUPICTURES& pictures, MENULOOK* pLook,
                     MENUPARSE* pResult)
{
    ZeroMemory(pResult, sizeof *pResult);
    if (!text.HasData())
    {
        pResult->error = MENU_ERR_VERSION;
        return false;
    }
    DWORD dwBadAt = 0;
    const TEXTCODING coding = ClassifyText(text.GetStr(), text.GetLength(), &dwBadAt);
    if (coding == TEXT_UTF8_DAMAGED)
    {
        pResult->error = MENU_ERR_CODING;
        pResult->dwErrorAt = dwBadAt;
        return false;
    }
    CMenuParser parser(text, pictures, pLook, pResult);
    if (parser.Run())
    {
        if (coding == TEXT_UTF8)
        {
            MarkUtf8(pResult->pRoot);
            pResult->bUtf8 = 1;
        }
        return true;
    }
    if (pResult->error == MENU_OK)
        pResult->error = MENU_ERR_NO_MEMORY;
    FreeMenuTree(pResult->pRoot);
    pResult->pRoot = nullptr;
    pResult->bHasCloseItem = 0;
    return false;
}

void FreeMenuTree(MENURES* pRoot)
{
    if (!pRoot)
        return;
    MENURES* pItems = pRoot->pSubMenuRes;
    if (pItems)
    {
        for (UINT i = 0; i < pRoot->uiMenuResNum; ++i)
        {
            if (pItems[i].pSubMenuRes)
                delete[] pItems[i].pSubMenuRes;
        }
        delete[] pItems;
    }
    delete pRoot;
}
