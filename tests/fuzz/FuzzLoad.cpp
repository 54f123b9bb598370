#include "FuzzLoad.h"

#include "FuzzGuards.h"
#include "FuzzMemory.h"
#include "FuzzSeeds.h"

#include "player/CharacterWnd.h"
#include "character/MenuConfig.h"
#include "character/MenuRes.h"
#include "picture/DibImage.h"
#include "skin/PicConfig.h"
#include "report/Alert.h"
#include "report/Fatal.h"

#include "PackageWriter.h"

#include <memory>
#include <string.h>

namespace fuzz
{

namespace
{

const char* const FUZZ_CLASS = "ZuvelFuzzCharacter";
// Longer than a user waits for a start, with the oracle check's allowance.
const DWORD SLOW_INJECTED_MS = 3500;

// Offsets in a bitmap file image.
const DWORD AT_OFF_BITS = 10;
const DWORD AT_HEADER_SIZE = 14;
const DWORD AT_WIDTH = 18;
const DWORD AT_HEIGHT = 22;
const DWORD AT_CORE_WIDTH = 18;
const DWORD AT_CORE_HEIGHT = 20;
const DWORD AT_CORE_BITS = 24;
const DWORD AT_BIT_COUNT = 28;
const DWORD AT_COMPRESSION = 30;
const DWORD AT_CLR_USED = 46;

template <class T> T At(const BYTE* p, DWORD dwOffset)
{
    T v;
    memcpy(&v, p + dwOffset, sizeof v);
    return v;
}

std::string Num(ULONGLONG v)
{
    return std::to_string(v);
}

// What SetDIBitsToDevice may read of an image, worked out apart from the
// player's own check: the info header, the colour table or bit masks, and
// every row the header announces. Empty when all of it lies inside.
std::string DrawReadsOutside(const BYTE* pImage, DWORD dwSize)
{
    if (dwSize < AT_HEADER_SIZE + 4)
        return "image of " + Num(dwSize) + " bytes has no info header";
    const DWORD dwHeader = At<DWORD>(pImage, AT_HEADER_SIZE);
    ULONGLONG ullWidth, ullHeight, ullInfoEnd;
    WORD wBits;
    if (dwHeader == 12)
    {
        if (dwSize < AT_HEADER_SIZE + 12)
            return "core header past the image";
        ullWidth = At<WORD>(pImage, AT_CORE_WIDTH);
        ullHeight = At<WORD>(pImage, AT_CORE_HEIGHT);
        wBits = At<WORD>(pImage, AT_CORE_BITS);
        ullInfoEnd = AT_HEADER_SIZE + 12ULL + (wBits <= 8 ? 3ULL << wBits : 0);
    }
    else
    {
        const ULONGLONG ullHeaderSize = dwHeader < 40 ? 40 : dwHeader;
        if (dwSize < AT_HEADER_SIZE + 40)
            return "info header past the image";
        const LONG nWidth = At<LONG>(pImage, AT_WIDTH);
        const LONG nHeight = At<LONG>(pImage, AT_HEIGHT);
        wBits = At<WORD>(pImage, AT_BIT_COUNT);
        const DWORD dwCompression = At<DWORD>(pImage, AT_COMPRESSION);
        const DWORD dwClrUsed = At<DWORD>(pImage, AT_CLR_USED);
        if (dwCompression != BI_RGB && dwCompression != BI_BITFIELDS)
            return "compression " + Num(dwCompression) + " held for drawing";
        if (nWidth < 0)
            return "negative width held for drawing";
        ullWidth = static_cast<ULONGLONG>(nWidth);
        ullHeight = nHeight < 0 ? 0ULL - static_cast<LONGLONG>(nHeight) : ULONGLONG(nHeight);
        ULONGLONG ullColours = wBits <= 8 ? 1ULL << wBits : 0;
        if (dwClrUsed != 0)
            ullColours = dwClrUsed < 256 ? dwClrUsed : 256;
        // Bit masks are read right after the 40 bytes of the info header,
        // inside a larger header or behind a plain one.
        const ULONGLONG ullMasksEnd = dwCompression == BI_BITFIELDS ? 52 : 40;
        ullInfoEnd = AT_HEADER_SIZE + (ullHeaderSize > ullMasksEnd ? ullHeaderSize : ullMasksEnd) +
                     4 * ullColours;
    }
    if (ullInfoEnd > dwSize)
        return "colour table ends at " + Num(ullInfoEnd) + ", past the image's " + Num(dwSize) +
               " bytes";
    // Bit counts GDI does not draw are never read as rows.
    if (wBits != 1 && wBits != 4 && wBits != 8 && wBits != 16 && wBits != 24 && wBits != 32)
        return std::string();
    const ULONGLONG ullStride = (ullWidth * wBits + 31) / 32 * 4;
    const ULONGLONG ullRowsEnd = At<DWORD>(pImage, AT_OFF_BITS) + ullStride * ullHeight;
    if (ullRowsEnd > dwSize)
        return Num(ullWidth) + " x " + Num(ullHeight) + " at " + Num(wBits) +
               " bits: rows end at " + Num(ullRowsEnd) + ", past the image's " + Num(dwSize) +
               " bytes";
    return std::string();
}

std::string CheckBuffer(const CStrBuf& buf, const std::string& strWhat)
{
    if (buf.GetBufSize() == 0)
        return std::string();
    const char* p = buf.GetStr();
    DWORD dwAlloc = 0;
    if (!AllocationSize(p, &dwAlloc))
        return strWhat + ": its buffer is no live allocation";
    if (buf.GetLength() >= buf.GetBufSize() || dwAlloc < buf.GetBufSize())
        return strWhat + ": " + Num(buf.GetLength()) + " bytes in a buffer of " +
               Num(buf.GetBufSize()) + " (allocated " + Num(dwAlloc) + ")";
    if (p[buf.GetLength()] != 0)
        return strWhat + ": no zero byte after its text";
    return std::string();
}

std::string CheckImage(const CDibImage& pic, LONG nWidth, LONG nHeight, const std::string& strWhat)
{
    if (!pic.pImage)
        return strWhat + ": no image";
    DWORD dwAlloc = 0;
    if (!AllocationSize(pic.pImage, &dwAlloc))
        return strWhat + ": its image is no live allocation";
    if (dwAlloc < pic.dwDataSize)
        return strWhat + ": image of " + Num(pic.dwDataSize) + " bytes in an allocation of " +
               Num(dwAlloc);
    std::string s = DrawReadsOutside(pic.pImage, pic.dwDataSize);
    if (!s.empty())
        return strWhat + ": " + s;
    // A frame of a top-down strip keeps its negative height.
    const LONG nHeld = At<LONG>(pic.pImage, AT_HEIGHT);
    if (nWidth > 0 && At<DWORD>(pic.pImage, AT_HEADER_SIZE) != 12 &&
        (At<LONG>(pic.pImage, AT_WIDTH) != nWidth ||
         (nHeld != nHeight && LONGLONG(nHeld) != -LONGLONG(nHeight))))
        return strWhat + ": a frame of " + Num(At<LONG>(pic.pImage, AT_WIDTH)) + " x " +
               Num(At<LONG>(pic.pImage, AT_HEIGHT)) + " where " + Num(nWidth) + " x " +
               Num(nHeight) + " is drawn";
    return std::string();
}

// At a scale above 1 the configuration holds the size the frame is drawn
// at, nScale times the art's, which the frame's images keep.
std::string CheckSlot(const PICSLOT& slot, LONG nScale, const std::string& strWhat)
{
    const PICCONFIG* c = slot.pConfig;
    if (!c)
        return strWhat + ": no configuration";
    std::string s = CheckBuffer(c->strName, strWhat + " name");
    if (!s.empty())
        return s;
    if (slot.dwFrameCount == 0)
        return strWhat + ": no frame";
    if (slot.dwCurFrame >= slot.dwFrameCount)
        return strWhat + ": frame " + Num(slot.dwCurFrame) + " of " + Num(slot.dwFrameCount);
    if (slot.rcFrame.left != 0 || slot.rcFrame.top != 0 ||
        LONGLONG(slot.rcFrame.right) * nScale != c->dwWidth ||
        LONGLONG(slot.rcFrame.bottom) * nScale != c->dwHeight)
        return strWhat + ": frame rectangle " + Num(slot.rcFrame.right) + " x " +
               Num(slot.rcFrame.bottom) + " differs from the frame size " + Num(c->dwWidth) +
               " x " + Num(c->dwHeight) + " at scale " + Num(nScale);
    DWORD dwAlloc = 0;
    if (!slot.phRgnFrames || !AllocationSize(slot.phRgnFrames, &dwAlloc) ||
        dwAlloc / sizeof(HRGN) < slot.dwFrameCount)
        return strWhat + ": region handles for fewer than " + Num(slot.dwFrameCount) + " frames";
    // A strip cut into frames is never drawn again, and its headers have
    // become those of one frame: only the frames are held to them.
    if (!slot.pFramePics)
        return CheckImage(slot.picStrip, 0, 0, strWhat + " strip");
    // Arrays of objects with a destructor carry their count in front.
    const BYTE* pArray = reinterpret_cast<const BYTE*>(slot.pFramePics) - sizeof(size_t);
    const size_t nCount = At<size_t>(pArray, 0);
    if (!AllocationSize(pArray, &dwAlloc) || nCount < slot.dwFrameCount ||
        dwAlloc < sizeof(size_t) + nCount * sizeof(CDibImage))
        return strWhat + ": frame pictures for fewer than " + Num(slot.dwFrameCount) + " frames";
    for (DWORD i = 0; i < slot.dwFrameCount; ++i)
    {
        s = CheckImage(slot.pFramePics[i], slot.rcFrame.right, slot.rcFrame.bottom,
                       strWhat + " frame " + Num(i));
        if (!s.empty())
            return s;
    }
    return std::string();
}

// The character window on a hidden window of its own, as creation gives it.
class CFuzzCharacter : public CCharacterWnd
{
public:
    bool Open(const std::string& strPath)
    {
        SetInstance(GetModuleHandleA(nullptr), nullptr);
        hWnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, FUZZ_CLASS, "Zuvel", WS_POPUP, 0,
                               0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), nullptr);
        if (!hWnd)
            return false;
        // Every message of the window reaches the object, as in the player.
        Subclass();
        SetTimerHandler();
        SetSkinSource(strPath.c_str());
        return true;
    }

    // The close sequence of a window whose creation failed: nothing is shown
    // and no timer is asked to stop.
    void CloseRefused()
    {
        KillTimer(hWnd, FRAME_TIMER_ID);
        KillTimer(hWnd, MOVE_TIMER_ID);
        RemoveTimerHandler();
        ReleaseAll(true);
        Destroy();
    }

    // A failed load leaves the window its texts and entries, nothing else.
    std::string CheckRefused() const
    {
        if (skin.pPics || skin.pPicMain || skin.pPicDrag || skin.dwPicCount)
            return "a failed load kept pictures";
        if (pMenuMgr || skin.pMenuRes || hMenuPopup)
            return "a failed load kept a menu";
        return CheckTexts();
    }

    std::string CheckTexts() const
    {
        std::string s = CheckBuffer(skin.package.strConfigText, "main text");
        if (s.empty())
            s = CheckBuffer(skin.package.strMenuText, "menu text");
        for (DWORD k = 0; s.empty() && k < skin.package.dwPicBlobCount; ++k)
        {
            for (const SKINBLOB* p : {&skin.package.pPicBlobs[k], &skin.package.pShapeBlobs[k]})
            {
                s = CheckBuffer(p->strData, "blob of entry " + Num(k));
                if (s.empty() && p->strData.GetBufSize() && p->strData.GetLength() != p->dwDataLen)
                    s = "blob of entry " + Num(k) + ": length differs from its buffer";
                if (!s.empty())
                    break;
            }
        }
        return s;
    }

    std::string CheckPlayed() const
    {
        std::string s = CheckTexts();
        if (!s.empty())
            return s;
        if ((ShownIndex() == PIC_MAIN && !skin.pPicMain) || (ShownIndex() == PIC_DRAG && !skin.pPicDrag) ||
            (ShownIndex() >= 0 && DWORD(ShownIndex()) >= skin.dwPicCount) || ShownIndex() < PIC_DRAG ||
            ShownIndex() == PIC_NONE)
            return "current picture " + std::to_string(ShownIndex()) + " does not exist";
        if (skin.pPicMain && (s = CheckSlot(*skin.pPicMain, Scale(), "main picture")).size())
            return s;
        if (skin.pPicDrag && (s = CheckSlot(*skin.pPicDrag, Scale(), "drag picture")).size())
            return s;
        for (DWORD i = 0; i < skin.dwPicCount; ++i)
            if ((s = CheckSlot(skin.pPics[i], Scale(), "list picture " + Num(i))).size())
                return s;
        if (pMenuMgr)
        {
            if (!hMenuPopup || !pMenuMgr->pMenuRes)
                return "a menu manager without its menu";
            const int nItems = GetMenuItemCount(hMenuPopup);
            if (nItems < 0 || UINT(nItems) != pMenuMgr->pMenuRes->uiMenuResNum)
                return "the menu shows " + std::to_string(nItems) + " items of " +
                       Num(pMenuMgr->pMenuRes->uiMenuResNum);
        }
        return std::string();
    }

    // One tick that does step: the time gathered so far is one tick short.
    void Tick(UINT_PTR uTimer)
    {
        const PICCONFIG* c = CurrentPicture(false, false)->pConfig;
        if (c && uTimer == FRAME_TIMER_ID && c->dwFrameDelay > ANIMATION_TICK_MS)
            motion.dwFrameElapsed = c->dwFrameDelay - ANIMATION_TICK_MS;
        if (c && uTimer == MOVE_TIMER_ID && c->dwMoveInterval > ANIMATION_TICK_MS)
            motion.dwMoveElapsed = c->dwMoveInterval - ANIMATION_TICK_MS;
        WindowProc(WM_TIMER, uTimer, 0);
    }

    void Steps()
    {
        Tick(FRAME_TIMER_ID);
        Tick(MOVE_TIMER_ID);
    }

    // The list picture hands over to its next one on this frame step.
    void HandOver()
    {
        const PICCONFIG* c = CurrentPicture(false, false)->pConfig;
        if (ShownIndex() < 0 || !c || c->dwRepeat == 0)
            return;
        motion.dwRepeatCount = c->dwRepeat;
        Tick(FRAME_TIMER_ID);
    }

    void Command(UINT uCmd) { WindowProc(WM_MENUCUSTOMCMD, MAKEWPARAM(0, uCmd), MENU_ROOT_ID); }

    // What a user and the clock can do with a character that plays, short
    // of opening the menu (which would wait for a choice).
    void Play(HDC hDC, std::string& strProblem)
    {
        auto check = [&]()
        {
            Paint(hDC);
            if (strProblem.empty())
                strProblem = CheckPlayed();
        };
        check();
        Steps();
        check();
        HandOver();
        check();
        // Carried with the left button.
        WindowProc(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        Tick(FRAME_TIMER_ID);
        WindowProc(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(9, 7));
        check();
        WindowProc(WM_LBUTTONUP, 0, MAKELPARAM(9, 7));
        check();
        // The menu's commands, as its items send them.
        Command(2);
        Steps();
        HandOver();
        check();
        Command(2);
        Command(1);
        Command(1);
        Command(MENU_CMD_SHOW_DRAG);
        Steps();
        check();
        Command(MENU_CMD_SHOW_MAIN);
        if (skin.dwPicCount)
            Command(MENU_CMD_SHOW_LIST + skin.dwPicCount - 1);
        Steps();
        check();
    }
};

bool WriteWholeFile(const std::string& strPath, const void* pData, DWORD dwSize)
{
    HANDLE h = CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD dwWritten = 0;
    const BOOL bOk = WriteFile(h, pData, dwSize, &dwWritten, nullptr);
    CloseHandle(h);
    return bOk && dwWritten == dwSize;
}

void RegisterFuzzClass()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = FUZZ_CLASS;
    wc.style = CS_DBLCLKS;
    RegisterClassA(&wc);
}

} // namespace

bool CLoadBench::Init(const skinkit::Bytes& prefixBytes, const std::string& strFile)
{
    prefix = prefixBytes;
    prefix.resize(skinkit::SKIN_PACKAGE_OFFSET, 0);
    strPath = strFile;
    RegisterFuzzClass();
    // Frames are painted into a bitmap of their own, never onto the screen.
    hPaintDC = CreateCompatibleDC(nullptr);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = 128;
    bmi.bmiHeader.biHeight = 128;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBitmap = CreateDIBSection(hPaintDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    SelectObject(hPaintDC, hBitmap);
    // The load runs in the input's folder, where a menu file a skin names
    // is looked for; one seed names a file that is there.
    const std::string strDir = strPath.substr(0, strPath.find_last_of('\\') + 1);
    const std::string strMenu = strDir + SEED_MENU_FILE;
    const bool bOk =
        SetCurrentDirectoryA(strDir.c_str()) &&
        WriteWholeFile(strMenu, SEED_MENU_FILE_TEXT, DWORD(strlen(SEED_MENU_FILE_TEXT)));
    return hPaintDC && hBitmap && bOk &&
           WriteWholeFile(strPath, prefix.data(), DWORD(prefix.size()));
}

bool CLoadBench::WriteInput(const skinkit::SPARSEPACKAGE& package)
{
    // The player's part of the file stays; only the package is written.
    HANDLE h = CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    // Cut to the player first, so that the holes of the last input are gone
    // and those of this one are holes again.
    LARGE_INTEGER li;
    li.QuadPart = skinkit::SKIN_PACKAGE_OFFSET;
    bool bOk = SetFilePointerEx(h, li, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    for (const skinkit::STOREDRUN& run : skinkit::StoredRuns(package))
    {
        DWORD dwWritten = 0;
        li.QuadPart = LONGLONG(skinkit::SKIN_PACKAGE_OFFSET + run.ullAt);
        bOk = bOk && SetFilePointerEx(h, li, nullptr, FILE_BEGIN) &&
              WriteFile(h, run.p, DWORD(run.n), &dwWritten, nullptr) && dwWritten == run.n;
    }
    li.QuadPart = LONGLONG(skinkit::SKIN_PACKAGE_OFFSET + package.Size());
    bOk = bOk && SetFilePointerEx(h, li, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    CloseHandle(h);
    return bOk;
}

void CLoadBench::RunInjected()
{
    const INJECT fault = inject;
    inject = INJECT_NONE;
    switch (fault)
    {
    case INJECT_CRASH:
        *static_cast<volatile int*>(nullptr) = 0;
        break;
    case INJECT_FATAL:
        FatalGuard(false);
        break;
    case INJECT_ALERT:
        AssertFailed("fuzz\\FuzzLoad.cpp", __LINE__, "injected");
        break;
    case INJECT_HANG:
        Sleep(INFINITE);
        break;
    case INJECT_LEAK:
        MemAlloc(24);
        break;
    case INJECT_SLOW:
    case INJECT_OUTSIDE:
    case INJECT_UNBUILT:
    case INJECT_OOM:
    case INJECT_NONE:
        break;
    }
}

RESULT CLoadBench::Run(const skinkit::SPARSEPACKAGE& package, bool bListLeaks)
{
    if (!WriteInput(package))
        return {OUT_LOST, "the input file cannot be written: " + strPath};
    const DWORD dwLiveBefore = LiveAllocations();
    std::vector<LIVEBLOCK> before;
    if (bListLeaks)
        before = LiveBlocks();

    RESULT r = {OUT_REFUSED, std::string()};
    std::unique_ptr<CFuzzCharacter> pWnd(new CFuzzCharacter);
    if (!pWnd || !pWnd->Open(strPath))
        return {OUT_LOST, "no window for the character"};
    LARGE_INTEGER liStart, liEnd, liFreq;
    QueryPerformanceCounter(&liStart);
    const bool bCreated = pWnd->OnCreate();
    if (nSlowRuns > 0 && nSlowRuns--)
        Sleep(SLOW_INJECTED_MS);
    QueryPerformanceCounter(&liEnd);
    QueryPerformanceFrequency(&liFreq);
    r.dStartMs = (liEnd.QuadPart - liStart.QuadPart) * 1000.0 / liFreq.QuadPart;
    RunInjected();
    if (bCreated)
    {
        r.outcome = OUT_PLAYED;
        pWnd->Play(hPaintDC, r.strDetail);
        pWnd->Close();
    }
    else
    {
        r.strDetail = pWnd->CheckRefused();
        pWnd->CloseRefused();
    }
    pWnd.reset();
    // The window's destruction posted its quit message; nothing else waits.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
    }

    std::string strAlert;
    if (AlertSeen(&strAlert))
        return {OUT_ALERT, strAlert, r.dStartMs};
    if (!r.strDetail.empty())
        return {OUT_BROKEN, r.strDetail, r.dStartMs};
    const DWORD dwLiveAfter = LiveAllocations();
    if (dwLiveAfter != dwLiveBefore)
    {
        std::string s = std::to_string(long(dwLiveAfter) - long(dwLiveBefore)) +
                        " allocations left after the release (" +
                        (r.outcome == OUT_PLAYED ? "played" : "refused") + ")";
        if (bListLeaks)
            s += ":\n" + NewBlocks(before, LiveBlocks());
        return {OUT_LEAK, s, r.dStartMs};
    }
    return r;
}

} // namespace fuzz
