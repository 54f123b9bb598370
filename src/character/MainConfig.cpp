// Parsing the main configuration into its entries. Each step searches its
// key from a fixed place, reads the quoted value behind it and moves to the
// next line; the first step that fails ends the parse and is recorded.
#include "MainConfig.h"

#include "PicSlot.h"
#include "skin/PicConfig.h"
#include "skin/TextScanner.h"

#include <string.h>

namespace
{

class CMainParser
{
public:
    CMainParser(const CStrBuf& text, MAINCONFIG& config) : c(config) { text.AttachScanner(start); }

    bool Fail(MAINERROR error, MAINFAULT fault, const CTextScanner& at)
    {
        c.error = error;
        c.fault = fault;
        c.dwErrorAt = Offset(at);
        return false;
    }

    DWORD Offset(const CTextScanner& at) const { return static_cast<DWORD>(Distance(at, start)); }

    // A required quoted number followed by a line end; next ends up at the
    // next line.
    bool ReadNumberLine(const CTextScanner& from, const char* pKey, MAINERROR error, UINT* pValue,
                        CTextScanner& next)
    {
        if (!from.FindKey(pKey, next))
            return Fail(error, MAIN_FAULT_NO_KEY, from);
        if (!ReadUIntValue('"', next, pValue))
            return Fail(error, MAIN_FAULT_VALUE, next);
        return next.NextLine() || Fail(error, MAIN_FAULT_LINE_END, next);
    }

    // The quoted entry at value into a fresh configuration.
    MAINFAULT ParseEntry(const CTextScanner& value, PICCONFIG& config)
    {
        entry.Release();
        if (!value.ReadQuoted(entry, 0))
            return MAIN_FAULT_VALUE;
        CTextScanner fields;
        entry.AttachScanner(fields);
        return ParsePicConfig(fields, config) ? MAIN_FAULT_NONE : MAIN_FAULT_ENTRY;
    }

    // The main and drag pictures: one slot and one configuration each, which
    // never move and never hand over by themselves.
    bool ParseSingle(const CTextScanner& from, const char* pKey, MAINERROR error, LONG nIndex,
                     PICSLOT*& pSlot)
    {
        CTextScanner value;
        if (!from.FindKey(pKey, value))
            return true;
        pSlot = new PICSLOT;
        if (!pSlot)
            return Fail(MAIN_ERR_MEMORY, MAIN_FAULT_NONE, value);
        pSlot->nIndex = nIndex;
        pSlot->pConfig = new PICCONFIG;
        if (!pSlot->pConfig)
            return Fail(MAIN_ERR_MEMORY, MAIN_FAULT_NONE, value);
        const MAINFAULT fault = ParseEntry(value, *pSlot->pConfig);
        if (fault != MAIN_FAULT_NONE)
            return Fail(error, fault, value);
        pSlot->pConfig->dwMoveInterval = 0;
        pSlot->pConfig->dwRepeat = 0;
        return true;
    }

    bool ParseList(CTextScanner pos, DWORD dwEntryCount);
    bool Parse(DWORD dwEntryCount);

private:
    MAINCONFIG& c;
    CTextScanner start;
    CStrBuf entry;
};

// The list is cut at the first missing or broken entry.
bool CMainParser::ParseList(CTextScanner pos, DWORD dwEntryCount)
{
    const DWORD dwSlots = c.uPicNum <= dwEntryCount ? c.uPicNum : dwEntryCount + 1;
    c.pList = new PICSLOT[dwSlots];
    c.pListConfigs = c.pList ? new PICCONFIG[dwSlots] : nullptr;
    if (!c.pListConfigs)
        return Fail(MAIN_ERR_MEMORY, MAIN_FAULT_NONE, pos);
    for (DWORD i = 0; i < dwSlots; ++i)
        c.pList[i].nIndex = static_cast<LONG>(i);

    c.listEnd = MAIN_FAULT_LIST_FULL;
    CTextScanner value;
    MAINFAULT fault = MAIN_FAULT_NONE;
    while (c.dwListLen < dwSlots)
    {
        if (!pos.FindKey("Pic=", value))
        {
            fault = MAIN_FAULT_NO_KEY;
            break;
        }
        PICSLOT& slot = c.pList[c.dwListLen];
        slot.pConfig = &c.pListConfigs[c.dwListLen];
        fault = ParseEntry(value, *slot.pConfig);
        if (fault != MAIN_FAULT_NONE)
        {
            slot.pConfig = nullptr;
            pos = value;
            break;
        }
        ++c.dwListLen;
        if (!value.NextLine())
        {
            fault = MAIN_FAULT_LINE_END;
            pos = value;
            break;
        }
        pos = value;
    }
    if (c.dwListLen == c.uPicNum)
        fault = MAIN_FAULT_LIST_FULL;
    else if (c.dwListLen == dwSlots)
        fault = MAIN_FAULT_LIST_CAPPED;
    c.listEnd = fault;
    c.dwListEndAt = Offset(pos);
    if (c.dwListLen == 0)
        return Fail(MAIN_ERR_NO_LIST, fault, pos);
    return true;
}

bool CMainParser::Parse(DWORD dwEntryCount)
{
    CTextScanner pos;
    UINT uVersion = 0;
    if (!ReadNumberLine(start, "VerMajor=", MAIN_ERR_VERMAJOR, &uVersion, pos) ||
        !ReadNumberLine(start, "VerMinor=", MAIN_ERR_VERMINOR, &uVersion, pos))
        return false;

    // The menu is optional; without it "Top=" is searched from the same place.
    CTextScanner value;
    if (pos.FindKey("Menu=", value))
    {
        if (!value.ReadQuoted(c.strMenuName, 0))
            return Fail(MAIN_ERR_MENU, MAIN_FAULT_VALUE, value);
        if (!value.NextLine())
            return Fail(MAIN_ERR_MENU, MAIN_FAULT_LINE_END, value);
        pos = value;
    }

    SHORT nTop = 0;
    CTextScanner pics;
    if (!pos.FindKey("Top=", pics))
        return Fail(MAIN_ERR_TOP, MAIN_FAULT_NO_KEY, pos);
    if (!ReadShortValue('"', pics, &nTop))
        return Fail(MAIN_ERR_TOP, MAIN_FAULT_VALUE, pics);
    if (!pics.NextLine())
        return Fail(MAIN_ERR_TOP, MAIN_FAULT_LINE_END, pics);
    c.dwPicsAt = Offset(pics);

    if (!ParseSingle(pics, "PicMain=", MAIN_ERR_PICMAIN, PIC_MAIN, c.pMain) ||
        !ParseSingle(pics, "PicCap=", MAIN_ERR_PICCAP, PIC_DRAG, c.pDrag) ||
        !ReadNumberLine(pics, "PicNum=", MAIN_ERR_PICNUM, &c.uPicNum, pos))
        return false;
    c.dwListAt = Offset(pos);

    if (c.uPicNum == 0)
        return c.pMain || Fail(MAIN_ERR_NO_MAIN, MAIN_FAULT_NONE, pos);
    return ParseList(pos, dwEntryCount);
}

} // namespace

MAINCONFIG::MAINCONFIG()
    : pMain(nullptr), pDrag(nullptr), pList(nullptr), pListConfigs(nullptr), dwListLen(0),
      uPicNum(0), error(MAIN_OK), fault(MAIN_FAULT_NONE), dwErrorAt(0), dwPicsAt(0), dwListAt(0),
      listEnd(MAIN_FAULT_NONE), dwListEndAt(0)
{
}

bool ParseMainConfig(const CStrBuf& text, DWORD dwEntryCount, MAINCONFIG& c)
{
    CMainParser parser(text, c);
    return parser.Parse(dwEntryCount);
}
