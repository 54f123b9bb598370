#include "PetXmlImport.h"

#include "Base64.h"
#include "ImportExpression.h"
#include "Paths.h"
#include "XmlReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace fs = std::filesystem;

namespace zskin
{

namespace
{

// Tiles the sheet may be cut into, and the sheet's largest side: far above
// any pet, and a bound on what a hostile file can make the tool allocate.
const int MAX_TILES = 4096, MAX_SHEET_SIDE = 16384;
// Frames of one animation, animations of a pet, and the longest a picture
// shows (ten minutes): what a hostile file can make the tool hold or count.
const std::size_t MAX_FRAMES = 256, MAX_ANIMATIONS = 256;
const long long MAX_SHOW_MS = 600000;
// The transparency colours a sheet may name.
const std::pair<const char*, std::uint32_t> COLOURS[] = {
    {"magenta", 0xFF00FF}, {"fuchsia", 0xFF00FF}, {"black", 0x000000}, {"white", 0xFFFFFF},
    {"lime", 0x00FF00},    {"green", 0x008000},   {"blue", 0x0000FF},  {"red", 0xFF0000},
    {"cyan", 0x00FFFF},    {"aqua", 0x00FFFF},    {"yellow", 0xFFFF00}};

std::vector<CPetXmlImport::NEXT> Nexts(const XMLNODE* pNode)
{
    std::vector<CPetXmlImport::NEXT> out;
    if (!pNode)
        return out;
    for (const XMLNODE* n : pNode->Children("next"))
    {
        CPetXmlImport::NEXT x;
        x.nId = std::atoi(Trimmed(n->strText).c_str());
        x.dProbability = std::atof(n->Attribute("probability", "100").c_str());
        x.strOnly = LowerAscii(n->Attribute("only", "none"));
        if (x.nId > 0 && x.dProbability > 0 && std::isfinite(x.dProbability))
            out.push_back(x);
    }
    return out;
}

} // namespace

double CPetXmlImport::Number(const std::string& strWhere, const std::string& strText,
                             double dDefault, CImportReport& report) const
{
    if (Trimmed(strText).empty())
        return dDefault;
    const CImportExpression expr(CImportExpression::ScreenNames(nTileW, nTileH));
    double v = 0;
    bool bConstant = false;
    std::string strWhy;
    if (!expr.Evaluate(strText, v, strWhy, &bConstant))
    {
        report.LeftOut(strWhere + " " + Trimmed(strText), "cannot be worked out (" + strWhy +
                                                              "); taken as " +
                                                              std::to_string(int(dDefault)));
        return dDefault;
    }
    if (!bConstant)
        report.Evaluated(strWhere, Trimmed(strText), v);
    return v;
}

bool CPetXmlImport::ReadSheet(const XMLNODE& root, const std::string& strFile,
                              CImportReport& report, std::string& strError)
{
    const XMLNODE* pImage = root.Child("image");
    if (!pImage || !pImage->Child("png"))
        return strError = strFile + ": has no <image> with a <png> sprite sheet", false;
    nTilesX = std::atoi(pImage->ChildText("tilesx", "0").c_str());
    nTilesY = std::atoi(pImage->ChildText("tilesy", "0").c_str());
    if (nTilesX < 1 || nTilesY < 1 || nTilesX > MAX_TILES || nTilesY > MAX_TILES ||
        nTilesX * nTilesY > MAX_TILES)
        return strError = strFile +
                          ": <tilesx> and <tilesy> must be whole numbers from 1, at "
                          "most " +
                          std::to_string(MAX_TILES) + " tiles",
               false;
    std::vector<std::uint8_t> png;
    std::string strWhy;
    if (!CBase64::Decode(pImage->Child("png")->strText, png, strWhy))
        return strError = strFile + ": the <png> sprite sheet (line " +
                          std::to_string(pImage->Child("png")->nLine) + "): " + strWhy,
               false;
    if (!IsImageData(png))
        return strError = strFile + ": the <png> sprite sheet is no PNG image", false;
    IMAGEFILE image;
    if (!LoadImageData(png, image, strWhy))
        return strError = strFile + ": the <png> sprite sheet " + strWhy, false;
    sheet = image.strip;
    if (sheet.nWidth > MAX_SHEET_SIDE || sheet.nHeight > MAX_SHEET_SIDE || sheet.nWidth % nTilesX ||
        sheet.nHeight % nTilesY)
        return strError = strFile + ": the sprite sheet is " + std::to_string(sheet.nWidth) + "x" +
                          std::to_string(sheet.nHeight) + ", not " + std::to_string(nTilesX) +
                          " by " + std::to_string(nTilesY) + " tiles of equal size",
               false;
    nTileW = sheet.nWidth / nTilesX, nTileH = sheet.nHeight / nTilesY;
    // An opaque sheet names the colour that is no pet.
    const std::string t = LowerAscii(pImage->ChildText("transparency"));
    for (const auto& c : COLOURS)
        if (t == c.first)
        {
            for (int y = 0; y < sheet.nHeight; ++y)
                for (int x = 0; x < sheet.nWidth; ++x)
                    if (sheet.Rgb(x, y) == c.second)
                        sheet.At(x, y)[3] = 0;
            report.Note("pixels of " + t + " are transparent, as the sheet says");
        }
    return true;
}

bool CPetXmlImport::ReadAnimation(const XMLNODE& node, const std::string& strFile,
                                  CImportReport& report, std::string& strError)
{
    ANIMATION a;
    a.nId = std::atoi(node.Attribute("id", "0").c_str());
    a.strName = node.ChildText("name", "animation" + std::to_string(a.nId));
    if (a.nId <= 0)
        return strError = strFile + ":" + std::to_string(node.nLine) +
                          ": an <animation> without a whole id above 0",
               false;
    const std::string where = "animation " + a.strName;
    const XMLNODE* pStart = node.Child("start");
    const XMLNODE* pEnd = node.Child("end");
    if (pStart)
    {
        a.dStartX = Number(where + " start x", pStart->ChildText("x"), 0, report);
        a.dStartY = Number(where + " start y", pStart->ChildText("y"), 0, report);
        a.nInterval =
            int(Number(where + " start interval", pStart->ChildText("interval"), 100, report));
    }
    a.dEndX = pEnd ? Number(where + " end x", pEnd->ChildText("x"), a.dStartX, report) : a.dStartX;
    a.dEndY = pEnd ? Number(where + " end y", pEnd->ChildText("y"), a.dStartY, report) : a.dStartY;
    a.nEndInterval =
        pEnd
            ? int(Number(where + " end interval", pEnd->ChildText("interval"), a.nInterval, report))
            : a.nInterval;
    a.nInterval = std::max(10, std::min(a.nInterval, 60000));
    a.nEndInterval = std::max(10, std::min(a.nEndInterval, 60000));
    const XMLNODE* pSeq = node.Child("sequence");
    if (!pSeq)
        return strError = strFile + ":" + std::to_string(node.nLine) + ": animation " + a.strName +
                          " has no <sequence>",
               false;
    for (const XMLNODE* f : pSeq->Children("frame"))
    {
        char* pEnd2 = nullptr;
        const std::string s = Trimmed(f->strText);
        const long n = std::strtol(s.c_str(), &pEnd2, 10);
        if (s.empty() || *pEnd2 || n < 0 || n >= nTilesX * nTilesY)
            return strError = strFile + ":" + std::to_string(f->nLine) + ": frame \"" + s +
                              "\" of animation " + a.strName + " is no tile of the " +
                              std::to_string(nTilesX * nTilesY) + " in the sheet",
                   false;
        a.frames.push_back(int(n));
        if (a.frames.size() > MAX_FRAMES)
            return strError = strFile + ":" + std::to_string(f->nLine) + ": animation " +
                              a.strName + " has more than " + std::to_string(MAX_FRAMES) +
                              " frames",
                   false;
    }
    if (a.frames.empty())
        return strError = strFile + ":" + std::to_string(pSeq->nLine) + ": animation " + a.strName +
                          " has no frames",
               false;
    a.nRepeat = std::max(0, int(Number(where + " repeat", pSeq->Attribute("repeat"), 0, report)));
    a.nRepeat = std::min(a.nRepeat, 1000);
    a.nRepeatFrom = std::atoi(pSeq->Attribute("repeatfrom", "0").c_str());
    a.nRepeatFrom = std::max(0, std::min(a.nRepeatFrom, int(a.frames.size()) - 1));
    a.bFlip = LowerAscii(pSeq->ChildText("action")) == "flip";
    a.next = Nexts(pSeq);
    a.border = Nexts(node.Child("border"));
    a.gravity = Nexts(node.Child("gravity"));
    if (animations.count(a.nId))
        return strError = strFile + ":" + std::to_string(node.nLine) + ": animation id " +
                          std::to_string(a.nId) + " stands twice",
               false;
    animations[a.nId] = a;
    return true;
}

void CPetXmlImport::MakePicture(const ANIMATION& a, CImportedSkin& skin,
                                CImportReport& report) const
{
    IMPORTPICTURE p;
    p.strName = a.strPicture;
    p.strFrom = "animation " + a.strName;
    for (int f : a.frames)
    {
        p.frames.push_back(
            sheet.Crop((f % nTilesX) * nTileW, (f / nTilesX) * nTileH, nTileW, nTileH));
        p.durations.push_back(a.nInterval);
    }
    if (a.nEndInterval != a.nInterval)
        report.Evaluated("animation " + a.strName + " interval",
                         std::to_string(a.nInterval) + " to " + std::to_string(a.nEndInterval) +
                             " ms",
                         a.nInterval);
    const double x = (a.dStartX + a.dEndX) / 2, y = (a.dStartY + a.dEndY) / 2;
    if (a.dStartX != a.dEndX || a.dStartY != a.dEndY)
        report.Evaluated("animation " + a.strName + " movement", "from its start's to its end's",
                         std::fabs(x) > 0 ? x : y);
    const bool bVertical = std::fabs(y) > std::fabs(x);
    const double v = bVertical ? std::fabs(y) : std::fabs(x);
    if (v >= 0.5)
    {
        p.dStep = v;
        p.nIntervalMs = a.nInterval;
        p.nAngle = bVertical ? (y < 0 ? 90 : 270) : (x < 0 ? 180 : 0);
    }
    const long long nShown = (long long)a.frames.size() +
                             (long long)a.nRepeat * ((long long)a.frames.size() - a.nRepeatFrom);
    p.nShowMs = int(std::min(nShown * a.nInterval, MAX_SHOW_MS));
    if (a.nRepeatFrom > 0 && a.nRepeat > 0)
        report.LeftOut("animation " + a.strName + " repeating from frame " +
                           std::to_string(a.nRepeatFrom),
                       "the player repeats the whole sequence; its length is kept");
    std::string strMove =
        v >= 0.5 ? std::to_string(int(v)) + " px every " + std::to_string(a.nInterval) + " ms " +
                       (bVertical ? (y < 0 ? "up" : "down") : (x < 0 ? "leftward" : "rightward"))
                 : std::string("stands still");
    const FRAMETIMING t = CImportedSkin::Timing(p);
    report.Mapped("animation " + std::to_string(a.nId) + " " + a.strName, p.strName,
                  std::to_string(a.frames.size()) + " frames, delay " + std::to_string(t.nDelay) +
                      " ms, " + strMove + ", shows " + std::to_string(p.nShowMs) + " ms");
    skin.pictures.push_back(p);
}

// The fall, climb and drag pictures: the gravity animation named most, the
// border animation that goes up, the animation named for a drag.
void CPetXmlImport::ChooseRoles(CImportedSkin& skin, CImportReport& report)
{
    // What the walk falls with: the gravity animation most named.
    std::map<int, double> gravity, climb;
    for (const auto& e : animations)
        for (const NEXT& n : e.second.gravity)
            gravity[n.nId] += n.dProbability;
    for (const auto& e : animations)
        for (const NEXT& n : e.second.border)
            if (animations.count(n.nId) && animations.at(n.nId).dStartY < 0 &&
                std::fabs(animations.at(n.nId).dStartX) < std::fabs(animations.at(n.nId).dStartY))
                climb[n.nId] += n.dProbability;
    auto best = [](const std::map<int, double>& m)
    {
        int id = 0;
        double d = 0;
        for (const auto& e : m)
            if (e.second > d)
                id = e.first, d = e.second;
        return id;
    };
    int nFall = best(gravity), nClimb = best(climb), nDrag = 0;
    for (const auto& e : animations)
    {
        const std::string n = LowerAscii(e.second.strName);
        if (!nFall && n.find("fall") != std::string::npos)
            nFall = e.first;
        if (!nDrag && n.find("drag") != std::string::npos)
            nDrag = e.first;
    }
    if (nFall && animations.count(nFall))
    {
        skin.strFall = animations.at(nFall).strPicture;
        skin.bFloor = true;
        report.Mapped("gravity: animation " + animations.at(nFall).strName, skin.strFall,
                      "the fall picture (Floor=\"1\", PicFall=)");
    }
    else
        skin.bFloor = false;
    if (nClimb && animations.count(nClimb) && skin.bFloor)
    {
        skin.strClimb = animations.at(nClimb).strPicture;
        report.Mapped("border: animation " + animations.at(nClimb).strName, skin.strClimb,
                      "the climb picture (PicClimb=)");
    }
    if (nDrag && animations.count(nDrag))
    {
        for (std::size_t i = 0; i < skin.pictures.size(); ++i)
            if (skin.pictures[i].strName == animations.at(nDrag).strPicture)
            {
                skin.drag = skin.pictures[i];
                skin.drag.nShowMs = 0, skin.drag.dStep = 0, skin.drag.nIntervalMs = 0;
                skin.drag.strName = "drag";
                report.Mapped("animation " + animations.at(nDrag).strName, "drag",
                              "the drag picture (PicCap=)");
            }
    }
}

// The weights, each sequence's next animations; a flip walks them the
// other way. Conditions on where the pet is are the player's own.
void CPetXmlImport::MakeChoices(CImportedSkin& skin, CImportReport& report) const
{
    for (IMPORTPICTURE& p : skin.pictures)
    {
        const ANIMATION* pA = nullptr;
        for (const auto& e : animations)
            if (e.second.strPicture == p.strName)
                pA = &e.second;
        if (!pA)
            continue;
        for (const NEXT& n : pA->next)
        {
            if (!animations.count(n.nId))
            {
                report.LeftOut("next " + std::to_string(n.nId) + " of animation " + pA->strName,
                               "there is no animation of that id");
                continue;
            }
            if (n.strOnly != "none" && n.strOnly != "")
                report.LeftOut("the condition only=\"" + n.strOnly + "\" on next " +
                                   animations.at(n.nId).strName + " of " + pA->strName,
                               "the player chooses anywhere; the choice is kept");
            p.next.push_back({animations.at(n.nId).strPicture, pA->bFlip, n.dProbability});
        }
        if (pA->bFlip)
            report.Mapped("the flip of animation " + pA->strName, p.strName,
                          "its next pictures walk the other way (~)");
        if (p.next.empty() && p.strName != skin.strFall && p.strName != skin.strClimb)
        {
            p.nShowMs = 0;
            report.Note("animation " + pA->strName + " has no next animation: it goes on");
        }
        if (p.strName == skin.strFall)
            p.nShowMs = 0;
        if (p.strName == skin.strClimb)
            p.nShowMs = 0, p.next.clear();
        for (const NEXT& n : pA->border)
            if (!animations.count(n.nId) || animations.at(n.nId).strPicture != skin.strClimb)
                report.LeftOut("border next " + std::to_string(n.nId) + " of " + pA->strName,
                               "at a border the player turns the walker round");
        if (!skin.strClimb.empty() && p.dStep > 0 && p.nAngle % 180 == 0)
            for (const NEXT& n : pA->border)
                if (animations.count(n.nId) && animations.at(n.nId).strPicture == skin.strClimb)
                    p.next.push_back({skin.strClimb, false, n.dProbability});
    }
}

bool CPetXmlImport::Import(const fs::path& file, CImportedSkin& skin, CImportReport& report,
                           std::string& strError)
{
    const std::string strFile = Shown(file);
    std::string text;
    CXmlReader xml;
    if (!xml.ParseFile(file, text, strError))
        return false;
    const XMLNODE& root = *xml.Root();
    if (LowerAscii(root.strName) != "animations")
        return strError = strFile + ": the root element is <" + root.strName +
                          ">, not a pet's <animations>",
               false;
    if (!ReadSheet(root, strFile, report, strError))
        return false;
    const XMLNODE* pList = root.Child("animations");
    if (!pList || pList->Children("animation").empty())
        return strError = strFile + ": has no <animations> list of <animation> elements", false;
    if (pList->Children("animation").size() > MAX_ANIMATIONS)
        return strError =
                   strFile + ": has more than " + std::to_string(MAX_ANIMATIONS) + " animations",
               false;
    for (const XMLNODE* a : pList->Children("animation"))
        if (!ReadAnimation(*a, strFile, report, strError))
            return false;
    // The spawn the pet appears with most often: its place and animation.
    double dBest = -1;
    if (const XMLNODE* pSpawns = root.Child("spawns"))
        for (const XMLNODE* s : pSpawns->Children("spawn"))
        {
            const double d = std::atof(s->Attribute("probability", "100").c_str());
            if (d <= dBest)
                continue;
            dBest = d;
            nStartId = std::atoi(s->ChildText("next").c_str());
            dStartX = Number("spawn x", s->ChildText("x"), 400, report);
            dStartY = Number("spawn y", s->ChildText("y"), 100, report);
        }
    if (!animations.count(nStartId))
    {
        report.Note("no spawn names an animation: the pet starts with its first");
        nStartId = animations.begin()->first;
    }
    // Each animation a picture, named after it.
    std::set<std::string> used;
    for (auto& e : animations)
    {
        std::string name = CImportedSkin::PictureName(e.second.strName, report);
        if (used.count(name) || name == "drag" || name == MAIN_PICTURE)
            name += "-" + std::to_string(e.first);
        used.insert(name);
        e.second.strPicture = name;
    }
    for (const auto& e : animations)
        MakePicture(e.second, skin, report);
    ChooseRoles(skin, report);
    MakeChoices(skin, report);
    skin.strStart = animations.at(nStartId).strPicture;
    // The player's window stays on the screen: a spawn beyond it starts at its side.
    skin.nStartX = int(std::max(0.0, std::min(dStartX, 1024.0 - nTileW)));
    skin.nStartY = int(std::max(0.0, std::min(dStartY, 738.0 - nTileH)));
    skin.strMirror = "left";
    skin.strSource = Utf8(file);
    for (const char* what : {"childs", "sounds"})
        if (root.Child(what))
            report.LeftOut(std::string("<") + what + ">",
                           std::string(what) == "childs"
                               ? "windows of their own beside the pet: the player shows one"
                               : "sound: the player plays no sound");
    report.Note("the art faces left (Mirror=\"left\"): walking right shows it mirrored");
    return true;
}

} // namespace zskin
