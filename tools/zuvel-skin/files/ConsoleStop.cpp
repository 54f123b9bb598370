#include "ConsoleStop.h"

namespace zskin
{

namespace
{

// Windows ends a process 5 s after a close event at the latest.
const DWORD CLOSE_WAIT_MS = 4500;

// Made once and never closed: a handler may still be running on its own
// thread when the command that listened is gone.
HANDLE g_hStop = nullptr, g_hDone = nullptr;
volatile LONG g_nListening = 0;
void (*g_pfnProbe)() = nullptr;

} // namespace

CConsoleStop::CConsoleStop()
{
    if (!g_hStop)
    {
        g_hStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        g_hDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ResetEvent(g_hStop);
    ResetEvent(g_hDone);
    InterlockedExchange(&g_nListening, 1);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

CConsoleStop::~CConsoleStop()
{
    // Done first: Wine calls the handlers holding the lock that
    // SetConsoleCtrlHandler takes, so removing the handler while it waits
    // for the clean-up would wait for it.
    Done();
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    InterlockedExchange(&g_nListening, 0);
}

bool CConsoleStop::Requested()
{
    if (g_pfnProbe)
        g_pfnProbe();
    return g_nListening && WaitForSingleObject(g_hStop, 0) == WAIT_OBJECT_0;
}

HANDLE CConsoleStop::Event() const
{
    return g_hStop;
}

void CConsoleStop::Done()
{
    SetEvent(g_hDone);
}

BOOL WINAPI CConsoleStop::OnConsoleEvent(DWORD dwEvent)
{
    if (!g_nListening)
        return FALSE;
    SetEvent(g_hStop);
    // A close, logoff or shutdown ends the process as soon as the handler
    // returns: the command cleans up first.
    if (dwEvent == CTRL_CLOSE_EVENT || dwEvent == CTRL_LOGOFF_EVENT ||
        dwEvent == CTRL_SHUTDOWN_EVENT)
        WaitForSingleObject(g_hDone, CLOSE_WAIT_MS);
    return TRUE;
}

void CConsoleStop::SetProbe(void (*pfn)())
{
    g_pfnProbe = pfn;
}

} // namespace zskin
