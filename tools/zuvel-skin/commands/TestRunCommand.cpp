#include "TestRunCommand.h"

#include "CharacterView.h"
#include "CommandArgs.h"
#include "Paths.h"
#include "SkinBuild.h"
#include "TestRun.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace zskin
{

namespace
{

const char* const CHECK_HELP =
    "usage: zuvel-skin check SKIN_DIR [--run MINUTES] [--seed N] [--player zuvel.exe]\n"
    "                        [--key RRGGBB]\n"
    "\n"
    "Judges the skin folder as build does, and writes nothing. With --run it also\n"
    "plays the character for MINUTES on a model desktop in memory, with the player's\n"
    "own steps and no window, many minutes in a second: two monitors (1024x768 and\n"
    "800x600 beside it), four windows that now and then move, close and open again,\n"
    "and a hand on the mouse that wanders, comes near the character, drags it and\n"
    "sometimes throws it; the menu's walk item sets a standing character walking\n"
    "within half a minute and stops it every five to ten minutes. The same seed\n"
    "(--seed, 1 unless given) plays the same run.\n"
    "\n"
    "It tells, with the pictures' names and the time in the run: pictures nothing\n"
    "leads to; Next choices that can never be taken; hand-over loops the character\n"
    "never leaves; a switch that moves the feet by more than 4 pixels; a picture\n"
    "that no monitor shows for 2 seconds or more; a climb or hang with no way down;\n"
    "a fall without a fall picture, and a fall picture that hands over in mid-air.\n"
    "Without any it says \"no findings\". What chance left out, a picture that can\n"
    "come but did not or a choice not taken, is a note with its odds. The exit code\n"
    "is 1 for errors or findings, never for notes.\n";

bool ReadNumber(const std::string& s, double dMax, double& d)
{
    char* pEnd = nullptr;
    d = std::strtod(s.c_str(), &pEnd);
    return !s.empty() && *pEnd == 0 && d > 0 && d <= dMax;
}

void Counts(const CReport& report, std::ostream& out)
{
    out << report.Errors() << " error" << (report.Errors() == 1 ? "" : "s") << ", "
        << report.Warnings() << " warning" << (report.Warnings() == 1 ? "" : "s") << "\n";
}

} // namespace

int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ARGS a = Parse(args, {"--run", "--seed", "--player", "--key"}, {"--help"});
    if (a.flags.count("--help"))
        return out << CHECK_HELP, 0;
    if (!a.strError.empty())
        return Usage(err, "check", a.strError);
    std::error_code ec;
    if (a.positional.size() != 1 || !fs::is_directory(PathOf(a.positional[0]), ec))
        return Usage(err, "check", "check takes one skin folder");
    RUNOPTIONS run;
    if (a.values.count("--run") && !ReadNumber(a.values.at("--run"), 24 * 60, run.dMinutes))
        return Usage(err, "check", "--run takes the minutes to play, a number above 0 up to 1440");
    double dSeed = 1;
    if (a.values.count("--seed") && !ReadNumber(a.values.at("--seed"), 4294967295.0, dSeed))
        return Usage(err, "check", "--seed takes a whole number from 1 to 4294967295");
    run.dwSeed = static_cast<unsigned long>(dSeed);
    BUILDOPTIONS o;
    std::string strError;
    if (!BuildOptions(a, o, strError))
        return Usage(err, "check", strError);

    const BUILDRESULT r = BuildForView(o);
    r.report.Print(err);
    const std::string strSkin = Shown(a.positional[0]);
    if (r.report.Errors() || !r.view.bStarts)
    {
        err << "zuvel-skin: " << strSkin << ": " << (a.values.count("--run") ? "not played: " : "");
        Counts(r.report, err);
        return 1;
    }
    if (!a.values.count("--run"))
    {
        out << strSkin << ": the player starts it; ";
        Counts(r.report, out);
        return 0;
    }
    const RUNREPORT report = RunCharacter(r.view, run);
    out << strSkin << ": " << report.strSummary << "\n";
    for (const std::string& s : report.findings)
        out << "  " << s << "\n";
    for (const std::string& s : report.notes)
        out << "  note: " << s << "\n";
    if (report.findings.empty())
        out << "  no findings\n";
    return report.findings.empty() ? 0 : 1;
}

bool WantsTestRun(const std::vector<std::string>& args)
{
    for (std::size_t i = 1; i < args.size(); ++i)
        if (args[i] == "--run" || args[i] == "--seed")
            return true;
    return false;
}

} // namespace zskin
