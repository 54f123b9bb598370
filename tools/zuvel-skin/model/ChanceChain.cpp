#include "ChanceChain.h"

#include "desktop/MoveStep.h"

#include <algorithm>
#include <cmath>

namespace zskin
{

namespace
{

const double TICK_MS = 10;
// Rates below this are a chain that ends somewhere for good.
const double NO_RATE = 1e-30;

} // namespace

CChanceChain::CChanceChain(const CHARACTERVIEW& v, const RUNSEEN& s) : view(v), seen(s)
{
    const std::string prefix = "list picture ";
    for (std::size_t i = 0; i < view.pictures.size(); ++i)
        if (view.pictures[i].strRole.compare(0, prefix.size(), prefix) == 0)
            listView.push_back(LONG(i));
    const LONG nCount = LONG(listView.size());
    if (!nCount)
        return;
    const BEHAVIOURCONFIG& b = view.behave;
    bClimbs = view.desktop.bFloor && b.nClimbPic >= 0 && b.nClimbPic < nCount;
    states.resize(nCount);
    climbOf.assign(nCount, 0);
    hangOf.assign(nCount, 0);
    for (LONG n = 0; n < nCount; ++n)
        pictureOf.push_back(n);
    const bool bHangs = bClimbs && b.nHangPic >= 0 && b.nHangPic < nCount;
    for (LONG n = 0; n < nCount; ++n)
    {
        if (!bClimbs || n == b.nClimbPic || n == b.nHangPic || ClimbShare(n) <= 0 ||
            Speed(*List(n)) <= 0)
            continue;
        climbOf[n] = states.size();
        states.emplace_back();
        pictureOf.push_back(b.nClimbPic);
        if (!bHangs)
            continue;
        hangOf[n] = states.size();
        states.emplace_back();
        pictureOf.push_back(b.nHangPic);
    }
    for (LONG n = 0; n < nCount; ++n)
    {
        AddPicture(n);
        if (climbOf[n])
            AddClimb(n);
        if (hangOf[n])
            AddHang(n);
    }
    rates =
        EntryRates(states, std::size_t(b.nStartPic >= 0 && b.nStartPic < nCount ? b.nStartPic : 0));
}

double CChanceChain::EntriesPerTick(LONG n) const
{
    double d = 0;
    for (std::size_t i = 0; i < rates.size(); ++i)
        if (pictureOf[i] == n)
            d += rates[i];
    return d > NO_RATE ? d : 0;
}

const PICTUREVIEW* CChanceChain::List(LONG n) const
{
    return n >= 0 && std::size_t(n) < listView.size() ? &view.pictures[listView[n]] : nullptr;
}

double CChanceChain::Speed(const PICTUREVIEW& p) const
{
    return p.dwMoveInterval ? std::fabs(p.dStepX) * TICK_MS / p.dwMoveInterval : 0;
}

double CChanceChain::StepSpeed(const PICTUREVIEW& p) const
{
    return p.dwMoveInterval ? p.dwStepLen * TICK_MS / p.dwMoveInterval : 0;
}

double CChanceChain::ClimbShare(LONG n) const
{
    const NEXTLINE* pLine = view.behave.LineOf(n);
    double dClimb = 0;
    for (DWORD i = 0; pLine && i < pLine->dwCount; ++i)
        if (pLine->choices[i].nPic == view.behave.nClimbPic)
            dClimb += pLine->choices[i].wWeight;
    return pLine && pLine->dwTotal ? dClimb / pLine->dwTotal : 0;
}

double CChanceChain::Period(const PICTUREVIEW& p) const
{
    return p.dwRepeat && p.dwFrameDelay ? (p.dwRepeat + 1.0) * p.dwFrameDelay / TICK_MS
                                        : NEVER_LEFT;
}

double CChanceChain::Leaves(LONG n) const
{
    const NEXTLINE* pLine = view.behave.LineOf(n);
    if (!pLine || !pLine->dwTotal)
        return 0;
    double dOther = 0;
    for (DWORD i = 0; i < pLine->dwCount; ++i)
        if (pLine->choices[i].nPic != n)
            dOther += pLine->choices[i].wWeight;
    return dOther / pLine->dwTotal;
}

void CChanceChain::LetGo(LONG n, double dChance, std::size_t nBefore, ODDSSTATE& s) const
{
    const NEXTLINE* pLine = view.behave.LineOf(n);
    const double dOther = Leaves(n) * (pLine ? pLine->dwTotal : 0);
    if (!pLine || dChance <= 0 || dOther <= 0)
        return;
    for (DWORD i = 0; i < pLine->dwCount; ++i)
    {
        const NEXTCHOICE& c = pLine->choices[i];
        if (c.nPic != n)
            s.to.emplace_back(c.nPic == view.desktop.nFallPic ? nBefore : std::size_t(c.nPic),
                              dChance * c.wWeight / dOther);
    }
}

void CChanceChain::AddPicture(LONG n)
{
    const PICTUREVIEW& p = *List(n);
    const BEHAVIOURCONFIG& b = view.behave;
    const NEXTLINE* pLine = b.LineOf(n);
    ODDSSTATE& s = states[n];
    const double dPeriod = Period(p);
    // Walls come at random along the walk, against the hand-over's clock.
    double dWall = 0;
    if (climbOf[n] && seen.dWalked > 0)
        dWall = double(seen.walls.size()) / seen.dWalked * Speed(p) * ClimbShare(n);
    const double dClimbs = dWall <= 0             ? 0
                           : dPeriod < NEVER_LEFT ? 1 - std::exp(-dWall * dPeriod)
                                                  : 1;
    s.dStay = dWall > 0 ? dClimbs / dWall : dPeriod;
    if (dClimbs > 0)
        s.to.emplace_back(climbOf[n], dClimbs);
    if (dPeriod >= NEVER_LEFT)
        return;
    const double dHands = 1 - dClimbs;
    if (!pLine)
    {
        s.to.emplace_back(std::size_t(NextListPicture(n, p.nNext, DWORD(listView.size()))), dHands);
        return;
    }
    for (DWORD i = 0; i < pLine->dwCount; ++i)
    {
        const NEXTCHOICE& c = pLine->choices[i];
        // A climb or hang drawn away from a wall: the picture goes on.
        if (bClimbs && (c.nPic == b.nClimbPic || c.nPic == b.nHangPic))
            continue;
        s.to.emplace_back(std::size_t(c.nPic), dHands * c.wWeight / pLine->dwTotal);
    }
}

CChanceChain::WALLSTAYS CChanceChain::Stays(LONG n, double WALLMET::*pDistance,
                                            bool bHangsOnly) const
{
    const PICTUREVIEW& p = *List(n);
    const double dSpeed = StepSpeed(p);
    WALLSTAYS r;
    for (const WALLMET& w : seen.walls)
    {
        if (bHangsOnly && !w.bHangs)
            continue;
        const STAYEND e =
            StayAgainst(Period(p), Leaves(n), dSpeed > 0 ? w.*pDistance / dSpeed : NEVER_LEFT);
        (w.bHangs ? r.dToHang : r.dToTop) += e.dThrough;
        r.dTicks += std::min(e.dTicks, NEVER_LEFT);
        ++r.dWalls;
    }
    if (r.dWalls)
    {
        r.dToHang /= r.dWalls;
        r.dToTop /= r.dWalls;
        r.dTicks /= r.dWalls;
    }
    else
        r.dTicks = 1;
    return r;
}

void CChanceChain::AddClimb(LONG nWalker)
{
    const LONG nClimb = view.behave.nClimbPic;
    ODDSSTATE& s = states[climbOf[nWalker]];
    const WALLSTAYS w = Stays(nClimb, &WALLMET::dClimb, false);
    s.dStay = w.dTicks;
    // Without a hang picture it lets go at a work area's top and walks on.
    if (w.dToHang > 0)
        s.to.emplace_back(hangOf[nWalker] ? hangOf[nWalker] : std::size_t(nWalker), w.dToHang);
    if (w.dToTop > 0)
        s.to.emplace_back(std::size_t(nWalker), w.dToTop);
    LetGo(nClimb, 1 - w.dToHang - w.dToTop, std::size_t(nWalker), s);
}

void CChanceChain::AddHang(LONG nWalker)
{
    const LONG nHang = view.behave.nHangPic;
    ODDSSTATE& s = states[hangOf[nWalker]];
    const WALLSTAYS w = Stays(nHang, &WALLMET::dAlong, true);
    s.dStay = w.dTicks;
    // At the far side it lets go and walks on.
    if (w.dToHang > 0)
        s.to.emplace_back(std::size_t(nWalker), w.dToHang);
    LetGo(nHang, 1 - w.dToHang, std::size_t(nWalker), s);
}

} // namespace zskin
