#include "VisitOdds.h"

#include <cmath>
#include <cstdio>

namespace zskin
{

namespace
{

const double TICKS_PER_MINUTE = 6000;
// Enough steps of the chain for rare choices (1 in 1000 settles in some
// ten thousand), stopped early once nothing moves.
const int MOST_STEPS = 100000;
const double SETTLED = 1e-13;

// Where the stays are after many steps: each step keeps half of every
// state's share and moves the other half on, so a chain that goes round
// in a cycle settles as well.
std::vector<double> LongRunShares(const std::vector<ODDSSTATE>& states, std::size_t nStart)
{
    std::vector<double> share(states.size(), 0.0), next(states.size());
    share[nStart] = 1.0;
    for (int n = 0; n < MOST_STEPS; ++n)
    {
        for (std::size_t i = 0; i < states.size(); ++i)
            next[i] = share[i];
        for (std::size_t i = 0; i < states.size(); ++i)
            for (const auto& t : states[i].to)
            {
                const double d = share[i] * t.second / 2;
                next[i] -= d;
                next[t.first] += d;
            }
        double dMoved = 0;
        for (std::size_t i = 0; i < states.size(); ++i)
            dMoved += std::fabs(next[i] - share[i]);
        share.swap(next);
        if (dMoved < SETTLED)
            break;
    }
    return share;
}

std::string Rounded(double d, const char* pUnit)
{
    char sz[48];
    const double r = d < 10 ? std::round(d * 10) / 10 : std::round(d);
    std::snprintf(sz, sizeof sz, r == std::floor(r) ? "%.0f %s%s" : "%.1f %s%s", r, pUnit,
                  r == 1 ? "" : "s");
    return sz;
}

std::string Span(double dMinutes)
{
    if (dMinutes < 1)
        return Rounded(dMinutes * 60, "second");
    if (dMinutes < 120)
        return Rounded(dMinutes, "minute");
    if (dMinutes < 48 * 60)
        return Rounded(dMinutes / 60, "hour");
    return Rounded(dMinutes / (24 * 60), "day");
}

} // namespace

std::vector<double> EntryRates(const std::vector<ODDSSTATE>& states, std::size_t nStart)
{
    std::vector<double> rates(states.size(), 0.0);
    if (nStart >= states.size())
        return rates;
    const std::vector<double> share = LongRunShares(states, nStart);
    double dTicks = 0;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (share[i] > 0)
            dTicks += share[i] * states[i].dStay;
    if (!(dTicks > 0) || dTicks >= NEVER_LEFT / 2)
        return rates;
    for (std::size_t i = 0; i < states.size(); ++i)
        for (const auto& t : states[i].to)
            if (t.first != i)
                rates[t.first] += share[i] * t.second / dTicks;
    return rates;
}

STAYEND StayAgainst(double dPeriod, double dLeave, double dTravel)
{
    const bool bLeaves = dPeriod < NEVER_LEFT && dLeave > 0;
    const bool bTravels = dTravel < NEVER_LEFT;
    if (!bLeaves)
        return STAYEND{bTravels ? 1.0 : 0.0, bTravels ? dTravel : NEVER_LEFT};
    if (!bTravels)
        return STAYEND{0.0, dPeriod / dLeave};
    // k hand-overs come before the end; the stay lasts through all of them
    // with q^k, else ends at the j-th with s q^(j-1).
    const double k = std::floor(dTravel / dPeriod), q = 1 - dLeave;
    const double qk = std::pow(q, k);
    const double dByHand = (1 - (k + 1) * qk + k * qk * q) / dLeave;
    return STAYEND{qk, dPeriod * dByHand + qk * dTravel};
}

std::string OddsWords(double dPerTick, double dRunTicks)
{
    const double dMiss = std::exp(-dPerTick * dRunTicks);
    const long nMiss = std::lround(dMiss * 100);
    return "expected about once in " + Span(1 / dPerTick / TICKS_PER_MINUTE) +
           ", so a run this long misses it " +
           (nMiss < 1      ? std::string("less than once in 100")
            : nMiss >= 100 ? std::string("almost always")
                           : std::to_string(nMiss) + (nMiss == 1 ? " time" : " times") + " in 100");
}

std::string OneIn(double p)
{
    if (!(p > 0))
        return "none";
    const double n = 1 / p;
    char sz[48];
    if (n < 1e6)
        std::snprintf(sz, sizeof sz, "1 in %.0f", n);
    else
        std::snprintf(sz, sizeof sz, "1 in %.1e", n);
    return sz;
}

} // namespace zskin
