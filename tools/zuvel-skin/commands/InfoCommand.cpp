#include "InfoCommand.h"

#include "CharacterView.h"
#include "CommandArgs.h"
#include "CommandOutput.h"
#include "FriendlyIni.h"
#include "Image.h"
#include "Paths.h"
#include "PeResources.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace zskin
{

namespace
{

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

} // namespace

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

} // namespace zskin
