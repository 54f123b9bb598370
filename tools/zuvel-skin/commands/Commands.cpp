#include "Commands.h"

#include "CharacterIcon.h"
#include "CommandArgs.h"
#include "CharacterView.h"
#include "Guard.h"
#include "MenuCoding.h"
#include "Image.h"
#include "InitRoles.h"
#include "IniWriter.h"
#include "FriendlyIni.h"
#include "ModelCommands.h"
#include "Importer.h"
#include "Paths.h"
#include "PeResources.h"
#include "Play.h"
#include "Sheet.h"
#include "SkinBuild.h"
#include "SkinCheck.h"
#include "StagedFolder.h"

#include <windows.h>

#include <io.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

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

const char* const INIT_HELP =
    "usage: zuvel-skin init SKIN_DIR IMAGE[:FRAMES]... [--frames N] [--key RRGGBB] [--conf]\n"
    "\n"
    "Starts a skin folder: writes the images in as PNG strips and a character.ini\n"
    "(--conf: a main.conf and a menu.conf, every line explained) with the pictures,\n"
    "their keys and the usual menu items, so that build works on it at once. File names give the roles, read without case, - or _: one with\n"
    "drag or dangle in its name is shown while the character is dragged; left and\n"
    "right (walk-left, walk_right, walkleft, left, run-right) walk that way and hand\n"
    "over to each other, walk or run alone walks right; stand or idle is the one the\n"
    "character stands with; fall is shown while the character falls\n"
    "onto the desktop (Floor=\"1\" and PicFall=), chase while it chases the pointer\n"
    "(Chase=\"name,150\"); without stand or idle the first other image is the one\n"
    "the character stands with, the rest are list pictures. A line per picture says\n"
    "what init made of it.\n"
    "A walker of one way with still list pictures (sit.png beside stand.png and\n"
    "walk.png) lives on its own: Mirror=, Start= and a Next= line per picture make\n"
    "it start walking, walk both ways, mirrored, and stop now and then.\n"
    "A GIF gives its frame size and delay. A PNG strip is cut into FRAMES frames\n"
    "(walk.png:8), or N with --frames N; without either, into square frames when\n"
    "its width is a whole number of its heights, else it is one frame. A sheet of\n"
    "rows is one picture a row: walker.png:8x2 (8 frames, 2 rows, named walker-1 and\n"
    "walker-2) or walker.png:8x2=walk-right,walk-left (each row named, its name giving\n"
    "its role). climb and hang name the pictures that climb walls and hang from the\n"
    "top (PicClimb=, PicHang=).\n"
    "--key RRGGBB makes pixels of that colour transparent in the strips written.\n";

const char* const UNPACK_HELP =
    "usage: zuvel-skin unpack CHARACTER.exe -o DIR [--force] [--ini]\n"
    "\n"
    "Writes the character's main.conf, its menu.conf and one PNG strip per picture,\n"
    "alpha from the frames' outlines, so that build makes an equivalent character.\n"
    "--ini writes a character.ini instead of main.conf and menu.conf.\n"
    "DIR must be new or empty; --force writes over the files of a filled one.\n"
    "Nothing is written when there is an error, such as a picture whose name\n"
    "cannot name a file (a device name such as com1, or a * in it).\n";

const char* const INFO_HELP =
    "usage: zuvel-skin info CHARACTER.exe [--player zuvel.exe]\n"
    "\n"
    "Prints the package header, the sizes of its texts, which icon it carries (the\n"
    "player's own or its own, with the sizes), the desktop keys (floor, gravity, the\n"
    "fall and chase pictures), each entry's picture (size, bit depth, frames),\n"
    "outline and what the player does with it, and whether the player would start it.\n"
    "\n"
    "  --player FILE   the player whose icon counts as the player's own (default:\n"
    "                  zuvel.exe beside the tool)\n";

const char* const PREVIEW_HELP =
    "usage: zuvel-skin preview SKIN_DIR|CHARACTER.exe -o SHEET.png [--key RRGGBB]\n"
    "                          [--player zuvel.exe]\n"
    "\n"
    "Draws a contact sheet: one row per picture with its name, every frame on a\n"
    "checkerboard with its outline marked around it. A skin folder is built first\n"
    "(errors are printed, and the sheet shows what could be packed).\n";

const char* const PLAY_HELP =
    "usage: zuvel-skin play SKIN_DIR [--watch] [--player zuvel.exe] [--key RRGGBB]\n"
    "\n"
    "Builds the skin folder into a temporary character and plays it on the desktop,\n"
    "as build would make it; errors are printed and nothing plays.\n"
    "\n"
    "  --watch         build again whenever a file of the folder changes: a good build\n"
    "                  takes the character's place, a bad one is printed and the last\n"
    "                  good character goes on playing\n"
    "  --player FILE   the player to pack onto (default: zuvel.exe beside the tool)\n"
    "  --key RRGGBB    for opaque images: pixels of this colour are not the character\n"
    "\n"
    "Ctrl+C, closing the console or ending the character from its menu ends both.\n";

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

bool OutputWritable(const std::string& strOut, std::ostream& err)
{
    const std::string strProblem = OutputProblem(strOut);
    if (strProblem.empty())
        return true;
    err << Shown(strOut) << ": error: " << strProblem << "\n";
    return false;
}

// Options shared by build and preview.

void Summary(const CReport& report, std::ostream& out)
{
    out << report.Errors() << " error" << (report.Errors() == 1 ? "" : "s") << ", "
        << report.Warnings() << " warning" << (report.Warnings() == 1 ? "" : "s") << "\n";
}

void PrintReport(const CReport& report, std::ostream& err, bool bQuiet)
{
    if (!bQuiet)
    {
        report.Print(err);
        return;
    }
    CReport errors;
    for (const DIAGNOSTIC& d : report.Items())
        if (d.severity == Severity::Error)
            errors.Error(d.effect, d.strFile, d.nLine, d.strText);
    errors.Print(err);
}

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

// A picture name from a file name: letters (of any script), digits, - and _
// only, so it is a valid entry field and file name at once; never a device
// name, which strDevice is given when it would have been.
std::string NameFor(const fs::path& p, std::set<std::string>& used, std::string& strDevice)
{
    std::string base;
    for (char ch : Utf8(p.stem()))
    {
        const unsigned char u = static_cast<unsigned char>(ch);
        base += u >= 0x80 || std::isalnum(u) || ch == '-' || ch == '_' ? ch : '-';
    }
    if (base.empty())
        base = "picture";
    if (NonDeviceName(base) != base)
        strDevice = base, base = NonDeviceName(base);
    std::string name = base;
    for (int n = 2; used.count(name); ++n)
        name = base + "-" + std::to_string(n);
    used.insert(name);
    return name;
}

struct INITPICTURE
{
    std::string strName;
    InitRole role = InitRole::List;
    int nFrameW = 0, nFrameH = 0, nDelay = 0;
    std::string strGif; // a GIF copied as it is: its own frames and delays
    std::string strFrom; // the name it would have had, when that is a device's
};

std::string Entry(const INITPICTURE& p, const std::string& strPosition, int nRepeat,
                  const std::string& strNext, int nInterval, int nStep, int nAngle)
{
    return p.strName + ",,," + strPosition + "," + std::to_string(p.nFrameW) + "," +
           std::to_string(p.nFrameH) + "," + std::to_string(p.nDelay) + "," +
           std::to_string(nRepeat) + "," + strNext + "," + std::to_string(nInterval) + "," +
           std::to_string(nStep) + ",0," + std::to_string(nAngle);
}

// How far a walker goes before it hands over, and how fast.
const int WALK_STEPS = 60, WALK_INTERVAL = 30, WALK_STEP = 2;
// Frame steps a hang lasts before its Next line lets go into the fall.
const int HANG_STEPS = 40;

// How far the fall and chase pictures reach: the pointer's distance at which
// the character starts to chase it.
const int CHASE_RADIUS = 150;

// The one walker when there is one walker of one way.
bool WalksOneWay(const std::vector<INITPICTURE>& pics, const INITPICTURE*& pWalker)
{
    int nWalkers = 0;
    pWalker = nullptr;
    for (const INITPICTURE& p : pics)
        if (p.role == InitRole::WalkLeft || p.role == InitRole::WalkRight)
        {
            ++nWalkers;
            pWalker = pWalker ? pWalker : &p;
        }
    return nWalkers == 1;
}

// A walker of one way and still list pictures: the character lives on its
// own. It starts walking, the walker chooses to walk on, to turn round (its
// art mirrored) or to stop with one of the still pictures, and each still
// picture chooses to walk off either way. A walker pair paces as its entries
// say.
bool LivesOnItsOwn(const std::vector<INITPICTURE>& pics, const INITPICTURE*& pWalker)
{
    int nStill = 0;
    const bool bAlone = WalksOneWay(pics, pWalker);
    for (const INITPICTURE& p : pics)
        nStill += p.role == InitRole::List;
    return bAlone && nStill > 0;
}

const INITPICTURE* WithRole(const std::vector<INITPICTURE>& pics, InitRole role)
{
    for (const INITPICTURE& p : pics)
        if (p.role == role)
            return &p;
    return nullptr;
}

// Mirror, Start and the Next lines of a character that lives on its own; a
// walker alone starts walking and walks either way, mirrored; with a climb picture every walker
// may climb the walls it meets (elsewhere the player lets the walk go on),
// and a hang picture lets go into the fall picture.
std::string LivingKeys(const std::vector<INITPICTURE>& pics)
{
    const INITPICTURE* pClimb = WithRole(pics, InitRole::Climb);
    const INITPICTURE* pFall = WithRole(pics, InitRole::Fall);
    const INITPICTURE* pHang = WithRole(pics, InitRole::Hang);
    const std::string strClimb = pClimb ? ", " + pClimb->strName + " 1" : "";
    const std::string strHang =
        pClimb && pHang && pFall ? "Next=\"" + pHang->strName + ": " + pFall->strName + " 1\"\n" : "";
    const INITPICTURE* pWalker = nullptr;
    if (!WalksOneWay(pics, pWalker))
    {
        // A pair: each walker hands over to the other, or climbs.
        std::string s;
        const INITPICTURE* pLeft = WithRole(pics, InitRole::WalkLeft);
        const INITPICTURE* pRight = WithRole(pics, InitRole::WalkRight);
        if (pClimb && pLeft && pRight)
            s = "Next=\"" + pLeft->strName + ": " + pRight->strName + " 1" + strClimb + "\"\n" +
                "Next=\"" + pRight->strName + ": " + pLeft->strName + " 1" + strClimb + "\"\n";
        return s + strHang;
    }
    const std::string& w = pWalker->strName;
    const std::string strMirror =
        std::string("Mirror=\"") + (pWalker->role == InitRole::WalkLeft ? "left" : "right") + "\"\n";
    // Alone it starts walking: its own Next line is all that leads to it.
    if (!LivesOnItsOwn(pics, pWalker))
        return strMirror + "Start=\"" + w + "\"\nNext=\"" + w + ": " + w + " 3, ~" + w + " 2" +
               strClimb + "\"\n" + strHang;
    std::string strStops, s;
    for (const INITPICTURE& p : pics)
        if (p.role == InitRole::List)
        {
            strStops += ", " + p.strName + " 1";
            s += "Next=\"" + p.strName + ": " + w + " 1, ~" + w + " 1\"\n";
        }
    return strMirror + "Start=\"" + w + "\"\nNext=\"" + w + ": " + w + " 3, ~" + w + " 2" +
           strStops + strClimb + "\"\n" + s + strHang;
}

// The list in main.conf's order, and each list picture's line. The fall and
// chase pictures come last, out of the pictures' round: the player shows
// them itself, so none hands over to them.
std::string PictureLines(const std::vector<INITPICTURE>& pics)
{
    std::string s;
    std::vector<const INITPICTURE*> list, desktop;
    int nLeft = -1, nRight = -1;
    for (const INITPICTURE& p : pics)
    {
        if (p.role == InitRole::Main)
            s += "PicMain=\"" + Entry(p, "400,300", 0, "", 0, 0, 0) + "\"\n";
        else if (p.role == InitRole::Drag)
            s += "PicCap=\"" + Entry(p, ",", 0, "", 0, 0, 0) + "\"\n";
        else if (DesktopRole(p.role))
            desktop.push_back(&p);
        else
        {
            if (p.role == InitRole::WalkLeft && nLeft < 0)
                nLeft = int(list.size());
            if (p.role == InitRole::WalkRight && nRight < 0)
                nRight = int(list.size());
            list.push_back(&p);
        }
    }
    const std::size_t nRound = list.size();
    list.insert(list.end(), desktop.begin(), desktop.end());
    s += "PicNum=\"" + std::to_string(list.size()) + "\"\n";
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const INITPICTURE& p = *list[i];
        const bool bLeft = p.role == InitRole::WalkLeft, bRight = p.role == InitRole::WalkRight;
        // The two walkers hand over to each other, so the character paces.
        const int nOther = bLeft ? nRight : bRight ? nLeft : -1;
        std::string strNext = nOther >= 0 ? std::to_string(nOther) : "";
        // The round's last goes back to its first, not on to a desktop picture.
        if (strNext.empty() && i + 1 == nRound && !desktop.empty())
            strNext = "0";
        if (bLeft || bRight)
            s += "Pic=\"" + Entry(p, ",", WALK_STEPS, strNext, WALK_INTERVAL, WALK_STEP, bLeft ? 180 : 0) +
                 "\"\n";
        else if (p.role == InitRole::Chase)
            s += "Pic=\"" + Entry(p, ",", 0, "", WALK_INTERVAL, WALK_STEP, 0) + "\"\n";
        else if (p.role == InitRole::Fall)
            s += "Pic=\"" + Entry(p, ",", 0, "", 0, 0, 0) + "\"\n";
        else if (p.role == InitRole::Climb)
            s += "Pic=\"" + Entry(p, ",", 0, "", WALK_INTERVAL, WALK_STEP, 90) + "\"\n";
        else if (p.role == InitRole::Hang)
            s += "Pic=\"" + Entry(p, ",", WithRole(pics, InitRole::Fall) ? HANG_STEPS : 0, "",
                                 WALK_INTERVAL, WALK_STEP, 0) + "\"\n";
        else
            s += "Pic=\"" + Entry(p, ",", 20, strNext, 0, 0, 0) + "\"\n";
    }
    // The desktop keys, after the list; a climber needs the floor too.
    bool bFloor = false;
    for (const INITPICTURE* p : desktop)
    {
        const bool bNeedsFloor = p->role == InitRole::Fall || p->role == InitRole::Climb;
        if (bNeedsFloor && !bFloor)
            s += "Floor=\"1\"\n", bFloor = true;
        if (p->role == InitRole::Fall)
            s += "PicFall=\"" + p->strName + "\"\n";
        else if (p->role == InitRole::Climb)
            s += "PicClimb=\"" + p->strName + "\"\n";
        else if (p->role == InitRole::Hang)
            s += "PicHang=\"" + p->strName + "\"\n";
        else
            s += "Chase=\"" + p->strName + "," + std::to_string(CHASE_RADIUS) + "\"\n";
    }
    return s + LivingKeys(pics);
}

// No equals sign may stand in these notes: the player finds its keys
// anywhere in the text, and every key ends in one.
std::string MainConfText(const std::vector<INITPICTURE>& pics)
{
    std::string s =
        "; main.conf, made by zuvel-skin init. The player searches this text for its\n"
        "; keys and reads nothing else, so notes like these may stand anywhere as long\n"
        "; as they hold no equals sign.\n"
        ";\n"
        "; VerMajor, VerMinor  the format version: any decimal digits.\n"
        "; Menu     Menu.conf means the file menu.conf of this folder. It must come\n"
        ";          before Top.\n"
        "; Top      must be there; the character always stays on top.\n"
        "; PicMain  the picture the character stands with.\n"
        "; PicCap   a picture shown while the character is dragged.\n"
        "; PicNum   how many Pic lines follow.\n"
        "; Pic      the list pictures, shown while the character walks, in order.\n"
        ";\n"
        "; A picture entry is 14 fields separated by commas, with no blank before a\n"
        "; comma:\n"
        ";  1 name          the image is name.png or name.gif in this folder\n"
        ";  2 second name   leave empty: any text here drops the outline\n"
        ";  3 colour        leave empty\n"
        ";  4 x, 5 y        where on the screen the picture starts; empty keeps the place\n"
        ";  6 width         of one frame, in pixels\n"
        ";  7 height        of one frame\n"
        ";  8 frame delay   milliseconds per frame\n"
        ";  9 repeat        frame steps before the next list picture comes; 0 never\n"
        "; 10 next          that list picture, counted from 0; empty for the following one\n"
        "; 11 move interval milliseconds per step while walking; 0 stands still\n"
        "; 12 step length   pixels per step\n"
        "; 13 move mode     0 moves pixel by pixel, 1 in one jump\n"
        "; 14 angle         0 right, 90 up, 180 left, 270 down\n"
        ";\n"
        "; After the list, for a character that lives on the desktop:\n"
        "; Floor    1 stands the character on the desktop, where it falls when let go;\n"
        ";          0 leaves it where it is put.\n"
        "; PicFall  the list picture shown while it falls.\n"
        "; Gravity  two numbers, the fall's acceleration in pixels per second squared\n"
        ";          and its top speed in pixels per second; without it 2000 and 1500.\n"
        "; Chase    a list picture and a radius in pixels: the picture shown while the\n"
        ";          character chases the pointer, once it comes that near.\n"
        "; PicClimb the list picture that climbs a wall a walker meets, when the\n"
        ";          walker's Next line chooses it; PicHang the one that hangs along the\n"
        ";          top of the screen where a climb ends.\n"
        ";\n"
        "; And for a character that lives on its own:\n"
        "; Mirror   right or left, the way every picture's art faces; a picture moving\n"
        ";          the other way shows mirrored.\n"
        "; Start    the list picture the character starts with, walking when it moves.\n"
        "; Next     one line per list picture that chooses what follows it once its\n"
        ";          repeat is used up: its name, a colon, then list pictures with\n"
        ";          weights from 1 to 1000; a tilde before a name walks it the other way.\n"
        "\n"
        "VerMajor=\"1\"\n"
        "VerMinor=\"0\"\n"
        "Menu=\"Menu.conf\"\n"
        "Top=\"1\"\n";
    return s + PictureLines(pics);
}


// The player's colour value: blue times 65536 plus green times 256 plus red.
unsigned long ColourRef(std::uint32_t rgb)
{
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

std::string HexColour(std::uint32_t rgb)
{
    char sz[8];
    std::snprintf(sz, sizeof sz, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return sz;
}

std::string MenuLookValue()
{
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += (i ? "," : "") + std::to_string(ColourRef(MENU_DEFAULT_COLOURS[i]));
    return s;
}

std::string MenuLookNote()
{
    std::string s = "; The colours below:";
    for (int i = 0; i < 4; ++i)
        s += std::string(i ? "," : "") + " " + MENU_COLOUR_NAMES[i] + " " + HexColour(MENU_DEFAULT_COLOURS[i]);
    return s + ".\n\n";
}

std::string MenuConfText(const std::vector<INITPICTURE>& pics)
{
    std::string s =
        "; menu.conf, made by zuvel-skin init: the character's right-click menu. The\n"
        "; player reads it from Ver on, line by line, so notes stand only up here and\n"
        "; after the picture lines.\n"
        ";\n"
        "; Ver     the format version: any decimal digits.\n"
        "; MenuUI  four colours: background, text, background and frame of the chosen\n"
        ";         item, each blue times 65536 plus green times 256 plus red.\n"
        "; 1 to 4  the items, one a line right after MenuUI; the first other line ends\n"
        ";         them. 1 freezes the character or lets it go on, 2 makes it walk or\n"
        ";         stand, 3 hides it in the notification area, 4 ends it.\n"
        "; 32      opens a submenu of the pictures named after PicNum.\n"
        "; PicNum  how many picture lines follow: caption, an equals sign, and the\n"
        ";         picture's name in double quotes.\n"
        "\n"
        + MenuLookNote() +
        "Ver=\"1\"\n"
        "MenuUI=\"" + MenuLookValue() + "\"\n"
        "1=\"Stand still or go on\"\n"
        "2=\"Walk or stand\"\n"
        "3=\"Hide\"\n"
        "4=\"Quit\"\n"
        "32=\"Pictures\"\n";
    s += "PicNum=\"" + std::to_string(pics.size()) + "\"\n";
    // The player draws captions in the ANSI code page: a name in another
    // script gets a plain caption.
    for (std::size_t i = 0; i < pics.size(); ++i)
    {
        const std::string& name = pics[i].strName;
        const bool bAscii = std::all_of(name.begin(), name.end(),
                                        [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
        s += (bAscii ? name : "Picture " + std::to_string(i + 1)) + "=\"" + name + "\"\n";
    }
    s += "\n; Nothing after the picture lines is read.\n";
    return s;
}

// One row of a sheet of init: its picture, and the strip to write into the
// folder (image holds the whole sheet and is cut to the row).
bool InitPicture(const IMAGEARG& arg, int nRow, int nDefaultFrames, const BUILDOPTIONS& key,
                 std::set<std::string>& used, INITPICTURE& p, IMAGEFILE& image, std::ostream& err)
{
    const std::string& strPath = arg.strPath;
    if (arg.nRows > 1)
    {
        const int h = image.strip.nHeight / arg.nRows;
        image.strip = image.strip.Crop(0, nRow * h, image.strip.nWidth, h);
        image.bGif = false;
    }
    const fs::path named = arg.rowNames.empty()
                               ? (arg.nRows > 1 ? PathOf(Utf8(PathOf(strPath).stem()) + "-" +
                                                         std::to_string(nRow + 1))
                                                : PathOf(strPath))
                               : PathOf(arg.rowNames[std::size_t(nRow)]);
    p.strName = NameFor(named, used, p.strFrom);
    p.role = RoleFor(p.strName);
    p.nFrameH = image.strip.nHeight;
    const int nFrames = arg.nColumns;
    if (image.bGif && !nFrames)
    {
        p.nFrameW = image.nFrameWidth;
        p.nDelay = image.delays.empty() || image.delays[0] <= 0 ? 100 : image.delays[0];
    }
    else
    {
        const int w = image.strip.nWidth, h = image.strip.nHeight;
        const int n = nFrames ? nFrames : nDefaultFrames ? nDefaultFrames : (w % h == 0 ? w / h : 1);
        if (w % n != 0)
        {
            err << Shown(strPath) << ": error: is " << w << " pixels wide: not " << n
                << " frames of equal width\n";
            return false;
        }
        p.nFrameW = w / n;
        p.nDelay = 150;
    }
    if (image.bGif && !nFrames && !key.bKey)
        p.strGif = strPath;
    // The key is applied here, so the folder needs none afterwards.
    if (key.bKey)
        for (int y = 0; y < image.strip.nHeight; ++y)
            for (int x = 0; x < image.strip.nWidth; ++x)
                if (image.strip.Rgb(x, y) == key.key)
                    image.strip.At(x, y)[3] = 0;
    return true;
}

// The pictures of one image argument: one, or one per row of a sheet.
bool InitPictures(const std::string& strArg, int nDefaultFrames, const BUILDOPTIONS& key,
                  std::set<std::string>& used, std::vector<INITPICTURE>& pics,
                  std::vector<IMAGEFILE>& images, std::ostream& err)
{
    IMAGEARG arg;
    std::string strError;
    if (!ParseImageArg(strArg, arg, strError))
    {
        err << Shown(arg.strPath) << ": error: " << strError << "\n";
        return false;
    }
    IMAGEFILE sheet;
    if (!LoadImageFile(arg.strPath, sheet, strError))
    {
        err << Shown(arg.strPath) << ": error: " << strError << "\n";
        return false;
    }
    if (!sheet.strWarning.empty())
        err << Shown(arg.strPath) << ": warning: " << sheet.strWarning << "\n";
    if (arg.nRows > 1 && (sheet.bGif || sheet.strip.nHeight % arg.nRows != 0))
    {
        err << Shown(arg.strPath) << ": error: "
            << (sheet.bGif ? std::string("is a GIF: its frames are its own, not rows of a sheet")
                           : "is " + std::to_string(sheet.strip.nHeight) + " pixels high: not " +
                                 std::to_string(arg.nRows) + " rows of equal height")
            << "\n";
        return false;
    }
    for (int r = 0; r < arg.nRows; ++r)
    {
        INITPICTURE p;
        IMAGEFILE image = sheet;
        if (!InitPicture(arg, r, nDefaultFrames, key, used, p, image, err))
            return false;
        pics.push_back(p);
        images.push_back(image);
    }
    return true;
}

// What init made of each picture, one line each, so no choice is silent.
void PrintRoles(const std::vector<INITPICTURE>& pics, const std::vector<IMAGEFILE>& images,
                std::ostream& out)
{
    const bool bLeft = std::any_of(pics.begin(), pics.end(),
                                   [](const INITPICTURE& p) { return p.role == InitRole::WalkLeft; });
    const bool bRight = std::any_of(pics.begin(), pics.end(),
                                    [](const INITPICTURE& p) { return p.role == InitRole::WalkRight; });
    const INITPICTURE* pWalker = nullptr;
    const bool bLiving = LivesOnItsOwn(pics, pWalker);
    for (std::size_t i = 0; i < pics.size(); ++i)
    {
        const INITPICTURE& p = pics[i];
        const int nFrames = p.nFrameW ? images[i].strip.nWidth / p.nFrameW : 1;
        std::string strRole, strWay = "stands still", strNext = "-";
        switch (p.role)
        {
        case InitRole::Main:
            strRole = "main picture (stands)",
            strNext = WalksOneWay(pics, pWalker) ? "shown from the menu"
                                                 : "the menu's Walk starts the list";
            break;
        case InitRole::Drag:
            strRole = "drag picture", strNext = "shown while dragged";
            break;
        case InitRole::Fall:
            strRole = "fall picture (PicFall=)", strWay = "falls", strNext = "shown while it falls";
            break;
        case InitRole::Chase:
            strRole = "chase picture (Chase=)", strWay = "runs after the cursor";
            strNext = "within " + std::to_string(CHASE_RADIUS) + " px";
            break;
        case InitRole::Climb:
            strRole = "climb picture (PicClimb=)", strWay = "climbs up";
            strNext = "climbs a wall a walker meets when its Next line chooses it, then walks on "
                      "along the top";
            break;
        case InitRole::Hang:
            strRole = "hang picture (PicHang=)", strWay = "hangs along the top";
            strNext = WithRole(pics, InitRole::Fall)
                          ? "after " + std::to_string(HANG_STEPS) + " frame steps it lets go "
                                "(Next=) and falls"
                          : "hangs until it is dragged (no fall picture to let go into)";
            break;
        case InitRole::WalkLeft:
        case InitRole::WalkRight:
        {
            const bool bL = p.role == InitRole::WalkLeft;
            strRole = "walker", strWay = bL ? "walks left" : "walks right";
            const std::string strAfter = "after " + std::to_string(WALK_STEPS) + " steps";
            strNext = bLiving ? "the start picture (Start=); " + strAfter +
                                    " it chooses (Next=): walks on (weight 3), turns round, "
                                    "mirrored (2), or stops with a still picture (1 each)"
                      : !(bL ? bRight : bLeft)
                          ? "the start picture (Start=); " + strAfter +
                                " it chooses (Next=): walks on (weight 3) or turns round, "
                                "mirrored (2)"
                          : strAfter + ": " + (bL ? "the right walker" : "the left walker");
            if (WithRole(pics, InitRole::Climb))
                strNext += "; climbs a wall it meets (Next=, weight 1)";
            break;
        }
        default:
            strRole = "list picture",
            strNext = bLiving ? "after 20 frame steps it chooses (Next=): walks off either way"
                              : "after 20 frame steps: the next";
        }
        out << "  " << p.strName << ": " << strRole << ", " << nFrames << " frame"
            << (nFrames == 1 ? "" : "s") << " of " << p.nFrameW << "x" << p.nFrameH << ", "
            << strWay << "; " << strNext << "\n";
        if (!p.strFrom.empty())
            out << "  " << p.strName << ": not " << p.strFrom
                << ", a device name: Windows opens the device for " << p.strFrom
                << ".png in any folder\n";
    }
}

int Init(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ARGS a = Parse(args, {"--frames", "--key"}, {"--help", "--conf"});
    if (a.flags.count("--help"))
        return out << INIT_HELP, 0;
    if (!a.strError.empty())
        return Usage(err, "init", a.strError);
    if (a.positional.size() < 2)
        return Usage(err, "init", "init takes a skin folder and at least one image");
    int nFrames = 0;
    if (a.values.count("--frames"))
    {
        const std::string& v = a.values.at("--frames");
        if (v.empty() || !std::all_of(v.begin(), v.end(), ::isdigit) || std::stoi(v) < 1)
            return Usage(err, "init", "--frames takes a number of frames, 1 or more");
        nFrames = std::stoi(v);
    }
    BUILDOPTIONS key;
    if (a.values.count("--key") && !ParseKey(a.values.at("--key"), key.key))
        return Usage(err, "init", "--key takes a colour as RRGGBB, for example FF00FF");
    key.bKey = a.values.count("--key") != 0;
    const fs::path dir = PathOf(a.positional[0]);
    std::error_code ec;
    for (const char* pText : {MAIN_CONF, CHARACTER_INI})
        if (fs::exists(dir / pText, ec))
        {
            err << "zuvel-skin: " << Shown(dir / pText)
                << " exists already: init starts new skin folders only\n";
            return 1;
        }

    std::vector<INITPICTURE> pics;
    std::vector<IMAGEFILE> images;
    std::set<std::string> used;
    for (std::size_t i = 1; i < a.positional.size(); ++i)
        if (!InitPictures(a.positional[i], nFrames, key, used, pics, images, err))
            return 1;
    // A stand or idle picture is the one the character stands with; without
    // one, the first picture with no other role.
    const bool bNamedMain = std::any_of(pics.begin(), pics.end(),
                                        [](const INITPICTURE& p) { return p.role == InitRole::Main; });
    bool bMain = false;
    for (std::size_t i = 0; i < pics.size(); ++i)
    {
        INITPICTURE& p = pics[i];
        if (p.role == InitRole::Main && bMain)
            p.role = InitRole::List;
        else if (p.role == InitRole::Main)
            bMain = true;
        else if (p.role == InitRole::List && !bMain && !bNamedMain)
            p.role = InitRole::Main, bMain = true;
        else if ((p.role == InitRole::Drag || DesktopRole(p.role)) &&
                 std::any_of(pics.begin(), pics.begin() + std::ptrdiff_t(i),
                             [&](const INITPICTURE& q) { return q.role == p.role; }))
            p.role = InitRole::List; // one picture per role; the rest join the list
    }
    if (std::none_of(pics.begin(), pics.end(),
                     [](const INITPICTURE& p)
                     {
                         return p.role != InitRole::Main && p.role != InitRole::Drag &&
                                !DesktopRole(p.role);
                     }) &&
        !bMain)
    {
        err << "zuvel-skin: init needs one picture to stand or walk with besides the drag, fall "
               "and chase pictures\n";
        return 1;
    }

    fs::create_directories(dir, ec);
    std::string strReason;
    for (std::size_t i = 0; i < pics.size(); ++i)
    {
        if (!pics[i].strGif.empty())
        {
            const fs::path to = dir / PathOf(pics[i].strName + ".gif");
            if (!CopyFileW(LongPath(pics[i].strGif).c_str(), LongPath(to).c_str(), FALSE))
            {
                err << Shown(to) << ": error: cannot be written: "
                    << SystemReason(GetLastError()) << "\n";
                return 1;
            }
            continue;
        }
        // Other strips are written as PNG: frames side by side, the key applied.
        const fs::path to = dir / PathOf(pics[i].strName + ".png");
        if (!WritePng(Utf8(to), images[i].strip, strReason))
        {
            err << Shown(to) << ": error: " << strReason << "\n";
            return 1;
        }
    }
    const std::string strMain = MainConfText(pics), strMenu = MenuConfText(pics);
    std::vector<std::pair<const char*, std::string>> texts = {{MAIN_CONF, strMain},
                                                              {MENU_CONF, strMenu}};
    // The friendly form unless main.conf is asked for: the same texts, named.
    if (!a.flags.count("--conf"))
    {
        std::map<std::string, int> frames;
        for (std::size_t i = 0; i < pics.size(); ++i)
            frames[pics[i].strName] = pics[i].nFrameW ? images[i].strip.nWidth / pics[i].nFrameW : 1;
        texts = {{CHARACTER_INI, WriteCharacterIni(strMain, strMenu, frames, CHARACTER_INI_NOTE)}};
    }
    for (const auto& text : texts)
        if (!WriteFileBytes(Utf8(dir / text.first), {text.second.begin(), text.second.end()},
                            &strReason))
        {
            err << Shown(dir / text.first) << ": error: cannot be written: " << strReason << "\n";
            return 1;
        }
    out << Shown(dir) << ": " << pics.size() << " picture" << (pics.size() == 1 ? "" : "s") << ", "
        << (texts.size() == 1 ? "character.ini" : "main.conf and menu.conf") << " written:\n";
    PrintRoles(pics, images, out);
    out << "next: zuvel-skin build " << Shown(dir) << " -o CHARACTER.exe\n";
    return 0;
}

// Frames side by side: the strip build cuts again.
RGBAIMAGE StripOf(const PICTUREVIEW& p)
{
    RGBAIMAGE strip(int(p.nWidth) * int(p.frames.size()), int(p.nHeight));
    for (std::size_t i = 0; i < p.frames.size(); ++i)
        strip.Paste(p.frames[i], int(i) * int(p.nWidth), 0);
    return strip;
}

// A character named on the command line: false, with the reason printed,
// when there is no file to read.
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

// A folder with files in it is somebody's work: only --force writes into it.
bool MayWriteInto(const fs::path& dir, bool bForce, std::ostream& err)
{
    std::error_code ec;
    if (bForce || !fs::exists(dir, ec))
        return true;
    if (!fs::is_directory(dir, ec))
    {
        err << "zuvel-skin: " << Shown(dir) << " is a file, not a folder\n";
        return false;
    }
    if (fs::directory_iterator(dir, ec) == fs::directory_iterator())
        return true;
    err << "zuvel-skin: " << Shown(dir)
        << " is not empty: unpack writes only into a new or empty folder (--force writes over "
           "its files)\n";
    return false;
}

// The first frame of the picture the character starts with, which build
// makes the icon of when the folder has no icon.png; null without one.
const RGBAIMAGE* StartingFrame(const CHARACTERVIEW& view)
{
    const bool bMain = std::any_of(view.pictures.begin(), view.pictures.end(),
                                   [](const PICTUREVIEW& p) { return p.strRole == "main picture"; });
    for (const PICTUREVIEW& p : view.pictures)
        if (p.strRole == (bMain ? "main picture" : "list picture 0"))
            return p.bLoaded && !p.frames.empty() ? &p.frames[0] : nullptr;
    return nullptr;
}

// icon.png for a character whose icon was not made from its first frame,
// so that build of the folder gives it the same icon; true when written
// into dir (the staged folder of shown).
bool UnpackIcon(const std::string& strExe, const CHARACTERVIEW& view, const fs::path& dir,
                const fs::path& shown, std::ostream& err, int& nResult)
{
    std::vector<std::uint8_t> head;
    std::vector<ICONIMAGE> icon;
    std::string strError;
    RGBAIMAGE image;
    if (!ReadFileHead(strExe, SKIN_PACKAGE_OFFSET, head) ||
        !ReadIconGroup(head, PLAYER_ICON_GROUP, icon, strError) ||
        !IconFileFor(icon, StartingFrame(view), image))
        return false;
    if (WritePng(Utf8(dir / PathOf(ICON_PNG)), image, strError))
        return true;
    err << Shown(shown / PathOf(ICON_PNG)) << ": error: " << strError << "\n";
    nResult = 1;
    return false;
}

int Unpack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ARGS a = Parse(args, {"-o"}, {"--help", "--force", "--ini"});
    if (a.flags.count("--help"))
        return out << UNPACK_HELP, 0;
    if (!a.strError.empty())
        return Usage(err, "unpack", a.strError);
    if (a.positional.size() != 1 || !a.values.count("-o"))
        return Usage(err, "unpack", "unpack takes one character and -o DIR");
    const std::string strExe = a.positional[0];
    if (!CharacterFileThere(strExe, err))
        return 1;
    const fs::path dir = PathOf(a.values.at("-o"));
    if (!MayWriteInto(dir, a.flags.count("--force") != 0, err))
        return 1;
    const CHARACTERVIEW view = ReadCharacter(strExe);
    if (!view.bPackage)
    {
        err << Shown(strExe) << ": error: " << Printable(view.strProblem) << "\n";
        return 1;
    }
    // Written beside it and moved in at the end, so a refusal leaves nothing.
    CStagedFolder staged(dir, "unpack");
    if (!staged.Open())
    {
        err << Shown(dir) << ": error: no temporary folder can be made beside it\n";
        return 1;
    }
    const fs::path& temp = staged.Dir();
    std::string strReason;
    std::vector<std::pair<const char*, const std::string*>> texts = {{MAIN_CONF, &view.strMainText}};
    if (view.header.dwMenuConfLen)
        texts.emplace_back(MENU_CONF, &view.strMenuText);
    std::string strIni;
    if (a.flags.count("--ini"))
    {
        std::map<std::string, int> frames;
        for (const PICTUREVIEW& p : view.pictures)
            if (p.bLoaded)
                frames[p.strName] = int(p.frames.size());
        strIni = WriteCharacterIni(view.strMainText,
                                   view.header.dwMenuConfLen ? view.strMenuText : std::string(),
                                   frames, "; character.ini, written by zuvel-skin unpack\n\n");
        texts = {{CHARACTER_INI, &strIni}};
    }
    for (const auto& t : texts)
        if (!WriteFileBytes(Utf8(temp / t.first), {t.second->begin(), t.second->end()}, &strReason))
        {
            err << Shown(dir / t.first) << ": error: cannot be written: " << strReason << "\n";
            return 1;
        }

    std::map<std::string, RGBAIMAGE> written;
    int nResult = 0;
    for (const PICTUREVIEW& p : view.pictures)
    {
        if (!p.bLoaded)
            continue;
        const RGBAIMAGE strip = StripOf(p);
        auto it = written.find(p.strName);
        if (it != written.end())
        {
            if (it->second.pixels != strip.pixels || it->second.nWidth != strip.nWidth)
            {
                err << Shown(strExe) << ": error: two pictures named \"" << Printable(p.strName)
                    << "\" hold different frames; one image file cannot serve both\n";
                nResult = 1;
            }
            continue;
        }
        std::string strError = FileNameFault(p.strName);
        if (!strError.empty())
            strError = "the picture's name \"" + p.strName + "\" " + strError;
        const fs::path png = PathOf(p.strName + ".png");
        if (!strError.empty() || !WritePng(Utf8(temp / png), strip, strError))
        {
            err << Shown(dir / png) << ": error: " << strError << "\n";
            nResult = 1;
            continue;
        }
        written[p.strName] = strip;
    }
    if (!view.bStarts)
    {
        err << Shown(strExe)
            << ": error: the player would not start this character: " << Printable(view.strProblem)
            << "\n";
        nResult = 1;
    }
    const bool bIcon = UnpackIcon(strExe, view, temp, dir, err, nResult);
    if (nResult)
        return err << "zuvel-skin: nothing written\n", nResult;
    if (!staged.Commit(strReason))
    {
        err << Shown(dir) << ": error: cannot be made: " << strReason << "\n";
        return 1;
    }
    out << Shown(dir) << ": "
        << (!strIni.empty() ? "character.ini"
                            : view.header.dwMenuConfLen ? "main.conf, menu.conf" : "main.conf")
        << (bIcon ? ", icon.png" : "") << " and " << written.size() << " picture"
        << (written.size() == 1 ? "" : "s") << "\n";
    const std::string strMenuNote =
        view.header.dwMenuConfLen ? UnpackedMenuNote(view.strMenuText) : std::string();
    if (!strMenuNote.empty())
        out << Shown(dir) << ": " << strMenuNote << "\n";
    return 0;
}

std::string Hex(unsigned long v)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "0x%lX", v);
    return sz;
}

// The menu's four colours as #RRGGBB, from its "MenuUI=" value.
std::string MenuColours(const std::string& strMenu)
{
    const std::size_t at = strMenu.find("MenuUI=\"");
    if (at == std::string::npos)
        return std::string();
    std::string s;
    const char* p = strMenu.c_str() + at + 8;
    for (int i = 0; i < 4; ++i)
    {
        char* pEnd = nullptr;
        const unsigned long cr = std::strtoul(p, &pEnd, 10);
        if (pEnd == p)
            return std::string();
        const std::uint32_t rgb = ((cr & 0xFF) << 16) | (cr & 0xFF00) | ((cr >> 16) & 0xFF);
        s += std::string(i ? ", " : "") + MENU_COLOUR_NAMES[i] + " " + HexColour(rgb);
        p = *pEnd == ',' ? pEnd + 1 : pEnd;
    }
    return s;
}

// The list index of a picture, or -1 for the main and drag pictures.
long ListIndex(const PICTUREVIEW& p)
{
    const std::string prefix = "list picture ";
    return p.strRole.compare(0, prefix.size(), prefix) == 0
               ? std::strtol(p.strRole.c_str() + prefix.size(), nullptr, 10)
               : -1;
}

std::string Steps(const PICTUREVIEW& p)
{
    return std::to_string(p.dwStepLen) + " pixel" + (p.dwStepLen == 1 ? "" : "s") + " every " +
           std::to_string(p.dwMoveInterval) + " ms";
}

// What the chase and fall pictures do, which the player shows itself; empty
// for the others.
std::string DesktopBehaviour(const PICTUREVIEW& p, const CHARACTERVIEW& v)
{
    const DESKTOPCONFIG& d = v.desktop;
    const long n = ListIndex(p);
    if (n >= 0 && n == d.nChasePic)
        return "; the chase picture: runs after the cursor once it comes within " +
               std::to_string(d.nChaseRadius) + " px of the character's centre, " +
               (p.dwMoveInterval && p.dwStepLen ? Steps(p) : std::string("standing still (no step)")) +
               " toward it (its angle is not used)" +
               (d.bFloor ? ", only left or right on the floor" : "") +
               "; when it has caught the cursor the main picture shows, beyond " +
               std::to_string(2 * d.nChaseRadius) + " px the picture from before the chase";
    if (n >= 0 && n == d.nFallPic)
        return d.bFloor ? "; the fall picture: shows while the character falls or flies, then the "
                          "picture from before the fall goes on"
                        : "; named by PicFall= but never shown: without Floor=\"1\" the "
                          "character never falls";
    return std::string();
}

// A Next line's choices in words, each with its share of the draws:
// "walk 44 %, walk turned round 22 %, sit 11 %".
std::string Choices(const NEXTLINE& line, const CHARACTERVIEW& v)
{
    std::string s;
    for (DWORD i = 0; i < line.dwCount; ++i)
    {
        const NEXTCHOICE& c = line.choices[i];
        const long nShare = std::lround(100.0 * c.wWeight / line.dwTotal);
        std::string strName = "list picture " + std::to_string(c.nPic);
        for (const PICTUREVIEW& q : v.pictures)
            if (ListIndex(q) == c.nPic)
                strName = q.strName;
        s += (i ? ", " : "") + strName + (c.bTurned ? " turned round" : "") + " " +
             std::to_string(nShare) + " %";
    }
    return s;
}

// What a picture does, in words.
std::string Behaviour(const PICTUREVIEW& p, const CHARACTERVIEW& v)
{
    std::string s = "every frame " + std::to_string(p.dwFrameDelay) + " ms; ";
    s += p.nX >= 0 && p.nY >= 0 ? "starts at " + std::to_string(p.nX) + ", " + std::to_string(p.nY)
                                : std::string("shows where the character is");
    const std::string strDesktop = DesktopBehaviour(p, v);
    if (!strDesktop.empty())
    {
        s += strDesktop;
        if (p.dwRepeat)
            s += "; hands over to another picture after " + std::to_string(p.dwRepeat) +
                 " frame steps even then (a repeat of 0 keeps it)";
        return s;
    }
    if (p.dwMoveInterval && p.dwStepLen)
    {
        const double pi = 3.1415926535;
        long nAngle = std::lround(std::atan2(p.dStepY, p.dStepX) * 180 / pi);
        if (nAngle < 0)
            nAngle += 360;
        const char* pWay = nAngle == 0 ? "right" : nAngle == 90 ? "up" : nAngle == 180 ? "left"
                                                   : nAngle == 270 ? "down" : "at a slant";
        s += "; walks " + std::string(pWay) + " (angle " + std::to_string(nAngle) + "), " +
             std::to_string(p.dwStepLen) + " pixel" + (p.dwStepLen == 1 ? "" : "s") + " every " +
             std::to_string(p.dwMoveInterval) + " ms, " +
             (p.dwMoveMode ? "in one jump" : "pixel by pixel");
    }
    else if (p.strRole.compare(0, 4, "list") == 0)
        s += "; stands still";
    if (p.strRole.compare(0, 4, "list") != 0)
        return s;
    const NEXTLINE* pLine = v.behave.LineOf(ListIndex(p));
    if (!p.dwRepeat)
        return s + "; stays until the menu changes it" +
               (pLine ? " (its Next line is never used)" : "");
    if (pLine)
        return s + "; after its " + std::to_string(p.dwRepeat) + " repeats: " + Choices(*pLine, v);
    std::string strNext = "the following list picture";
    for (const PICTUREVIEW& q : v.pictures)
        if (p.nNext >= 0 && q.strRole == "list picture " + std::to_string(p.nNext))
            strNext = "\"" + Printable(q.strName) + "\"";
    return s + "; after " + std::to_string(p.dwRepeat) + " frame steps " + strNext + " comes";
}

// The name of list picture n, quoted, or "list picture n".
std::string ListName(const CHARACTERVIEW& v, long n)
{
    for (const PICTUREVIEW& p : v.pictures)
        if (ListIndex(p) == n)
            return "\"" + Printable(p.strName) + "\"";
    return "list picture " + std::to_string(n);
}

// The desktop keys as the player takes them, and what each makes it do.
std::string DesktopLines(const CHARACTERVIEW& v)
{
    const DESKTOPCONFIG& d = v.desktop;
    static const char* const KEYS[4] = {"Floor=", "PicFall=", "Gravity=", "Chase="};
    std::string s = "desktop:\n";
    s += d.bFloor ? "  Floor=\"1\": stands on the desktop (window tops and the bottom of the work "
                    "area) and falls when let go or when its ground goes\n"
                  : "  no floor: stays where it is put\n";
    if (d.bFloor)
    {
        char sz[96];
        std::snprintf(sz, sizeof sz, "  gravity %.0f pixels per second squared, top falling speed %.0f px/s%s\n",
                      d.dGravity, d.dTopFallSpeed,
                      d.bGravityClamped ? " (held to the player's range)" : "");
        s += sz;
    }
    if (d.nFallPic >= 0)
        s += "  PicFall=: " + ListName(v, d.nFallPic) +
             (d.bFloor ? " shows while it falls or flies\n" : " is never shown: it never falls\n");
    if (d.nChasePic >= 0)
        s += "  Chase=: " + ListName(v, d.nChasePic) + " runs after the cursor within " +
             std::to_string(d.nChaseRadius) + " px\n";
    else
        s += "  no chase: the cursor is not run after\n";
    if (v.scale.nScale != 1 || v.scale.fault != DESK_FAULT_NONE)
    {
        const std::string n = std::to_string(v.scale.nScale);
        s += v.scale.fault != DESK_FAULT_NONE
                 ? std::string("  Scale= not taken (not a whole number from 1 to 4): drawn at its "
                               "monitor's scale alone\n")
                 : "  Scale=\"" + n + "\": drawn " + n + " times its monitor's scale (the DPI over " +
                       "96, rounded down): each pixel of the art " + n + " x " + n + " at 96 DPI\n";
    }
    for (int i = 0; i < 4; ++i)
        if (d.faults[i] != DESK_FAULT_NONE)
            s += std::string("  ") + KEYS[i] + " not taken (" +
                 (d.faults[i] == DESK_FAULT_PICTURE ? "it names no list picture"
                                                    : "its value is not what the key needs") +
                 "): its behaviour is off\n";
    return s;
}

// Mirror, Start and Next as the player takes them.
std::string LivingLines(const CHARACTERVIEW& v)
{
    const BEHAVIOURCONFIG& b = v.behave;
    std::string s = "on its own:\n";
    s += b.facing == ART_FACES_RIGHT  ? "  Mirror=\"right\": the art faces right; a picture moving "
                                        "left shows mirrored\n"
         : b.facing == ART_FACES_LEFT ? "  Mirror=\"left\": the art faces left; a picture moving "
                                        "right shows mirrored\n"
                                      : "  no mirroring: every picture shows as drawn\n";
    s += b.nStartPic >= 0 ? "  Start=: starts with " + ListName(v, b.nStartPic) +
                                ", walking when it moves\n"
                          : "  no start picture: it starts as its entries say\n";
    if (b.dwLines)
        s += "  Next=: " + std::to_string(b.dwLines) +
             (b.dwLines == 1 ? " picture chooses" : " pictures choose") + " what follows (see each entry)\n";
    if (b.dwFaults)
        s += "  " + std::to_string(b.dwFaults) + " value" + (b.dwFaults == 1 ? "" : "s") +
             " of these keys not taken (zuvel-skin build names them): their behaviour is off\n";
    return s;
}

// The images' sizes and depth in words: "16x16, 32x32 and 48x48, 32 bits".
std::string IconSizes(const std::vector<ICONIMAGE>& images)
{
    std::string s;
    std::set<int> bits;
    for (std::size_t i = 0; i < images.size(); ++i)
    {
        s += (i ? (i + 1 == images.size() ? " and " : ", ") : "") +
             std::to_string(images[i].nWidth) + "x" + std::to_string(images[i].nHeight);
        bits.insert(images[i].nBits);
    }
    for (int n : bits)
        s += (n == *bits.begin() ? ", " : " and ") + std::to_string(n);
    s += bits.size() == 1 && *bits.begin() == 1 ? " bit" : " bits";
    if (bits.count(32))
        s += " with transparency";
    return s;
}

// Which icon the character carries: the player's own, as the player beside
// the tool has it, or one of its own.
std::string IconLine(const std::string& strExe, const std::string& strPlayer)
{
    std::vector<std::uint8_t> head, player;
    std::vector<ICONIMAGE> mine, players;
    std::string strError;
    if (!ReadFileHead(strExe, SKIN_PACKAGE_OFFSET, head, &strError) ||
        !ReadIconGroup(head, PLAYER_ICON_GROUP, mine, strError))
        return "icon: none (" + strError + ")";
    const bool bPlayer = ReadFileHead(strPlayer, SKIN_PACKAGE_OFFSET, player) &&
                         ReadIconGroup(player, PLAYER_ICON_GROUP, players, strError);
    const bool bSame = bPlayer && players.size() == mine.size() &&
                       std::equal(mine.begin(), mine.end(), players.begin(),
                                  [](const ICONIMAGE& a, const ICONIMAGE& b) { return a.data == b.data; });
    return std::string("icon: ") + (bSame ? "the player's own, " : !bPlayer ? "" : "its own, ") +
           IconSizes(mine);
}

int Info(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ARGS a = Parse(args, {"--player"}, {"--help"});
    if (a.flags.count("--help"))
        return out << INFO_HELP, 0;
    if (!a.strError.empty())
        return Usage(err, "info", a.strError);
    if (a.positional.size() != 1)
        return Usage(err, "info", "info takes one character");
    if (!CharacterFileThere(a.positional[0], err))
        return 1;
    const CHARACTERVIEW v = ReadCharacter(a.positional[0]);
    if (!v.bPackage)
    {
        err << Shown(a.positional[0]) << ": error: " << Printable(v.strProblem) << "\n";
        return 1;
    }
    const SKINHEADER& h = v.header;
    out << Shown(a.positional[0]) << "\n"
        << "package header at " << Hex(SKIN_PACKAGE_OFFSET) << ":\n"
        << "  main configuration  at " << Hex(h.dwMainConfOffset) << ", " << h.dwMainConfLen
        << " bytes\n"
        << "  menu configuration  at " << Hex(h.dwMenuConfOffset) << ", " << h.dwMenuConfLen
        << " bytes" << (h.dwMenuConfLen ? "" : " (none)") << "\n"
        << "  entry table         at " << Hex(h.dwEntryTableOffset) << ", " << h.dwEntryNum
        << " entries\n";
    out << IconLine(a.positional[0],
                    a.values.count("--player") ? a.values.at("--player") : DefaultPlayer())
        << "\n";
    if (!v.strMenuName.empty())
        out << "menu from: \"" << Printable(v.strMenuName) << "\"\n";
    const std::string strColours = MenuColours(v.strMenuText);
    if (!strColours.empty())
        out << "menu colours: " << strColours << "\n";
    out << DesktopLines(v);
    out << LivingLines(v);
    for (const PICTUREVIEW& p : v.pictures)
    {
        out << "entry " << p.nEntry << ": " << p.strRole << " \"" << Printable(p.strName) << "\"\n";
        if (!p.bLoaded)
        {
            out << "  not loaded\n";
            continue;
        }
        out << "  picture " << p.nStripWidth << "x" << p.nStripHeight << ", " << p.nBits
            << " bits per pixel, " << p.frames.size() << " frame"
            << (p.frames.size() == 1 ? "" : "s") << " of " << p.nWidth << "x" << p.nHeight << ", "
            << p.dwPictureBytes << " bytes packed\n";
        out << "  outline";
        long nTotal = 0;
        bool bAll = true;
        for (long n : p.outlineRects)
        {
            bAll = bAll && n >= 0;
            nTotal += n > 0 ? n : 0;
        }
        if (p.bMaskName)
            out << ": none (the entry has a second name)\n";
        else if (!p.bShapes || !bAll)
            out << ": none or damaged (" << p.dwShapeBytes << " bytes)\n";
        else
        {
            out << " " << nTotal << " rectangles (";
            for (std::size_t i = 0; i < p.outlineRects.size(); ++i)
                out << (i ? " " : "") << p.outlineRects[i];
            out << "), " << p.dwShapeBytes << " bytes\n";
        }
        out << "  " << Behaviour(p, v) << "\n";
    }
    if (v.bStarts)
        out << "the player starts this character\n";
    else
        out << "the player would not start this character: " << Printable(v.strProblem) << "\n";
    return v.bStarts ? 0 : 1;
}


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

// build into a temporary character that is deleted again.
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

int Play(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ARGS a = Parse(args, {"--player", "--key"}, {"--help", "--watch"});
    if (a.flags.count("--help"))
        return out << PLAY_HELP, 0;
    if (!a.strError.empty())
        return Usage(err, "play", a.strError);
    if (a.positional.size() != 1)
        return Usage(err, "play", "play takes one skin folder");
    BUILDOPTIONS o;
    std::string strError;
    if (!BuildOptions(a, o, strError))
        return Usage(err, "play", strError);
    return PlaySkin(o, a.flags.count("--watch") != 0, out, err);
}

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

std::string InfoBehaviour(const PICTUREVIEW& p, const CHARACTERVIEW& v)
{
    return Behaviour(p, v);
}

std::string InfoDesktop(const CHARACTERVIEW& v)
{
    return DesktopLines(v);
}

std::string InfoLiving(const CHARACTERVIEW& v)
{
    return LivingLines(v);
}

std::string DefaultPlayer()
{
    wchar_t sz[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, sz, MAX_PATH);
    if (!n || n >= MAX_PATH)
        return "zuvel.exe";
    return Utf8(fs::path(std::wstring(sz, n)).parent_path() / "zuvel.exe");
}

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
