#include "Play.h"

#include "ConsoleStop.h"
#include "Paths.h"

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace zskin
{

namespace
{

class CHandle
{
public:
    explicit CHandle(HANDLE h = nullptr) : h(h) {}
    ~CHandle()
    {
        if (h)
            CloseHandle(h);
    }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    HANDLE h;
};

// Each file of the folder by name, with its time and size: any difference
// is a change.
using SNAPSHOT = std::map<std::wstring, std::pair<long long, std::uintmax_t>>;

SNAPSHOT Snapshot(const std::string& strDir)
{
    SNAPSHOT s;
    std::error_code ec;
    for (fs::directory_iterator it(PathOf(strDir), ec), end; !ec && it != end; it.increment(ec))
    {
        std::error_code ec2;
        const auto t = it->last_write_time(ec2).time_since_epoch().count();
        const std::uintmax_t n = it->is_regular_file(ec2) ? it->file_size(ec2) : 0;
        s[it->path().filename().wstring()] = {static_cast<long long>(t), n};
    }
    return s;
}

const char* const TEMP_PREFIX = "zuvel-skin-play-";

// The temporary characters, one a build: the running one's file cannot be
// written while it plays.
std::string TempCharacter(int nBuild)
{
    return TempFolder() + TEMP_PREFIX + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(nBuild) + ".exe";
}

// A tool that was killed could not delete its characters: those of tools
// no longer running go now.
void RemoveStaleCharacters()
{
    std::error_code ec;
    const std::string strPrefix = TEMP_PREFIX;
    for (fs::directory_iterator it(PathOf(TempFolder()), ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = Utf8(it->path().filename());
        if (name.compare(0, strPrefix.size(), strPrefix) != 0)
            continue;
        const DWORD dwPid = std::strtoul(name.c_str() + strPrefix.size(), nullptr, 10);
        HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, dwPid);
        const bool bRunning = h && WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
        if (h)
            CloseHandle(h);
        if (!bRunning)
            DeleteFileW(it->path().c_str());
    }
}

// The running character, its file, and the job that ends it with the tool.
class CCharacterRun
{
public:
    CCharacterRun() : job(CreateJobObjectW(nullptr, nullptr))
    {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (job.h)
            SetInformationJobObject(job.h, JobObjectExtendedLimitInformation, &limits,
                                    sizeof limits);
    }
    ~CCharacterRun() { Stop(); }

    bool Start(const std::string& strExe, const std::string& strDir)
    {
        STARTUPINFOW si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi = {};
        std::wstring cmd = L"\"" + PathOf(strExe).wstring() + L"\"";
        // Suspended until it is in the job, so not even its first moment
        // runs outside it.
        if (!CreateProcessW(PathOf(strExe).c_str(), &cmd[0], nullptr, nullptr, FALSE,
                            CREATE_SUSPENDED, nullptr, PathOf(strDir).c_str(), &si, &pi))
            return false;
        if (job.h)
            AssignProcessToJobObject(job.h, pi.hProcess);
        ResumeThread(pi.hThread);
        CloseHandle(pi.hThread);
        process.reset(new CHandle(pi.hProcess));
        strFile = strExe;
        return true;
    }

    void Stop()
    {
        if (process)
        {
            TerminateProcess(process->h, 0);
            WaitForSingleObject(process->h, 5000);
            process.reset();
        }
        if (!strFile.empty())
            DeleteFileW(LongPath(strFile).c_str());
        strFile.clear();
    }

    HANDLE Process() const { return process ? process->h : nullptr; }

private:
    CHandle job;
    std::unique_ptr<CHandle> process;
    std::string strFile;
};

// One build into a temporary character; true when it may play.
bool BuildOnce(const BUILDOPTIONS& base, int nBuild, std::string& strExe, std::ostream& err)
{
    BUILDOPTIONS o = base;
    o.strOut = TempCharacter(nBuild);
    o.bForce = false;
    const BUILDRESULT r = BuildSkin(o);
    r.report.Print(err);
    if (!r.bWritten)
    {
        err << "zuvel-skin: " << Shown(o.strSkinDir) << " not built: " << r.report.Errors()
            << " error" << (r.report.Errors() == 1 ? "" : "s") << "\n";
        return false;
    }
    strExe = o.strOut;
    return true;
}

} // namespace

int PlaySkin(const BUILDOPTIONS& o, bool bWatch, std::ostream& out, std::ostream& err)
{
    // Ctrl+C, Ctrl+Break and a close wake the loop, which ends the character;
    // declared first, so a close waits until the character has gone.
    CConsoleStop stop;
    RemoveStaleCharacters();
    CCharacterRun run;
    int nBuild = 0;
    SNAPSHOT seen = Snapshot(o.strSkinDir);
    auto play = [&]
    {
        std::string strExe;
        if (!BuildOnce(o, ++nBuild, strExe, err))
            return false;
        run.Stop();
        if (!run.Start(strExe, o.strSkinDir))
        {
            err << "zuvel-skin: the character cannot be started: "
                << SystemReason(GetLastError()) << "\n";
            DeleteFileW(LongPath(strExe).c_str());
            return false;
        }
        out << "playing " << Shown(o.strSkinDir) << " (build " << nBuild << ")"
            << (bWatch ? ", watching its files" : "") << "; Ctrl+C ends it\n"
            << std::flush;
        return true;
    };
    if (!play() && !bWatch)
        return 1;
    if (bWatch && !run.Process())
        out << "zuvel-skin: waiting for a change in " << Shown(o.strSkinDir) << "\n" << std::flush;

    for (;;)
    {
        HANDLE handles[2] = {stop.Event(), run.Process()};
        const DWORD dwWait =
            WaitForMultipleObjects(handles[1] ? 2 : 1, handles, FALSE, bWatch ? WATCH_POLL_MS : INFINITE);
        if (dwWait == WAIT_OBJECT_0)
            break;
        if (dwWait == WAIT_OBJECT_0 + 1)
        {
            out << "the character ended\n";
            run.Stop();
            return 0;
        }
        SNAPSHOT now = Snapshot(o.strSkinDir);
        if (now == seen)
            continue;
        // An editor writes a file in steps: build once it has held still
        // for one look.
        Sleep(WATCH_POLL_MS);
        SNAPSHOT settled = Snapshot(o.strSkinDir);
        if (settled != now)
            continue;
        seen = settled;
        out << "a file of " << Shown(o.strSkinDir) << " changed: building again\n" << std::flush;
        if (!play() && run.Process())
            out << "the last good character goes on playing\n" << std::flush;
    }
    run.Stop();
    out << "the character ended\n";
    return 0;
}

} // namespace zskin
