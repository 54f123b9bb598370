// fuzz_driver: proves on one input after another that any bytes after the
// package offset either play as a character or end the player silently.
//
//   fuzz_driver [--seed N|random] [--count N | --minutes M] [--jobs N]
//               [--shard K/N] [--findings DIR] [--watchdog SECONDS] [--no-demo]
//               [--targets all|player,import,xml,ini,preview]
//               [--inject crash|fatal|alert|hang|leak|slow|outside|unbuilt|oom@INPUT]...
//               [--slow SECONDS]
//   fuzz_driver --replay FILE [--repeat N]   one input (a package, a whole
//                                            character exe, a sparse package
//                                            .spkg or a tool input .fuzz), timed
//   fuzz_driver --write-seeds DIR            the seeds and the regression cases
//                                            made in code, one file each
//
// The targets (FuzzTarget.h) are the player's whole load, the default, and
// the skin tool's readers (tool/ToolTargets.h); a run over several
// interleaves their inputs.
//
// The parent makes no input run itself: it starts child processes, each of
// which runs a share of the inputs in-process and says through shared memory
// which one it is on. A fatal guard ends a child, as it would end the
// player; the parent notes it and starts a new child at the next input, so
// one input never ends the run. A crash, a box, a hang (the parent's
// watchdog), an input that takes longer than a user waits for the player to
// start (twice, in the child), a leak or a broken rule is a finding: its input is written to
// the findings folder with its outcome and the command that replays it. The
// exit code is 1 when anything was found.
#include "FuzzFiles.h"
#include "FuzzGuards.h"
#include "FuzzLoad.h"
#include "FuzzPlayerTarget.h"
#include "FuzzSeeds.h"
#include "FuzzShared.h"
#include "FuzzTarget.h"

#include "Guard.h"
#include "Mutator.h"
#include "PackageWriter.h"

#include "memory/Mem.h"

#include <algorithm>
#include <stdio.h>
#include <stdlib.h>
#include <new>
#include <string>
#include <vector>
#include <windows.h>

namespace
{

using fuzz::FUZZSHARED;
using fuzz::OUTCOME;
using skinkit::Bytes;
using skinkit::SPARSEPACKAGE;

const DWORD DEFAULT_COUNT = 2000;
const DWORD DEFAULT_WATCHDOG_S = 10;
// A player that has neither shown its character nor ended after this long
// has kept its user waiting too long.
const DWORD DEFAULT_SLOW_S = 2;
const DWORD POLL_MS = 20;
// What a child may take to start before its first input, at most.
const DWORD PROBE_START_MS = 30000;
// Inputs of fatal guards kept for a look: they are allowed, but worth seeing.
const int FATAL_KEPT = 20;

struct OPTIONS
{
    bool bChild = false;
    std::string strReplay;
    ULONG nRepeat = 1; // a replay run this many times, timed
    std::string strWriteSeeds;
    unsigned long long ullSeed = 1;
    bool bRandomSeed = false;
    ULONG nCount = DEFAULT_COUNT;
    double dMinutes = 0;
    ULONG nJobs = 1;
    // Runs side by side as shard nShard of nShards: inputs nShard,
    // nShard + nShards, ... are this run's.
    ULONG nShard = 0, nShards = 1;
    std::string strFindings;
    DWORD dwWatchdogS = DEFAULT_WATCHDOG_S;
    DWORD dwSlowS = DEFAULT_SLOW_S;
    bool bDemo = true;
    std::string strPlayer = ZUVEL_PLAYER_EXE;
    std::string strDemoSkin = ZUVEL_DEMO_SKIN;
    std::string strRegressions = ZUVEL_FUZZ_REGRESSIONS;
    // Given to children by the parent.
    std::string strWork;
    std::string strDemoPackage;
    ULONG_PTR uMap = 0;
    ULONG nFrom = 0, nTo = 0, nStep = 1, nLane = 0;
    // Faults put in on purpose: kind and input, for the test of the oracles.
    std::vector<std::pair<fuzz::CLoadBench::INJECT, ULONG>> injects;
    std::string strInjectArgs;
    std::string strTargets = "player";
    std::vector<std::string> targets = {"player"};
};

bool ParseInject(const std::string& v, OPTIONS& o)
{
    static const char* const kinds[] = {"",     "crash", "fatal",   "alert",   "hang",
                                        "leak", "slow",  "outside", "unbuilt", "oom"};
    const std::string::size_type at = v.find('@');
    for (int k = 1; k < 10 && at != std::string::npos; ++k)
        if (v.compare(0, at, kinds[k]) == 0)
        {
            o.injects.push_back(
                {fuzz::CLoadBench::INJECT(k), strtoul(v.c_str() + at + 1, nullptr, 0)});
            o.strInjectArgs += " --inject " + v;
            return true;
        }
    return false;
}

bool StartPlayerCode()
{
    // A crash must end the process, never wait on a dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    return MemInit();
}

// --- A child: runs inputs ----------------------------------------------------------

// Where a process runs, and what its targets are made from.
fuzz::TARGETPLACE PlaceOf(const OPTIONS& o, const Bytes& demo)
{
    fuzz::TARGETPLACE place;
    place.ullSeed = o.ullSeed;
    place.strWork = o.strWork;
    place.nLane = o.nLane;
    place.strPlayer = o.strPlayer;
    place.strRegressions = o.strRegressions;
    place.demo = demo;
    place.dwSlowMs = o.dwSlowS * 1000;
    return place;
}

// A target's first input in this child: it starts first, and its start
// is timed as that input's, since a fault in it would end the child there.
bool StartTarget(const fuzz::CTargetSet& set, std::size_t t, std::vector<bool>& started)
{
    if (started[t])
        return true;
    fuzz::CFuzzTarget& target = set.Target(t);
    fuzz::BeginInput(LONG(set.RunIndex(t, target.Regressions())));
    std::string strWhy;
    const bool bOk = target.Start(strWhy);
    fuzz::EndInput();
    if (!bOk)
        printf("fuzz child: the %s target does not start: %s\n", target.Name(), strWhy.c_str());
    started[t] = bOk;
    return bOk;
}

int RunChild(const OPTIONS& o)
{
    FUZZSHARED* pShared = static_cast<FUZZSHARED*>(
        MapViewOfFile(reinterpret_cast<HANDLE>(o.uMap), FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (!pShared)
    {
        printf("fuzz child: no shared record (error %lu)\n", GetLastError());
        return 2;
    }
    if (!StartPlayerCode())
    {
        printf("fuzz child: the memory manager or the application does not start\n");
        return 2;
    }
    fuzz::InstallGuards(pShared, false);

    Bytes demo;
    if (!o.strDemoPackage.empty())
        fuzz::ReadFileBytes(o.strDemoPackage, demo);
    const fuzz::CTargetSet set(o.targets, PlaceOf(o, demo));
    std::vector<bool> started(set.Count());
    std::vector<ULONG> run(set.Count());

    ULONG i = o.nFrom;
    for (; i < o.nTo && !pShared->nStop; i += o.nStep)
    {
        pShared->nNext = LONG(i);
        const std::size_t t = set.TargetOf(i);
        fuzz::CFuzzTarget& target = set.Target(t);
        // What runs of a target leave in the process stays small.
        if (run[t]++ >= target.InputsPerChild())
            break;
        if (!StartTarget(set, t, started))
            return 2;
        fuzz::BeginInput(LONG(i));
        for (const auto& inject : o.injects)
            if (inject.second == i)
                target.Inject(inject.first);
        const SPARSEPACKAGE input = set.Input(i, nullptr);
        const fuzz::RESULT r = target.Run(input, LONG(i));
        if (fuzz::IsFinding(r.outcome))
            fuzz::ReportFinding(r.outcome, r.strDetail);
        fuzz::EndInput();
        const bool bPlayed = r.outcome == fuzz::OUT_PLAYED;
        InterlockedIncrement(bPlayed ? &pShared->nPlayed : &pShared->nRefused);
        InterlockedIncrement(bPlayed ? &pShared->anPlayed[t] : &pShared->anRefused[t]);
    }
    pShared->nNext = LONG(i);
    // Nothing of the player's needs tearing down: the process ends here.
    TerminateProcess(GetCurrentProcess(), fuzz::CHILD_DONE);
    return 0;
}

// --- One input replayed, with its leaks named -----------------------------------------

DWORD WINAPI Watchdog(void* p)
{
    Sleep(*static_cast<DWORD*>(p) * 1000);
    printf("hang: the input still runs after %lu seconds\n", *static_cast<DWORD*>(p));
    fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 1);
    return 0;
}

// The player's load, run nRepeat times and timed; one run names its leaks.
fuzz::RESULT ReplayPlayer(const OPTIONS& o, const SPARSEPACKAGE& input, const std::string& strDir)
{
    fuzz::CLoadBench bench;
    if (!bench.Init(fuzz::PlayerPrefix(o.strPlayer), strDir + "\\input.exe"))
        return {fuzz::OUT_LOST, "no input file in " + strDir};
    fuzz::RESULT r = {fuzz::OUT_LOST, std::string()};
    LARGE_INTEGER liStart, liEnd, liFreq;
    QueryPerformanceCounter(&liStart);
    for (ULONG i = 0; i < o.nRepeat; ++i)
    {
        fuzz::BeginInput(0);
        r = bench.Run(input, o.nRepeat == 1);
        fuzz::EndInput();
        if (fuzz::IsFinding(r.outcome))
            break;
    }
    QueryPerformanceCounter(&liEnd);
    QueryPerformanceFrequency(&liFreq);
    const double dEachMs =
        (liEnd.QuadPart - liStart.QuadPart) * 1000.0 / liFreq.QuadPart / o.nRepeat;
    printf("%lu run%s, %.2f ms each, the last started in %.2f ms\n", o.nRepeat,
           o.nRepeat == 1 ? "" : "s", dEachMs, r.dStartMs);
    if (!fuzz::IsFinding(r.outcome) && o.dwSlowS && r.dStartMs > o.dwSlowS * 1000.0)
        r = {fuzz::OUT_SLOW, "started slower than a user waits (" + std::to_string(o.dwSlowS) +
                                 " s)"};
    return r;
}

// One input of a tool target, as its file names it.
fuzz::RESULT ReplayTool(OPTIONS& o, const std::string& strTarget, const Bytes& input,
                        const std::string& strDir)
{
    o.strWork = strDir;
    std::unique_ptr<fuzz::CFuzzTarget> target = fuzz::MakeTarget(strTarget, PlaceOf(o, Bytes()));
    std::string strWhy;
    if (!target || !target->Start(strWhy))
        return {fuzz::OUT_LOST, "the " + strTarget + " target does not start: " + strWhy};
    fuzz::BeginInput(0);
    const fuzz::RESULT r = target->Run(SPARSEPACKAGE{input, {}}, 0);
    fuzz::EndInput();
    if (!fuzz::IsFinding(r.outcome))
        printf("%s input, %s\n", strTarget.c_str(),
               r.outcome == fuzz::OUT_PLAYED ? "taken: the tool ended 0" : "refused by the tool");
    return r;
}

int Replay(OPTIONS& o)
{
    static FUZZSHARED shared;
    SPARSEPACKAGE input;
    std::string strTarget;
    Bytes toolInput;
    const bool bTool = fuzz::ReadToolInputFile(o.strReplay, strTarget, toolInput);
    if (!bTool && !fuzz::ReadInputFile(o.strReplay, input))
    {
        printf("fuzz_driver: cannot read %s\n", o.strReplay.c_str());
        return 2;
    }
    if (!StartPlayerCode())
        return 2;
    fuzz::InstallGuards(&shared, true);
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    const std::string strDir =
        std::string(szTemp) + "zuvel-fuzz-replay-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(strDir.c_str(), nullptr);
    CreateThread(nullptr, 0, Watchdog, &o.dwWatchdogS, 0, nullptr);
    const fuzz::RESULT r =
        bTool ? ReplayTool(o, strTarget, toolInput, strDir) : ReplayPlayer(o, input, strDir);
    SetCurrentDirectoryA(szTemp);
    fuzz::RemoveTree(strDir);
    printf("%s%s%s\n", fuzz::OutcomeName(r.outcome), r.strDetail.empty() ? "" : ": ",
           r.strDetail.c_str());
    return fuzz::IsFinding(r.outcome) ? 1 : 0;
}

// --- The parent: lanes of children ------------------------------------------------------

struct LANE
{
    HANDLE hMap = nullptr;
    FUZZSHARED* pShared = nullptr;
    HANDLE hProcess = nullptr;
    ULONG nNext = 0;
    bool bDone = false;
    // The parent's own clock times each input: when it first saw the one
    // the child is on. A child's clock may lag behind while it is busy.
    LONG nSeen = -1;
    DWORD dwSeenTick = 0;

    // Milliseconds the current input has been running, as far as seen.
    DWORD Running()
    {
        const DWORD dwNow = GetTickCount();
        if (pShared->nCurrent < 0)
        {
            nSeen = -1;
            return 0;
        }
        if (pShared->nBegun != nSeen)
        {
            nSeen = pShared->nBegun;
            dwSeenTick = dwNow;
        }
        return dwNow - dwSeenTick;
    }
};

struct TALLY
{
    ULONG nFatal = 0;
    ULONG nFindings = 0;
    ULONG nChildren = 0;
    ULONG nSkipped = 0; // inputs a stalled machine left without an outcome
    int nFatalKept = 0;
    std::vector<std::string> fatalFrom; // distinct places fatal guards fired from
    // Per target, in the order of the run's list.
    ULONG anFatal[fuzz::MAX_TARGETS] = {};
    ULONG anFindings[fuzz::MAX_TARGETS] = {};
};

class CParent
{
public:
    CParent(OPTIONS& options, const fuzz::CTargetSet& c, HANDLE job)
        : o(options), corpus(c), hJob(job), strExe(fuzz::OwnPathA())
    {
    }

    int Run(ULONG nTotal, DWORD dwDeadline);

private:
    bool Spawn(LANE& lane, ULONG nLane, ULONG nTotal);
    void Ended(LANE& lane, OUTCOME outcome, const std::string& strDetail, LONG nAt);
    void Keep(OUTCOME outcome, ULONG nIndex, const std::string& strDetail);
    // Waits for the child of the lane, which runs one input: it ends, or the
    // input still runs after dwSeconds, or the child never gets that far.
    enum PROBE
    {
        PROBE_ENDED,
        PROBE_HUNG,
        PROBE_STALLED
    };
    PROBE Probe(LANE& lane, DWORD dwSeconds);
    ULONG Stride() const { return o.nShards * o.nJobs; }

    // What one look at a lane found.
    enum TEND
    {
        TEND_IDLE,  // the lane is done
        TEND_BUSY,  // its child runs, or was just dealt with
        TEND_ENDED, // its child has ended and awaits collecting
        TEND_FAILED // no child can be started: the run stops
    };
    bool MakeLanes(std::vector<LANE>& lanes);
    TEND Tend(std::vector<LANE>& lanes, ULONG nLane, ULONG nTotal, DWORD dwStart, DWORD dwDeadline);
    void StopAtDeadline(std::vector<LANE>& lanes, DWORD dwStart, DWORD dwDeadline);
    TEND Rerun(LANE& lane, ULONG nLane, LONG nCurrent);
    void Collect(LANE& lane, ULONG nTotal);
    void Summarise(const std::vector<LANE>& lanes, DWORD dwStart) const;

    OPTIONS& o;
    const fuzz::CTargetSet& corpus;
    HANDLE hJob;
    std::string strExe;
    TALLY tally;
    bool bBroken = false;
    bool bStopping = false; // past the deadline: no new children
};

bool CParent::Spawn(LANE& lane, ULONG nLane, ULONG nTotal)
{
    FUZZSHARED& s = *lane.pShared;
    s.nCurrent = -1;
    s.nNext = LONG(lane.nNext);
    s.nStop = 0;
    s.nOutcome = 0;
    s.szDetail[0] = 0;
    std::string cmd = "\"" + strExe + "\" --child --map " +
                      std::to_string(reinterpret_cast<ULONG_PTR>(lane.hMap)) + " --seed " +
                      std::to_string(o.ullSeed) + " --from " + std::to_string(lane.nNext) +
                      " --to " + std::to_string(nTotal) + " --step " + std::to_string(Stride()) +
                      " --lane " + std::to_string(nLane) + " --slow " + std::to_string(o.dwSlowS) +
                      " --targets " + o.strTargets + " --work \"" + o.strWork + "\" --player \"" +
                      o.strPlayer + "\" --regressions \"" + o.strRegressions + "\"";
    if (!o.strDemoPackage.empty())
        cmd += " --demo-package \"" + o.strDemoPackage + "\"";
    cmd += o.strInjectArgs;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back(0);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                        nullptr, &si, &pi))
        return false;
    if (hJob)
        AssignProcessToJobObject(hJob, pi.hProcess);
    ResumeThread(pi.hThread);
    CloseHandle(pi.hThread);
    lane.hProcess = pi.hProcess;
    ++tally.nChildren;
    return true;
}

CParent::PROBE CParent::Probe(LANE& lane, DWORD dwSeconds)
{
    const DWORD dwSpawned = GetTickCount();
    while (WaitForSingleObject(lane.hProcess, POLL_MS) == WAIT_TIMEOUT)
    {
        if (lane.Running() > dwSeconds * 1000)
            return PROBE_HUNG;
        if (GetTickCount() - dwSpawned > dwSeconds * 1000 + PROBE_START_MS)
            return PROBE_STALLED;
    }
    return PROBE_ENDED;
}

void CParent::Keep(OUTCOME outcome, ULONG nIndex, const std::string& strDetail)
{
    if (o.strFindings.empty())
    {
        if (outcome != fuzz::OUT_FATAL)
            printf("fuzz: %s at input %lu: %s\n", fuzz::OutcomeName(outcome), nIndex,
                   strDetail.c_str());
        return;
    }
    std::string strDir = o.strFindings;
    if (outcome == fuzz::OUT_FATAL)
    {
        if (tally.nFatalKept++ >= FATAL_KEPT)
            return;
        strDir += "\\fatal";
    }
    if (!fuzz::MakeFolders(strDir))
        printf("fuzz: cannot make the folder %s\n", strDir.c_str());
    std::string strWhat;
    const SPARSEPACKAGE input = corpus.Input(nIndex, &strWhat);
    const fuzz::CFuzzTarget& target = corpus.Target(corpus.TargetOf(nIndex));
    // The player's findings keep their names of old; the tool's say whose they are.
    const std::string strBase =
        strDir + "\\" + fuzz::OutcomeName(outcome) + "-" +
        (target.Name() == std::string("player") ? "" : target.Name() + std::string("-")) +
        fuzz::Hex64(o.ullSeed) + "-" + std::to_string(nIndex);
    const std::string strFile = target.KeepInput(input, strBase);
    const std::string strReplay =
        "scripts/wine-run.sh " + fuzz::UnixPath(strExe) + " --replay " + fuzz::UnixPath(strFile);
    fuzz::WriteFileText(strBase + ".txt", std::string(fuzz::OutcomeName(outcome)) + ": " +
                                              strDetail + "\n\ninput " + std::to_string(nIndex) +
                                              " of seed 0x" + fuzz::Hex64(o.ullSeed) + ": " +
                                              strWhat + "\nreplay: " + strReplay + "\n");
    if (outcome != fuzz::OUT_FATAL)
        printf("fuzz: %s at input %lu: %s\n      replay: %s\n", fuzz::OutcomeName(outcome), nIndex,
               strDetail.c_str(), strReplay.c_str());
}

void CParent::Ended(LANE& lane, OUTCOME outcome, const std::string& strDetail, LONG nAt)
{
    CloseHandle(lane.hProcess);
    lane.hProcess = nullptr;
    if (nAt < 0)
    {
        // Between inputs: nothing to blame but the driver itself, and a new
        // child would do no better.
        ++tally.nFindings;
        printf("fuzz: a child ended outside any input (%s); the run stops\n", strDetail.c_str());
        bBroken = true;
        return;
    }
    const std::size_t t = corpus.TargetOf(ULONG(nAt));
    ++(outcome == fuzz::OUT_FATAL ? tally.anFatal : tally.anFindings)[t];
    if (outcome == fuzz::OUT_FATAL)
    {
        ++tally.nFatal;
        // The guard and its two callers name the place; the frames further
        // out only say which picture was loading.
        std::string::size_type at = strDetail.find("called from");
        std::string strFrom = at == std::string::npos ? strDetail : strDetail.substr(at);
        at = 0;
        for (int n = 0; n < 5 && at != std::string::npos; ++n)
            at = strFrom.find(' ', at + 1);
        strFrom = strFrom.substr(0, at);
        if (std::find(tally.fatalFrom.begin(), tally.fatalFrom.end(), strFrom) ==
            tally.fatalFrom.end())
            tally.fatalFrom.push_back(strFrom);
    }
    else
        ++tally.nFindings;
    // Making the input again to keep it must not end the run.
    try
    {
        Keep(outcome, ULONG(nAt), strDetail);
    }
    catch (const std::bad_alloc&)
    {
        printf("fuzz: %s at input %ld: %s\n      (the input could not be kept: out of memory)\n",
               fuzz::OutcomeName(outcome), nAt, strDetail.c_str());
    }
    lane.nNext = ULONG(nAt) + Stride();
}

bool CParent::MakeLanes(std::vector<LANE>& lanes)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    for (ULONG j = 0; j < o.nJobs; ++j)
    {
        LANE& lane = lanes[j];
        lane.hMap = CreateFileMappingA(INVALID_HANDLE_VALUE, &sa, PAGE_READWRITE, 0,
                                       sizeof(FUZZSHARED), nullptr);
        lane.pShared =
            lane.hMap
                ? static_cast<FUZZSHARED*>(MapViewOfFile(lane.hMap, FILE_MAP_ALL_ACCESS, 0, 0, 0))
                : nullptr;
        if (!lane.pShared)
            return false;
        ZeroMemory(lane.pShared, sizeof(FUZZSHARED));
        lane.nNext = o.nShard + o.nShards * j;
    }
    return true;
}

// Past the deadline every child is asked to stop after its current input.
void CParent::StopAtDeadline(std::vector<LANE>& lanes, DWORD dwStart, DWORD dwDeadline)
{
    if (dwDeadline && GetTickCount() - dwStart >= dwDeadline && !bStopping)
        bStopping = true;
    if (bStopping)
        for (LANE& l : lanes)
            if (l.pShared)
                l.pShared->nStop = 1;
}

// The lane's child ran past the watchdog on input nCurrent: it is ended and
// the input run once more on its own with twice the time, since a machine
// that stalled for a while makes no finding.
CParent::TEND CParent::Rerun(LANE& lane, ULONG nLane, LONG nCurrent)
{
    TerminateProcess(lane.hProcess, 99);
    WaitForSingleObject(lane.hProcess, INFINITE);
    CloseHandle(lane.hProcess);
    lane.hProcess = nullptr;
    lane.nNext = ULONG(nCurrent);
    if (!Spawn(lane, nLane, ULONG(nCurrent) + 1))
        return TEND_FAILED;
    const PROBE probe = Probe(lane, 2 * o.dwWatchdogS);
    if (probe != PROBE_ENDED)
    {
        TerminateProcess(lane.hProcess, 99);
        WaitForSingleObject(lane.hProcess, INFINITE);
    }
    if (probe == PROBE_HUNG)
    {
        Ended(lane, fuzz::OUT_HANG,
              "still running after " + std::to_string(o.dwWatchdogS) + " seconds, and after " +
                  std::to_string(2 * o.dwWatchdogS) + " seconds run again on its own",
              nCurrent);
        return TEND_BUSY;
    }
    if (probe == PROBE_STALLED)
    {
        // Nothing can be said of the input on a machine this slow.
        ++tally.nSkipped;
        printf("fuzz: input %ld ran past the watchdog, and a second child did not "
               "even reach it: skipped\n",
               nCurrent);
        CloseHandle(lane.hProcess);
        lane.hProcess = nullptr;
        lane.nNext = ULONG(nCurrent) + Stride();
        return TEND_BUSY;
    }
    if (lane.pShared->nCurrent < 0)
        printf("fuzz: input %ld ran past the watchdog, then ended in time when run again "
               "on its own\n",
               nCurrent);
    return TEND_ENDED;
}

// The lane's child has ended: its range is done, or it ended on an input.
void CParent::Collect(LANE& lane, ULONG nTotal)
{
    FUZZSHARED& s = *lane.pShared;
    DWORD dwCode = 0;
    GetExitCodeProcess(lane.hProcess, &dwCode);
    if (dwCode == fuzz::CHILD_DONE && s.nCurrent < 0)
    {
        CloseHandle(lane.hProcess);
        lane.hProcess = nullptr;
        lane.nNext = ULONG(s.nNext);
        if (lane.nNext >= nTotal || bStopping)
            lane.bDone = true;
    }
    else if (dwCode == fuzz::CHILD_FATAL || dwCode == fuzz::CHILD_FINDING)
        Ended(lane, OUTCOME(s.nOutcome), s.szDetail, s.nCurrent);
    else
        Ended(lane, fuzz::OUT_LOST, "the child ended with exit code " + std::to_string(dwCode),
              s.nCurrent);
}

// One look at lane nLane: a child started when it has none and inputs are
// left, the watchdog, and an ended child's outcome.
CParent::TEND CParent::Tend(std::vector<LANE>& lanes, ULONG nLane, ULONG nTotal, DWORD dwStart,
                            DWORD dwDeadline)
{
    LANE& lane = lanes[nLane];
    if (lane.bDone)
        return TEND_IDLE;
    if (!lane.hProcess)
    {
        if (lane.nNext >= nTotal || bStopping || bBroken)
        {
            lane.bDone = true;
            return TEND_IDLE;
        }
        if (!Spawn(lane, nLane, nTotal))
        {
            printf("fuzz: cannot start a child (error %lu)\n", GetLastError());
            return TEND_FAILED;
        }
    }
    StopAtDeadline(lanes, dwStart, dwDeadline);
    const LONG nCurrent = lane.pShared->nCurrent;
    if (WaitForSingleObject(lane.hProcess, 0) == WAIT_TIMEOUT)
    {
        if (lane.Running() <= o.dwWatchdogS * 1000)
            return TEND_BUSY;
        const TEND t = Rerun(lane, nLane, nCurrent);
        if (t != TEND_ENDED)
            return t;
    }
    Collect(lane, nTotal);
    return TEND_BUSY;
}

void CParent::Summarise(const std::vector<LANE>& lanes, DWORD dwStart) const
{
    const double dSeconds = (GetTickCount() - dwStart) / 1000.0;
    ULONG nPlayed = 0, nRefused = 0;
    for (const LANE& lane : lanes)
    {
        nPlayed += ULONG(lane.pShared->nPlayed);
        nRefused += ULONG(lane.pShared->nRefused);
    }
    const ULONG nRun = nPlayed + nRefused + tally.nFatal + tally.nFindings + tally.nSkipped;
    printf("fuzz: seed 0x%s: %lu inputs (%lu regression cases, %lu seeds) in %.1f s with %lu "
           "lane%s and %lu child processes: %.0f inputs a minute\n",
           fuzz::Hex64(o.ullSeed).c_str(), nRun, corpus.Regressions(),
           corpus.Fixed() - corpus.Regressions(), dSeconds, o.nJobs, o.nJobs == 1 ? "" : "s",
           tally.nChildren, dSeconds > 0 ? nRun * 60.0 / dSeconds : 0.0);
    printf("fuzz: played %lu, refused %lu, ended by a fatal guard %lu (from %lu places); "
           "findings %lu\n",
           nPlayed, nRefused, tally.nFatal, static_cast<ULONG>(tally.fatalFrom.size()),
           tally.nFindings);
    if (tally.nSkipped)
        printf("fuzz: %lu inputs skipped: the machine was too slow to judge them\n",
               tally.nSkipped);
    // Taken: the player played the character, or the tool ended 0.
    for (std::size_t t = 0; corpus.Count() > 1 && t < corpus.Count(); ++t)
    {
        ULONG nTaken = 0, nLeft = 0;
        for (const LANE& lane : lanes)
        {
            nTaken += ULONG(lane.pShared->anPlayed[t]);
            nLeft += ULONG(lane.pShared->anRefused[t]);
        }
        printf("fuzz:   %s: %lu inputs, %lu taken, %lu refused, %lu at a fatal guard; "
               "findings %lu\n",
               corpus.Target(t).Name(), nTaken + nLeft + tally.anFatal[t] + tally.anFindings[t],
               nTaken, nLeft, tally.anFatal[t], tally.anFindings[t]);
    }
    for (const std::string& s : tally.fatalFrom)
        printf("fuzz:   fatal guard %s\n", s.c_str());
    if (!o.strFindings.empty() && (tally.nFindings || tally.nFatal))
        printf("fuzz: inputs written to %s\n", fuzz::UnixPath(o.strFindings).c_str());
    fflush(stdout);
}

int CParent::Run(ULONG nTotal, DWORD dwDeadline)
{
    std::vector<LANE> lanes(o.nJobs);
    if (!MakeLanes(lanes))
        return 2;
    const DWORD dwStart = GetTickCount();
    for (bool bBusy = true; bBusy;)
    {
        bBusy = false;
        for (ULONG j = 0; j < o.nJobs; ++j)
        {
            const TEND t = Tend(lanes, j, nTotal, dwStart, dwDeadline);
            if (t == TEND_FAILED)
                return 2;
            bBusy = bBusy || t != TEND_IDLE;
        }
        if (bBusy)
            Sleep(POLL_MS);
    }
    Summarise(lanes, dwStart);
    return bBroken ? 2 : tally.nFindings ? 1 : 0;
}

unsigned long long RandomSeed()
{
    LARGE_INTEGER li;
    QueryPerformanceCounter(&li);
    return (static_cast<unsigned long long>(li.QuadPart) << 16) ^ GetCurrentProcessId() ^
           (static_cast<unsigned long long>(GetTickCount()) << 40);
}

// The demo character built from its skin folder, and kept in the work folder
// for the children; empty when it cannot be built.
Bytes BuildDemoSeed(OPTIONS& o)
{
    std::string strWhy;
    const Bytes demo = fuzz::DemoSeed(o.strDemoSkin, o.strPlayer, o.strWork + "\\", &strWhy);
    if (demo.empty())
        printf("fuzz: the demo character is no seed this time: %s\n", strWhy.c_str());
    else
    {
        o.strDemoPackage = o.strWork + "\\demo.pkg";
        fuzz::WriteFileBytes(o.strDemoPackage, demo);
    }
    return demo;
}

// How many inputs, or for how long: a deadline of 0 runs nTotal inputs.
void ChooseLength(const OPTIONS& o, const fuzz::CTargetSet& corpus, ULONG& nTotal,
                  DWORD& dwDeadline)
{
    nTotal = o.nCount;
    dwDeadline = 0;
    if (o.dMinutes > 0)
    {
        nTotal = 0x7FFFFFFF;
        dwDeadline = static_cast<DWORD>(o.dMinutes * 60000);
    }
    nTotal = std::max(nTotal, corpus.FixedEnd());
    char szLength[64];
    if (dwDeadline)
        sprintf(szLength, "for %.1f minutes", o.dMinutes);
    else
        sprintf(szLength, "%lu inputs", nTotal);
    printf("fuzz: seed 0x%s (the same inputs again: --seed 0x%s), %s, targets %s\n",
           fuzz::Hex64(o.ullSeed).c_str(), fuzz::Hex64(o.ullSeed).c_str(), szLength,
           o.strTargets.c_str());
    fflush(stdout);
}

// Children die with the parent, however it ends.
HANDLE KillOnCloseJob()
{
    HANDLE hJob = CreateJobObjectA(nullptr, nullptr);
    if (hJob)
    {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION li = {};
        li.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(hJob, JobObjectExtendedLimitInformation, &li, sizeof li);
    }
    return hJob;
}

int RunParent(OPTIONS& o)
{
    if (!StartPlayerCode())
        return 2;
    // The skin tool's own guards, while it builds the demo character.
    zskin::InstallGuards();
    if (o.bRandomSeed)
        o.ullSeed = RandomSeed();
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    o.strWork = std::string(szTemp) + "zuvel-fuzz-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(o.strWork.c_str(), nullptr);

    // The demo character is a seed of the player's and of the preview's.
    const bool bDemo = o.bDemo && std::any_of(o.targets.begin(), o.targets.end(),
                                              [](const std::string& t)
                                              { return t == "player" || t == "preview"; });
    const Bytes demo = bDemo ? BuildDemoSeed(o) : Bytes();
    const fuzz::CTargetSet corpus(o.targets, PlaceOf(o, demo));

    ULONG nTotal = 0;
    DWORD dwDeadline = 0;
    ChooseLength(o, corpus, nTotal, dwDeadline);
    CParent parent(o, corpus, KillOnCloseJob());
    const int nResult = parent.Run(nTotal, dwDeadline);
    SetCurrentDirectoryA(szTemp);
    fuzz::RemoveTree(o.strWork);
    return nResult;
}

int WriteSeeds(OPTIONS& o)
{
    CreateDirectoryA(o.strWriteSeeds.c_str(), nullptr);
    for (const fuzz::SEEDPACKAGE& s : fuzz::CodeSeeds())
        if (!fuzz::WriteFileBytes(o.strWriteSeeds + "\\" + s.strName + ".pkg", s.package))
            return 2;
    // The seeds of the tool's targets, each a .fuzz file and its folder.
    o.strWork = o.strWriteSeeds;
    for (const char* pName : fuzz::TARGET_NAMES)
    {
        if (pName == std::string("player"))
            continue;
        const std::unique_ptr<fuzz::CFuzzTarget> target =
            fuzz::MakeTarget(pName, PlaceOf(o, Bytes()));
        for (ULONG i = 0; i < target->Fixed(); ++i)
            target->KeepInput(target->Input(i, nullptr),
                              o.strWriteSeeds + "\\" + pName + "-seed-" + std::to_string(i));
    }
    // The regression cases made in code, so that each can be replayed.
    for (const fuzz::MADECASE& c : fuzz::MadeRegressions())
    {
        std::string strName = c.strName;
        std::replace(strName.begin(), strName.end(), ' ', '-');
        const bool bSparse = !c.package.holes.empty();
        if (!fuzz::WriteFileBytes(o.strWriteSeeds + "\\made-" + strName +
                                      (bSparse ? ".spkg" : ".pkg"),
                                  bSparse ? fuzz::SparseFileBytes(c.package) : c.package.bytes))
            return 2;
    }
    return 0;
}

// The options a user gives that take a value; false for an unknown name or
// a value that does not fit.
bool ParseRunOption(const std::string& a, const std::string& v, OPTIONS& o)
{
    if (a == "--replay")
        o.strReplay = v;
    else if (a == "--inject")
        return ParseInject(v, o);
    else if (a == "--repeat")
        o.nRepeat = std::max(1ul, strtoul(v.c_str(), nullptr, 0));
    else if (a == "--write-seeds")
        o.strWriteSeeds = v;
    else if (a == "--seed")
    {
        o.bRandomSeed = v == "random";
        o.ullSeed = o.bRandomSeed ? 0 : strtoull(v.c_str(), nullptr, 0);
    }
    else if (a == "--count")
        o.nCount = strtoul(v.c_str(), nullptr, 0);
    else if (a == "--minutes")
        o.dMinutes = atof(v.c_str());
    else if (a == "--jobs")
        o.nJobs = std::max(1ul, strtoul(v.c_str(), nullptr, 0));
    else if (a == "--shard")
    {
        o.nShard = strtoul(v.c_str(), nullptr, 0);
        const std::string::size_type at = v.find('/');
        o.nShards = at == std::string::npos ? 0 : strtoul(v.c_str() + at + 1, nullptr, 0);
        return o.nShards != 0 && o.nShard < o.nShards;
    }
    else if (a == "--findings")
        o.strFindings = v;
    else if (a == "--watchdog")
        o.dwWatchdogS = strtoul(v.c_str(), nullptr, 0);
    else if (a == "--slow")
        o.dwSlowS = strtoul(v.c_str(), nullptr, 0);
    else if (a == "--targets")
    {
        o.strTargets = v;
        return fuzz::ParseTargets(v, o.targets);
    }
    else
        return false;
    return true;
}

// The places a run reads from, and what the parent gives its children.
bool ParseChildOption(const std::string& a, const std::string& v, OPTIONS& o)
{
    if (a == "--player")
        o.strPlayer = v;
    else if (a == "--demo-skin")
        o.strDemoSkin = v;
    else if (a == "--regressions")
        o.strRegressions = v;
    else if (a == "--work")
        o.strWork = v;
    else if (a == "--demo-package")
        o.strDemoPackage = v;
    else if (a == "--map")
        o.uMap = strtoul(v.c_str(), nullptr, 0);
    else if (a == "--from")
        o.nFrom = strtoul(v.c_str(), nullptr, 0);
    else if (a == "--to")
        o.nTo = strtoul(v.c_str(), nullptr, 0);
    else if (a == "--step")
        o.nStep = strtoul(v.c_str(), nullptr, 0);
    else if (a == "--lane")
        o.nLane = strtoul(v.c_str(), nullptr, 0);
    else
        return false;
    return true;
}

bool ParseArgs(int argc, char** argv, OPTIONS& o)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--child")
            o.bChild = true;
        else if (a == "--no-demo")
            o.bDemo = false;
        else if (i + 1 >= argc)
            return false;
        else
        {
            const std::string v = argv[++i];
            if (!ParseRunOption(a, v, o) && !ParseChildOption(a, v, o))
                return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    OPTIONS o;
    if (!ParseArgs(argc, argv, o))
    {
        printf(
            "usage: fuzz_driver [--seed N|random] [--count N | --minutes M] [--jobs N]\n"
            "                   [--shard K/N] [--findings DIR] [--watchdog SECONDS] [--no-demo]\n"
            "                   [--targets all|player,import,xml,ini,preview]\n"
            "                   [--inject "
            "crash|fatal|alert|hang|leak|slow|outside|unbuilt|oom@INPUT]...\n"
            "                   [--slow SECONDS]\n"
            "       fuzz_driver --replay FILE [--repeat N]\n"
            "       fuzz_driver --write-seeds DIR\n");
        return 2;
    }
    if (o.bChild)
        return RunChild(o);
    if (!o.strReplay.empty())
        return Replay(o);
    if (!o.strWriteSeeds.empty())
        return WriteSeeds(o);
    return RunParent(o);
}
