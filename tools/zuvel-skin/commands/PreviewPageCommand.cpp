#include "PreviewPageCommand.h"

#include "CharacterView.h"
#include "CommandArgs.h"
#include "InfoCommand.h"
#include "Paths.h"
#include "PreviewPage.h"
#include "SkinBuild.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace zskin
{

namespace
{

const char* const PAGE_HELP =
    "usage: zuvel-skin preview SKIN_DIR|CHARACTER.exe -o PAGE.html [--key RRGGBB]\n"
    "                          [--player zuvel.exe]\n"
    "\n"
    "Writes one page that needs nothing beside it: every picture animated at its\n"
    "frame delay on a checkerboard with its outline, what it does in words, the\n"
    "hand-overs and Next choices drawn as a graph (a picture per node, arrows with\n"
    "their weights) and the menu as the player draws it. A skin folder is built\n"
    "first (errors are printed, and the page shows what could be packed).\n";

bool EndsWithPage(const std::string& s)
{
    std::string lower = s;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    auto ends = [&](const std::string& e) {
        return lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
    };
    return ends(".html") || ends(".htm");
}

} // namespace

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
