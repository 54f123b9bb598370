#include "InitCommand.h"

#include "CommandArgs.h"
#include "CommandOutput.h"
#include "FriendlyIni.h"
#include "Image.h"
#include "InitRoles.h"
#include "IniWriter.h"
#include "Paths.h"
#include "SkinBuild.h"
#include "SkinCheck.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace zskin
{

namespace
{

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

} // namespace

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

} // namespace zskin
