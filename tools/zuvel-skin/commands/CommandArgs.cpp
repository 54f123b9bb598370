#include "CommandArgs.h"

#include "Commands.h"
#include "Paths.h"
#include "SkinBuild.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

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

} // namespace zskin
