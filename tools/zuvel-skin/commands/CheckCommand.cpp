#include "CheckCommand.h"

#include "CommandArgs.h"
#include "CommandOutput.h"
#include "Paths.h"
#include "SkinBuild.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace zskin
{

namespace
{

const char* const CHECK_HELP =
    "usage: zuvel-skin check SKIN_DIR [--player zuvel.exe] [--key RRGGBB] [--quiet]\n"
    "       zuvel-skin check SKIN_DIR --run MINUTES [--seed N]\n"
    "\n"
    "Judges a skin folder as build does, the player's own code reading the character\n"
    "at the end, and writes nothing: errors and warnings with their file and line.\n"
    "Exit code 1 when build would refuse it.\n"
    "With --run it then plays the character for MINUTES on a model desktop in memory\n"
    "(two monitors, windows that move and close, a hand that drags and throws; the\n"
    "same --seed plays the same run) and names, with the time, what an author would\n"
    "want to know: pictures nothing leads to, choices that can never be taken, loops\n"
    "never left, feet that jump, a character off every monitor, a climb or hang\n"
    "without a way down; and in notes, with their odds, what chance left undrawn.\n";

} // namespace

int CheckFolder(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ARGS a = Parse(args, {"--player", "--key"}, {"--help", "--quiet"});
    if (a.flags.count("--help"))
        return out << CHECK_HELP, 0;
    if (!a.strError.empty())
        return Usage(err, "check", a.strError);
    if (a.positional.size() != 1)
        return Usage(err, "check", "check takes one skin folder");
    BUILDOPTIONS o;
    std::string strError;
    if (!BuildOptions(a, o, strError))
        return Usage(err, "check", strError);
    o.strOut = TempExe("check");
    const BUILDRESULT r = BuildSkin(o);
    std::error_code ec;
    fs::remove(PathOf(o.strOut), ec);
    PrintReport(r.report, err, a.flags.count("--quiet") != 0);
    out << Shown(o.strSkinDir) << ": ";
    Summary(r.report, out);
    return r.report.Errors() ? 1 : 0;
}

} // namespace zskin
