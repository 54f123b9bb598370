// Private memory while playing, beside its floor: the floor program (a
// window and a message loop, nothing else) and players carrying the demo
// and a large real-art character are each started REPEATS times, and their
// committed private bytes after PLAY_MS of play are printed as
// min/median/max. The goal for a character is the floor's median plus 1.2
// times the bytes its frames hold.
//
//   character_memory.exe [REPEATS]
#include "BenchCharacters.h"
#include "ProcessMemory.h"
#include "memory/Mem.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

namespace
{

const int DEFAULT_REPEATS = 5;
const DWORD PLAY_MS = 1500;
const double GOAL_FRAMES_FACTOR = 1.2;
const double MB = 1024.0 * 1024.0;

// Committed private bytes of one run of the program, 0 when it shows no window.
double PrivateBytes(const std::string& strExe)
{
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::string strCmd = "\"" + strExe + "\"";
    if (!CreateProcessA(strExe.c_str(), &strCmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi))
        return 0;
    double d = 0;
    if (WaitForWindow(20000))
    {
        Sleep(PLAY_MS);
        d = double(CountCommitted(pi.hProcess).cbPrivate);
    }
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return d;
}

bench::SPREAD Measure(const std::string& strExe, int nRepeats)
{
    std::vector<double> v;
    for (int i = 0; i < nRepeats; ++i)
        v.push_back(PrivateBytes(strExe));
    return bench::Spread(v);
}

void Print(const char* pWhat, const bench::SPREAD& s)
{
    printf("  %-34s %8.2f / %8.2f / %8.2f MB\n", pWhat, s.dMin / MB, s.dMedian / MB,
           s.dMax / MB);
}

} // namespace

int main(int argc, char** argv)
{
    const int nRepeats = argc > 1 && atoi(argv[1]) > 0 ? atoi(argv[1]) : DEFAULT_REPEATS;
    if (!MemInit())
        return 1;
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    std::vector<bench::BENCHCHARACTER> characters;
    std::string strWhy;
    if (!bench::MakeCharacters(szTemp, characters, &strWhy))
    {
        printf("no characters: %s\n", strWhy.c_str());
        return 1;
    }
    printf("Private committed bytes after %lu ms of play, %d runs each, min / median / max\n",
           static_cast<unsigned long>(PLAY_MS), nRepeats);
    const bench::SPREAD floor = Measure(ZUVEL_MEMORY_FLOOR_EXE, nRepeats);
    Print("floor program", floor);
    for (const bench::BENCHCHARACTER& c : characters)
    {
        const double dFrames = double(bench::FrameBytes(c.strExe));
        const bench::SPREAD s = Measure(c.strExe, nRepeats);
        const double dGoal = floor.dMedian + GOAL_FRAMES_FACTOR * dFrames;
        printf("%s character: its frames hold %.2f MB\n", c.strName.c_str(), dFrames / MB);
        Print("player", s);
        printf("  %-34s %8.2f MB = %.2f x its frames\n", "beyond the floor (median)",
               (s.dMedian - floor.dMedian) / MB,
               dFrames > 0 ? (s.dMedian - floor.dMedian) / dFrames : 0.0);
        printf("  goal: at most the floor + %.1f x the frames = %.2f MB: %s\n", GOAL_FRAMES_FACTOR,
               dGoal / MB, s.dMedian <= dGoal ? "met" : "NOT MET");
        DeleteFileA(c.strExe.c_str());
    }
    MemShutdown();
    return 0;
}
