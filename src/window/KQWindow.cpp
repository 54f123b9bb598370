#include "KQWindow.h"

#include "report/Fatal.h"
#include "util/StrBuf.h"

#include <commctrl.h>

const char* const KQWINDOW_PROP = "KQWindowthis";
const char* const KQWINDOW_TIMER_PROP = "KQWindowTimethis";

namespace
{

const UINT MOUSE_HOVER_TIME = 100;

// One record of SendBatch: 28 bytes, of which the last 12 are not used.
struct BATCHMESSAGE
{
    HWND hWnd;
    UINT uMsg;
    WPARAM wParam;
    LPARAM lParam;
    DWORD adwUnused[3];
};
static_assert(sizeof(BATCHMESSAGE) == 28, "a batch record is 28 bytes");

} // namespace

LRESULT CALLBACK FrameworkWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    KQWindow* pWnd = static_cast<KQWindow*>(GetPropA(hWnd, KQWINDOW_PROP));
    if (uMsg == WM_NCCREATE)
    {
        // The object rides in as the creation parameter; from here on every
        // message of the window, this one included, goes to it.
        KQWindow* pNew =
            static_cast<KQWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        if (pNew)
        {
            pNew->hWnd = hWnd;
            SetPropA(hWnd, KQWINDOW_PROP, pNew);
            pWnd = pNew;
        }
    }
    if (pWnd)
        return pWnd->WindowProc(uMsg, wParam, lParam);
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

VOID CALLBACK FrameworkTimerProc(HWND hWnd, UINT uMsg, UINT_PTR idEvent, DWORD dwTime)
{
    // Without the property the tick is dropped: removing it silences every
    // timer of the window at once.
    KQWindow* pWnd = static_cast<KQWindow*>(GetPropA(hWnd, KQWINDOW_TIMER_PROP));
    if (pWnd)
        pWnd->WindowProc(uMsg, idEvent, dwTime);
}

KQWindow::KQWindow()
    : hWnd(nullptr), hWndParent(nullptr), uID(0), hInstance(nullptr), pfnPrevWndProc(nullptr),
      bTimerHandlerSet(0), hRgnRect(nullptr), pPos(nullptr), pSize(nullptr), pbShown(nullptr)
{
}

KQWindow::~KQWindow() {}

void KQWindow::SetInstance(HINSTANCE hInst, HWND hParent)
{
    FatalGuard(hInst != nullptr);
    hInstance = hInst;
    hWndParent = hParent;
}

HWND KQWindow::Create(const char* pClassName, const char* pTitle, DWORD dwExStyle, DWORD dwStyle,
                      HMENU hMenuOrId)
{
    FatalGuard(hInstance != nullptr && pClassName != nullptr);
    hWnd = CreateWindowExA(dwExStyle, pClassName, pTitle, dwStyle, 0, 0, 0, 0, hWndParent,
                           hMenuOrId, hInstance, this);
    FatalGuard(hWnd != nullptr);
    pstrTitle = new CStrBuf;
    FatalGuard(pstrTitle != nullptr);
    uID = static_cast<UINT>(reinterpret_cast<UINT_PTR>(hMenuOrId));
    if (pTitle)
        pstrTitle->AppendStr(pTitle, MEASURE);
    return hWnd;
}

BOOL KQWindow::Destroy()
{
    return DestroyWindow(hWnd);
}

void KQWindow::SetTimerHandler()
{
    FatalGuard(hWnd != nullptr && !GetPropA(hWnd, KQWINDOW_TIMER_PROP));
    SetPropA(hWnd, KQWINDOW_TIMER_PROP, this);
    bTimerHandlerSet = 1;
}

void KQWindow::RemoveTimerHandler()
{
    FatalGuard(hWnd != nullptr && GetPropA(hWnd, KQWINDOW_TIMER_PROP));
    RemovePropA(hWnd, KQWINDOW_TIMER_PROP);
    bTimerHandlerSet = 0;
}

UINT_PTR KQWindow::StartTimer(UINT_PTR uTimerId, UINT uPeriod)
{
    const UINT_PTR uResult = SetTimer(hWnd, uTimerId, uPeriod, FrameworkTimerProc);
    FatalGuard(uResult != 0);
    return uResult;
}

BOOL KQWindow::StopTimer(UINT_PTR uTimerId)
{
    const BOOL bResult = KillTimer(hWnd, uTimerId);
    FatalGuard(bResult != 0);
    return bResult;
}

void KQWindow::BindGeometry(POINT* pPosition, SIZE* pSizeOf, BYTE* pShown)
{
    pPos = pPosition;
    pSize = pSizeOf;
    pbShown = pShown;
}

BOOL KQWindow::MoveTo(POINT pt, BOOL bRepaint)
{
    FatalGuard(pPos != nullptr && pSize != nullptr);
    const BOOL bMoved = MoveWindow(hWnd, pt.x, pt.y, pSize->cx, pSize->cy, bRepaint);
    if (bMoved)
        *pPos = pt;
    return bMoved;
}

BOOL KQWindow::ApplyGeometry()
{
    FatalGuard(pPos != nullptr && pSize != nullptr);
    return MoveWindow(hWnd, pPos->x, pPos->y, pSize->cx, pSize->cy, TRUE);
}

BOOL KQWindow::MoveToRect(const RECT& rc, BOOL bRepaint)
{
    FatalGuard(hWnd != nullptr);
    const BOOL bMoved =
        MoveWindow(hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, bRepaint);
    if (bMoved && pPos)
    {
        FatalGuard(pSize != nullptr);
        pPos->x = rc.left;
        pPos->y = rc.top;
        pSize->cx = rc.right - rc.left;
        pSize->cy = rc.bottom - rc.top;
    }
    return bMoved;
}

BOOL KQWindow::SetSize(SIZE size, bool bRedraw)
{
    FatalGuard(pPos != nullptr && pSize != nullptr);
    const UINT uFlags = SWP_NOZORDER | (bRedraw ? 0 : SWP_NOREDRAW);
    const BOOL bDone = SetWindowPos(hWnd, nullptr, pPos->x, pPos->y, size.cx, size.cy, uFlags);
    if (bDone)
        *pSize = size;
    return bDone;
}

BOOL KQWindow::SetPosition(POINT pt, bool bRedraw)
{
    FatalGuard(pPos != nullptr && pSize != nullptr);
    const UINT uFlags = SWP_NOZORDER | (bRedraw ? 0 : SWP_NOREDRAW);
    const BOOL bDone = SetWindowPos(hWnd, nullptr, pt.x, pt.y, pSize->cx, pSize->cy, uFlags);
    if (bDone)
        *pPos = pt;
    return bDone;
}

BOOL KQWindow::ApplyGeometryNoCopy()
{
    FatalGuard(pPos != nullptr && pSize != nullptr);
    return SetWindowPos(hWnd, nullptr, pPos->x, pPos->y, pSize->cx, pSize->cy,
                        SWP_NOCOPYBITS | SWP_NOZORDER);
}

bool KQWindow::SetTopmost(bool bTopmost)
{
    SetWindowPos(hWnd, bTopmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
    return true;
}

bool KQWindow::Show(int nCmdShow)
{
    ShowWindow(hWnd, nCmdShow);
    if (pbShown)
        *pbShown = 1;
    return true;
}

bool KQWindow::Hide()
{
    // ShowWindow answers whether the window was visible before.
    if (!ShowWindow(hWnd, SW_HIDE))
        return false;
    if (pbShown)
        *pbShown = 0;
    return true;
}

BOOL KQWindow::Invalidate(const RECT* pRect, BOOL bErase)
{
    return InvalidateRect(hWnd, pRect, bErase);
}

BOOL KQWindow::Update()
{
    return UpdateWindow(hWnd);
}

HDC KQWindow::GetDC()
{
    FatalGuard(hWnd != nullptr);
    return ::GetDC(hWnd);
}

int KQWindow::ReleaseDC(HDC hDC)
{
    return ::ReleaseDC(hWnd, hDC);
}

bool KQWindow::IsVisible()
{
    return (GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

BOOL KQWindow::Enable()
{
    return EnableWindow(hWnd, TRUE);
}

BOOL KQWindow::Disable()
{
    return EnableWindow(hWnd, FALSE);
}

void KQWindow::RequestClose()
{
    FatalGuard(hWnd != nullptr);
    SendMessageA(hWnd, WM_CLOSE, 0, 0);
}

int KQWindow::SetRectRegion(const RECT& rc)
{
    hRgnRect = CreateRectRgn(rc.left, rc.top, rc.right, rc.bottom);
    return SetWindowRgn(hWnd, hRgnRect, TRUE);
}

int KQWindow::ReapplyRectRegion()
{
    return SetWindowRgn(hWnd, hRgnRect, TRUE);
}

HWND KQWindow::Capture()
{
    return SetCapture(hWnd);
}

BOOL KQWindow::ReleaseCapture()
{
    return ::ReleaseCapture();
}

void KQWindow::BeginWait()
{
    SetCapture(hWndParent ? hWndParent : hWnd);
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
}

void KQWindow::EndWait()
{
    ::ReleaseCapture();
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

BOOL KQWindow::TrackMouse(DWORD dwFlags)
{
    TRACKMOUSEEVENT tme = {};
    tme.cbSize = sizeof tme;
    tme.dwFlags = dwFlags;
    tme.hwndTrack = hWnd;
    tme.dwHoverTime = MOUSE_HOVER_TIME;
    return _TrackMouseEvent(&tme);
}

bool KQWindow::HasFocus()
{
    return ::GetFocus() == hWnd;
}

HWND KQWindow::SetFocus(HWND hWndTo)
{
    return ::SetFocus(hWndTo ? hWndTo : hWnd);
}

LRESULT KQWindow::Send(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return SendMessageA(hWnd, uMsg, wParam, lParam);
}

LRESULT KQWindow::SendToParent(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return SendMessageA(hWndParent, uMsg, wParam, lParam);
}

void KQWindow::SendBatch(const void* pRecords, WORD wCount)
{
    const BATCHMESSAGE* pRec = static_cast<const BATCHMESSAGE*>(pRecords);
    for (WORD i = 0; i < wCount; ++i)
        SendMessageA(pRec[i].hWnd, pRec[i].uMsg, pRec[i].wParam, pRec[i].lParam);
}

BOOL KQWindow::GetClientRect(RECT* pRect)
{
    return ::GetClientRect(hWnd, pRect);
}

RECT KQWindow::GetClientRectCopy()
{
    FatalGuard(hWnd != nullptr);
    RECT rc = {};
    ::GetClientRect(hWnd, &rc);
    return rc;
}

RECT KQWindow::GetWindowRectCopy()
{
    FatalGuard(hWnd != nullptr);
    RECT rc = {};
    GetWindowRect(hWnd, &rc);
    return rc;
}

RECT KQWindow::GetRectIn(HWND hWndOther)
{
    RECT rc = GetWindowRectCopy();
    MapWindowPoints(nullptr, hWndOther, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

void KQWindow::MapRectTo(HWND hWndOther, RECT* pRect)
{
    MapWindowPoints(hWnd, hWndOther, reinterpret_cast<POINT*>(pRect), 2);
}

HWND KQWindow::GetHwnd()
{
    FatalGuard(hWnd != nullptr);
    return hWnd;
}

HWND KQWindow::GetParentHwnd()
{
    FatalGuard(hWndParent != nullptr);
    return hWndParent;
}

void KQWindow::AttachControl(HWND hWndControl)
{
    FatalGuard(hWndControl != nullptr);
    hWnd = hWndControl;
    uID = static_cast<UINT>(GetDlgCtrlID(hWndControl));
    FatalGuard(uID != 0);
}

bool KQWindow::BindObject()
{
    FatalGuard(SetPropA(hWnd, KQWINDOW_PROP, this) != 0);
    return true;
}

void KQWindow::Subclass()
{
    FatalGuard(pfnPrevWndProc == nullptr);
    SetPropA(hWnd, KQWINDOW_PROP, this);
    pfnPrevWndProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FrameworkWndProc)));
    FatalGuard(pfnPrevWndProc != nullptr);
}

bool KQWindow::Unsubclass()
{
    FatalGuard(pfnPrevWndProc != nullptr);
    RemovePropA(hWnd, KQWINDOW_PROP);
    const LONG_PTR prev =
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnPrevWndProc));
    pfnPrevWndProc = nullptr;
    return prev != 0;
}
