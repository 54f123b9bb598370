#include "FuzzGuards.h"

#include "report/Alert.h"
#include "report/Fatal.h"

#include <stdio.h>
#include <string.h>

namespace fuzz
{

namespace
{

FUZZSHARED* g_pShared;
bool g_bReplay;
std::string g_strAlerts;

void Record(OUTCOME outcome, const char* pText)
{
    g_pShared->nOutcome = outcome;
    lstrcpynA(g_pShared->szDetail, pText, sizeof g_pShared->szDetail);
}

[[noreturn]] void End(OUTCOME outcome, const char* pText)
{
    Record(outcome, pText);
    if (g_bReplay)
    {
        printf("%s: %s\n", OutcomeName(outcome), pText);
        fflush(stdout);
        TerminateProcess(GetCurrentProcess(), IsFinding(outcome) ? 1 : 0);
    }
    // TerminateProcess: nothing of the broken state runs again, no static
    // destructor, no DLL detach.
    TerminateProcess(GetCurrentProcess(), outcome == OUT_FATAL ? CHILD_FATAL : CHILD_FINDING);
    for (;;)
        Sleep(INFINITE);
}

bool IsHardFault(DWORD dwCode)
{
    switch (dwCode)
    {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_BREAKPOINT:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_NONCONTINUABLE_EXCEPTION:
    case 0xC0000374: // heap corruption
    case 0xC0000409: // stack buffer overrun
    case 0xC0000417: // invalid runtime parameter
        return true;
    }
    return false;
}

// Runs on the faulting thread, maybe with little stack left: no allocation,
// nothing but formatting into a fixed buffer.
LONG CALLBACK OnException(EXCEPTION_POINTERS* pInfo)
{
    const EXCEPTION_RECORD* pRec = pInfo->ExceptionRecord;
    if (!IsHardFault(pRec->ExceptionCode))
        return EXCEPTION_CONTINUE_SEARCH;
    char sz[256];
    if (pRec->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && pRec->NumberParameters >= 2)
        wsprintfA(sz, "exception %08lX at %08lX, %s %08lX", pRec->ExceptionCode,
                  reinterpret_cast<DWORD>(pRec->ExceptionAddress),
                  pRec->ExceptionInformation[0] == 0   ? "reading"
                  : pRec->ExceptionInformation[0] == 1 ? "writing"
                                                       : "executing",
                  static_cast<DWORD>(pRec->ExceptionInformation[1]));
    else
        wsprintfA(sz, "exception %08lX at %08lX", pRec->ExceptionCode,
                  reinterpret_cast<DWORD>(pRec->ExceptionAddress));
    // After a box the player would have stopped at its debugger break; what
    // the test hooks let run on afterwards is only the consequence.
    if (!g_strAlerts.empty())
    {
        char szAll[sizeof g_pShared->szDetail];
        lstrcpynA(szAll, g_strAlerts.c_str(), sizeof szAll - sizeof sz - 16);
        lstrcatA(szAll, "then ");
        lstrcatA(szAll, sz);
        End(OUT_ALERT, szAll);
    }
    End(OUT_CRASH, sz);
}

LONG WINAPI OnUnhandled(EXCEPTION_POINTERS* pInfo)
{
    char sz[128];
    wsprintfA(sz, "unhandled exception %08lX at %08lX", pInfo->ExceptionRecord->ExceptionCode,
              reinterpret_cast<DWORD>(pInfo->ExceptionRecord->ExceptionAddress));
    End(OUT_CRASH, sz);
}

[[noreturn]] void OnFatal()
{
    if (!g_strAlerts.empty())
        End(OUT_ALERT, ("before a fatal guard: " + g_strAlerts).c_str());
    // Where it fired, for the map file: frames as far as they can be walked.
    void* apFrames[8] = {};
    const USHORT n = RtlCaptureStackBackTrace(1, 8, apFrames, nullptr);
    char sz[256] = "fatal guard, called from";
    for (USHORT i = 0; i < n; ++i)
    {
        const size_t len = strlen(sz);
        wsprintfA(sz + len, " %08lX", reinterpret_cast<DWORD>(apFrames[i]));
    }
    End(OUT_FATAL, sz);
}

int OnMessageBox(HWND, const char* pText, const char* pCaption, UINT)
{
    g_strAlerts +=
        std::string("box \"") + (pCaption ? pCaption : "") + "\": " + (pText ? pText : "") + "; ";
    return IDOK;
}

void OnDebugBreak()
{
    g_strAlerts += "debugger break; ";
}

} // namespace

void RestoreHooks()
{
    static const ALERTHOOKS hooks = {OnMessageBox, OnDebugBreak};
    SetAlertHooks(&hooks);
    SetFatalHook(OnFatal);
}

void InstallGuards(FUZZSHARED* pShared, bool bReplay)
{
    g_pShared = pShared;
    g_bReplay = bReplay;
    RestoreHooks();
    AddVectoredExceptionHandler(1, OnException);
    SetUnhandledExceptionFilter(OnUnhandled);
}

void BeginInput(LONG nIndex)
{
    g_strAlerts.clear();
    ++g_pShared->nBegun;
    g_pShared->nCurrent = nIndex;
}

void EndInput()
{
    g_pShared->nCurrent = -1;
}

bool AlertSeen(std::string* pText)
{
    if (g_strAlerts.empty())
        return false;
    *pText = g_strAlerts;
    return true;
}

void ReportFinding(OUTCOME outcome, const std::string& strDetail)
{
    End(outcome, strDetail.c_str());
}

} // namespace fuzz
