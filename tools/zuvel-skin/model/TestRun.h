// A test run for authors: the character played for some minutes on a
// model desktop in memory (ModelDesktop.h) by the player's own steps
// (ModelCharacter.h), many minutes in a second and the same on every run
// of one seed. It tells, with picture names and the time they happened:
// pictures nothing leads to; Next choices that can never be taken;
// hand-over loops the character never leaves; a switch that moves the
// feet by more than a few pixels; a picture that leaves every monitor; a
// climb or hang with no way down; a fall without a fall picture. What
// chance left out (a picture that can come but did not, a choice not
// taken) is a note with its odds, not a finding.
#pragma once

#include "CharacterView.h"

#include <ostream>
#include <string>
#include <vector>

namespace zskin
{

struct RUNOPTIONS
{
    double dMinutes = 10;
    unsigned long dwSeed = 1;
};

// How far the feet may move at a switch before it counts as a jump, and
// how long a picture may stay where no monitor shows it (a walker going
// round the desktop's edge takes a moment).
const long FEET_JUMP_PX = 4;
const unsigned long UNSEEN_TICKS = 200;
// Art within this many pixels of a monitor counts as shown.
const long ART_SLACK_PX = 4;
// A climb or hang this long has found no way down.
const unsigned long STUCK_TICKS = 6000;

struct RUNREPORT
{
    std::string strSummary;            // what was played
    std::vector<std::string> findings; // one sentence each, with the time
    std::vector<std::string> notes;    // what chance left out, with its odds
};

// The view must be one the player starts (view.bStarts).
RUNREPORT RunCharacter(const CHARACTERVIEW& view, const RUNOPTIONS& options);

// "1:05.30": minutes, seconds and hundredths of a tick count.
std::string RunTime(unsigned long dwTicks);

} // namespace zskin
