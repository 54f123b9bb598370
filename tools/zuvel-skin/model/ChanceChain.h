// A character's hand-overs as a chain of chances (VisitOdds.h), for the
// test run's odds: each list picture stays for its repeat count of frame
// steps and then goes where its entry or its Next line's weights say; a
// walker that lists the climb meets walls as often as the run saw walls
// per pixel walked and climbs by the climb's weight; a climb reaches the
// top of the walls the run met unless its own Next line lets go first, and
// hangs where those walls end under a work area's top. The weights are the
// character's; how often walls come and how high they are is the run's.
#pragma once

#include "CharacterView.h"
#include "VisitOdds.h"

#include <vector>

namespace zskin
{

// A wall a walker met in the run.
struct WALLMET
{
    bool bHangs;   // a climb to its top hangs there (else it steps onto it)
    double dClimb; // pixels up to that top
    double dAlong; // pixels along the top to the far side, hanging
};

// What the run saw that the weights cannot tell.
struct RUNSEEN
{
    std::vector<WALLMET> walls;
    double dWalked = 0; // pixels walked on the ground
};

class CChanceChain
{
public:
    CChanceChain(const CHARACTERVIEW& view, const RUNSEEN& seen);

    // How often list picture n is shown in the long run, in entries per
    // tick; 0 where the chain never comes to it or cannot say (no wall met).
    double EntriesPerTick(LONG n) const;

private:
    // Ticks between a picture's hand-overs, NEVER_LEFT without any.
    double Period(const PICTUREVIEW& p) const;
    // The chance a picture's Next line draws something other than itself.
    double Leaves(LONG n) const;
    // Where a Next line's draw other than the picture itself leads, each
    // with its share of those draws; a fall lets go and goes on with
    // nBefore.
    void LetGo(LONG n, double dChance, std::size_t nBefore, ODDSSTATE& s) const;
    // The climb's share of n's Next line, 0 without one.
    double ClimbShare(LONG n) const;
    // A stay of picture n (the climb, the hang) over each wall met (each
    // that hangs, bHangsOnly) as far as pDistance, at n's step, against
    // n's Next line: the chance it got through, by how the wall ends, and
    // its mean ticks.
    struct WALLSTAYS
    {
        double dToHang = 0, dToTop = 0, dTicks = 0, dWalls = 0;
    };
    WALLSTAYS Stays(LONG n, double WALLMET::*pDistance, bool bHangsOnly) const;
    void AddPicture(LONG n);
    void AddClimb(LONG nWalker);
    void AddHang(LONG nWalker);
    const PICTUREVIEW* List(LONG n) const;
    // Pixels a tick: sideways along the ground, and a climb's or hang's step.
    double Speed(const PICTUREVIEW& p) const;
    double StepSpeed(const PICTUREVIEW& p) const;

    const CHARACTERVIEW& view;
    const RUNSEEN& seen;
    std::vector<LONG> listView; // view.pictures index of each list picture
    bool bClimbs = false;
    // States: the list pictures first, then a climb and a hang per walker.
    std::vector<ODDSSTATE> states;
    std::vector<LONG> pictureOf;
    std::vector<std::size_t> climbOf, hangOf; // per list picture, 0: none
    std::vector<double> rates;
};

} // namespace zskin
