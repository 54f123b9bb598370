#include "Commands.h"

#include "BuildCommand.h"
#include "CheckCommand.h"
#include "CommandArgs.h"
#include "CommandOutput.h"
#include "Guard.h"
#include "Importer.h"
#include "InfoCommand.h"
#include "InitCommand.h"
#include "Paths.h"
#include "PlayCommand.h"
#include "PreviewCommand.h"
#include "PreviewPageCommand.h"
#include "TestRunCommand.h"
#include "UnpackCommand.h"
#include "skin/SkinPackage.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace zskin
{

namespace
{

const char* const USAGE =
    "usage: zuvel-skin COMMAND ...\n"
    "\n"
    "  build SKIN_DIR -o CHARACTER.exe   make a character from a skin folder\n"
    "  check SKIN_DIR [--run MINUTES]    judge a skin folder as build does, writing nothing;\n"
    "                                    with --run, play it on a model desktop\n"
    "  init SKIN_DIR IMAGE...            start a skin folder from pictures\n"
    "  unpack CHARACTER.exe -o DIR       turn a character back into a skin folder\n"
    "  info CHARACTER.exe                what a character holds\n"
    "  preview SKIN_DIR|CHARACTER.exe -o SHEET.png   a contact sheet of its frames\n"
    "  preview SKIN_DIR|CHARACTER.exe -o PAGE.html   a page: pictures animated, hand-overs\n"
    "  play SKIN_DIR [--watch]           play it on the desktop, built again on changes\n"
    "  import DIR_OR_FILE -o SKIN_DIR    a skin folder from another program's character\n"
    "\n"
    "zuvel-skin COMMAND --help tells more about each.\n"
    "\n"
    "Exit code: 0 done, 1 the skin or character has errors (or a file cannot be\n"
    "read or written), 2 the command line is wrong.\n";

const char* const COMMANDS[] = {"build", "check", "init", "unpack", "info", "preview", "play", "import"};

// Edits between two words: letters put in, left out, changed or swapped.
std::size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j)
        {
            const bool bSame = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                               std::tolower(static_cast<unsigned char>(b[j - 1]));
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (bSame ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// The command a mistyped one was meant to be: within two edits, and nearer
// than any other.
std::string NearestCommand(const std::string& cmd)
{
    std::string best;
    std::size_t nBest = 3;
    for (const char* p : COMMANDS)
    {
        const std::size_t n = EditDistance(cmd, p);
        if (n < nBest)
            best = p, nBest = n;
    }
    return best;
}

// The tool's version, and the player it packs onto when none is named.
int Version(std::ostream& out)
{
    out << "zuvel-skin " << ZUVEL_SKIN_VERSION << "\n";
    const std::string strPlayer = DefaultPlayer();
    std::error_code ec;
    const std::uintmax_t nSize = fs::file_size(PathOf(strPlayer), ec);
    out << "packs onto " << Shown(strPlayer);
    if (ec)
        out << ": not there (build needs --player FILE)\n";
    else
        out << ", " << nSize << " bytes; the skin package starts at " << Hex(SKIN_PACKAGE_OFFSET)
            << "\n";
    return 0;
}

} // namespace

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    InstallGuards();
    if (args.empty() || args[0] == "--help" || args[0] == "help" || args[0] == "-h")
    {
        (args.empty() ? err : out) << USAGE;
        return args.empty() ? 2 : 0;
    }
    const std::string& cmd = args[0];
    if (cmd == "--version")
        return Version(out);
    try
    {
        if (cmd == "build")
            return Build(args, out, err);
        if (cmd == "check")
            return WantsTestRun(args) ? Check(args, out, err) : CheckFolder(args, out, err);
        if (cmd == "init")
            return Init(args, out, err);
        if (cmd == "unpack")
            return Unpack(args, out, err);
        if (cmd == "info")
            return Info(args, out, err);
        if (cmd == "preview")
            return WantsPreviewPage(args) ? PreviewPage(args, out, err) : Preview(args, out, err);
        if (cmd == "play")
            return Play(args, out, err);
        if (cmd == "import")
            return CImporter::Run(args, out, err);
    }
    catch (const std::bad_alloc&)
    {
        // The readers name the file whose reading ran out of memory; this
        // is the rest.
        err << "zuvel-skin: out of memory\n";
        return 1;
    }
    catch (const std::exception& e)
    {
        err << "zuvel-skin: " << e.what() << "\n";
        return 1;
    }
    const std::string strNearest = NearestCommand(cmd);
    err << "zuvel-skin: unknown command " << cmd
        << (strNearest.empty() ? "" : "; did you mean " + strNearest + "?")
        << " zuvel-skin --help lists the commands\n";
    return 2;
}

} // namespace zskin
