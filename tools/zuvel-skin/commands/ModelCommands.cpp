#include "ModelCommands.h"

#include "CharacterView.h"
#include "CommandArgs.h"
#include "Commands.h"
#include "Paths.h"
#include "PreviewPage.h"
#include "SkinBuild.h"
#include "TestRun.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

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

const char* const PAGE_HELP =
    "usage: zuvel-skin preview SKIN_DIR|CHARACTER.exe -o PAGE.html [--key RRGGBB]\n"
    "                          [--player zuvel.exe]\n"
    "\n"
    "Writes one page that needs nothing beside it: every picture animated at its\n"
    "frame delay on a checkerboard with its outline, what it does in words, the\n"
    "hand-overs and Next choices drawn as a graph (a picture per node, arrows with\n"
    "their weights) and the menu as the player draws it. A skin folder is built\n"
    "first (errors are printed, and the page shows what could be packed).\n";

// The folder built into a character beside the temporary files and read
// back as the player reads it; the character is removed again.
BUILDRESULT BuildForView(BUILDOPTIONS o)
{
    o.strOut = TempExe("check");
    o.bForce = true;
    BUILDRESULT r = BuildSkin(o);
    std::error_code ec;
    fs::remove(PathOf(o.strOut), ec);
    return r;
}

bool ReadNumber(const std::string& s, double dMax, double& d)
{
    char* pEnd = nullptr;
    d = std::strtod(s.c_str(), &pEnd);
    return !s.empty() && *pEnd == 0 && d > 0 && d <= dMax;
}

bool EndsWithPage(const std::string& s)
{
    std::string lower = s;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    auto ends = [&](const std::string& e) {
        return lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
    };
    return ends(".html") || ends(".htm");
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

bool WantsPreviewPage(const std::vector<std::string>& args)
{
    for (std::size_t i = 1; i + 1 < args.size(); ++i)
        if (args[i] == "-o")
            return EndsWithPage(args[i + 1]);
    return false;
}

int PreviewPage(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ARGS a = Parse(args, {"-o", "--player", "--key"}, {"--help"});
    if (a.flags.count("--help"))
        return out << PAGE_HELP, 0;
    if (!a.strError.empty())
        return Usage(err, "preview", a.strError);
    if (a.positional.size() != 1 || !a.values.count("-o"))
        return Usage(err, "preview", "preview takes a skin folder or a character and -o PAGE.html");
    CHARACTERVIEW view;
    int nResult = 0;
    std::error_code ec;
    const fs::path in = PathOf(a.positional[0]);
    if (fs::is_directory(in, ec))
    {
        BUILDOPTIONS o;
        std::string strError;
        if (!BuildOptions(a, o, strError))
            return Usage(err, "preview", strError);
        const BUILDRESULT r = BuildForView(o);
        r.report.Print(err);
        view = r.view;
        nResult = r.report.Errors() ? 1 : 0;
    }
    else
    {
        view = ReadCharacter(a.positional[0]);
        if (!view.bPackage)
        {
            err << Shown(a.positional[0]) << ": error: " << view.strProblem << "\n";
            return 1;
        }
    }
    PAGEWORDS words;
    words.strTitle =
        Utf8(fs::absolute(in, ec).lexically_normal().filename()) + " — zuvel-skin preview";
    if (words.strTitle.compare(0, 1, " ") == 0)
        words.strTitle = Shown(a.positional[0]) + words.strTitle;
    words.strDesktop = InfoDesktop(view);
    words.strLiving = InfoLiving(view);
    for (const PICTUREVIEW& p : view.pictures)
        words.behaviours.push_back(InfoBehaviour(p, view));
    const std::string strPage = PreviewPageHtml(view, words);
    std::string strReason;
    const std::string strOut = a.values.at("-o");
    if (!WriteFileBytes(strOut, std::vector<std::uint8_t>(strPage.begin(), strPage.end()),
                        &strReason))
    {
        err << Shown(strOut) << ": error: cannot be written: " << strReason << "\n";
        return 1;
    }
    out << Shown(strOut) << ": " << view.pictures.size() << " picture"
        << (view.pictures.size() == 1 ? "" : "s") << ", " << strPage.size() << " bytes\n";
    return nResult;
}

} // namespace zskin
