// The character window: the program's one window. It owns the character
// (`skin`, CharacterSkin.h: the package read from the executable, the
// pictures with their frames and shapes, the menu tree) and everything that
// shows it: the animation, drag and notification-area state, the monitors,
// the desktop behaviours and the skinned menu.
//
// It is created topmost, borderless and without a task-bar button; its shape
// is the current frame's region, and two 10 ms timers step the frames (1) and
// move the window (2), each running only while its ticks can change
// something. A failed creation ends the process silently.
#pragma once

#include "desktop/MonitorTable.h"
#include "character/CharacterSkin.h"
#include "character/FullScreenConfig.h"
#include "character/ScaleConfig.h"
#include "character/PicSlot.h"
#include "motion/Motion.h"
#include "ShownPicture.h"
#include "TickPace.h"
#include "memory/Owned.h"
#include "menu/MenuCustomMgr.h"
#include "skin/SkinPackage.h"
#include "util/StrBuf.h"
#include "window/KQWindow.h"

#include <shellapi.h>
#include <windows.h>

class CMenuHook;
class CTextScanner;
struct MENULOOK;
struct MENURES;

// The flag of CurrentPicture, StartAnimation and Resume: whether the window
// takes the picture's size (and shape); with it, USE_POSITION (MotionHost.h)
// also moves it to the picture's own configured position.
const bool APPLY_GEOMETRY = true;
const bool KEEP_GEOMETRY = false;
// ApplyFrameRegion: the slot's current frame stays.
const LONG KEEP_FRAME = -1;

const UINT_PTR FRAME_TIMER_ID = 1;
const UINT_PTR MOVE_TIMER_ID = 2;
// Where the foreground changes are not told (Wine tells none across
// processes), the foreground window is looked at this often instead; frozen
// or aside, nothing else can change, and this pace still steps aside within
// a second of a program going full screen.
const UINT_PTR FOREGROUND_TIMER_ID = 3;
const UINT FOREGROUND_POLL_MS = 250;
const UINT FOREGROUND_STILL_POLL_MS = 900;
// What may wake the character besides its two timers (SyncWatches): all its
// watches while it lives, the full-screen watch alone while it is frozen or
// aside, nothing (but the icon's messages) while it is hidden.
const BYTE WAKES_ALL = 0;
const BYTE WAKES_FULLSCREEN = 1;
const BYTE WAKES_NOTHING = 2;
// A chaser that is not chasing looks for the cursor this often, unless the
// cursor's hook tells it of every move.
const UINT CHASE_POLL_MS = 50;
// Without window events the ground is read from the window list this often;
// with them it is read when they say the desktop changed, and this often
// besides in case one was missed.
const DWORD GROUND_REFRESH_MS = 100;
// GROUND_SAFETY_MS (MotionHost.h): the read besides the events.
// Polled, a character that has stood still on unchanged ground for this
// many reads reads it only this often, until something changes or it moves.
const DWORD GROUND_QUIET_READS = 30;
const DWORD GROUND_STILL_MS = 1000;

const UINT WM_TRAYICON = WM_APP + 30; // 0x801E: notification-area callback
const UINT TRAY_ICON_ID = 777;        // also the icon resource it shows

class CCharacterWnd : public KQWindow, private IMotionHost
{
public:
    CCharacterWnd();
    ~CCharacterWnd() override;

    bool ReservedOp1() override { return true; }
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    bool ReservedOp3() override { return true; }
    DWORD ReservedOp4(DWORD, DWORD) override { return 1; }
    // Draws the current frame; nothing else is painted.
    virtual void Paint(HDC hDC);
    // The default procedure every handler ends in, replaceable by tests (to
    // see which window it is called on).
    static LRESULT(WINAPI* pfnDefWindowProc)(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    // Creation and closing.
    bool OnCreate();
    void Close();
    void ReleaseAll(bool bDestroyMenu);
    // The list, main and drag pictures with their configurations.
    void ReleasePictures();

    // The skin package: the program's own file, or the file given before
    // Create (a test's, a built character's).
    void SetSkinSource(const char* pPath) { pSkinSource = pPath; }
    bool ReadSkinPackage();
    bool ReadSkinPackageFrom(const char* pPath);

    // The main configuration: parsed into entries (MainConfig.h), then
    // loaded. TakePictures and LoadPictures forward to the skin, which owns
    // the pictures (CharacterSkin.h).
    bool LoadConfig();
    bool LoadMainConfig(const CStrBuf& text);
    void TakePictures(struct MAINCONFIG& config);
    bool LoadPictures();
    // The menu named by the configuration: "Menu.conf" is the package's
    // second text block, anything else a file.
    bool LoadMenu(const CStrBuf& menuName);
    // "Menu.conf" named while the package holds no menu text.
    bool LacksPackageMenu(const CStrBuf& menuName) const;
    // One picture entry into the configuration the slot points at.
    bool ParsePicConfig(const CTextScanner& scanner, PICSLOT& slot);

    // Pictures and animation. Which picture shows is shown's (its Slot() is
    // the plain query); CurrentPicture with APPLY_GEOMETRY also gives the
    // window that picture's size and, with USE_POSITION, its place.
    PICSLOT* CurrentPicture(bool bApplyGeometry, bool bUsePosition);
    LONG ShownIndex() const { return shown.Index(); }
    // Every move of the character's own: the window goes to pt and the
    // motion's ptPos with it.
    void PlaceAt(POINT pt) override;
    bool LoadPictureFrames(PICSLOT* pSlot, DWORD dwEntry);
    void ReleasePicture(PICSLOT* pSlot);
    void StartAnimation(bool bApplyGeometry, bool bUsePosition);
    void Freeze();
    void Resume(bool bApplyGeometry, bool bUsePosition);
    void ApplyFrameRegion(LONG nFrame);
    // The hand-over every switch makes: the shown picture is frozen, nIndex
    // takes over with its own size and shape (at its own position with
    // USE_POSITION, else where the window is) and is drawn.
    void ShowPicture(LONG nIndex, bool bUsePosition);
    // The motion's other calls: a picture switch, a frame, a facing, the
    // cursor and a whole read of the ground.
    void SwitchTo(LONG nIndex, bool bUsePosition, MotionCause cause) override;
    void ShowFrame(DWORD dwFrame) override;
    void ShowFacing(bool bMirrored) override;
    bool ReadCursor(POINT& pt) override;
    void CursorLooked(POINT ptBefore, POINT ptCentre) override;
    void ReadGroundNow() override;
    // Freezing or resuming the picture on show, redrawn.
    void FreezeShown();
    void ResumeShown();
    // Starts or stops each timer as the shown picture and state need it.
    void SyncTimers();
    // Sets or removes the hooks and the full-screen poll as the state needs
    // them (WAKES_ALL...). Called while the character runs (from SyncTimers)
    // and where it settles frozen, aside or hidden; the freezes inside a
    // picture change, a drag or a menu pass and leave the watches as they are.
    void SyncWatches();
    void OnFrameStep();
    void OnMoveStep();
    // The ticks from now until a step of each timer can change something;
    // the ticks before it only count time (the quiet ticks).
    UINT FrameTicksDue() const;
    UINT MoveTicksDue() const;
    void QuietFrameTick();
    void QuietMoveTick();
    // Woken between its ticks (a hook told of something): the ticks the
    // movement timer has slept over so far (none for one that wakes every
    // tick), counted as its wake would count them before it is set again.
    UINT MoveTicksSlept() const;
    void WakeMoveTimer(UINT nSlept);
    // The clock the wakes are timed by, in microseconds; replaceable by
    // tests.
    static DWORD (*pfnMicroClock)();

    // Dragging with the left button; points in client coordinates. EndDrag
    // is true for a press and release without any movement.
    void BeginDrag(POINT pt);
    void DragMove(POINT pt);
    bool EndDrag(POINT pt);

    // The notification-area icon. Hiding fails, leaving the character on
    // screen, when the icon cannot be added.
    bool HideToTray();
    bool RestoreFromTray();
    // The shell call, replaceable by tests (there may be no notification area).
    static BOOL(WINAPI* pfnNotifyIcon)(DWORD dwMessage, NOTIFYICONDATAA* pData);

    // The monitors, read into the table at creation and again when the
    // display or a work area changes; KeepInReach brings a window that no
    // monitor shows onto the nearest one.
    void ReadMonitors();
    void KeepInReach();
    // The system's monitors, replaceable by tests (a layout of their own).
    static void (*pfnReadMonitors)(MONITORTABLE& table);

    // High-DPI monitors (CharacterScale.cpp): the character is drawn at a
    // whole-number scale, its monitor's DPI over 96 times the author's
    // Scale key (DpiScale.h), and every picture's place, size and steps are
    // held in screen pixels of that scale. It takes a monitor's scale when
    // it comes onto it, with its feet where they were.
    void LoadScaleConfig(const CStrBuf& text);
    // The scale for the monitor at a screen point.
    LONG ScaleAt(POINT pt) const;
    // Every picture is held at nNew from now; the window, when it shows one,
    // takes its new size and outline with its feet in place.
    void TakeScale(LONG nNew);
    // The window's middle is on another monitor than when last looked at
    // (or bAgain: the displays changed): it takes that monitor's scale.
    void FollowMonitorScale(bool bAgain);
    LONG Scale() const { return shown.Scale(); }
    // The DPI of the monitor at a screen point (0 when unknown), replaceable
    // by tests.
    static UINT (*pfnMonitorDpi)(POINT pt);

    // The desktop the character notices when its configuration asks
    // (DesktopConfig.h): ground, falls, throws and the chase, stepped by the
    // motion (Motion.h). OnDesktopStep is the movement tick's part, the
    // ground read when it is due, true when it took the whole tick.
    void LoadDesktopConfig(const CStrBuf& text);
    bool OnDesktopStep();
    void RefreshGround();
    // The next tick reads the whole window list, at rest or not: the
    // monitors, the scale or the configuration changed, or the character
    // was carried while nothing was read.
    void ForceGroundRead();
    // Not moved since the last full read, nor falling or climbing, and no
    // full read pending.
    bool AtRest() const;
    // The window events, or the age of the last read, ask for a new one.
    bool GroundStale() const;
    // The age at which the ground is read again.
    DWORD GroundInterval() const;
    // The cursor's low-level hook (CharacterMouse.cpp), set while a chaser
    // is not chasing: it tells of every move, so the movement timer sleeps
    // instead of waking every CHASE_POLL_MS to look, and a move that comes
    // within the radius wakes it for the next tick. It is the process's
    // (its procedure is told of no window): one window holds it. Where it
    // cannot be set, or a look finds the cursor moved though it told of no
    // move (Wine tells only of moves over its own windows), the window goes
    // back to looking every CHASE_POLL_MS.
    void SyncCursorHook();
    void StopWatchingCursor();
    bool CursorHooked() const { return pCursorWatcher == this; }
    // The movement timer must wake at the next tick for a look.
    bool CursorLookDue() const;
    void OnCursorMove(POINT pt);
    static LRESULT CALLBACK OnLowLevelMouse(int nCode, WPARAM wParam, LPARAM lParam);
    static HHOOK(WINAPI* pfnSetWindowsHookEx)(int idHook, HOOKPROC pfnProc, HINSTANCE hModule,
                                               DWORD dwThreadId);
    static BOOL(WINAPI* pfnUnhookWindowsHookEx)(HHOOK hHook);
    // The system's windows, in z-order, into the ground table (hSelf left
    // out); replaceable by tests, as is the cursor.
    static void (*pfnReadGround)(GROUNDTABLE& ground, HWND hSelf);
    // Whether the ground of a character at rest is as the last read found
    // it: the window stood on (null: a work area's bottom) is still the top
    // one at the middle of the feet, still at rcOn and shown. A few calls,
    // however many windows the desk holds; false sends the window to a
    // full read. Replaceable by tests.
    static BOOL (*pfnGroundHolds)(HWND hOn, const RECT& rcOn, POINT ptFeet);
    static BOOL(WINAPI* pfnGetCursorPos)(POINT* pt);
    // Whether the system tells this process of other processes' windows
    // (CrossProcessEvents.h), asked once as the configuration loads;
    // replaceable by tests.
    static bool (*pfnCrossProcessEvents)();
    // The window events that tell a character with a floor when the desktop
    // changed (without them it polls); replaceable by tests, which then send
    // the events themselves. OnDesktopEvent is the hooks' procedure.
    void WatchDesktop();
    void StopWatchingDesktop();
    // An event told of a change: a movement timer that sleeps past the read
    // it calls for counts the ticks that have passed and wakes in time.
    void OnDesktopChange();
    static HWINEVENTHOOK(WINAPI* pfnSetWinEventHook)(DWORD dwMin, DWORD dwMax, HMODULE hModule,
                                                      WINEVENTPROC pfnProc, DWORD dwProcess,
                                                      DWORD dwThread, UINT uFlags);
    static BOOL(WINAPI* pfnUnhookWinEvent)(HWINEVENTHOOK hHook);
    static void CALLBACK OnDesktopEvent(HWINEVENTHOOK hHook, DWORD dwEvent, HWND hWndOf,
                                        LONG idObject, LONG idChild, DWORD dwThread,
                                        DWORD dwTime);

    // A character that lives on its own (BehaviourConfig.h): the picture it
    // starts with, and the choice of what follows a picture (Motion.h). The random
    // source's seed is the start time unless a test sets one first.
    void LoadBehaviourConfig(const CStrBuf& text);
    static DWORD dwRandomSeed;

    // Full-screen programs (CharacterFullScreen.cpp): unless the key says
    // stay, the character watches the foreground window and steps aside
    // (hidden, its timers stopped) while a program's window covers its
    // monitor, coming back where it was when that ends.
    void LoadFullScreenConfig(const CStrBuf& text);
    void WatchFullScreen();
    void UnwatchFullScreen();
    // A foreground change, or a move, hiding or end of the foreground window.
    void OnForegroundEvent(DWORD dwEvent, HWND hWndEvent, LONG idObject);
    // Starts, stops or re-paces the look at the foreground on
    // FOREGROUND_TIMER_ID.
    void SyncForegroundPoll();
    void CheckFullScreen();
    void StepAside();
    void ComeBack();
    bool IsAside() const { return bAside != 0; }

    // The skinned menu. The hook, the application's, is called around
    // building and destroying it; it is handed over before Create.
    void SetMenuHook(CMenuHook* pHook) { pMenuHook = pHook; }
    bool CreateMenu(const CStrBuf& menuText);
    bool DestroyMenu();
    bool LoadMenuConfig(const CStrBuf& text);
    // The menu at a point in the window, or (TrackMenu) on the screen,
    // inside the guard of bMenuOpen; true when a close asked for while it
    // was open has run and the window is gone.
    bool ShowMenu(POINT pt);
    bool TrackMenu(POINT ptScreen);
    // Around everything that uses the manager or the window after a menu
    // command may have asked for the close: the modal loop and the command
    // handlers. EndMenuUse runs the close that waited, once the outermost
    // user is done, and is then true: the window is gone.
    void BeginMenuUse();
    bool EndMenuUse();
    LRESULT OnMenuCommand(WPARAM wParam, LPARAM lParam);
    // The commands, one each.
    void ToggleFreeze();
    void ToggleWalk();
    void ToggleHidden();
    void ShowChosenPicture(LONG nIndex);

protected:
    // State, in the order the window keeps it. Tests and the fuzz driver
    // reach it through their subclasses.
    // The character itself: its package, pictures and menu tree.
    CCharacterSkin skin;
    PICSLOT slotNone;
    // The monitors the character walks across; empty until they are read,
    // and then movement keeps to the motion's nScreenW by nScreenH.
    MONITORTABLE monitors;
    // Where the character is, which picture, frame and facing show, and
    // every step that changes them.
    CCharacterMotion motion;
    CShownPicture shown;
    BYTE bFrozenBeforeTray;
    BYTE bInTray;
    COwned<CMenuCustomMgr> pMenuMgr;
    HMENU hMenuPopup;
    // The menu's modal loop is running; a close asked for meanwhile ends it
    // and waits.
    BYTE bMenuOpen;
    BYTE bCloseAfterMenu;
    // bFrozen from the moment a left or right button went down until its
    // handler restores it.
    BYTE bWasFrozen;
    // How many handlers (BeginMenuUse) are still using the manager or the
    // window: while any is, a close waits and the manager is not deleted.
    UINT uMenuUsers;
    // Milliseconds of ticks since the ground was read; GROUND_REFRESH_MS or
    // more reads it at the next tick (GROUND_SAFETY_MS while watched).
    DWORD dwGroundAge;
    // The system tells of other processes' windows (Wine does not). The
    // ground is polled for good: the system tells nothing, the hooks cannot
    // be set, or a read found a change no event told of.
    BYTE bEventsFromOthers = 1;
    BYTE bDesktopPolled = 0;
    // What may wake the character now (WAKES_ALL...).
    BYTE bWakes = WAKES_ALL;
    // The window events' hooks, all or none; the desktop changes they have
    // counted (process-wide: an event procedure is told of no window) and
    // how many of them the ground read has seen.
    HWINEVENTHOOK hDesktopHooks[4];
    BYTE bWatchingDesktop;
    // The window the events wake (the last to set the hooks).
    static CCharacterWnd* pDesktopWatcher;
    static DWORD dwDesktopChanges;
    DWORD dwChangesSeen;
    // The windows' print at the last read (once there was one), to tell a
    // change that no event announced.
    DWORD dwGroundPrint;
    BYTE bGroundPrinted;
    // Polled reads in a row that found the windows and the character's place
    // as the read before (ptGroundRead).
    DWORD dwQuietReads = 0;
    POINT ptGroundRead = {0, 0};
    // A whole read is owed, at rest or not (ForceGroundRead).
    BYTE bGroundForced = 1;
    // The cursor's hook and the window it tells; the moves it has told of
    // (process-wide), how many of them the last look had seen, and that
    // look's centre of the character. A window that gave up on the hook
    // looks every CHASE_POLL_MS; one whose hook told of a move within the
    // radius looks at the next tick.
    static HHOOK hCursorHook;
    static CCharacterWnd* pCursorWatcher;
    static DWORD dwCursorMoves;
    DWORD dwCursorMovesSeen = 0;
    POINT ptLookCentre = {0, 0};
    BYTE bCursorLooked = 0;
    BYTE bCursorPolled = 0;
    BYTE bCursorNear = 0;

    // The author's Scale key; the monitor the window's middle was last
    // found on (-1 before it was looked for).
    SCALECONFIG scaleConfig;
    LONG nScaleMonitor = -1;

    // Full-screen programs: the key, the hooks, the window they watch.
    FULLSCREENCONFIG fullScreen;
    HWINEVENTHOOK hForegroundHook = nullptr;
    // The foreground window's thread: its moves, hiding and end.
    HWINEVENTHOOK hForegroundMoveHook = nullptr;
    HWINEVENTHOOK hForegroundGoneHook = nullptr;
    HWND hWndForeground = nullptr;
    // It is another program's, and not the desktop's or the shell's.
    BYTE bForegroundProgram = 0;
    // The foreground is looked at on FOREGROUND_TIMER_ID (every
    // uForegroundPollMs, 0 while it is not) until the first foreground event
    // shows that the system tells of them, or for good where it is known to
    // tell none across processes.
    BYTE bForegroundPolled = 1;
    UINT uForegroundPollMs = 0;
    BYTE bAside = 0;
    BYTE bFrozenBeforeAside = 0;

private:
    // Message handlers.
    LRESULT OnCreateMessage();
    LRESULT OnPaintMessage();
    LRESULT OnTimer(UINT_PTR uTimerId, LPARAM lParam);
    LRESULT OnWindowPosChanged(const WINDOWPOS* pPos, WPARAM wParam, LPARAM lParam);
    LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnSettingChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnDrawItem(const DRAWITEMSTRUCT* pItem);
    LRESULT OnMeasureItem(MEASUREITEMSTRUCT* pItem);
    LRESULT OnMenuCommandMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnRightButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnMenuCustomCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnActivateApp(WPARAM wParam, LPARAM lParam);
    LRESULT OnTrayIcon(LPARAM lParam);
    LRESULT OnTrayMenu();
    LRESULT OnEndSession(WPARAM wParam);
    LRESULT OnCaptureChanged(HWND hNewCapture);
    LRESULT OnTaskbarCreated();
    LRESULT OnLeftButtonDown(LPARAM lParam);
    LRESULT OnLeftButtonUp(LPARAM lParam);
    LRESULT Default(UINT uMsg, WPARAM wParam, LPARAM lParam);

    // Notification-area icon records.
    bool AddTrayIcon();
    void DeleteTrayIcon();

    CMenuHook* pMenuHook;

    // The file the package is read from; null for the program's own.
    const char* pSkinSource;

    void RunTimer(UINT_PTR uTimerId, UINT uTicks, BYTE& bOn);

protected:
    // Which timers the system is running for the window.
    BYTE bFrameTimerOn;
    BYTE bMoveTimerOn;
    // How many ticks each running timer was set to sleep, since when, and
    // how often it was set; the pace of the system's ticks.
    struct TIMERARM
    {
        UINT uTicks;
        DWORD dwSinceUs;
        UINT uSerial;
    };
    TIMERARM armFrame;
    TIMERARM armMove;
    TICKPACE pace;
    // The ticks a wake of a timer stands for.
    UINT WakeTicks(TIMERARM& arm, LPARAM lParam);

private:

    // Broadcast by the shell when it (re)starts: the icon must be added again.
    UINT uTaskbarCreatedMsg;
};
