// The menu manager's state: the popup tree it built, the list of every popup
// object, the owner window, the appearance and the layout metrics. The
// manager proper (CMenuCustomMgr) adds the record tree and the operations.
#pragma once

#include "GdiPainter.h"
#include "memory/Mem.h"

#include <windows.h>

class CMenuCustom;
struct MENULOOK;

// The layout metrics (puiMetrics): left column width and standard item
// height. Captions start after the column.
const UINT METRIC_LEFT_COLUMN = 0;
const UINT METRIC_ITEM_HEIGHT = 1;
const UINT MENU_LEFT_COLUMN = 16;
const UINT MENU_ITEM_HEIGHT = 20;

// The box at the right end of an item where the system draws a submenu
// arrow once the owner has drawn the item: as wide as the system's check
// mark, which is the room it draws the arrow in, and as high as the item.
UINT MenuArrowWidth();
RECT MenuArrowBox(const RECT& rcItem, UINT uiWidth);

class CMenuCustomBase : public CMem
{
public:
    CMenuCustomBase();
    virtual ~CMenuCustomBase() {}
    // Turns a chosen item (popup handle and position) into a command for the
    // owner window.
    virtual LRESULT TranslateCommand(HMENU hPopup, UINT uPos) = 0;

    // Appends a popup to ppMenus; fatal guard when the list is full.
    void AddMenu(CMenuCustom* pMenu);

    CGdiPainter painter;
    HINSTANCE hInstance;
    HWND hWnd;
    HMENU hMenu;
    CMenuCustom* pRootMenu;
    DWORD dwCmdContext;
    CMenuCustom** ppMenus;
    UINT uiMenuNum;
    UINT uiMenuMax;
    MENULOOK* pLook;
    UINT* puiMetrics;
};
