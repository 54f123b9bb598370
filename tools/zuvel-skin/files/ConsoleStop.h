// Ctrl+C, Ctrl+Break and a closed console, for the commands that must clean
// up before they end (play ends its character, import removes its half-made
// folder). The console calls the handler on a thread of its own while the
// command's work goes on: Windows starts one for each event, and Wine starts
// one when the process gets SIGINT (the launcher turns SIGTERM and SIGHUP
// into SIGINT, as Wine ends a process on SIGTERM at once, with no handler
// called). So the handler only raises a flag; the work looks at it
// where it may stop and cleans up on its own thread. A SIGINT that comes
// while Wine still starts the process, before a command listens, meets
// Wine's own handler, which ends the process with exit code 0 (Wine 8);
// nothing has been written by then.
#pragma once

#include <windows.h>

namespace zskin
{

class CConsoleStop
{
public:
    // The handler is installed while the object lives; one at a time.
    CConsoleStop();
    ~CConsoleStop();
    CConsoleStop(const CConsoleStop&) = delete;
    CConsoleStop& operator=(const CConsoleStop&) = delete;

    // Signalled once a stop is asked for, to wait on with other handles.
    HANDLE Event() const;
    // Whether a stop was asked for: the work's safe points ask. False
    // while no command listens.
    static bool Requested();
    // The clean-up is over: a close waiting in the handler may end the
    // process now (the destructor says so too).
    void Done();

    // The handler, as the console calls it; tests call it to stop a command.
    static BOOL WINAPI OnConsoleEvent(DWORD dwEvent);
    // Tests: pfn runs at every safe point, before it answers, so a test can
    // stop a command at the point it means.
    static void SetProbe(void (*pfn)());
};

} // namespace zskin
