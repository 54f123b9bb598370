#include "BuildCommand.h"

#include "CommandArgs.h"
#include "CommandOutput.h"
#include "Paths.h"
#include "SkinBuild.h"

#include <io.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace zskin
{

namespace
{

const char* const BUILD_HELP =
    "usage: zuvel-skin build SKIN_DIR -o CHARACTER.exe [--player zuvel.exe] [--key RRGGBB]\n"
    "                        [--force] [--quiet]\n"
    "\n"
    "Makes a character: the player with the skin folder packed onto it. The folder\n"
    "holds main.conf, menu.conf when main.conf says Menu=\"Menu.conf\", and one image\n"
    "per picture named after the picture (walk: walk.png or walk.gif). A PNG is a\n"
    "strip of frames side by side whose alpha (128 and up) is the character; a GIF's\n"
    "frames become the strip.\n"
    "\n"
    "Everything the player would refuse or get wrong is an error, with the file and\n"
    "line; what it would ignore is a warning. The character is written only when\n"
    "there is no error.\n"
    "\n"
    "  -o FILE         the character to write\n"
    "  --player FILE   the player to pack onto (default: zuvel.exe beside the tool)\n"
    "  --key RRGGBB    for opaque images: pixels of this colour are not the character\n"
    "  --force         write the character even with errors, to see what the player does\n"
    "  --quiet         print nothing but errors\n";

} // namespace

int Build(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ARGS a = Parse(args, {"-o", "--player", "--key"}, {"--force", "--quiet", "--help"});
    if (a.flags.count("--help"))
        return out << BUILD_HELP, 0;
    if (!a.strError.empty())
        return Usage(err, "build", a.strError);
    if (a.positional.size() != 1 || !a.values.count("-o"))
        return Usage(err, "build", "build takes one skin folder and -o CHARACTER.exe");
    BUILDOPTIONS o;
    std::string strError;
    if (!BuildOptions(a, o, strError))
        return Usage(err, "build", strError);
    o.strOut = a.values.at("-o");
    if (!OutputWritable(o.strOut, err))
        return 1;
    o.bForce = a.flags.count("--force") != 0;
    const bool bQuiet = a.flags.count("--quiet") != 0;
    // A progress line only where someone watches it.
    if (!bQuiet && _isatty(_fileno(stderr)))
        o.pProgress = &err;

    const BUILDRESULT r = BuildSkin(o);
    PrintReport(r.report, err, bQuiet);
    if (!r.bWritten)
    {
        err << "zuvel-skin: " << Shown(o.strOut) << " not written: ";
        Summary(r.report, err);
        return 1;
    }
    if (r.report.Errors())
    {
        err << "zuvel-skin: " << Shown(o.strOut) << " written anyway (--force): the player "
            << (r.view.bStarts ? "starts it" : "would end at once, showing nothing") << "\n";
        return 1;
    }
    if (!bQuiet)
    {
        std::error_code ec;
        out << Shown(o.strOut) << ": " << r.view.pictures.size() << " picture"
            << (r.view.pictures.size() == 1 ? "" : "s") << ", "
            << fs::file_size(PathOf(o.strOut), ec) << " bytes, "
            << (r.strIconFrom.empty() ? "the player's icon" : "its icon from " + r.strIconFrom)
            << "; ";
        Summary(r.report, out);
    }
    return 0;
}

} // namespace zskin
