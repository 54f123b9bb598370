// Start-up: how long a program takes from its start to a visible window of
// its own with a size, beside the floor (idle_floor.exe, a program that only
// opens a window). Each program is started REPEAT times, one after another;
// prints min/median/max in milliseconds and checks nothing.
//
//   start_bench.exe REPEAT FLOOR.exe CHARACTER.exe [CHARACTER.exe ...]
#include <windows.h>

#include <algorithm>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace
{

struct FIND
{
    DWORD dwPid;
    bool bFound;
};

BOOL CALLBACK FindShown(HWND hWnd, LPARAM lParam)
{
    FIND* pFind = reinterpret_cast<FIND*>(lParam);
    DWORD dwPid = 0;
    GetWindowThreadProcessId(hWnd, &dwPid);
    RECT rc;
    if (dwPid == pFind->dwPid && IsWindowVisible(hWnd) && GetWindowRect(hWnd, &rc) &&
        !IsRectEmpty(&rc))
    {
        pFind->bFound = true;
        return FALSE;
    }
    return TRUE;
}

// Milliseconds to the window, or -1 when none came within 30 s.
double TimeToWindow(const std::string& strExe)
{
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::string strCmd = "\"" + strExe + "\" 60000";
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    if (!CreateProcessA(strExe.c_str(), &strCmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi))
        return -1;
    FIND find = {pi.dwProcessId, false};
    double dMs = -1;
    for (;;)
    {
        EnumWindows(FindShown, reinterpret_cast<LPARAM>(&find));
        QueryPerformanceCounter(&t1);
        const double dNow = 1000.0 * (t1.QuadPart - t0.QuadPart) / freq.QuadPart;
        if (find.bFound)
        {
            dMs = dNow;
            break;
        }
        if (dNow > 30000 || WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0)
            break;
        Sleep(1);
    }
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return dMs;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        fprintf(stderr, "usage: start_bench REPEAT FLOOR.exe CHARACTER.exe ...\n");
        return 2;
    }
    const int nRepeat = atoi(argv[1]);
    double dFloor = 0;
    printf("%-40s %8s %8s %8s %8s\n", "program", "min", "median", "max", "x floor");
    for (int a = 2; a < argc; ++a)
    {
        std::vector<double> ms;
        for (int i = 0; i < nRepeat; ++i)
            ms.push_back(TimeToWindow(argv[a]));
        std::sort(ms.begin(), ms.end());
        const double dMedian = ms[ms.size() / 2];
        if (a == 2)
            dFloor = dMedian;
        std::string strName = argv[a];
        strName = strName.substr(strName.find_last_of("\\/") + 1);
        printf("%-40s %8.0f %8.0f %8.0f %8.2f\n", strName.c_str(), ms.front(), dMedian, ms.back(),
               dFloor > 0 ? dMedian / dFloor : 0.0);
    }
    return 0;
}
