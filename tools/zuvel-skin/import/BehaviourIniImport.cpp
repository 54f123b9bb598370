#include "BehaviourIniImport.h"

#include "ConsoleStop.h"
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

// The other program steps its characters about 30 times a second; a speed
// is pixels a step.
const int STEP_MS = 30;
const std::size_t MAX_BEHAVIOURS = 64;
// The longest a behaviour shows, ten minutes, and its GIF's most frames.
const double MAX_SECONDS = 600;
const int MAX_GIF_FRAMES = 256;

enum FIELD
{
    F_NAME = 1,
    F_PROBABILITY,
    F_MAX_DURATION,
    F_MIN_DURATION,
    F_SPEED,
    F_RIGHT_IMAGE,
    F_LEFT_IMAGE,
    F_MOVEMENT,
    F_LINKED,
    F_SPEAK_START,
    F_SPEAK_END,
    F_SKIP,
};

bool Number(const std::string& s, double& v)
{
    char* pEnd = nullptr;
    const std::string t = Trimmed(s);
    v = std::strtod(t.c_str(), &pEnd);
    return !t.empty() && !*pEnd && std::isfinite(v);
}

struct BEHAVIOUR
{
    std::string strName, strMovement, strLeft, strRight;
    double dProbability = 0, dMin = 0, dMax = 0, dSpeed = 0;
    bool bSkip = false;
    int nLine = 0;
};

} // namespace

bool CBehaviourIniImport::SplitFields(const std::string& strLine, std::vector<std::string>& fields)
{
    fields.clear();
    std::string cur;
    bool bQuote = false;
    int nBrace = 0;
    for (char ch : strLine)
    {
        if (ch == '"' && !nBrace)
            bQuote = !bQuote;
        else if (ch == '{' && !bQuote)
            ++nBrace, cur += ch;
        else if (ch == '}' && !bQuote && nBrace)
            --nBrace, cur += ch;
        else if (ch == ',' && !bQuote && !nBrace)
            fields.push_back(Trimmed(cur)), cur.clear();
        else
            cur += ch;
    }
    fields.push_back(Trimmed(cur));
    return !bQuote && !nBrace;
}

bool CBehaviourIniImport::Import(const fs::path& file, CImportedSkin& skin, CImportReport& report,
                                 std::string& strError)
{
    const std::string strFile = Shown(file);
    std::string text;
    if (!ReadFileText(Utf8(file), text))
        return strError = strFile + ": cannot be read", false;
    const fs::path dir = file.parent_path();
    std::vector<BEHAVIOUR> list;
    int nLine = 0, nSpeech = 0, nEffects = 0, nInteractions = 0;
    std::size_t at = 0;
    while (at <= text.size())
    {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        ++nLine;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (Trimmed(line).empty() || Trimmed(line)[0] == '\'')
            continue;
        std::vector<std::string> f;
        if (!SplitFields(line, f))
            return strError =
                       strFile + ":" + std::to_string(nLine) + ": a quote or brace is not closed",
                   false;
        const std::string kind = LowerAscii(f[0]);
        if (kind == "speak")
            ++nSpeech;
        else if (kind == "effect")
            ++nEffects;
        else if (kind == "interaction")
            ++nInteractions;
        if (kind != "behavior" && kind != "behaviour")
            continue;
        BEHAVIOUR b;
        b.nLine = nLine;
        if (f.size() <= F_MOVEMENT)
            return strError = strFile + ":" + std::to_string(nLine) + ": a Behavior line has " +
                              std::to_string(f.size()) + " fields; it needs at least " +
                              std::to_string(F_MOVEMENT + 1) +
                              " (name, probability, durations, speed, two images, movement)",
                   false;
        b.strName = f[F_NAME];
        if (!Number(f[F_PROBABILITY], b.dProbability) || !Number(f[F_MAX_DURATION], b.dMax) ||
            !Number(f[F_MIN_DURATION], b.dMin) || !Number(f[F_SPEED], b.dSpeed) ||
            b.dProbability < 0 || b.dMax < 0 || b.dMin < 0)
            return strError = strFile + ":" + std::to_string(nLine) + ": behaviour " + b.strName +
                              ": probability, durations and speed must be numbers of 0 and more",
                   false;
        b.strRight = f[F_RIGHT_IMAGE], b.strLeft = f[F_LEFT_IMAGE];
        // The list names its images; the character is its folder, and a
        // name leading out of it would put some other file in the skin.
        for (const std::string* pImage : {&b.strLeft, &b.strRight})
            if (!pImage->empty() && !InFolder(dir, dir / PathOf(*pImage)))
                return strError = strFile + ":" + std::to_string(nLine) + ": behaviour " +
                                  b.strName + ": the image " + *pImage +
                                  " lies outside the list's folder " +
                                  Shown(dir.empty() ? fs::path(L".") : dir) +
                                  "; import reads only what that folder holds",
                       false;
        b.strMovement = LowerAscii(f[F_MOVEMENT]);
        b.bSkip = f.size() > F_SKIP && LowerAscii(f[F_SKIP]) == "true";
        if (f.size() > F_SPEAK_END && (!f[F_SPEAK_START].empty() || !f[F_SPEAK_END].empty()))
            report.LeftOut("the speech of behaviour " + b.strName,
                           "speech: the player shows no speech balloons");
        if (f.size() > F_LINKED && !f[F_LINKED].empty() && LowerAscii(f[F_LINKED]) != "none")
            report.LeftOut("behaviour " + b.strName + " leading to " + f[F_LINKED],
                           "a linked behaviour: its weight among the others chooses instead");
        list.push_back(b);
    }
    if (list.empty())
        return strError = strFile + ": has no Behavior lines", false;
    if (list.size() > MAX_BEHAVIOURS)
    {
        report.LeftOut("behaviours after the first " + std::to_string(MAX_BEHAVIOURS),
                       "the player holds choices for 64 pictures");
        list.resize(MAX_BEHAVIOURS);
    }
    std::set<std::string> used;
    std::vector<IMPORTCHOICE> choices;
    int nMaxW = 0, nMaxH = 0;
    for (const BEHAVIOUR& b : list)
    {
        const bool bDrag = b.strMovement == "dragged";
        if (b.strMovement == "mouseover")
        {
            report.LeftOut("behaviour " + b.strName,
                           "shown under the cursor: the player has no such moment");
            continue;
        }
        IMPORTPICTURE p;
        std::string name = CImportedSkin::PictureName(b.strName, report);
        if (bDrag)
            name = "drag";
        while (used.count(name) || (!bDrag && (name == "drag" || name == MAIN_PICTURE)))
            name += "-" + std::to_string(b.nLine);
        used.insert(name);
        p.strName = name;
        if (CConsoleStop::Requested())
            return strError = "interrupted", false;
        IMAGEFILE image;
        std::string strWhy;
        const fs::path gif = dir / PathOf(b.strLeft);
        if (b.strLeft.empty() || !LoadImageFile(Utf8(gif), image, strWhy, MAX_GIF_FRAMES))
            return strError =
                       (b.strLeft.empty() ? strFile + ":" + std::to_string(b.nLine) : Shown(gif)) +
                       ": " +
                       (b.strLeft.empty() ? "behaviour " + b.strName + " names no image facing left"
                                          : strWhy),
                   false;
        if (image.nFrames > MAX_GIF_FRAMES)
            return strError = Shown(gif) + ": has " + std::to_string(image.nFrames) +
                              " frames; a behaviour's picture takes at most " +
                              std::to_string(MAX_GIF_FRAMES),
                   false;
        // Every picture is put on a canvas as wide as the widest frame and
        // as tall as the tallest, so one frame larger than any screen
        // would blow up all of them.
        if (image.nFrameWidth > MAX_SCREEN_SIDE || image.strip.nHeight > MAX_SCREEN_SIDE)
            return strError = Shown(gif) + ": its frames are " +
                              std::to_string(image.nFrameWidth) + "x" +
                              std::to_string(image.strip.nHeight) +
                              " pixels; a behaviour's picture takes at most " +
                              std::to_string(int(MAX_SCREEN_SIDE)) +
                              " pixels a side, more than any screen shows",
                   false;
        if (!image.strWarning.empty())
            report.Warning(Shown(gif) + ": " + image.strWarning);
        p.strFrom = Shown(gif);
        for (int i = 0; i < image.nFrames; ++i)
        {
            p.frames.push_back(
                image.strip.Crop(i * image.nFrameWidth, 0, image.nFrameWidth, image.strip.nHeight));
            const int d = i < int(image.delays.size()) ? image.delays[i] : 100;
            p.durations.push_back(d > 0 ? d : 100);
        }
        nMaxW = std::max(nMaxW, image.nFrameWidth), nMaxH = std::max(nMaxH, image.strip.nHeight);
        const std::string& m = b.strMovement;
        const bool bMoves = b.dSpeed > 0 && m != "none" && m != "sleep" && !bDrag;
        if (bMoves)
        {
            p.dStep = b.dSpeed;
            p.nIntervalMs = STEP_MS;
            p.nAngle = m == "vertical_only"                      ? 90
                       : m.find("diagonal") != std::string::npos ? 135
                                                                 : 180;
        }
        const double dSeconds = (b.dMin + b.dMax) / 2;
        if (b.dMin != b.dMax)
        {
            char sz[64];
            std::snprintf(sz, sizeof sz, "between %g and %g", b.dMin, b.dMax);
            report.Evaluated("behaviour " + b.strName + " duration (s)", sz, dSeconds);
        }
        p.nShowMs = bDrag ? 0 : int(std::max(0.1, std::min(dSeconds, MAX_SECONDS)) * 1000);
        char sz[160];
        std::snprintf(sz, sizeof sz, "%d frames from %s, %s, probability %g", int(p.frames.size()),
                      b.strLeft.c_str(),
                      bMoves ? (std::to_string(int(b.dSpeed)) + " px every 30 ms").c_str()
                             : "stands still",
                      b.dProbability);
        report.Mapped("behaviour " + b.strName, bDrag ? "drag (PicCap=)" : p.strName, sz);
        if (!b.strRight.empty())
            report.LeftOut(b.strRight, "the image facing right: the player mirrors the left one");
        if (bDrag)
        {
            skin.drag = p;
            continue;
        }
        if (!b.bSkip && b.dProbability > 0)
        {
            if (bMoves)
                choices.push_back({p.strName, false, b.dProbability / 2}),
                    choices.push_back({p.strName, true, b.dProbability / 2});
            else
                choices.push_back({p.strName, false, b.dProbability});
        }
        skin.pictures.push_back(p);
    }
    if (skin.pictures.empty())
        return strError = strFile + ": has no behaviour the player can show", false;
    // A common canvas, each picture at its bottom middle, so the feet stay
    // where they are when pictures switch.
    auto fit = [&](IMPORTPICTURE& p)
    {
        for (RGBAIMAGE& f : p.frames)
        {
            RGBAIMAGE c(nMaxW, nMaxH);
            c.Paste(f, (nMaxW - f.nWidth) / 2, nMaxH - f.nHeight);
            f = c;
        }
    };
    for (IMPORTPICTURE& p : skin.pictures)
        fit(p), p.next = choices;
    if (!skin.drag.frames.empty())
        fit(skin.drag);
    if (nSpeech)
        report.LeftOut(std::to_string(nSpeech) + " speech lines",
                       "speech: the player shows no speech balloons");
    if (nEffects)
        report.LeftOut(std::to_string(nEffects) + " effects",
                       "pictures beside the character: the player shows one");
    if (nInteractions)
        report.LeftOut(std::to_string(nInteractions) + " interactions",
                       "with other characters: the player plays one");
    skin.strStart = skin.pictures.front().strName;
    for (const IMPORTCHOICE& c : choices)
        if (!c.bTurned)
        {
            skin.strStart = c.strPicture;
            break;
        }
    skin.bFloor = false;
    skin.strMirror = "left";
    skin.nStartX = 400, skin.nStartY = 300;
    skin.strSource = Utf8(file);
    report.Note("the character keeps its height (Floor=\"0\"): it walks where it is, as it did");
    return true;
}

} // namespace zskin
