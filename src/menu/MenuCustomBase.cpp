#include "MenuCustomBase.h"

#include "util/Fatal.h"

CMenuCustomBase::CMenuCustomBase()
    : hInstance(nullptr), hWnd(nullptr), hMenu(nullptr), pRootMenu(nullptr), dwCmdContext(0),
      ppMenus(nullptr), uiMenuNum(0), uiMenuMax(0), pLook(nullptr), puiMetrics(nullptr)
{
}

void CMenuCustomBase::AddMenu(CMenuCustom* pMenu)
{
    FatalGuard(uiMenuNum < uiMenuMax);
    ppMenus[uiMenuNum++] = pMenu;
}
