#include "CommandArgs.h"

#include "Paths.h"
#include "SkinBuild.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace zskin
{

ARGS Parse(const std::vector<std::string>& args, const std::set<std::string>& withValue,
           const std::set<std::string>& alone)
{
    ARGS a;
    for (std::size_t i = 1; i < args.size(); ++i)
    {
        const std::string& s = args[i];
        if (withValue.count(s))
        {
            if (i + 1 >= args.size())
                a.strError = s + " needs a value";
            else
                a.values[s] = args[++i];
        }
        else if (alone.count(s))
            a.flags.insert(s);
        else if (s.size() > 1 && s[0] == '-')
            a.strError = "unknown option " + s;
        else
            a.positional.push_back(s);
    }
    return a;
}

// One line for what is wrong: the help is a call away, and a screenful of it
// would push the line out of sight.
int Usage(std::ostream& err, const char* pCommand, const std::string& strError)
{
    err << "zuvel-skin: " << strError << "; zuvel-skin " << pCommand << " --help tells more\n";
    return 2;
}

bool ParseKey(const std::string& s, std::uint32_t& key)
{
    std::string hex = s;
    if (!hex.empty() && hex[0] == '#')
        hex.erase(0, 1);
    if (hex.size() != 6 || !std::all_of(hex.begin(), hex.end(), ::isxdigit))
        return false;
    key = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
    return true;
}

bool BuildOptions(const ARGS& a, BUILDOPTIONS& o, std::string& strError)
{
    o.strSkinDir = a.positional[0];
    o.strPlayer = a.values.count("--player") ? a.values.at("--player") : DefaultPlayer();
    if (a.values.count("--key"))
    {
        if (!ParseKey(a.values.at("--key"), o.key))
        {
            strError = "--key takes a colour as RRGGBB, for example FF00FF";
            return false;
        }
        o.bKey = true;
    }
    return true;
}

std::string TempExe(const char* pWhat)
{
    return TempFolder() + "zuvel-skin-" + pWhat + "-" + std::to_string(GetCurrentProcessId()) +
           ".exe";
}

namespace
{

// Why a file named by -o cannot be written, before any work is done for it;
// empty when it can. The system's own reason for a folder that takes no
// files ("file not found" in /proc) would name the wrong thing.
std::string OutputProblem(const std::string& strOut)
{
    std::error_code ec;
    const fs::path out = fs::absolute(PathOf(strOut), ec);
    if (fs::is_directory(out, ec))
        return "is a folder; -o names the file to write, for example " +
               Shown(PathOf(strOut) / "CHARACTER.exe");
    if (fs::exists(out, ec))
        return std::string();
    // The nearest folder that is there: build makes the rest.
    fs::path dir = out.parent_path();
    while (!dir.empty() && !fs::exists(dir, ec) && dir != dir.parent_path())
        dir = dir.parent_path();
    if (!fs::is_directory(dir, ec))
        return "cannot be written: " + Shown(dir) + " is a file, not a folder";
    const fs::path probe = dir / PathOf(".zuvel-skin-probe-" + std::to_string(GetCurrentProcessId()));
    HANDLE h = CreateFileW(LongPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "cannot be written: the folder " + Shown(dir) +
               " takes no new files (the system says: " + SystemReason(GetLastError()) + ")";
    CloseHandle(h);
    return std::string();
}

} // namespace

bool OutputWritable(const std::string& strOut, std::ostream& err)
{
    const std::string strProblem = OutputProblem(strOut);
    if (strProblem.empty())
        return true;
    err << Shown(strOut) << ": error: " << strProblem << "\n";
    return false;
}

bool CharacterFileThere(const std::string& strExe, std::ostream& err)
{
    std::error_code ec;
    const fs::path p = PathOf(strExe);
    if (!fs::exists(p, ec))
        err << Shown(strExe) << ": error: does not exist\n";
    else if (fs::is_directory(p, ec))
        err << Shown(strExe) << ": error: is a folder; give a character file (CHARACTER.exe)\n";
    else
        return true;
    return false;
}

std::string DefaultPlayer()
{
    wchar_t sz[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, sz, MAX_PATH);
    if (!n || n >= MAX_PATH)
        return "zuvel.exe";
    return Utf8(fs::path(std::wstring(sz, n)).parent_path() / "zuvel.exe");
}

BUILDRESULT BuildForView(BUILDOPTIONS o)
{
    o.strOut = TempExe("check");
    o.bForce = true;
    BUILDRESULT r = BuildSkin(o);
    std::error_code ec;
    fs::remove(PathOf(o.strOut), ec);
    return r;
}

} // namespace zskin
