#include "PreviewCommand.h"

#include "CharacterView.h"
#include "CommandArgs.h"
#include "Image.h"
#include "Paths.h"
#include "Sheet.h"
#include "SkinBuild.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace zskin
{

namespace
{

const char* const PREVIEW_HELP =
    "usage: zuvel-skin preview SKIN_DIR|CHARACTER.exe -o SHEET.png [--key RRGGBB]\n"
    "                          [--player zuvel.exe]\n"
    "\n"
    "Draws a contact sheet: one row per picture with its name, every frame on a\n"
    "checkerboard with its outline marked around it. A skin folder is built first\n"
    "(errors are printed, and the sheet shows what could be packed).\n";

} // namespace

int Preview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ARGS a = Parse(args, {"-o", "--player", "--key"}, {"--help"});
    if (a.flags.count("--help"))
        return out << PREVIEW_HELP, 0;
    if (!a.strError.empty())
        return Usage(err, "preview", a.strError);
    if (a.positional.size() != 1 || !a.values.count("-o"))
        return Usage(err, "preview", "preview takes a skin folder or a character and -o FILE");
    if (!OutputWritable(a.values.at("-o"), err))
        return 1;
    CHARACTERVIEW view;
    int nResult = 0;
    std::error_code ec;
    if (fs::is_directory(PathOf(a.positional[0]), ec))
    {
        BUILDOPTIONS o;
        std::string strError;
        if (!BuildOptions(a, o, strError))
            return Usage(err, "preview", strError);
        o.strOut = TempExe("preview");
        o.bForce = true;
        const BUILDRESULT r = BuildSkin(o);
        r.report.Print(err);
        fs::remove(PathOf(o.strOut), ec);
        view = r.view;
        nResult = r.report.Errors() ? 1 : 0;
    }
    else
    {
        if (!CharacterFileThere(a.positional[0], err))
            return 1;
        view = ReadCharacter(a.positional[0]);
        if (!view.bPackage)
        {
            err << Shown(a.positional[0]) << ": error: " << Printable(view.strProblem) << "\n";
            return 1;
        }
    }
    std::string strError;
    const std::string strSheet = a.values.at("-o");
    if (!WritePng(strSheet, DrawContactSheet(view), strError))
    {
        err << Shown(strSheet) << ": error: " << strError << "\n";
        return 1;
    }
    out << Shown(strSheet) << ": " << view.pictures.size() << " picture"
        << (view.pictures.size() == 1 ? "" : "s") << "\n";
    return nResult;
}

} // namespace zskin
