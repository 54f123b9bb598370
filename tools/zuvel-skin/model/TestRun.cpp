#include "TestRun.h"

#include "ChanceChain.h"
#include "ModelCharacter.h"
#include "ModelDesktop.h"
#include "VisitOdds.h"

#include "character/PicSlot.h"
#include "motion/HandOverGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace zskin
{

namespace
{

const unsigned long TICKS_PER_MINUTE = 6000;
const double TICK_MS = 10;

// Where a frame's art is: the middle of its lowest row of outline (the
// feet) and the box round all of it, in the frame's own pixels.
struct ARTPLACE
{
    long xFeet, yFeet;
    RECT rcArt;
    bool bEmpty;
};

ARTPLACE Measure(const RGBAIMAGE& f)
{
    ARTPLACE a = {f.nWidth / 2, f.nHeight, {f.nWidth, f.nHeight, 0, 0}, true};
    for (int y = 0; y < f.nHeight; ++y)
        for (int x = 0; x < f.nWidth; ++x)
            if (f.At(x, y)[3] >= 128)
            {
                a.bEmpty = false;
                a.rcArt.left = std::min<LONG>(a.rcArt.left, x);
                a.rcArt.top = std::min<LONG>(a.rcArt.top, y);
                a.rcArt.right = std::max<LONG>(a.rcArt.right, x + 1);
                a.rcArt.bottom = std::max<LONG>(a.rcArt.bottom, y + 1);
            }
    if (a.bEmpty)
    {
        a.rcArt = RECT{0, 0, f.nWidth, f.nHeight};
        return a;
    }
    // The feet: the middle of what stands in the lowest few rows.
    long nLeft = f.nWidth, nRight = -1;
    for (int y = std::max<int>(0, a.rcArt.bottom - 3); y < a.rcArt.bottom; ++y)
        for (int x = 0; x < f.nWidth; ++x)
            if (f.At(x, y)[3] >= 128)
                nLeft = std::min<long>(nLeft, x), nRight = std::max<long>(nRight, x);
    a.xFeet = (nLeft + nRight + 1) / 2;
    a.yFeet = a.rcArt.bottom;
    return a;
}

// One switch between two pictures, told once with how often it came.
struct JUMP
{
    unsigned long dwFirst = 0;
    unsigned long dwCount = 0;
    long dx = 0, dy = 0;
};

struct STREAK
{
    unsigned long dwStart = 0;
    unsigned long dwLongest = 0;
    unsigned long dwLongestStart = 0;
    bool bOn = false;

    void Note(bool b, unsigned long dwNow)
    {
        if (b && !bOn)
            dwStart = dwNow;
        bOn = b;
        if (b && dwNow - dwStart + 1 > dwLongest)
            dwLongest = dwNow - dwStart + 1, dwLongestStart = dwStart;
    }
};

const char* CauseWords(SWITCHCAUSE c)
{
    switch (c)
    {
    case SWITCH_HAND_OVER:
        return "a hand-over";
    case SWITCH_DESKTOP:
        return "a fall, landing, chase or climb";
    case SWITCH_DRAG:
        return "a drag";
    case SWITCH_MENU:
        return "the walk command";
    case SWITCH_TURN:
        return "turning round (mirrored)";
    }
    return "";
}

std::string Minutes(double d)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, d == std::floor(d) ? "%.0f" : "%.1f", d);
    return std::string(sz) + (d == 1 ? " minute" : " minutes");
}

std::string Count(unsigned long n, const char* pWord)
{
    return std::to_string(n) + " " + pWord + (n == 1 ? "" : "s");
}

// The menu text has the walk item (2).
bool HasWalkItem(const std::string& strMenu)
{
    return strMenu.find("\n2=\"") != std::string::npos || strMenu.compare(0, 3, "2=\"") == 0;
}

// Watches one run and says what it saw.
class CRunWatch
{
public:
    CRunWatch(const CHARACTERVIEW& v, const RUNOPTIONS& o)
        : view(v), options(o), desk(o.dwSeed), model(v, desk, o.dwSeed * 2654435761u + 1, Watch()),
          bWalkItem(HasWalkItem(v.strMenuText))
    {
        for (const PICTUREVIEW& p : view.pictures)
        {
            std::vector<ARTPLACE> places;
            for (const RGBAIMAGE& f : p.frames)
                places.push_back(Measure(f));
            if (places.empty())
                places.push_back(
                    ARTPLACE{p.nWidth / 2, p.nHeight, {0, 0, p.nWidth, p.nHeight}, true});
            art.push_back(places);
            if (ListIndex(p) >= 0)
                ++dwListCount;
        }
        shown.assign(view.pictures.size(), false);
        firstShown.assign(view.pictures.size(), 0);
        for (DWORD i = 0; i < view.behave.dwLines; ++i)
            taken[view.behave.lines[i].nFrom].assign(view.behave.lines[i].dwCount, 0);
    }

    RUNREPORT Run();

private:
    MODELWATCH Watch();
    void OnSwitch(const SHOWNSTATE& before, const SHOWNSTATE& after, SWITCHCAUSE cause);
    void OnChoice(LONG nFrom, DWORD dwChoice, bool bAtWall);
    void OnFall();
    void OnWall(const CLIMBWALL& wall, POINT ptFrom);
    void AfterTick();

    long ViewIndex(LONG nPic) const
    {
        const PICTUREVIEW* p = model.View(nPic);
        return p ? long(p - &view.pictures[0]) : -1;
    }
    static long ListIndex(const PICTUREVIEW& p)
    {
        const std::string prefix = "list picture ";
        return p.strRole.compare(0, prefix.size(), prefix) == 0
                   ? std::strtol(p.strRole.c_str() + prefix.size(), nullptr, 10)
                   : -1;
    }
    std::string Name(LONG nPic) const
    {
        const PICTUREVIEW* p = model.View(nPic);
        return p ? "\"" + p->strName + "\"" : "no picture";
    }
    const ARTPLACE& Art(const SHOWNSTATE& s) const
    {
        const std::vector<ARTPLACE>& a = art[ViewIndex(s.nPic)];
        return a[s.dwFrame < a.size() ? s.dwFrame : 0];
    }
    POINT Feet(const SHOWNSTATE& s) const;
    // What a switch keeps in place: the feet when both pictures stand. A
    // climber's feet are on the wall and a hanger's in the air, so a switch
    // to or from one keeps the art's box instead: its middle across and its
    // bottom, or its top (bHeldTop) where a climb ends hanging, both held
    // at the top.
    POINT Kept(const SHOWNSTATE& s, LONG nOther, bool bHeldTop) const;
    bool ClimbsOrHangs(LONG nPic) const { return Rules().OnWall(nPic); }
    RECT ArtOnScreen(const SHOWNSTATE& s) const;
    bool CanClimb() const { return Rules().CanClimb(); }
    FOLLOWRULES Rules() const { return FOLLOWRULES(view.behave, view.desktop, dwListCount); }
    FOLLOWPIC FollowPic(LONG n) const;

    // Why a picture was not shown: it cannot be, or chance (the chain's
    // odds where they tell).
    struct NOTSHOWN
    {
        std::string strWhy;
        bool bCannot;
        bool bByChain;
    };
    NOTSHOWN WhyNotShown(const PICTUREVIEW& p, const std::set<LONG>& reach) const;

    // The findings and notes, each kind apart.
    void NeverShown(RUNREPORT& r) const;
    void ChoicesNotTaken(RUNREPORT& r) const;
    void Loops(std::vector<std::string>& out) const;
    void Jumps(std::vector<std::string>& out) const;
    void Unseen(std::vector<std::string>& out) const;
    void Stuck(std::vector<std::string>& out) const;
    void Falls(std::vector<std::string>& out) const;
    // The list pictures a list picture hands over to, as its entry or its
    // Next line and a climb say.
    std::vector<LONG> HandsOverTo(LONG n) const;
    std::string WhyNeverTaken(LONG nFrom, const NEXTCHOICE& c) const;

    const CHARACTERVIEW& view;
    const RUNOPTIONS& options;
    CModelDesktop desk;
    CModelCharacter model;
    const bool bWalkItem;
    std::vector<std::vector<ARTPLACE>> art;
    DWORD dwListCount = 0;
    unsigned long dwNow = 0;

    std::vector<bool> shown;
    std::vector<unsigned long> firstShown;
    std::map<LONG, std::vector<unsigned long>> taken; // per Next line, per choice
    std::map<LONG, unsigned long> lineDraws, wallDraws;
    RUNSEEN seen;
    std::map<std::pair<std::pair<LONG, LONG>, int>, JUMP> jumps;
    std::map<LONG, STREAK> unseen;
    STREAK stuck;
    LONG nStuckPic = PIC_NONE;
    unsigned long dwStays = 0;
    unsigned long dwFalls = 0, dwFirstFall = 0, dwDrags = 0, dwHandOvers = 0;
    LONG nFirstFallPic = PIC_NONE;
    unsigned long dwMidAir = 0, dwFirstMidAir = 0;
    LONG nMidAirTo = PIC_NONE;
    bool bWasDragging = false;
};

MODELWATCH CRunWatch::Watch()
{
    MODELWATCH w;
    w.onSwitch = [this](const SHOWNSTATE& b, const SHOWNSTATE& a, SWITCHCAUSE c)
    { OnSwitch(b, a, c); };
    w.onChoice = [this](LONG nFrom, DWORD dwChoice, bool bAtWall)
    { OnChoice(nFrom, dwChoice, bAtWall); };
    w.onFall = [this] { OnFall(); };
    w.onWall = [this](const CLIMBWALL& wall, POINT ptFrom) { OnWall(wall, ptFrom); };
    return w;
}

POINT CRunWatch::Feet(const SHOWNSTATE& s) const
{
    // The art is measured in its own pixels; the character shows each as a
    // square of Scale() screen pixels.
    const ARTPLACE& a = Art(s);
    const long k = model.Scale(), w = model.View(s.nPic)->nWidth;
    return POINT{s.pt.x + k * (s.bMirrored ? w - a.xFeet : a.xFeet), s.pt.y + k * a.yFeet};
}

POINT CRunWatch::Kept(const SHOWNSTATE& s, LONG nOther, bool bHeldTop) const
{
    if (!ClimbsOrHangs(s.nPic) && !ClimbsOrHangs(nOther))
        return Feet(s);
    const RECT rc = ArtOnScreen(s);
    return POINT{(rc.left + rc.right) / 2, bHeldTop ? rc.top : rc.bottom};
}

RECT CRunWatch::ArtOnScreen(const SHOWNSTATE& s) const
{
    const RECT& r = Art(s).rcArt;
    const long k = model.Scale(), w = model.View(s.nPic)->nWidth;
    const LONG l = s.bMirrored ? w - r.right : r.left, rr = s.bMirrored ? w - r.left : r.right;
    return RECT{s.pt.x + k * l, s.pt.y + k * r.top, s.pt.x + k * rr, s.pt.y + k * r.bottom};
}

void CRunWatch::OnSwitch(const SHOWNSTATE& before, const SHOWNSTATE& after, SWITCHCAUSE cause)
{
    if (cause == SWITCH_HAND_OVER)
    {
        ++dwHandOvers;
        if (model.IsFalling() && before.nPic == view.desktop.nFallPic && !dwMidAir++)
            dwFirstMidAir = dwNow, nMidAirTo = after.nPic;
    }
    // A picture with a place of its own is meant to go there.
    const PICTUREVIEW* pTo = model.View(after.nPic);
    if (cause == SWITCH_HAND_OVER && pTo->nX >= 0 && pTo->nY >= 0)
        return;
    const bool bHeldTop =
        before.nPic == view.behave.nClimbPic && after.nPic == view.behave.nHangPic;
    const POINT a = Kept(before, after.nPic, bHeldTop), b = Kept(after, before.nPic, bHeldTop);
    const long dx = b.x - a.x, dy = b.y - a.y;
    if (std::labs(dx) <= FEET_JUMP_PX && std::labs(dy) <= FEET_JUMP_PX)
        return;
    JUMP& j = jumps[{{before.nPic, after.nPic}, int(cause)}];
    if (!j.dwCount++)
        j.dwFirst = dwNow, j.dx = dx, j.dy = dy;
}

void CRunWatch::OnChoice(LONG nFrom, DWORD dwChoice, bool bAtWall)
{
    const NEXTLINE* pLine = view.behave.LineOf(nFrom);
    if (!pLine || dwChoice >= pLine->dwCount)
        return;
    const NEXTCHOICE& c = pLine->choices[dwChoice];
    // At a wall only the climb is taken (else it turns); elsewhere a climber
    // ignores a climb or hang drawn away from a wall.
    const FOLLOWRULES rules = Rules();
    const bool bTaken = bAtWall ? c.nPic == view.behave.nClimbPic
                                : rules.OnWall(nFrom) || !rules.OnWall(c.nPic);
    ++(bAtWall ? wallDraws : lineDraws)[nFrom];
    if (bTaken)
        ++taken[nFrom][dwChoice];
}

void CRunWatch::OnFall()
{
    if (!dwFalls++)
        dwFirstFall = dwNow, nFirstFallPic = model.ShownIndex();
}

// What a climb from this wall would have to go, for the odds of a hang.
void CRunWatch::OnWall(const CLIMBWALL& wall, POINT ptFrom)
{
    const SIZE size = model.Size();
    const PICTUREVIEW* pClimb = model.View(view.behave.nClimbPic);
    const PICTUREVIEW* pHang = model.View(view.behave.nHangPic);
    const bool bHangs = wall.end == CLIMB_HANGS;
    // The climb starts with its feet where the walker's were; it hangs
    // once its top reaches the wall's top, and steps onto it once its feet
    // do.
    const long yFeet = ptFrom.y + size.cy;
    const long k = model.Scale();
    const long nUp =
        bHangs ? yFeet - (pClimb ? k * pClimb->nHeight : size.cy) - wall.yTop : yFeet - wall.yTop;
    long nAlong = 0;
    if (bHangs && pHang)
    {
        const long x = wall.ClimberX(k * pHang->nWidth);
        nAlong = (wall.hWnd ? wall.nDir : -wall.nDir) > 0
                     ? wall.rcArea.right - k * pHang->nWidth - x
                     : x - wall.rcArea.left;
    }
    seen.walls.push_back(WALLMET{bHangs, double(std::max(0L, nUp)), double(std::max(0L, nAlong))});
}

void CRunWatch::AfterTick()
{
    const SHOWNSTATE s = model.Shown();
    const long v = ViewIndex(s.nPic);
    if (v >= 0 && !shown[v])
        shown[v] = true, firstShown[v] = dwNow;
    RECT rc = ArtOnScreen(s);
    // A few transparent pixels round the art are no fault of the art.
    InflateRect(&rc, ART_SLACK_PX, ART_SLACK_PX);
    const bool bSeen =
        desk.Monitors().Shows(POINT{rc.left, rc.top}, SIZE{rc.right - rc.left, rc.bottom - rc.top});
    for (auto& u : unseen)
        if (u.first != s.nPic)
            u.second.Note(false, dwNow);
    unseen[s.nPic].Note(!bSeen, dwNow);
    // A climb that turns into a hang is one stay on the wall.
    const bool bOnWall = model.Climb() != MotionClimb::Off;
    if (bOnWall && !stuck.bOn)
        ++dwStays;
    stuck.Note(bOnWall, dwNow);
    if (stuck.bOn && stuck.dwLongestStart == stuck.dwStart)
        nStuckPic = s.nPic;
    if (model.IsDragging() && !bWasDragging)
        ++dwDrags;
    // The pixels walked on the ground, which the walls met are counted
    // against.
    const PICTUREVIEW* p = model.View(s.nPic);
    if (s.nPic >= 0 && p && p->dwMoveInterval && model.IsWalking() && !model.IsFalling() &&
        !model.IsDragging() && !bOnWall)
        seen.dWalked += model.Scale() * std::fabs(p->dStepX) * TICK_MS / p->dwMoveInterval;
    bWasDragging = model.IsDragging();
}

RUNREPORT CRunWatch::Run()
{
    const unsigned long dwTicks = static_cast<unsigned long>(options.dMinutes * TICKS_PER_MINUTE);
    // The walk item now and then, as someone at the desk chooses it.
    RANDOMSOURCE menuHand(options.dwSeed ^ 0x5A5A5A5Au);
    unsigned long dwNextWalk = 2000 + menuHand.Below(2000);
    // The picture it starts with shows before the first tick.
    const long nFirst = ViewIndex(model.ShownIndex());
    if (nFirst >= 0)
        shown[nFirst] = true;
    for (dwNow = 0; dwNow < dwTicks; ++dwNow)
    {
        model.Tick();
        // Someone sets a standing character walking within half a minute,
        // and stops a walking one now and then; a hand busy dragging
        // chooses the item once the drag is over.
        if (bWalkItem && dwNow >= dwNextWalk && !model.IsDragging())
        {
            model.ToggleWalk();
            dwNextWalk = dwNow + (model.IsWalking() ? 30000 + menuHand.Below(30000)
                                                    : 2000 + menuHand.Below(1000));
        }
        AfterTick();
    }
    RUNREPORT r;
    r.strSummary = "test run: " + Minutes(options.dMinutes) +
                   " on two monitors (1024x768 and 800x600 beside it) with four windows, seed " +
                   std::to_string(options.dwSeed) + ": " + Count(dwDrags, "drag") + ", " +
                   Count(dwFalls, "fall") + ", " + Count(dwHandOvers, "hand-over") +
                   (bWalkItem ? ", the menu's walk item now and then" : "");
    NeverShown(r);
    ChoicesNotTaken(r);
    Loops(r.findings);
    Jumps(r.findings);
    Unseen(r.findings);
    Stuck(r.findings);
    Falls(r.findings);
    return r;
}

FOLLOWPIC CRunWatch::FollowPic(LONG n) const
{
    const PICTUREVIEW* p = model.View(n);
    return FOLLOWPIC{p->dwRepeat, p->nNext, p->dwMoveInterval && p->dStepX != 0.0};
}

std::vector<LONG> CRunWatch::HandsOverTo(LONG n) const
{
    std::vector<LONG> to;
    if (!model.View(n))
        return to;
    FOLLOWER followers[NEXT_CHOICES + 1];
    const DWORD dwCount = FollowersOf(Rules(), n, FollowPic(n), followers);
    for (DWORD i = 0; i < dwCount; ++i)
        to.push_back(followers[i].nPic);
    return to;
}

void CRunWatch::NeverShown(RUNREPORT& r) const
{
    // What the hand-overs reach from the first walking picture.
    std::set<LONG> reach;
    std::vector<LONG> todo = {view.behave.nStartPic >= 0 ? view.behave.nStartPic : 0};
    while (!todo.empty())
    {
        const LONG n = todo.back();
        todo.pop_back();
        if (n < 0 || DWORD(n) >= dwListCount || !reach.insert(n).second)
            continue;
        for (LONG m : HandsOverTo(n))
            todo.push_back(m);
    }
    const CChanceChain chain(view, seen);
    for (std::size_t i = 0; i < view.pictures.size(); ++i)
    {
        if (shown[i])
            continue;
        const PICTUREVIEW& p = view.pictures[i];
        const long n = ListIndex(p);
        const NOTSHOWN why = WhyNotShown(p, reach);
        const std::string strWhat = Name(p.strRole == "main picture"   ? PIC_MAIN
                                         : p.strRole == "drag picture" ? PIC_DRAG
                                                                       : n) +
                                    " (" + p.strRole + ")";
        const double dRate = why.bByChain ? chain.EntriesPerTick(n) : 0;
        if (why.bCannot)
            r.findings.push_back("never shown: " + strWhat + " in " + Minutes(options.dMinutes) +
                                 ": " + why.strWhy);
        else
            r.notes.push_back(
                strWhat + " not drawn in " + Minutes(options.dMinutes) +
                (dRate > 0 ? "; " + OddsWords(dRate, options.dMinutes * TICKS_PER_MINUTE) : "") +
                " (" + why.strWhy + ")");
    }
}

CRunWatch::NOTSHOWN CRunWatch::WhyNotShown(const PICTUREVIEW& p, const std::set<LONG>& reach) const
{
    const long n = ListIndex(p);
    const bool bClimb = n >= 0 && n == view.behave.nClimbPic && CanClimb();
    const bool bHang = n >= 0 && n == view.behave.nHangPic && CanClimb();
    if (p.strRole == "drag picture")
        return {"no drag came to show it", false, false};
    if (p.strRole == "main picture")
    {
        const bool bCannot = !bWalkItem && view.desktop.nChasePic < 0;
        return {std::string("only the start, the menu's walk item and a caught chase show it") +
                    (bCannot ? ", and it has neither" : ""),
                bCannot, false};
    }
    if (n >= 0 && n == view.desktop.nFallPic)
        return view.desktop.bFloor
                   ? NOTSHOWN{"the character never fell", false, false}
                   : NOTSHOWN{"without Floor=\"1\" the character never falls", true, false};
    if (n >= 0 && n == view.desktop.nChasePic)
        return {"the cursor never came within " + std::to_string(view.desktop.nChaseRadius) + " px",
                false, false};
    if (n >= 0 && !reach.count(n))
        return {bClimb  ? "no walker's Next line lists it, so nothing climbs"
                : bHang ? "nothing climbs, so nothing hangs"
                        : "no hand-over or Next choice leads to it: only the menu shows it",
                true, false};
    return {bClimb  ? "a walker climbs a wall it meets by its Next line's weight"
            : bHang ? "a climb hangs where it reaches a work area's top"
                    : "it can follow",
            false, true};
}

std::string CRunWatch::WhyNeverTaken(LONG nFrom, const NEXTCHOICE& c) const
{
    switch (::WhyNeverTaken(Rules(), nFrom, FollowPic(nFrom), c))
    {
    case NeverTaken::NoRepeat:
        return "can never be taken: " + Name(nFrom) + " has a repeat of 0, so it never hands over";
    case NeverTaken::HangAway:
        return "can never be taken: a hang only follows a climb, and is ignored when drawn "
               "elsewhere";
    case NeverTaken::ClimbNoWalk:
        return "can never be taken: the climb is taken only at a wall, and " + Name(nFrom) +
               " does not walk sideways to meet one";
    case NeverTaken::No:
        break;
    }
    return std::string();
}

void CRunWatch::ChoicesNotTaken(RUNREPORT& r) const
{
    for (DWORD i = 0; i < view.behave.dwLines; ++i)
    {
        const NEXTLINE& line = view.behave.lines[i];
        const std::vector<unsigned long>& t = taken.at(line.nFrom);
        for (DWORD k = 0; k < line.dwCount; ++k)
        {
            if (t[k])
                continue;
            const NEXTCHOICE& c = line.choices[k];
            const std::string strChoice =
                "choice " + std::string(c.bTurned ? "~" : "") + model.View(c.nPic)->strName + " " +
                std::to_string(c.wWeight) + " on the Next line of " + Name(line.nFrom) + " ";
            const std::string why = WhyNeverTaken(line.nFrom, c);
            if (!why.empty())
            {
                r.findings.push_back(strChoice + why);
                continue;
            }
            // A picture not shown has a note of its own.
            if (!shown[ViewIndex(line.nFrom)])
                continue;
            // A climb is drawn for at a wall, the rest when the repeats run out.
            const bool bAtWall = CanClimb() && c.nPic == view.behave.nClimbPic &&
                                 !Rules().OnWall(line.nFrom);
            const std::map<LONG, unsigned long>& draws = bAtWall ? wallDraws : lineDraws;
            const auto d = draws.find(line.nFrom);
            const unsigned long dwDraws = d == draws.end() ? 0 : d->second;
            const double dShare = double(c.wWeight) / line.dwTotal;
            if (bAtWall && !dwDraws)
                r.notes.push_back(strChoice + "not taken: " + Name(line.nFrom) +
                                  " met no wall in " + Minutes(options.dMinutes));
            else if (dwDraws * dShare >= 3)
                r.notes.push_back(strChoice + "not taken in " + std::to_string(dwDraws) +
                                  " draws of its line; the odds of that were " +
                                  OneIn(std::pow(1 - dShare, double(dwDraws))));
        }
    }
}

// The hand-over graph's closed sets: once the character is in one it goes
// round it for good (the fall and chase pictures return to where they came
// from, so they open no way out).
void CRunWatch::Loops(std::vector<std::string>& out) const
{
    const LONG nRoot = view.behave.nStartPic >= 0 ? view.behave.nStartPic : 0;
    if (!dwListCount)
        return;
    std::vector<std::set<LONG>> reach(dwListCount);
    for (LONG n = 0; n < LONG(dwListCount); ++n)
    {
        std::vector<LONG> todo = HandsOverTo(n);
        while (!todo.empty())
        {
            const LONG m = todo.back();
            todo.pop_back();
            if (m < 0 || DWORD(m) >= dwListCount || !reach[n].insert(m).second)
                continue;
            for (LONG k : HandsOverTo(m))
                todo.push_back(k);
        }
    }
    std::set<LONG> fromRoot = reach[nRoot];
    fromRoot.insert(nRoot);
    std::set<std::set<LONG>> told;
    for (LONG n : fromRoot)
    {
        // n lies on a loop that nothing leaves: everything it reaches
        // reaches it back.
        if (!reach[n].count(n))
            continue;
        bool bClosed = true;
        for (LONG m : reach[n])
            bClosed = bClosed && reach[m].count(n);
        if (!bClosed)
            continue;
        const std::set<LONG>& loop = reach[n];
        std::vector<LONG> left;
        for (LONG m : fromRoot)
            if (!loop.count(m) && m != view.desktop.nFallPic && m != view.desktop.nChasePic)
                left.push_back(m);
        if (left.empty() || !told.insert(loop).second)
            continue;
        std::string names, lost;
        unsigned long dwEntered = ~0ul;
        for (LONG m : loop)
        {
            names += (names.empty() ? "" : ", ") + Name(m);
            const long v = ViewIndex(m);
            if (shown[v])
                dwEntered = std::min(dwEntered, firstShown[v]);
        }
        for (LONG m : left)
            lost += (lost.empty() ? "" : ", ") + Name(m);
        out.push_back("hand-over loop never left: " +
                      (dwEntered == ~0ul ? std::string("(not reached in the run) ")
                                         : "from " + RunTime(dwEntered) + " ") +
                      "the character only goes round " + names + ": nothing there hands over to " +
                      lost + " again");
    }
}

void CRunWatch::Jumps(std::vector<std::string>& out) const
{
    for (const auto& j : jumps)
    {
        const LONG nFrom = j.first.first.first, nTo = j.first.first.second;
        const JUMP& d = j.second;
        const bool bArt = ClimbsOrHangs(nFrom) || ClimbsOrHangs(nTo);
        std::string s = std::string(bArt ? "art jump: " : "feet jump: ") + RunTime(d.dwFirst) +
                        " " + Name(nFrom) + (nFrom == nTo ? "" : " to " + Name(nTo)) + " by " +
                        CauseWords(SWITCHCAUSE(j.first.second)) +
                        (bArt ? " moves the art" : " moves the feet");
        if (d.dx)
            s += " " + std::to_string(std::labs(d.dx)) + " px " + (d.dx > 0 ? "right" : "left");
        if (d.dx && d.dy)
            s += " and";
        if (d.dy)
            s += " " + std::to_string(std::labs(d.dy)) + " px " + (d.dy > 0 ? "down" : "up");
        s += " (" + std::to_string(d.dwCount) + (d.dwCount == 1 ? " time)" : " times)");
        out.push_back(s);
    }
}

void CRunWatch::Unseen(std::vector<std::string>& out) const
{
    for (const auto& u : unseen)
        if (u.second.dwLongest >= UNSEEN_TICKS)
            out.push_back("leaves every monitor: " + RunTime(u.second.dwLongestStart) + " " +
                          Name(u.first) + " is shown by no monitor for " +
                          RunTime(u.second.dwLongest) + " (its outline, not only its frame)");
}

void CRunWatch::Stuck(std::vector<std::string>& out) const
{
    // A climber that comes down only when the hand takes it off, the menu
    // says so or its wall goes has no way down of its own.
    if (!dwStays || (model.WaysDown() && stuck.dwLongest < STUCK_TICKS))
        return;
    const PICTUREVIEW* p = model.View(nStuckPic);
    std::string why;
    if (p && (!p->dwMoveInterval || !p->dwStepLen))
        why = "; it has no step to go on with";
    const NEXTLINE* pLine = view.behave.LineOf(nStuckPic);
    bool bLetsGo = false;
    for (DWORD i = 0; pLine && p && p->dwRepeat && i < pLine->dwCount; ++i)
        bLetsGo = bLetsGo || pLine->choices[i].nPic != nStuckPic;
    if (!bLetsGo)
        why += "; no Next line with a repeat lets it go";
    out.push_back("no way down: " + RunTime(stuck.dwLongestStart) + " " + Name(nStuckPic) + " " +
                  (nStuckPic == view.behave.nHangPic ? "hangs" : "climbs") + " for " +
                  RunTime(stuck.dwLongest) +
                  (model.WaysDown()
                       ? std::string()
                       : "; in " + std::to_string(dwStays) + (dwStays == 1 ? " stay" : " stays") +
                             " on a wall it never came down by itself (only a drag, "
                             "the menu or its wall going ended them)") +
                  why);
}

void CRunWatch::Falls(std::vector<std::string>& out) const
{
    if (dwFalls && view.desktop.nFallPic < 0)
        out.push_back("falls without a fall picture: " + RunTime(dwFirstFall) + " " +
                      Name(nFirstFallPic) + " falls and goes on showing through the fall (" +
                      std::to_string(dwFalls) + (dwFalls == 1 ? " fall" : " falls") +
                      "); PicFall= names a list picture to show instead");
    if (dwMidAir)
        out.push_back("hands over in mid-air: " + RunTime(dwFirstMidAir) +
                      " the falling character "
                      "hands over to " +
                      Name(nMidAirTo) + " (" + std::to_string(dwMidAir) +
                      (dwMidAir == 1 ? " time" : " times") +
                      "); a fall picture with a repeat of 0 shows until it lands");
}

} // namespace

std::string RunTime(unsigned long dwTicks)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "%lu:%02lu.%02lu", dwTicks / TICKS_PER_MINUTE, dwTicks / 100 % 60,
                  dwTicks % 100);
    return sz;
}

RUNREPORT RunCharacter(const CHARACTERVIEW& view, const RUNOPTIONS& options)
{
    CRunWatch watch(view, options);
    return watch.Run();
}

} // namespace zskin
