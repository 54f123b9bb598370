#include "ImportedSkin.h"

#include "ConsoleStop.h"
#include "Paths.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace fs = std::filesystem;

namespace zskin
{

namespace
{

// How far a frame's time may stray from its source, and the player's tick.
const int TIMING_TOLERANCE_MS = 10, TICK_MS = 10;
// What the player holds on a Next line.
const std::size_t MAX_CHOICES = 16;
const int MAX_WEIGHT = 1000;

// Build's rule: a pixel of alpha 128 or more is drawn.
bool ShowsAnything(const IMPORTPICTURE& p)
{
    for (const RGBAIMAGE& f : p.frames)
        for (std::size_t i = 3; i < f.pixels.size(); i += 4)
            if (f.pixels[i] >= 128)
                return true;
    return false;
}

// A step of whole pixels: a fractional step and its interval are both
// multiplied until the step is whole, or the step is rounded.
void WholeStep(double dStep, int nInterval, int& nStep, int& nOutInterval)
{
    for (int k = 1; k <= 8; ++k)
    {
        const double s = dStep * k;
        if (std::fabs(s - std::floor(s + 0.5)) < 0.05 && s >= 0.95)
        {
            nStep = int(std::floor(s + 0.5));
            nOutInterval = nInterval * k;
            return;
        }
    }
    nStep = std::max(1, int(std::floor(dStep + 0.5)));
    nOutInterval = nInterval;
}

// The menu's colours: dark text on light backgrounds, 0xRRGGBB, stored as
// the player's blue * 65536 + green * 256 + red.
const unsigned long MENU_RGB[4] = {0xF4F1EA, 0x202428, 0xD2E4F5, 0x305C88};

unsigned long ColourValue(unsigned long rgb)
{
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// The player hands over on the frame step after its repeat count, so a
// picture shows for its repeat plus one delays.
int RepeatFor(int nShowMs, int nDelay)
{
    if (nShowMs <= 0)
        return 0;
    return std::max(1, int(std::floor(double(nShowMs) / nDelay + 0.5)) - 1);
}

// The delay for the frames' durations and a show time (0 without one);
// the show time's count is the repeat, and counts for no frames.
FRAMETIMING TimingOf(const std::vector<int>& durations, int nShowMs)
{
    FRAMETIMING t;
    int nMin = durations.empty() ? TICK_MS : 1 << 30;
    for (int d : durations)
        nMin = std::min(nMin, std::max(d, TICK_MS));
    const auto count = [](int ms, int d)
    { return std::max(1, int(std::floor(double(ms) / d + 0.5))); };
    // Exact times first, as long as they do not repeat the frames more than
    // four times over; else the longest delay within the tolerance.
    for (int nTolerance : {0, TIMING_TOLERANCE_MS})
        for (int d = nMin; d >= TICK_MS; --d)
        {
            std::vector<int> counts;
            bool bFits = nShowMs <= 0 || std::abs(count(nShowMs, d) * d - nShowMs) <= nTolerance;
            int nTotal = 0;
            for (int ms : durations)
            {
                const int n = count(ms, d);
                bFits = bFits && std::abs(n * d - ms) <= nTolerance;
                counts.push_back(n);
                nTotal += n;
            }
            if (bFits && (nTolerance || nTotal <= 4 * int(durations.size())))
            {
                t.nDelay = d;
                t.counts = counts;
                t.nRepeat = RepeatFor(nShowMs, d);
                return t;
            }
        }
    t.nDelay = TICK_MS;
    for (int ms : durations)
        t.counts.push_back(count(ms, TICK_MS));
    t.nRepeat = RepeatFor(nShowMs, TICK_MS);
    return t;
}

} // namespace

const IMPORTPICTURE* CImportedSkin::Find(const std::string& strName) const
{
    for (const IMPORTPICTURE& p : pictures)
        if (p.strName == strName)
            return &p;
    return nullptr;
}

FRAMETIMING CImportedSkin::Timing(const std::vector<int>& durations)
{
    return TimingOf(durations, 0);
}

FRAMETIMING CImportedSkin::Timing(const IMPORTPICTURE& p)
{
    return TimingOf(p.durations, p.nShowMs);
}

std::vector<int> CImportedSkin::Weights(const std::vector<double>& weights)
{
    std::vector<int> out;
    double dMax = 0;
    bool bWhole = true;
    for (double w : weights)
    {
        dMax = std::max(dMax, w);
        bWhole = bWhole && w == std::floor(w) && w >= 1;
    }
    for (double w : weights)
    {
        if (bWhole && dMax <= MAX_WEIGHT)
            out.push_back(int(w));
        else
            out.push_back(std::max(1, int(std::floor(w / dMax * MAX_WEIGHT + 0.5))));
    }
    return out;
}

bool CImportedSkin::Moves(const IMPORTPICTURE& p) const
{
    return p.dStep > 0 && p.nIntervalMs > 0 && p.strName != strFall && p.strName != strClimb &&
           p.strName != strHang;
}

void CImportedSkin::StartMoving(CImportReport& report)
{
    const IMPORTPICTURE* pStart = Find(strStart);
    if (pStart && Moves(*pStart))
        return;
    for (const IMPORTPICTURE& p : pictures)
        if (Moves(p))
        {
            report.Note("it starts with " + p.strName + " (Start=), not " + strStart +
                        ": the player walks only when it starts walking, and a character that "
                        "starts still stands until its menu's Walk");
            strStart = p.strName;
            return;
        }
}

IMPORTPICTURE CImportedSkin::MainPicture() const
{
    IMPORTPICTURE m;
    for (const IMPORTPICTURE& p : pictures)
        if (!Moves(p) && p.strName != strFall && p.strName != strClimb && p.strName != strHang)
        {
            m = p;
            break;
        }
    if (m.frames.empty() && Find(strStart))
        m = *Find(strStart);
    m.strName = MAIN_PICTURE;
    m.nShowMs = 0, m.dStep = 0, m.nIntervalMs = 0;
    m.next.clear();
    return m;
}

std::string CImportedSkin::PictureName(const std::string& strSource, CImportReport& report)
{
    std::string s;
    for (char ch : strSource)
    {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (std::isalnum(c))
            s += char(std::tolower(c));
        else if ((ch == '-' || ch == '_' || ch == ' ') && !s.empty() && s.back() != '-')
            s += '-';
    }
    while (!s.empty() && s.back() == '-')
        s.pop_back();
    if (s.empty())
        return "picture";
    const std::string strFile = NonDeviceName(s);
    if (strFile != s)
        report.Note(strSource + " is named " + strFile + ": " + s +
                    " is a device name, and Windows opens the device for " + s +
                    ".png in any folder");
    return strFile;
}

std::string CImportedSkin::Entry(const IMPORTPICTURE& p, bool bStart, int nRepeat, int nDelay) const
{
    const RGBAIMAGE& f = p.frames.front();
    int nStep = 0, nInterval = 0;
    if (p.nIntervalMs > 0 && p.dStep > 0)
        WholeStep(std::min(p.dStep, MAX_SCREEN_SIDE), p.nIntervalMs, nStep, nInterval);
    const std::string place =
        bStart ? std::to_string(nStartX) + "," + std::to_string(nStartY) : std::string(",");
    return p.strName + ",,," + place + "," + std::to_string(f.nWidth) + "," +
           std::to_string(f.nHeight) + "," + std::to_string(nDelay) + "," +
           std::to_string(nRepeat) + ",," + std::to_string(nInterval) + "," +
           std::to_string(nStep) + ",0," + std::to_string(nStep ? p.nAngle : 0);
}

std::string CImportedSkin::NextLine(const IMPORTPICTURE& p, CImportReport& report) const
{
    std::vector<IMPORTCHOICE> choices;
    for (const IMPORTCHOICE& c : p.next)
        if (c.dWeight > 0 && Find(c.strPicture))
            choices.push_back(c);
    if (choices.empty())
        return std::string();
    if (choices.size() > MAX_CHOICES)
    {
        std::stable_sort(choices.begin(), choices.end(),
                         [](const IMPORTCHOICE& a, const IMPORTCHOICE& b)
                         { return a.dWeight > b.dWeight; });
        for (std::size_t i = MAX_CHOICES; i < choices.size(); ++i)
            report.LeftOut("choice " + choices[i].strPicture + " after " + p.strName,
                           "the player holds 16 choices a picture; the lightest go");
        choices.resize(MAX_CHOICES);
    }
    std::vector<double> raw;
    for (const IMPORTCHOICE& c : choices)
        raw.push_back(c.dWeight);
    const std::vector<int> w = Weights(raw);
    std::string s = "Next=\"" + p.strName + ":";
    for (std::size_t i = 0; i < choices.size(); ++i)
        s += std::string(i ? "," : "") + " " + (choices[i].bTurned ? "~" : "") +
             choices[i].strPicture + " " + std::to_string(w[i]);
    return s + "\"\n";
}

std::string CImportedSkin::MainConfText(CImportReport& report) const
{
    std::string s = "; main.conf, made by zuvel-skin import from " + Shown(strSource) +
                    ".\n"
                    "; The player searches this text for its keys, so notes hold no equals sign.\n"
                    "; Each picture entry: name, two empty fields, x, y, width, height, frame\n"
                    "; delay, repeat, next, move interval, step, move mode, angle. The Next lines\n"
                    "; give each picture's choices of what follows with their weights, a tilde\n"
                    "; walking that picture the other way; Mirror is the way the art faces.\n\n"
                    "VerMajor=\"1\"\nVerMinor=\"0\"\nMenu=\"Menu.conf\"\nTop=\"1\"\n";
    // The start picture has no place of its own: it would jump back there
    // whenever it is chosen again. It starts where the main picture stands.
    const IMPORTPICTURE m = MainPicture();
    if (!m.frames.empty())
        s += "PicMain=\"" + Entry(m, true, 0, Timing(m).nDelay) + "\"\n";
    if (!drag.frames.empty())
    {
        const FRAMETIMING t = Timing(drag);
        s += "PicCap=\"" + Entry(drag, false, 0, t.nDelay) + "\"\n";
    }
    s += "PicNum=\"" + std::to_string(pictures.size()) + "\"\n";
    for (const IMPORTPICTURE& p : pictures)
    {
        const FRAMETIMING t = Timing(p);
        if (p.dStep > MAX_SCREEN_SIDE)
        {
            char sz[160];
            std::snprintf(sz, sizeof sz,
                          ": a step of %g px every %d ms lies far beyond any screen; held to "
                          "%g px",
                          p.dStep, p.nIntervalMs, MAX_SCREEN_SIDE);
            report.Warning("picture " + p.strName + sz);
        }
        s += "Pic=\"" + Entry(p, false, t.nRepeat, t.nDelay) + "\"\n";
    }
    s += std::string("Floor=\"") + (bFloor ? "1" : "0") + "\"\n";
    if (!strFall.empty())
        s += "PicFall=\"" + strFall + "\"\n";
    if (!strClimb.empty() && bFloor)
        s += "PicClimb=\"" + strClimb + "\"\n";
    if (!strHang.empty() && bFloor)
        s += "PicHang=\"" + strHang + "\"\n";
    s += "Mirror=\"" + strMirror + "\"\n";
    if (!strStart.empty())
        s += "Start=\"" + strStart + "\"\n";
    for (const IMPORTPICTURE& p : pictures)
        if (p.nShowMs > 0 || p.strName == strClimb)
            s += NextLine(p, report);
    return s;
}

std::string CImportedSkin::MenuConfText() const
{
    std::string look;
    for (int i = 0; i < 4; ++i)
        look += (i ? "," : "") + std::to_string(ColourValue(MENU_RGB[i]));
    std::string s = "; menu.conf, made by zuvel-skin import: the usual items and a submenu of\n"
                    "; the pictures.\n\n"
                    "Ver=\"1\"\nMenuUI=\"" +
                    look +
                    "\"\n1=\"Stand still or go on\"\n2=\"Walk or stand\"\n3=\"Hide\"\n4=\"Quit\"\n"
                    "32=\"Pictures\"\nPicNum=\"" +
                    std::to_string(pictures.size()) + "\"\n";
    for (const IMPORTPICTURE& p : pictures)
        s += p.strName + "=\"" + p.strName + "\"\n";
    return s + "\n; Nothing after the picture lines is read.\n";
}

bool CImportedSkin::Write(const fs::path& dir, CImportReport& report, std::string& strError) const
{
    std::vector<const IMPORTPICTURE*> all;
    for (const IMPORTPICTURE& p : pictures)
        all.push_back(&p);
    if (!drag.frames.empty())
        all.push_back(&drag);
    const IMPORTPICTURE m = MainPicture();
    if (!m.frames.empty())
        all.push_back(&m);
    // A picture of nothing would be a folder build refuses.
    for (const IMPORTPICTURE* p : all)
        if (!ShowsAnything(*p))
            return strError = "picture " + p->strName +
                              (p->strFrom.empty() ? "" : " (" + p->strFrom + ")") +
                              ": has no visible pixel (alpha 128 or more) in any frame: the "
                              "player would show it as a plain rectangle",
                   false;
    for (const IMPORTPICTURE* p : all)
    {
        if (CConsoleStop::Requested())
            return strError = "interrupted", false;
        const FRAMETIMING t = Timing(*p);
        const int nFrames = std::accumulate(t.counts.begin(), t.counts.end(), 0);
        const RGBAIMAGE& f = p->frames.front();
        const fs::path to = dir / PathOf(p->strName + ".png");
        std::string strReason;
        try
        {
            RGBAIMAGE strip(f.nWidth * nFrames, f.nHeight);
            int x = 0;
            for (std::size_t i = 0; i < p->frames.size(); ++i)
                for (int n = 0; n < t.counts[i]; ++n, x += f.nWidth)
                    strip.Paste(p->frames[i], x, 0);
            if (!WritePng(Utf8(to), strip, strReason))
                return strError = Shown(to) + ": " + strReason, false;
        }
        catch (const std::bad_alloc&)
        {
            return strError = Shown(to) + ": cannot be made: the tool ran out of memory for its " +
                              std::to_string(nFrames) + " frames of " + std::to_string(f.nWidth) +
                              "x" + std::to_string(f.nHeight),
                   false;
        }
    }
    const IMPORTPICTURE* pIcon = Find(strStart);
    if (!pIcon && !pictures.empty())
        pIcon = &pictures.front();
    if (pIcon)
    {
        std::string strReason;
        const fs::path to = dir / "icon.png";
        if (!WritePng(Utf8(to), pIcon->frames.front(), strReason))
            return strError = Shown(to) + ": " + strReason, false;
    }
    const std::string strMain = MainConfText(report), strMenu = MenuConfText();
    for (const auto& text :
         {std::make_pair("main.conf", &strMain), std::make_pair("menu.conf", &strMenu)})
    {
        std::string strReason;
        if (!WriteFileBytes(Utf8(dir / text.first), {text.second->begin(), text.second->end()},
                            &strReason))
            return strError = Shown(dir / text.first) + ": cannot be written: " + strReason, false;
    }
    return true;
}

} // namespace zskin
