#include "CharacterWnd.h"

CCharacterWnd::CCharacterWnd() {}

CCharacterWnd::~CCharacterWnd() {}

LRESULT CCharacterWnd::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg)
    {
    case WM_CREATE:
        return OnCreateMessage();
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

LRESULT CCharacterWnd::OnCreateMessage()
{
    SetTimerHandler();
    return OnCreate() ? 0 : -1;
}

bool CCharacterWnd::OnCreate()
{
    // Nothing to show yet without a skin.
    return false;
}
