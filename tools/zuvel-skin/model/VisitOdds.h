// How often a character that draws what follows by weights comes to each of
// its pictures in the long run, and the words for the odds that a run of
// some length never showed one. The pictures (a climb from each walker, a
// hang after it) are the states of a chain: a stay in a state lasts a mean
// time and ends in another state by a chance, or stays on. The test run
// says with it that a picture it did not draw can come, and how seldom:
// chance, not a fault.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zskin
{

struct ODDSSTATE
{
    // Mean ticks of one stay; NEVER_LEFT for a state nothing ends.
    double dStay = 0;
    // Where a stay ends, each with its chance; what the chances leave over
    // up to 1 is another stay in the same state.
    std::vector<std::pair<std::size_t, double>> to;
};

const double NEVER_LEFT = 1e300;

// Entries per tick into each state in the long run, starting in nStart:
// the stays' long-run shares (where the chain ends up, when it can end up
// in more than one place) over the mean ticks a stay takes. All 0 when the
// chain ends in a state nothing leaves.
std::vector<double> EntryRates(const std::vector<ODDSSTATE>& states, std::size_t nStart);

// A stay that a hand-over every dPeriod ticks ends with chance dLeave each
// time, and that ends by itself after dTravel ticks (NEVER_LEFT: never):
// the chance it lasts the dTravel, and its mean ticks.
struct STAYEND
{
    double dThrough;
    double dTicks;
};
STAYEND StayAgainst(double dPeriod, double dLeave, double dTravel);

// "expected about once in 40 minutes; a run this long misses it 78 times
// in 100", for entries per tick over a run of dRunTicks.
std::string OddsWords(double dPerTick, double dRunTicks);

// "1 in 87": the chance p of what happened.
std::string OneIn(double p);

} // namespace zskin
