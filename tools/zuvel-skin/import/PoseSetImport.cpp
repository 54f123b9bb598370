#include "PoseSetImport.h"

#include "ConsoleStop.h"
#include "ImportExpression.h"
#include "Paths.h"
#include "XmlReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace zskin
{

namespace
{

// The other program counts time in ticks of 40 ms, and velocities in
// pixels a tick.
const int TICK_MS = 40;
const int POSES = 46;
// Every frame is as large as the largest pose, and every pose is held in
// memory: far above the 128 x 128 of a set, and a bound on what a hostile
// set can make the tool hold.
const int MAX_POSE_SIDE = 1024;
// The longest a pose or an action lasts: ten minutes.
const double MAX_TICKS = 15000;
// A walk goes to a random place; taken as this far. A hang without a
// duration of its own hangs on this long before it chooses.
const double WALK_DISTANCE = 300;
const int HANG_MS = 4000;

enum class Kind
{
    Floor,
    Fall,
    Land,
    Drag,
    Climb,
    Hang,
};

// Which actions become which picture of the player, by the actions' names
// (without case; the first that the set has).
struct ROLE
{
    const char* pPicture;
    std::vector<const char*> actionNames;
    Kind kind;
};

const ROLE ROLES[] = {
    {"stand", {"stand"}, Kind::Floor},
    {"walk", {"walk"}, Kind::Floor},
    {"run", {"run", "dash"}, Kind::Floor},
    {"sit", {"sit", "sitdown"}, Kind::Floor},
    {"sprawl", {"sprawl"}, Kind::Floor},
    {"creep", {"creep"}, Kind::Floor},
    {"fall", {"falling", "thrown"}, Kind::Fall},
    {"land", {"bouncing", "landing"}, Kind::Land},
    {"drag", {"dragged", "pinched"}, Kind::Drag},
    {"climb", {"climbwall"}, Kind::Climb},
    {"hang", {"climbceiling", "grabceiling"}, Kind::Hang},
};

// The standard poses as the standard actions use them: image number,
// ticks, velocity. Anchors are the feet's point, the bottom middle.
struct STDPOSE
{
    int nImage, nTicks;
    double vx, vy;
};
struct STDACTION
{
    const char* pName;
    int nShowMs; // 0: moving, or once through
    std::vector<STDPOSE> poses;
};

const STDACTION STANDARD_ACTIONS[] = {
    {"stand", 3000, {{1, 50, 0, 0}}},
    {"walk", 0, {{1, 6, -2, 0}, {2, 6, -2, 0}, {1, 6, -2, 0}, {3, 6, -2, 0}}},
    {"run", 0, {{1, 2, -4, 0}, {2, 2, -4, 0}, {1, 2, -4, 0}, {3, 2, -4, 0}}},
    {"sit", 5000, {{11, 50, 0, 0}}},
    {"sprawl", 4000, {{21, 50, 0, 0}}},
    {"creep", 0, {{20, 28, -1, 0}, {21, 28, -1, 0}}},
    {"falling", 0, {{4, 10, 0, 0}}},
    {"bouncing", 0, {{18, 4, 0, 0}, {19, 4, 0, 0}}},
    {"dragged", 0, {{5, 5, 0, 0}, {6, 5, 0, 0}, {5, 5, 0, 0}, {7, 5, 0, 0}}},
    {"climbwall", 0, {{14, 8, 0, -2}, {12, 8, 0, -2}, {13, 8, 0, -2}}},
    {"climbceiling", 4000, {{25, 8, -2, 0}, {23, 8, -2, 0}, {24, 8, -2, 0}}},
};

// The standard behaviours: what the character chooses among, and how often.
struct STDBEHAVIOUR
{
    const char* pName;
    const char* pAction;
    const char* pWhere;
    double dFrequency;
};
const STDBEHAVIOUR STANDARD_BEHAVIOURS[] = {
    {"StandUp", "stand", "floor", 200},
    {"Walk", "walk", "floor", 150},
    {"Run", "run", "floor", 50},
    {"SitDown", "sit", "floor", 100},
    {"Sprawl", "sprawl", "floor", 30},
    {"Creep", "creep", "floor", 30},
    {"ClimbWall", "climbwall", "wall", 100},
    {"ClimbCeiling", "climbceiling", "ceiling", 100},
    {"FallFromCeiling", "falling", "ceiling", 50},
};

// The standard poses no picture of the player shows, and why.
struct UNUSEDPOSES
{
    int nFirst, nLast;
    const char* pWhy;
};
const UNUSEDPOSES UNUSED_POSES[] = {
    {8, 10, "resisting a drag: the player has one drag picture"},
    {15, 17, "turning its head while sitting: no behaviour of the player shows it"},
    {22, 22, "a jump: the player does not jump between windows"},
    {26, 30, "sitting and looking up or round: no behaviour of the player shows it"},
    {31, 33, "sitting with its legs over an edge: the player does not sit on edges"},
    {34, 37, "pulling and throwing a window: the player does not move windows"},
    {38, 46, "dividing in two: the player plays one character and does not clone it"},
};

// Element and attribute names of the Japanese edition of the format.
const std::pair<const char*, const char*> JAPANESE_NAMES[] = {
    {"\xE5\x8B\x95\xE4\xBD\x9C\xE3\x83\xAA\xE3\x82\xB9\xE3\x83\x88", "ActionList"},
    {"\xE5\x8B\x95\xE4\xBD\x9C\xE5\x8F\x82\xE7\x85\xA7", "ActionReference"},
    {"\xE5\x8B\x95\xE4\xBD\x9C", "Action"},
    {"\xE3\x82\xA2\xE3\x83\x8B\xE3\x83\xA1\xE3\x83\xBC\xE3\x82\xB7\xE3\x83\xA7\xE3\x83\xB3",
     "Animation"},
    {"\xE3\x83\x9D\xE3\x83\xBC\xE3\x82\xBA", "Pose"},
    {"\xE7\x94\xBB\xE5\x83\x8F", "Image"},
    {"\xE5\x9F\xBA\xE6\xBA\x96\xE5\xBA\xA7\xE6\xA8\x99", "ImageAnchor"},
    {"\xE7\xA7\xBB\xE5\x8B\x95\xE9\x80\x9F\xE5\xBA\xA6", "Velocity"},
    {"\xE9\x95\xB7\xE3\x81\x95", "Duration"},
    {"\xE5\x90\x8D\xE5\x89\x8D", "Name"},
    {"\xE7\xA8\xAE\xE9\xA1\x9E", "Type"},
    {"\xE8\xA1\x8C\xE5\x8B\x95\xE3\x83\xAA\xE3\x82\xB9\xE3\x83\x88", "BehaviorList"},
    {"\xE8\xA1\x8C\xE5\x8B\x95", "Behavior"},
    {"\xE9\xA0\xBB\xE5\xBA\xA6", "Frequency"},
    {"\xE6\x9D\xA1\xE4\xBB\xB6", "Condition"},
};

std::string English(const std::string& s)
{
    for (const auto& n : JAPANESE_NAMES)
        if (s == n.first)
            return n.second;
    return s;
}

void ToEnglish(XMLNODE& node)
{
    node.strName = English(node.strName);
    for (auto& a : node.attributes)
        a.first = English(a.first);
    for (auto& c : node.children)
        ToEnglish(*c);
}

// A place within the sides of any screen: past them it is held at the side.
int HeldToScreen(double v)
{
    return int(std::max(-MAX_SCREEN_SIDE, std::min(v, MAX_SCREEN_SIDE)));
}

// "64,128" into two numbers; false when it is not two.
bool Pair(const std::string& s, double& a, double& b)
{
    const std::size_t comma = s.find(',');
    if (comma == std::string::npos)
        return false;
    char* pEnd = nullptr;
    const std::string x = Trimmed(s.substr(0, comma)), y = Trimmed(s.substr(comma + 1));
    a = std::strtod(x.c_str(), &pEnd);
    if (x.empty() || *pEnd)
        return false;
    b = std::strtod(y.c_str(), &pEnd);
    return !y.empty() && !*pEnd && std::isfinite(a) && std::isfinite(b);
}

std::string PoseFile(int n)
{
    return "shime" + std::to_string(n) + ".png";
}

// The file name of a pose's image: "/shime1.png" or "img/shime1.png" is shime1.png.
std::string ImageName(const std::string& s)
{
    const std::size_t slash = s.find_last_of("/\\");
    return LowerAscii(slash == std::string::npos ? s : s.substr(slash + 1));
}

// Why an action or behaviour of this name has no picture of the player.
std::string WhyLeftOut(const std::string& strName)
{
    const std::string n = LowerAscii(strName);
    if (n.find("divide") != std::string::npos || n.find("split") != std::string::npos ||
        n.find("clone") != std::string::npos || n.find("multipl") != std::string::npos ||
        n.find("breed") != std::string::npos)
        return "cloning: the player plays one character";
    if (n.find("ie") != std::string::npos || n.find("window") != std::string::npos)
        return "throwing windows: the player does not move windows";
    if (n.find("jump") != std::string::npos)
        return "jumping between windows: the player does not jump";
    if (n.find("chase") != std::string::npos || n.find("mouse") != std::string::npos)
        return "following the cursor: the player's chase is a key of its own, not imported";
    return "no picture of the player does it";
}

// A moving picture's step and direction, from its first pose that moves;
// what the report says of it.
std::string SetMovement(Kind kind, const CPoseSetImport::ACTION& action, IMPORTPICTURE& pic)
{
    double vx = 0, vy = 0;
    for (const CPoseSetImport::POSE& pose : action.poses)
        if (pose.vx != 0 || pose.vy != 0)
        {
            vx = pose.vx, vy = pose.vy;
            break;
        }
    const bool bUp = kind == Kind::Climb;
    const double v = bUp ? std::fabs(vy) : std::fabs(vx);
    if ((kind != Kind::Floor && kind != Kind::Climb && kind != Kind::Hang) || v <= 0)
        return "stands still";
    pic.dStep = v;
    pic.nIntervalMs = TICK_MS;
    pic.nAngle = bUp ? (vy < 0 ? 90 : 270) : (vx < 0 ? 180 : 0);
    char sz[96];
    std::snprintf(sz, sizeof sz, "%g px every %d ms, %s", v, TICK_MS,
                  bUp ? (vy < 0 ? "up" : "down") : (vx < 0 ? "leftward" : "rightward"));
    return sz;
}

// How long a picture shows before it chooses: its action's duration, a
// walk's way to a random place, or once through its poses. The fall and
// the climb never hand over: the player ends them.
void SetShowTime(Kind kind, const CPoseSetImport::ACTION& action, IMPORTPICTURE& pic,
                 CImportReport& report)
{
    int nCycle = 0;
    for (int d : pic.durations)
        nCycle += d;
    if (kind == Kind::Floor)
    {
        pic.nShowMs = action.nShowMs;
        if (!pic.nShowMs && pic.dStep > 0)
        {
            pic.nShowMs = int(WALK_DISTANCE / pic.dStep * TICK_MS);
            report.Evaluated(pic.strName, "a walk to a random place (px)", WALK_DISTANCE);
        }
        pic.nShowMs = pic.nShowMs ? pic.nShowMs : nCycle;
    }
    else if (kind == Kind::Land)
        pic.nShowMs = nCycle;
    else if (kind == Kind::Hang)
        pic.nShowMs = action.nShowMs ? action.nShowMs : HANG_MS;
}

fs::path FindFile(const std::vector<fs::path>& dirs, const std::vector<std::string>& names)
{
    std::error_code ec;
    for (const fs::path& d : dirs)
        for (const auto& e : fs::directory_iterator(d, ec))
        {
            const std::string n = LowerAscii(Utf8(e.path().filename()));
            if (std::find(names.begin(), names.end(), n) != names.end())
                return e.path();
        }
    return fs::path();
}

} // namespace

int CPoseSetImport::PoseNumber(const std::string& strName)
{
    static const std::regex re("shime([0-9]{1,3})\\.png", std::regex::icase);
    std::smatch m;
    return std::regex_match(strName, m, re) ? std::atoi(m[1].str().c_str()) : 0;
}

fs::path CPoseSetImport::PoseFolder(const fs::path& dir)
{
    std::error_code ec;
    for (const fs::path& d : {dir, dir / "img"})
        for (const auto& e : fs::directory_iterator(d, ec))
            if (PoseNumber(Utf8(e.path().filename())))
                return d;
    return fs::path();
}

bool CPoseSetImport::LoadPose(const std::string& strImage, RGBAIMAGE& out, std::string& strError)
{
    const auto it = images.find(strImage);
    if (it != images.end())
    {
        out = it->second;
        return !out.pixels.empty();
    }
    std::error_code ec;
    fs::path file;
    for (const auto& e : fs::directory_iterator(poseDir, ec))
        if (LowerAscii(Utf8(e.path().filename())) == strImage)
            file = e.path();
    RGBAIMAGE& slot = images[strImage];
    if (file.empty())
    {
        missingImages.push_back(strImage);
        return false;
    }
    // A pose is found by its name among the folder's files, yet that file
    // may be a link leading out of the set.
    if (!InFolder(folder, file))
    {
        strError = Shown(file) + ": leads outside the set's folder " + Shown(folder) +
                   "; import reads only what that folder holds";
        return false;
    }
    if (CConsoleStop::Requested())
    {
        strError = "interrupted";
        return false;
    }
    IMAGEFILE image;
    std::string strReason;
    if (!LoadImageFile(Utf8(file), image, strReason))
    {
        strError = Shown(file) + ": " + strReason;
        return false;
    }
    if (image.bGif)
    {
        strError = Shown(file) + ": is a GIF named as a PNG pose";
        return false;
    }
    if (image.strip.nWidth > MAX_POSE_SIDE || image.strip.nHeight > MAX_POSE_SIDE)
    {
        strError = Shown(file) + ": is " + std::to_string(image.strip.nWidth) + "x" +
                   std::to_string(image.strip.nHeight) + "; a pose is at most " +
                   std::to_string(MAX_POSE_SIDE) + " pixels a side";
        return false;
    }
    slot = image.strip;
    out = slot;
    return true;
}

void CPoseSetImport::StandardActions()
{
    for (const STDACTION& s : STANDARD_ACTIONS)
    {
        ACTION a;
        a.strName = s.pName;
        a.nShowMs = s.nShowMs;
        for (const STDPOSE& p : s.poses)
        {
            POSE pose;
            pose.strImage = PoseFile(p.nImage);
            pose.vx = p.vx, pose.vy = p.vy;
            pose.nMs = p.nTicks * TICK_MS;
            a.poses.push_back(pose);
        }
        actions[a.strName] = a;
    }
}

void CPoseSetImport::StandardBehaviours()
{
    for (const STDBEHAVIOUR& s : STANDARD_BEHAVIOURS)
        behaviours.push_back({s.pName, s.pAction, s.pWhere, s.dFrequency});
}

void CPoseSetImport::ReadActionNode(const XMLNODE& node, CImportReport& report)
{
    if (LowerAscii(node.strName) != "action")
    {
        for (const auto& c : node.children)
            ReadActionNode(*c, report);
        return;
    }
    ACTION a;
    a.strName = node.Attribute("Name");
    const CImportExpression expr(CImportExpression::ScreenNames(nImageW, nImageH));
    if (node.HasAttribute("Duration"))
    {
        double d = 0;
        bool bConstant = false;
        std::string strWhy;
        if (expr.Evaluate(node.Attribute("Duration"), d, strWhy, &bConstant) && d > 0)
        {
            a.nShowMs = int(std::min(d, MAX_TICKS) * TICK_MS);
            if (!bConstant)
                report.Evaluated("action " + a.strName + " duration (ticks)",
                                 node.Attribute("Duration"), d);
        }
        else
            report.LeftOut("action " + a.strName + " duration " + node.Attribute("Duration"),
                           "not a number it can work out (" + strWhy +
                               "); its poses' time is used");
    }
    // The first animation: later ones hold under conditions the player has not.
    const XMLNODE* pAnim = node.Child("Animation");
    if (pAnim && node.Children("Animation").size() > 1)
        report.LeftOut("action " + a.strName + ": animations after the first",
                       "they hold under conditions; the player shows one");
    if (pAnim)
        for (const XMLNODE* p : pAnim->Children("Pose"))
        {
            POSE pose;
            pose.strImage = ImageName(p->Attribute("Image"));
            double x = 0, y = 0;
            if (Pair(p->Attribute("ImageAnchor"), x, y))
            {
                pose.ax = HeldToScreen(x), pose.ay = HeldToScreen(y);
                if (pose.ax != x || pose.ay != y)
                    report.Warning("action " + a.strName + ": the anchor " +
                                   p->Attribute("ImageAnchor") + " of " + pose.strImage +
                                   " lies far outside any screen; held to " +
                                   std::to_string(pose.ax) + "," + std::to_string(pose.ay));
            }
            if (Pair(p->Attribute("Velocity", "0,0"), x, y))
                pose.vx = x, pose.vy = y;
            double d = 1;
            std::string strWhy;
            if (!expr.Evaluate(p->Attribute("Duration", "1"), d, strWhy) || d <= 0)
                d = 1;
            pose.nMs = int(std::floor(std::min(d, MAX_TICKS) * TICK_MS + 0.5));
            if (p->HasAttribute("Sound"))
                report.LeftOut("the sound of action " + a.strName, "the player plays no sound");
            if (!pose.strImage.empty())
                a.poses.push_back(pose);
        }
    for (const XMLNODE* r : node.Children("ActionReference"))
        a.refs.push_back(LowerAscii(r->Attribute("Name")));
    if (!a.strName.empty())
        actions[LowerAscii(a.strName)] = a;
}

bool CPoseSetImport::ReadActions(const fs::path& file, CImportReport& report, std::string& strError)
{
    std::string text;
    CXmlReader xml;
    if (!xml.ParseFile(file, text, strError))
        return false;
    const std::string head = LowerAscii(text.substr(0, text.find('>') + 1));
    if (head.find("encoding") != std::string::npos && head.find("utf-8") == std::string::npos)
        report.Note(Shown(file) + " declares another coding than UTF-8: its names are read as "
                                  "UTF-8, and an action named in another script may not be found");
    XMLNODE& root = *xml.Root();
    ToEnglish(root);
    ReadActionNode(root, report);
    if (actions.empty())
        return strError = Shown(file) + ": holds no Action element", false;
    return true;
}

void CPoseSetImport::ReadBehaviourNodes(const XMLNODE& node, const std::string& strWhere)
{
    std::string where = strWhere;
    if (LowerAscii(node.strName) == "condition")
    {
        const std::string c = LowerAscii(node.Attribute("Condition"));
        where = c.find("ceiling") != std::string::npos ? "ceiling"
                : c.find("wall") != std::string::npos  ? "wall"
                                                       : strWhere;
    }
    if (LowerAscii(node.strName) == "behavior")
    {
        BEHAVIOUR b;
        b.strName = node.Attribute("Name");
        b.strAction = LowerAscii(node.Attribute("Action", b.strName));
        b.strWhere = where;
        b.dFrequency = std::atof(node.Attribute("Frequency", "0").c_str());
        if (!b.strName.empty() && b.dFrequency > 0 && std::isfinite(b.dFrequency))
            behaviours.push_back(b);
        return;
    }
    for (const auto& c : node.children)
        ReadBehaviourNodes(*c, where);
}

bool CPoseSetImport::ReadBehaviours(const fs::path& file, std::string& strError)
{
    std::string text;
    CXmlReader xml;
    if (!xml.ParseFile(file, text, strError))
        return false;
    XMLNODE& root = *xml.Root();
    ToEnglish(root);
    ReadBehaviourNodes(root, "floor");
    if (behaviours.empty())
        return strError = Shown(file) + ": holds no Behavior with a frequency above 0", false;
    return true;
}

// An action with poses: itself, or the first of its sequence that has some.
const CPoseSetImport::ACTION* CPoseSetImport::Resolve(const std::string& strName, int nDepth) const
{
    const auto it = actions.find(strName);
    if (it == actions.end() || nDepth > 8)
        return nullptr;
    if (!it->second.poses.empty())
        return &it->second;
    for (const std::string& r : it->second.refs)
        if (const ACTION* p = Resolve(r, nDepth + 1))
            return p;
    return nullptr;
}

bool CPoseSetImport::PoseFrames(const ACTION& action, bool bFeet, IMPORTPICTURE& pic,
                                std::string& strPoses, bool& bMoved, std::string& strError)
{
    for (const POSE& pose : action.poses)
    {
        RGBAIMAGE image;
        if (!LoadPose(pose.strImage, image, strError))
        {
            if (!strError.empty())
                return false;
            continue;
        }
        usedImages.insert(pose.strImage);
        RGBAIMAGE frame(nImageW, nImageH);
        const int dx = bFeet ? nRefX - pose.ax : 0, dy = bFeet ? nRefY - pose.ay : 0;
        bMoved = bMoved || dx || dy;
        frame.Paste(image, dx, dy);
        pic.frames.push_back(frame);
        pic.durations.push_back(std::max(1, pose.nMs));
        strPoses += (strPoses.empty() ? "" : ", ") + pose.strImage;
    }
    return true;
}

const CPoseSetImport::ACTION* CPoseSetImport::RoleAction(std::size_t nRole,
                                                         std::string& strName) const
{
    for (const char* n : ROLES[nRole].actionNames)
        if (const ACTION* pAction = Resolve(n))
            return strName = n, pAction;
    return nullptr;
}

// Poses of another size than the first are not cut: every frame is as wide
// and as high as the largest pose a picture shows.
bool CPoseSetImport::WidenToPoses(std::string& strError)
{
    for (std::size_t i = 0; i < sizeof ROLES / sizeof ROLES[0]; ++i)
    {
        std::string strName;
        if (const ACTION* pAction = RoleAction(i, strName))
            for (const POSE& pose : pAction->poses)
            {
                RGBAIMAGE image;
                if (LoadPose(pose.strImage, image, strError))
                    nImageW = std::max(nImageW, image.nWidth),
                    nImageH = std::max(nImageH, image.nHeight);
                else if (!strError.empty())
                    return false;
            }
    }
    return true;
}

bool CPoseSetImport::MakePicture(std::size_t nRole, CImportedSkin& skin, CImportReport& report,
                                 std::string& strError)
{
    const ROLE& role = ROLES[nRole];
    std::string strActionName;
    const ACTION* pAction = RoleAction(nRole, strActionName);
    if (!pAction)
    {
        report.Missing(std::string("no action for the ") + role.pPicture + " picture (" +
                       role.actionNames.front() + ")");
        return true;
    }
    IMPORTPICTURE pic;
    pic.strName = role.pPicture;
    std::string strPoses;
    bool bMoved = false;
    const bool bFeet =
        role.kind == Kind::Floor || role.kind == Kind::Fall || role.kind == Kind::Land;
    if (!PoseFrames(*pAction, bFeet, pic, strPoses, bMoved, strError))
        return false;
    if (pic.frames.empty())
    {
        report.Missing(std::string("the ") + role.pPicture +
                       " picture: none of its poses is there (" + pAction->strName + ")");
        return true;
    }
    pic.strFrom = "action " + pAction->strName + ": " + strPoses;
    const std::string strMove = SetMovement(role.kind, *pAction, pic);
    SetShowTime(role.kind, *pAction, pic, report);
    const FRAMETIMING t = CImportedSkin::Timing(pic);
    std::string strCounts;
    for (std::size_t i = 0; i < t.counts.size(); ++i)
        strCounts += (i ? " " : "") + std::to_string(pic.durations[i]) + "=" +
                     std::to_string(t.counts[i]) + "x";
    report.Mapped("action " + pAction->strName + " (" + strPoses + ")", pic.strName,
                  "delay " + std::to_string(t.nDelay) + " ms (" + strCounts + "), " + strMove +
                      (pic.nShowMs ? ", shows " + std::to_string(pic.nShowMs) + " ms" : "") +
                      (bMoved ? ", moved so the feet stay where the standing pose's are" : ""));
    pictureOfAction[LowerAscii(pAction->strName)] = pic.strName;
    pictureOfAction[strActionName] = pic.strName;
    if (role.kind == Kind::Drag)
        skin.drag = pic;
    else
        skin.pictures.push_back(pic);
    if (role.kind == Kind::Land)
        report.Note("land: after a fall the player goes on with the picture from before it, "
                    "so the landing shows from the menu");
    if (role.kind == Kind::Fall)
        skin.strFall = pic.strName;
    if (role.kind == Kind::Climb)
        skin.strClimb = pic.strName;
    if (role.kind == Kind::Hang)
        skin.strHang = pic.strName;
    return true;
}

// Each behaviour adds its frequency to the picture its action became,
// through a sequence's actions where it names one.
void CPoseSetImport::CreditBehaviours(const CImportedSkin& skin, CImportReport& report)
{
    for (const BEHAVIOUR& b : behaviours)
    {
        std::string strPic;
        std::vector<std::string> todo{b.strAction};
        for (std::size_t i = 0; i < todo.size() && i < 16 && strPic.empty(); ++i)
        {
            const auto it = pictureOfAction.find(todo[i]);
            if (it != pictureOfAction.end())
                strPic = it->second;
            else if (actions.count(todo[i]))
                for (const std::string& r : actions.at(todo[i]).refs)
                    todo.push_back(r);
        }
        if (strPic.empty() || (strPic == skin.strFall && b.strWhere == "floor") ||
            strPic == "land" || strPic == "drag")
        {
            report.LeftOut("behaviour " + b.strName,
                           strPic.empty() ? WhyLeftOut(b.strName)
                                          : "the player shows that picture by itself");
            continue;
        }
        const std::string key = (strPic == skin.strFall ? "letgo:" : "") + strPic;
        frequencyOf[key] += b.dFrequency;
        char sz[32];
        std::snprintf(sz, sizeof sz, "%g", b.dFrequency);
        report.Mapped("behaviour " + b.strName, strPic,
                      std::string("frequency ") + sz + (key == strPic ? "" : " (letting go)"));
    }
}

// The actions no picture came from, and the poses no picture shows.
void CPoseSetImport::ReportUnused(CImportReport& report) const
{
    for (const auto& a : actions)
        if (!pictureOfAction.count(a.first))
        {
            bool bUsed = false;
            for (const auto& p : pictureOfAction)
                if (const ACTION* q = Resolve(p.first))
                    bUsed = bUsed || LowerAscii(q->strName) == a.first;
            if (!bUsed)
                report.LeftOut("action " + a.second.strName, WhyLeftOut(a.second.strName));
        }
    std::error_code ec;
    std::set<int> present;
    for (const auto& e : fs::directory_iterator(poseDir, ec))
        if (int n = PoseNumber(Utf8(e.path().filename())))
            if (!usedImages.count(LowerAscii(Utf8(e.path().filename()))))
                present.insert(n);
    for (const UNUSEDPOSES& u : UNUSED_POSES)
    {
        std::string list;
        for (int n = u.nFirst; n <= u.nLast; ++n)
            if (present.erase(n))
                list += (list.empty() ? "" : ", ") + PoseFile(n);
        if (!list.empty())
            report.LeftOut(list, u.pWhy);
    }
    std::string rest;
    for (int n : present)
        rest += (rest.empty() ? "" : ", ") + PoseFile(n);
    if (!rest.empty())
        report.LeftOut(rest, "no picture of the player shows it");
}

bool CPoseSetImport::MakePictures(CImportedSkin& skin, CImportReport& report, std::string& strError)
{
    // The standing pose's anchor is where the feet stay in every picture.
    if (const ACTION* pStand = Resolve("stand"))
        nRefX = pStand->poses.front().ax, nRefY = pStand->poses.front().ay;
    if (!WidenToPoses(strError))
        return false;
    for (std::size_t i = 0; i < sizeof ROLES / sizeof ROLES[0]; ++i)
        if (!MakePicture(i, skin, report, strError))
            return false;
    if (!skin.Find("stand") && !skin.Find("walk"))
    {
        strError = Shown(poseDir) + ": has neither a standing nor a walking pose (" + PoseFile(1) +
                   ", " + PoseFile(2) + ")";
        return false;
    }
    skin.strStart = skin.Find("walk") ? "walk" : "stand";
    CreditBehaviours(skin, report);
    ReportUnused(report);
    return true;
}

void CPoseSetImport::MakeChoices(CImportedSkin& skin, CImportReport& report) const
{
    auto freq = [&](const std::string& k)
    {
        const auto it = frequencyOf.find(k);
        return it == frequencyOf.end() ? 0.0 : it->second;
    };
    std::vector<IMPORTCHOICE> floor;
    for (const IMPORTPICTURE& p : skin.pictures)
    {
        const double f = freq(p.strName);
        if (f <= 0 || p.strName == skin.strClimb || p.strName == skin.strHang ||
            p.strName == skin.strFall)
            continue;
        if (p.dStep > 0)
        {
            floor.push_back({p.strName, false, f / 2});
            floor.push_back({p.strName, true, f / 2});
        }
        else
            floor.push_back({p.strName, false, f});
    }
    if (floor.empty() && skin.Find(skin.strStart))
        floor.push_back({skin.strStart, false, 1});
    for (IMPORTPICTURE& p : skin.pictures)
    {
        if (p.strName == skin.strHang)
        {
            double fOn = freq(p.strName), fOff = freq("letgo:" + skin.strFall);
            if (fOff <= 0)
            {
                fOff = std::max(1.0, fOn / 2);
                report.Note("hang lets go at half the weight of hanging on: the source gives no "
                            "way down from the ceiling");
            }
            p.next = {{p.strName, false, std::max(1.0, fOn)}, {skin.strFall, false, fOff}};
            continue;
        }
        if (p.nShowMs <= 0)
            continue;
        p.next = floor;
        if (p.dStep > 0 && !skin.strClimb.empty() && freq(skin.strClimb) > 0)
            p.next.push_back({skin.strClimb, false, freq(skin.strClimb)});
    }
}

bool CPoseSetImport::Import(const fs::path& dir, CImportedSkin& skin, CImportReport& report,
                            std::string& strError)
{
    folder = dir;
    poseDir = PoseFolder(dir);
    if (poseDir.empty())
        return strError = Shown(dir) + ": holds no numbered poses (shime1.png ...)", false;
    // The size of the set, for its expressions: that of its first pose
    // there. Its pictures widen it to their largest pose.
    std::error_code ec;
    for (int n = 1; n <= POSES; ++n)
    {
        RGBAIMAGE image;
        if (LoadPose(PoseFile(n), image, strError))
        {
            nImageW = image.nWidth, nImageH = image.nHeight;
            nRefX = nImageW / 2, nRefY = nImageH;
            break;
        }
        if (!strError.empty())
            return false;
    }
    missingImages.clear();
    const std::vector<fs::path> confDirs{dir / "conf", dir, poseDir / "conf"};
    const fs::path actionsFile = FindFile(confDirs, {"actions.xml"});
    const fs::path behavioursFile = FindFile(confDirs, {"behaviors.xml", "behaviours.xml"});
    if (!actionsFile.empty())
    {
        if (!ReadActions(actionsFile, report, strError))
            return false;
        report.Note("actions from " + Shown(actionsFile));
    }
    else
    {
        StandardActions();
        report.Note("no actions.xml: each pose has its standard meaning");
    }
    if (!behavioursFile.empty())
    {
        if (!ReadBehaviours(behavioursFile, strError))
            return false;
        report.Note("behaviours from " + Shown(behavioursFile));
    }
    else
    {
        StandardBehaviours();
        report.Note("no behaviors.xml: the standard behaviours and frequencies");
    }
    skin.strSource = Utf8(dir);
    skin.strMirror = "left";
    skin.bFloor = true;
    if (!MakePictures(skin, report, strError))
        return false;
    MakeChoices(skin, report);
    std::sort(missingImages.begin(), missingImages.end());
    missingImages.erase(std::unique(missingImages.begin(), missingImages.end()),
                        missingImages.end());
    for (const std::string& m : missingImages)
        report.Missing(m + " is not in " + Shown(poseDir) +
                       ": the pictures that use it go without");
    report.Note("the art faces left (Mirror=\"left\"): walking right shows it mirrored");
    return true;
}

} // namespace zskin
