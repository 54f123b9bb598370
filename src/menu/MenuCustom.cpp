#include "MenuCustom.h"

#include "GdiPainter.h"
#include "MenuCustomBase.h"
#include "WideText.h"
#include "character/MenuRes.h"
#include "report/Fatal.h"
#include "util/StrBuf.h"

namespace
{

// Both sizes hold only where handles and pointers take 4 bytes, so a 64-bit build stops here.
static_assert(sizeof(MENUINFO) == 28, "the menu information record is 28 bytes");
static_assert(sizeof(MENUITEMINFOA) == 48, "the item information record is 48 bytes");

// The owner window's context and the coding of the popup's captions.
struct OWNERMETER
{
    HDC hDC;
    TEXTCODE code;
};

// Wide as the painter draws the caption; high as the owner window's font
// makes it, so that the items keep the height they take on every system.
SIZE MeasureOnOwner(void* pContext, const char* pText, UINT uiLen)
{
    const OWNERMETER& meter = *static_cast<const OWNERMETER*>(pContext);
    SIZE onOwner = {0, 0};
    if (meter.code == TEXT_CODE_UTF8)
    {
        const CWideText wide(pText, uiLen);
        GetTextExtentPoint32W(meter.hDC, wide.Str(), wide.Length(), &onOwner);
    }
    else
        GetTextExtentPoint32A(meter.hDC, pText, static_cast<int>(uiLen), &onOwner);
    SIZE ext = CGdiPainter::TextExtent(meter.hDC, pText, uiLen, meter.code);
    ext.cy = onOwner.cy;
    return ext;
}

} // namespace

TEXTCODE CaptionCode(const MENURES& item)
{
    return item.bUtf8 ? TEXT_CODE_UTF8 : TEXT_CODE_ANSI;
}

// Width and height are maximised separately and may come from different captions. With an arrow of
// 13, a plain caption 40 wide and an opener 30 wide give max(40, 43) + 16 = 59. Without items the
// result is 16 by 0.
SIZE MenuItemSize(const MENURES* pItems, UINT uiCount, UINT uiArrowWidth, CAPTIONMETER pfnMeter,
                  void* pContext)
{
    SIZE size = {0, 0};
    for (UINT i = 0; i < uiCount; ++i)
    {
        const MENURES& item = pItems[i];
        SIZE ext = {0, 0};
        if (item.uiTextLen)
            ext = pfnMeter(pContext, item.pszText, item.uiTextLen);
        if (item.bHasSub)
            ext.cx += static_cast<LONG>(uiArrowWidth);
        if (ext.cx > size.cx)
            size.cx = ext.cx;
        if (ext.cy > size.cy)
            size.cy = ext.cy;
    }
    size.cx += MENU_LEFT_COLUMN;
    return size;
}

CMenuCustom::CMenuCustom()
    : puiIDPath(nullptr), uiIDPathLen(0), hMenu(nullptr), pItemRes(nullptr), uiItemNum(0),
      pSubMenus(nullptr), uiSubMenuNum(0), pstrName(nullptr), hInstance(nullptr), pMgr(nullptr),
      hWnd(nullptr), uiItemWidth(0), uiItemHeight(0)
{
}

// The path is copied, so the caller may free its array at once, as SetIDPathFrom does.
bool CMenuCustom::SetIDPath(const UINT* puiIDs, UINT uiCount)
{
    FatalGuard(puiIDs && uiCount);
    puiIDPath = static_cast<UINT*>(Alloc(uiCount * sizeof(UINT)));
    if (!puiIDPath)
        return false;
    CopyMem(puiIDPath, puiIDs, uiCount * sizeof(UINT));
    uiIDPathLen = uiCount;
    return true;
}

bool CMenuCustom::SetIDPathFrom(CMenuCustom* pChild, UINT uiID)
{
    // Path {5, 7} with id 9 becomes {5, 7, 9} in the child, whose own id is then 9. This buffer is
    // temporary and is freed whether or not the child could copy it.
    UINT* puiPath = static_cast<UINT*>(Alloc((uiIDPathLen + 1) * sizeof(UINT)));
    if (!puiPath)
        return false;
    CopyMem(puiPath, puiIDPath, uiIDPathLen * sizeof(UINT));
    puiPath[uiIDPathLen] = uiID;
    const bool bOk = pChild->SetIDPath(puiPath, uiIDPathLen + 1);
    Free(puiPath);
    return bOk;
}

CMenuCustom* CMenuCustom::SetManager(CMenuCustomBase* pManager)
{
    FatalGuard(pManager != nullptr);
    pMgr = pManager;
    return this;
}

bool CMenuCustom::Build(HWND hOwner, HMENU hPopup, HINSTANCE hInst, MENURES* pItems, UINT uiCount,
                        const char* pszCaption)
{
    FatalGuard(hPopup && hInst && pItems && uiCount && pszCaption);
    hWnd = hOwner;
    pItemRes = pItems;
    uiItemNum = uiCount;
    hMenu = hPopup;
    hInstance = hInst;
    pstrName = new CStrBuf(pszCaption, MEASURE);
    FatalGuard(pstrName != nullptr);

    // By position: the owner gets WM_MENUCOMMAND with the position and this
    // popup's handle instead of WM_COMMAND with an id.
    MENUINFO mi = {};
    mi.cbSize = sizeof mi;
    mi.fMask = MIM_STYLE | MIM_MENUDATA;
    mi.dwStyle = MNS_NOTIFYBYPOS;
    mi.dwMenuData = GetOwnID();
    FatalGuard(SetMenuInfo(hMenu, &mi) != 0);

    for (UINT i = 0; i < uiItemNum; ++i)
    {
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_STATE | MIIM_ID | MIIM_TYPE | MIIM_DATA;
        if (pItemRes[i].bHasSub)
        {
            mii.fMask |= MIIM_SUBMENU;
            mii.hSubMenu = GetSubMenu(hMenu, i);
        }
        mii.fType = MFT_OWNERDRAW;
        mii.fState = MFS_ENABLED;
        mii.wID = pItemRes[i].uiMenuID;
        mii.dwItemData = pItemRes[i].uiMenuID;
        FatalGuard(SetMenuItemInfoA(hMenu, i, TRUE, &mii) != 0);
    }

    MeasureItems();
    // Before the submenus, so that ppMenus lists every parent before its
    // descendants.
    pMgr->AddMenu(this);
    BuildSubMenus();
    return true;
}

void CMenuCustom::MeasureItems()
{
    FatalGuard(hWnd != nullptr);
    HDC hDC = GetDC(hWnd);
    FatalGuard(hDC != nullptr);
    // Every caption, in the font that draws it: the most bytes need not be
    // the widest.
    OWNERMETER meter = {hDC, CaptionCode(pItemRes[0])};
    const SIZE size =
        MenuItemSize(pItemRes, uiItemNum, MenuArrowWidth(), MeasureOnOwner, &meter);
    uiItemWidth = static_cast<UINT>(size.cx);
    uiItemHeight = static_cast<UINT>(size.cy);
    ReleaseDC(hWnd, hDC);
}

// Counts first because the manager's list keeps pointers into the array, which therefore can't be
// moved or grown later.
void CMenuCustom::BuildSubMenus()
{
    for (UINT i = 0; i < uiItemNum; ++i)
        if (pItemRes[i].bHasSub)
            ++uiSubMenuNum;
    if (!uiSubMenuNum)
        return;
    pSubMenus = new CMenuCustom[uiSubMenuNum];
    FatalGuard(pSubMenus != nullptr);

    // Advances for openers only: if just items 1 and 3 open submenus, they get objects 0 and 1.
    CMenuCustom* pSub = pSubMenus;
    for (UINT i = 0; i < uiItemNum; ++i)
    {
        const MENURES& item = pItemRes[i];
        if (!item.bHasSub)
            continue;
        FatalGuard(SetIDPathFrom(pSub, item.uiMenuID));
        pSub->SetManager(pMgr);
        pSub->Build(hWnd, GetSubMenu(hMenu, i), hInstance, item.pSubMenuRes, item.uiMenuResNum,
                    item.pszText);
        ++pSub;
    }
}

// Leaves the popup handle alone; the manager destroys the root menu, and the submenus go with it.
bool CMenuCustom::Release()
{
    if (puiIDPath)
        Free(puiIDPath);
    puiIDPath = nullptr;
    uiIDPathLen = 0;
    delete pstrName;
    pstrName = nullptr;
    // The objects of the array have been released already (they come later
    // in the manager's list); their destructors release nothing.
    delete[] pSubMenus;
    pSubMenus = nullptr;
    uiSubMenuNum = 0;
    return true;
}

// Looks at this popup's own items, not at those of its submenus.
UINT CMenuCustom::IndexOfItem(UINT uiID) const
{
    for (UINT i = 0; i < uiItemNum; ++i)
        if (pItemRes[i].uiMenuID == uiID)
            return i;
    return MENU_NO_ITEM;
}

// An item with an empty caption still gives true and leaves the buffer as it was.
bool CMenuCustom::GetItemText(UINT uiID, CStrBuf& text) const
{
    const UINT uiPos = IndexOfItem(uiID);
    if (uiPos == MENU_NO_ITEM)
        return false;
    const MENURES& item = pItemRes[uiPos];
    if (item.uiTextLen)
        text.AssignIfEmpty(item.pszText, item.uiTextLen);
    return true;
}

TEXTCODE CMenuCustom::GetItemCode(UINT uiID) const
{
    const UINT uiPos = IndexOfItem(uiID);
    return uiPos == MENU_NO_ITEM ? TEXT_CODE_ANSI : CaptionCode(pItemRes[uiPos]);
}

INT CMenuCustom::GetItemKind(UINT uiID) const
{
    const UINT uiPos = IndexOfItem(uiID);
    return uiPos == MENU_NO_ITEM ? -1 : pItemRes[uiPos].iItemKind;
}

bool CMenuCustom::OpensSubMenu(UINT uiID) const
{
    const UINT uiPos = IndexOfItem(uiID);
    return uiPos != MENU_NO_ITEM && pItemRes[uiPos].bHasSub;
}

// Does no range check; TranslateCommand compares the position with uiItemNum first.
UINT CMenuCustom::GetItemID(UINT uiPos) const
{
    return pItemRes[uiPos].uiMenuID;
}
