#include "MainWindowClass.h"

#include "window/KQWindow.h"

const char* const MAIN_WINDOW_CLASS = "MyZuvelClass";
const char* const MAIN_WINDOW_TITLE = "Zuvel";

namespace
{
// The module holds no icon under this number, so the class gets none: a tool
// window shows no icon of its own.
const WORD CLASS_ICON_ID = 32512;
} // namespace

void FillMainWindowClass(HINSTANCE hInstance, WNDCLASSA* pClass)
{
    pClass->style = CS_DBLCLKS;
    pClass->lpfnWndProc = FrameworkWndProc;
    pClass->cbClsExtra = 0;
    pClass->cbWndExtra = 0;
    pClass->hInstance = hInstance;
    pClass->hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(CLASS_ICON_ID));
    pClass->hCursor = LoadCursorA(nullptr, IDC_ARROW);
    pClass->hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    pClass->lpszMenuName = nullptr;
    pClass->lpszClassName = MAIN_WINDOW_CLASS;
}

bool RegisterMainWindowClass(HINSTANCE hInstance)
{
    WNDCLASSA wc;
    FillMainWindowClass(hInstance, &wc);
    return RegisterClassA(&wc) != 0;
}
