// The test run's odds: entry rates of small chains worked out by hand, a
// stay that a hand-over may end before it gets through, the words of the
// odds, and a walker that climbs a wall by 1 in 6 and hangs at its top.
#include "ChanceChain.h"
#include "VisitOdds.h"

#include <gtest/gtest.h>

using zskin::NEVER_LEFT;
using zskin::ODDSSTATE;

namespace
{

struct ChainCase
{
    const char* pName;
    std::vector<ODDSSTATE> states;
    std::vector<double> rates; // entries per tick
};

std::vector<ChainCase> ChainCases()
{
    return {
        // A stays 10 ticks and goes on to B one time in 4; B stays 20 and
        // goes back: A's four stays and B's one make a round of 60 ticks.
        {"one_in_four", {{10, {{1, 0.25}}}, {20, {{0, 1.0}}}}, {1 / 60.0, 1 / 60.0}},
        // Round a cycle of 1 + 2 + 3 ticks.
        {"cycle", {{1, {{1, 1.0}}}, {2, {{2, 1.0}}}, {3, {{0, 1.0}}}}, {1 / 6.0, 1 / 6.0, 1 / 6.0}},
        // A choice of itself is another stay, not another entry.
        {"self_choice", {{5, {{0, 0.5}, {1, 0.5}}}, {5, {{0, 1.0}}}}, {1 / 15.0, 1 / 15.0}},
        // It ends in B for good: nothing comes again.
        {"ends_for_good", {{10, {{1, 1.0}}}, {NEVER_LEFT, {}}}, {0, 0}},
        // From A it goes by halves into one of two cycles of 4 ticks that it
        // never leaves: each of their states comes every 4 ticks half the
        // time.
        {"two_ends",
         {{1, {{1, 0.5}, {3, 0.5}}},
          {2, {{2, 1.0}}},
          {2, {{1, 1.0}}},
          {2, {{4, 1.0}}},
          {2, {{3, 1.0}}}},
         {0, 0.125, 0.125, 0.125, 0.125}},
    };
}

} // namespace

TEST(VisitOdds, EntryRatesOfSmallChains)
{
    for (const ChainCase& c : ChainCases())
    {
        SCOPED_TRACE(c.pName);
        const std::vector<double> rates = zskin::EntryRates(c.states, 0);
        ASSERT_EQ(c.rates.size(), rates.size());
        for (std::size_t i = 0; i < rates.size(); ++i)
            EXPECT_NEAR(c.rates[i], rates[i], 1e-9) << "state " << i;
    }
}

TEST(VisitOdds, StayAgainstAHandOver)
{
    const struct
    {
        double dPeriod, dLeave, dTravel;
        double dThrough, dTicks;
    } cases[] = {
        // Hand-overs at 10 and 20 each end it by half before 25: 0.5 x 10
        // + 0.25 x 20 + 0.25 x 25.
        {10, 0.5, 25, 0.25, 16.25},
        // No hand-over before the end.
        {30, 0.5, 25, 1.0, 25},
        // Nothing ends it early.
        {10, 0, 25, 1.0, 25},
        {NEVER_LEFT, 1, 25, 1.0, 25},
        // Never through: a hand-over ends it after 10 / 0.25 ticks.
        {10, 0.25, NEVER_LEFT, 0.0, 40},
        // Nothing ends it at all.
        {NEVER_LEFT, 0, NEVER_LEFT, 0.0, NEVER_LEFT},
    };
    for (const auto& c : cases)
    {
        const zskin::STAYEND e = zskin::StayAgainst(c.dPeriod, c.dLeave, c.dTravel);
        EXPECT_NEAR(c.dThrough, e.dThrough, 1e-12)
            << c.dPeriod << " " << c.dLeave << " " << c.dTravel;
        EXPECT_NEAR(c.dTicks, e.dTicks, 1e-9 * c.dTicks)
            << c.dPeriod << " " << c.dLeave << " " << c.dTravel;
    }
}

TEST(VisitOdds, Words)
{
    const double dMinute = 6000;
    const struct
    {
        double dEvery, dRun; // minutes
        const char* pWords;
    } cases[] = {
        {40, 10, "expected about once in 40 minutes, so a run this long misses it 78 times in 100"},
        {2.5, 10,
         "expected about once in 2.5 minutes, so a run this long misses it 2 times in 100"},
        {0.5, 10,
         "expected about once in 30 seconds, so a run this long misses it less than once in 100"},
        {180, 10, "expected about once in 3 hours, so a run this long misses it 95 times in 100"},
        {24 * 60 * 100, 10,
         "expected about once in 100 days, so a run this long misses it almost always"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.pWords, zskin::OddsWords(1 / (c.dEvery * dMinute), c.dRun * dMinute));
    EXPECT_EQ("1 in 87", zskin::OneIn(1 / 87.0));
}

// A walker of 1 px a tick that hands over to itself every 100 ticks and
// climbs by 1 in 6 at a wall, where walls come once in 1000 px: a climb
// every 6000 ticks. The climb never lets go and is 200 ticks up a wall
// that ends under a work area's top; the hang lets go at its first
// hand-over, after 100 ticks. A round is 6300 ticks.
TEST(ChanceChain, WalkerClimbsAndHangs)
{
    zskin::CHARACTERVIEW view;
    const char* const names[] = {"walk", "climb", "hang", "fall"};
    for (int i = 0; i < 4; ++i)
    {
        zskin::PICTUREVIEW p;
        p.strName = names[i];
        p.strRole = "list picture " + std::to_string(i);
        p.nWidth = p.nHeight = 32;
        p.dwFrameDelay = 100;
        view.pictures.push_back(p);
    }
    view.pictures[0].dwRepeat = 9;
    view.pictures[0].dwMoveInterval = 10;
    view.pictures[0].dStepX = 1;
    view.pictures[0].dwStepLen = 1;
    view.pictures[1].dwMoveInterval = 10;
    view.pictures[1].dwStepLen = 1;
    view.pictures[2].dwRepeat = 9;
    view.pictures[2].dwMoveInterval = 10;
    view.pictures[2].dwStepLen = 1;
    view.desktop.bFloor = 1;
    view.desktop.nFallPic = 3;
    view.behave.nStartPic = 0;
    view.behave.nClimbPic = 1;
    view.behave.nHangPic = 2;
    view.behave.dwLines = 2;
    view.behave.lines[0] = NEXTLINE{0, 2, 6, {{0, 0, 5}, {1, 0, 1}}};
    view.behave.lines[1] = NEXTLINE{2, 1, 1, {{3, 0, 1}}};
    zskin::RUNSEEN seen;
    seen.walls.push_back(zskin::WALLMET{true, 200, 1000});
    seen.dWalked = 1000;
    const zskin::CChanceChain chain(view, seen);
    EXPECT_NEAR(1 / 6300.0, chain.EntriesPerTick(1), 1e-9);
    EXPECT_NEAR(1 / 6300.0, chain.EntriesPerTick(2), 1e-9);
    EXPECT_EQ(0, chain.EntriesPerTick(3)) << "the fall picture is the run's, not the chain's";

    // Walls that end on a window's top: it climbs, but never hangs.
    seen.walls[0].bHangs = false;
    const zskin::CChanceChain onto(view, seen);
    EXPECT_GT(onto.EntriesPerTick(1), 0);
    EXPECT_EQ(0, onto.EntriesPerTick(2));
}
