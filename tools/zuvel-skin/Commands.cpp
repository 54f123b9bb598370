#include "Commands.h"

#include "CharacterView.h"
#include "Guard.h"
#include "Image.h"
#include "Paths.h"
#include "Sheet.h"
#include "SkinBuild.h"
#include "SkinCheck.h"

#include <windows.h>

#include <io.h>

#include <algorithm>
#include <cctype>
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
    "  init SKIN_DIR IMAGE...            start a skin folder from pictures\n"
    "  unpack CHARACTER.exe -o DIR       turn a character back into a skin folder\n"
    "  info CHARACTER.exe                what a character holds\n"
    "  preview SKIN_DIR|CHARACTER.exe -o SHEET.png   a contact sheet of its frames\n"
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

const char* const INIT_HELP =
    "usage: zuvel-skin init SKIN_DIR IMAGE... [--frames N]\n"
    "\n"
    "Starts a skin folder: copies the images in and writes a main.conf (the first\n"
    "image is the main picture, the others list pictures) and a menu.conf with the\n"
    "usual items, every line explained, so that build works on it at once.\n"
    "A GIF gives its frame size and delay. A PNG strip is cut into N frames with\n"
    "--frames N; without it, into square frames when its width is a whole number\n"
    "of its heights, else it is one frame.\n";

const char* const UNPACK_HELP =
    "usage: zuvel-skin unpack CHARACTER.exe -o DIR [--force]\n"
    "\n"
    "Writes the character's main.conf, its menu.conf and one PNG strip per picture,\n"
    "alpha from the frames' outlines, so that build makes an equivalent character.\n"
    "DIR must be new or empty; --force writes over the files of a filled one.\n";

const char* const INFO_HELP =
    "usage: zuvel-skin info CHARACTER.exe\n"
    "\n"
    "Prints the package header, the sizes of its texts, each entry's picture (size,\n"
    "bit depth, frames) and outline, and whether the player would start it.\n";

const char* const PREVIEW_HELP =
    "usage: zuvel-skin preview SKIN_DIR|CHARACTER.exe -o SHEET.png [--key RRGGBB]\n"
    "                          [--player zuvel.exe]\n"
    "\n"
    "Draws a contact sheet: one row per picture with its name, every frame on a\n"
    "checkerboard with its outline marked around it. A skin folder is built first\n"
    "(errors are printed, and the sheet shows what could be packed).\n";

struct ARGS
{
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
    std::string strError;
};

// Options with a value, options alone, the rest positional.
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

int Usage(std::ostream& err, const char* pHelp, const std::string& strError)
{
    err << "zuvel-skin: " << strError << "\n\n" << pHelp;
    return 2;
}

// Options shared by build and preview.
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
        return Usage(err, BUILD_HELP, a.strError);
    if (a.positional.size() != 1 || !a.values.count("-o"))
        return Usage(err, BUILD_HELP, "build takes one skin folder and -o CHARACTER.exe");
    BUILDOPTIONS o;
    std::string strError;
    if (!BuildOptions(a, o, strError))
        return Usage(err, BUILD_HELP, strError);
    o.strOut = a.values.at("-o");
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
            << fs::file_size(PathOf(o.strOut), ec) << " bytes; ";
        Summary(r.report, out);
    }
    return 0;
}

// A picture name from a file name: letters (of any script), digits, - and _
// only, so it is a valid entry field and file name at once.
std::string NameFor(const fs::path& p, std::set<std::string>& used)
{
    std::string base;
    for (char ch : Utf8(p.stem()))
    {
        const unsigned char u = static_cast<unsigned char>(ch);
        base += u >= 0x80 || std::isalnum(u) || ch == '-' || ch == '_' ? ch : '-';
    }
    if (base.empty())
        base = "picture";
    std::string name = base;
    for (int n = 2; used.count(name); ++n)
        name = base + "-" + std::to_string(n);
    used.insert(name);
    return name;
}

struct INITPICTURE
{
    std::string strName;
    int nFrameW = 0, nFrameH = 0, nDelay = 0;
};

std::string Entry(const INITPICTURE& p, const std::string& strPosition, int nRepeat, int nInterval,
                  int nStep, int nAngle)
{
    return p.strName + ",,," + strPosition + "," + std::to_string(p.nFrameW) + "," +
           std::to_string(p.nFrameH) + "," + std::to_string(p.nDelay) + "," +
           std::to_string(nRepeat) + ",," + std::to_string(nInterval) + "," +
           std::to_string(nStep) + ",0," + std::to_string(nAngle);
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
        "; PicCap   (not used here) a picture shown while the character is dragged.\n"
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
        "\n"
        "VerMajor=\"1\"\n"
        "VerMinor=\"0\"\n"
        "Menu=\"Menu.conf\"\n"
        "Top=\"1\"\n";
    s += "PicMain=\"" + Entry(pics[0], "400,300", 0, 0, 0, 0) + "\"\n";
    s += "PicNum=\"" + std::to_string(pics.size() - 1) + "\"\n";
    for (std::size_t i = 1; i < pics.size(); ++i)
        s += "Pic=\"" + Entry(pics[i], ",", 20, 0, 0, 0) + "\"\n";
    return s;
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
        "Ver=\"1\"\n"
        "MenuUI=\"15465215,2105376,14121020,9190420\"\n"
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

int Init(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ARGS a = Parse(args, {"--frames"}, {"--help"});
    if (a.flags.count("--help"))
        return out << INIT_HELP, 0;
    if (!a.strError.empty())
        return Usage(err, INIT_HELP, a.strError);
    if (a.positional.size() < 2)
        return Usage(err, INIT_HELP, "init takes a skin folder and at least one image");
    int nFrames = 0;
    if (a.values.count("--frames"))
    {
        const std::string& v = a.values.at("--frames");
        if (v.empty() || !std::all_of(v.begin(), v.end(), ::isdigit) || std::stoi(v) < 1)
            return Usage(err, INIT_HELP, "--frames takes a number of frames, 1 or more");
        nFrames = std::stoi(v);
    }
    const fs::path dir = PathOf(a.positional[0]);
    std::error_code ec;
    if (fs::exists(dir / MAIN_CONF, ec))
    {
        err << "zuvel-skin: " << Shown(dir / MAIN_CONF)
            << " exists already: init starts new skin folders only\n";
        return 1;
    }

    std::vector<INITPICTURE> pics;
    std::vector<std::pair<fs::path, fs::path>> copies;
    std::set<std::string> used;
    for (std::size_t i = 1; i < a.positional.size(); ++i)
    {
        const fs::path src = PathOf(a.positional[i]);
        IMAGEFILE image;
        std::string strError;
        if (!LoadImageFile(a.positional[i], image, strError))
        {
            err << Shown(a.positional[i]) << ": error: " << strError << "\n";
            return 1;
        }
        INITPICTURE p;
        p.strName = NameFor(src, used);
        p.nFrameH = image.strip.nHeight;
        if (image.bGif)
        {
            p.nFrameW = image.nFrameWidth;
            p.nDelay = image.delays.empty() || image.delays[0] <= 0 ? 100 : image.delays[0];
        }
        else
        {
            const int w = image.strip.nWidth, h = image.strip.nHeight;
            const int n = nFrames ? nFrames : (w % h == 0 ? w / h : 1);
            if (w % n != 0)
            {
                err << Shown(a.positional[i]) << ": error: is " << w << " pixels wide: not " << n
                    << " frames of equal width\n";
                return 1;
            }
            p.nFrameW = w / n;
            p.nDelay = 150;
        }
        copies.emplace_back(src, dir / PathOf(p.strName + (image.bGif ? ".gif" : ".png")));
        pics.push_back(p);
    }

    fs::create_directories(dir, ec);
    for (const auto& c : copies)
    {
        fs::copy_file(c.first, c.second, fs::copy_options::overwrite_existing, ec);
        if (ec)
        {
            err << Shown(c.second) << ": error: cannot be written: " << ec.message() << "\n";
            return 1;
        }
    }
    const std::string strMain = MainConfText(pics), strMenu = MenuConfText(pics);
    std::string strReason;
    for (const auto& text : {std::make_pair(MAIN_CONF, &strMain), std::make_pair(MENU_CONF, &strMenu)})
        if (!WriteFileBytes(Utf8(dir / text.first), {text.second->begin(), text.second->end()},
                            &strReason))
        {
            err << Shown(dir / text.first) << ": error: cannot be written: " << strReason << "\n";
            return 1;
        }
    out << Shown(dir) << ": " << pics.size() << " picture" << (pics.size() == 1 ? "" : "s")
        << ", main.conf and menu.conf written; next: zuvel-skin build " << Shown(dir)
        << " -o CHARACTER.exe\n";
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

int Unpack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ARGS a = Parse(args, {"-o"}, {"--help", "--force"});
    if (a.flags.count("--help"))
        return out << UNPACK_HELP, 0;
    if (!a.strError.empty())
        return Usage(err, UNPACK_HELP, a.strError);
    if (a.positional.size() != 1 || !a.values.count("-o"))
        return Usage(err, UNPACK_HELP, "unpack takes one character and -o DIR");
    const std::string strExe = a.positional[0];
    if (!CharacterFileThere(strExe, err))
        return 1;
    const fs::path dir = PathOf(a.values.at("-o"));
    if (!MayWriteInto(dir, a.flags.count("--force") != 0, err))
        return 1;
    const CHARACTERVIEW view = ReadCharacter(strExe);
    if (!view.bPackage)
    {
        err << Shown(strExe) << ": error: " << view.strProblem << "\n";
        return 1;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string strReason;
    std::vector<std::pair<const char*, const std::string*>> texts = {{MAIN_CONF, &view.strMainText}};
    if (view.header.dwMenuConfLen)
        texts.emplace_back(MENU_CONF, &view.strMenuText);
    for (const auto& t : texts)
        if (!WriteFileBytes(Utf8(dir / t.first), {t.second->begin(), t.second->end()}, &strReason))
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
                err << Shown(strExe) << ": error: two pictures named \"" << p.strName
                    << "\" hold different frames; one image file cannot serve both\n";
                nResult = 1;
            }
            continue;
        }
        std::string strError;
        const fs::path png = dir / PathOf(p.strName + ".png");
        if (p.strName.find_first_of("\\/:*?\"<>|") != std::string::npos ||
            !WritePng(Utf8(png), strip, strError))
        {
            err << Shown(png) << ": error: "
                << (strError.empty() ? "the picture's name cannot name a file" : strError) << "\n";
            nResult = 1;
            continue;
        }
        written[p.strName] = strip;
    }
    if (!view.bStarts)
    {
        err << Shown(strExe) << ": error: the player would not start this character: "
            << view.strProblem << "\n";
        nResult = 1;
    }
    out << Shown(dir) << ": main.conf" << (view.header.dwMenuConfLen ? ", menu.conf" : "")
        << " and " << written.size() << " picture" << (written.size() == 1 ? "" : "s") << "\n";
    return nResult;
}

std::string Hex(unsigned long v)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "0x%lX", v);
    return sz;
}

int Info(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ARGS a = Parse(args, {}, {"--help"});
    if (a.flags.count("--help"))
        return out << INFO_HELP, 0;
    if (!a.strError.empty())
        return Usage(err, INFO_HELP, a.strError);
    if (a.positional.size() != 1)
        return Usage(err, INFO_HELP, "info takes one character");
    if (!CharacterFileThere(a.positional[0], err))
        return 1;
    const CHARACTERVIEW v = ReadCharacter(a.positional[0]);
    if (!v.bPackage)
    {
        err << Shown(a.positional[0]) << ": error: " << v.strProblem << "\n";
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
    if (!v.strMenuName.empty())
        out << "menu from: \"" << v.strMenuName << "\"\n";
    for (const PICTUREVIEW& p : v.pictures)
    {
        out << "entry " << p.nEntry << ": " << p.strRole << " \"" << p.strName << "\"\n";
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
        out << "  frame delay " << p.dwFrameDelay << " ms, repeat " << p.dwRepeat << ", next "
            << p.nNext << ", at " << p.nX << "," << p.nY << ", step " << p.dwStepLen << " every "
            << p.dwMoveInterval << " ms\n";
    }
    if (v.bStarts)
        out << "the player starts this character\n";
    else
        out << "the player would not start this character: " << v.strProblem << "\n";
    return v.bStarts ? 0 : 1;
}

std::string TempExe()
{
    wchar_t szDir[MAX_PATH];
    const DWORD n = GetTempPathW(MAX_PATH, szDir);
    const std::string dir = n && n < MAX_PATH ? Utf8(std::wstring(szDir, n)) : ".\\";
    return dir + "zuvel-skin-preview-" + std::to_string(GetCurrentProcessId()) + ".exe";
}

int Preview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ARGS a = Parse(args, {"-o", "--player", "--key"}, {"--help"});
    if (a.flags.count("--help"))
        return out << PREVIEW_HELP, 0;
    if (!a.strError.empty())
        return Usage(err, PREVIEW_HELP, a.strError);
    if (a.positional.size() != 1 || !a.values.count("-o"))
        return Usage(err, PREVIEW_HELP, "preview takes a skin folder or a character and -o FILE");
    CHARACTERVIEW view;
    int nResult = 0;
    std::error_code ec;
    if (fs::is_directory(PathOf(a.positional[0]), ec))
    {
        BUILDOPTIONS o;
        std::string strError;
        if (!BuildOptions(a, o, strError))
            return Usage(err, PREVIEW_HELP, strError);
        o.strOut = TempExe();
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
            err << Shown(a.positional[0]) << ": error: " << view.strProblem << "\n";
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

} // namespace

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
    try
    {
        if (cmd == "build")
            return Build(args, out, err);
        if (cmd == "init")
            return Init(args, out, err);
        if (cmd == "unpack")
            return Unpack(args, out, err);
        if (cmd == "info")
            return Info(args, out, err);
        if (cmd == "preview")
            return Preview(args, out, err);
    }
    catch (const std::exception& e)
    {
        err << "zuvel-skin: " << e.what() << "\n";
        return 1;
    }
    err << "zuvel-skin: unknown command " << cmd << "\n\n" << USAGE;
    return 2;
}

} // namespace zskin
