// The window framework: an object that owns one Win32 window and receives all
// of that window's messages and timer ticks through one virtual handler. The
// object and the window find each other through two window properties,
// "KQWindowthis" for messages and "KQWindowTimethis" for timer ticks.
//
// The geometry services keep the derived object's position, size and shown
// flag in step with the window; BindGeometry says where those live.
#pragma once

#include "memory/Mem.h"
#include "memory/Owned.h"

#include <windows.h>

class CStrBuf;

extern const char* const KQWINDOW_PROP;
extern const char* const KQWINDOW_TIMER_PROP;

LRESULT CALLBACK FrameworkWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
VOID CALLBACK FrameworkTimerProc(HWND hWnd, UINT uMsg, UINT_PTR idEvent, DWORD dwTime);

class KQWindow : public CMem
{
public:
    KQWindow();
    virtual ~KQWindow();
    // One object per native window: a copy would unbind the other.
    KQWindow(const KQWindow&) = delete;
    KQWindow& operator=(const KQWindow&) = delete;

    // Hooks kept for their slot order; nothing calls them.
    virtual bool ReservedOp1() { return true; }
    // Called by the framework for every message of the window, from
    // WM_NCCREATE on, and for every timer tick as WM_TIMER with the timer
    // identifier in wParam. Unhandled messages go to DefWindowProcA here.
    virtual LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) = 0;
    virtual bool ReservedOp3() = 0;
    virtual DWORD ReservedOp4(DWORD dw1, DWORD dw2) = 0;

    void SetInstance(HINSTANCE hInst, HWND hParent);
    HWND Create(const char* pClassName, const char* pTitle, DWORD dwExStyle, DWORD dwStyle,
                HMENU hMenuOrId);
    BOOL Destroy();

    void SetTimerHandler();
    void RemoveTimerHandler();
    UINT_PTR StartTimer(UINT_PTR uTimerId, UINT uPeriod);
    BOOL StopTimer(UINT_PTR uTimerId);
    void BindGeometry(POINT* pPosition, SIZE* pSizeOf, BYTE* pShown);

    // Geometry.
    BOOL MoveTo(POINT pt, BOOL bRepaint);
    BOOL ApplyGeometry();
    BOOL MoveToRect(const RECT& rc, BOOL bRepaint);
    BOOL SetSize(SIZE size, bool bRedraw);
    BOOL SetPosition(POINT pt, bool bRedraw);
    BOOL ApplyGeometryNoCopy();
    bool SetTopmost(bool bTopmost);

    // Visibility, painting and state.
    bool Show(int nCmdShow);
    bool Hide();
    BOOL Invalidate(const RECT* pRect, BOOL bErase);
    BOOL Update();
    HDC GetDC();
    int ReleaseDC(HDC hDC);
    bool IsVisible();
    BOOL Enable();
    BOOL Disable();
    void RequestClose();

    // Regions.
    int SetRectRegion(const RECT& rc);
    int ReapplyRectRegion();

    // Mouse, capture, cursor and focus.
    HWND Capture();
    BOOL ReleaseCapture();
    void BeginWait();
    void EndWait();
    BOOL TrackMouse(DWORD dwFlags);
    bool HasFocus();
    HWND SetFocus(HWND hWndTo);

    // Messages and coordinates.
    LRESULT Send(UINT uMsg, WPARAM wParam, LPARAM lParam);
    LRESULT SendToParent(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void SendBatch(const void* pRecords, WORD wCount);
    BOOL GetClientRect(RECT* pRect);
    RECT GetClientRectCopy();
    RECT GetWindowRectCopy();
    RECT GetRectIn(HWND hWndOther);
    void MapRectTo(HWND hWndOther, RECT* pRect);

    // Identity and attachment.
    HWND GetHwnd();
    HWND GetParentHwnd();
    void AttachControl(HWND hWndControl);
    bool BindObject();
    void Subclass();
    bool Unsubclass();

protected:
    friend LRESULT CALLBACK FrameworkWndProc(HWND, UINT, WPARAM, LPARAM);

    HWND hWnd;
    HWND hWndParent;
    UINT uID;
    HINSTANCE hInstance;
    WNDPROC pfnPrevWndProc;
    COwned<CStrBuf> pstrTitle;
    BYTE bTimerHandlerSet;
    HRGN hRgnRect;
    POINT* pPos;
    SIZE* pSize;
    BYTE* pbShown;
};
