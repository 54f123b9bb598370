#include "HandOverGraph.h"

#include "desktop/MoveStep.h"

bool FOLLOWRULES::CanClimb() const
{
    return desktop.bFloor && behave.nClimbPic >= 0 &&
           static_cast<DWORD>(behave.nClimbPic) < dwPicCount;
}

bool FOLLOWRULES::CanHang() const
{
    return CanClimb() && behave.nHangPic >= 0 && static_cast<DWORD>(behave.nHangPic) < dwPicCount;
}

bool FOLLOWRULES::OnWall(LONG nPic) const
{
    return CanClimb() && nPic >= 0 && (nPic == behave.nClimbPic || nPic == behave.nHangPic);
}

NeverTaken WhyNeverTaken(const FOLLOWRULES& rules, LONG nFrom, const FOLLOWPIC& pic,
                         const NEXTCHOICE& choice)
{
    const bool bClimb = rules.CanClimb() && choice.nPic == rules.behave.nClimbPic;
    if (!pic.dwRepeat && !bClimb)
        return NeverTaken::NoRepeat;
    if (rules.OnWall(nFrom))
        return NeverTaken::No;
    if (rules.OnWall(choice.nPic) && !bClimb)
        return NeverTaken::HangAway;
    if (bClimb && !pic.bWalks)
        return NeverTaken::ClimbNoWalk;
    return NeverTaken::No;
}

DWORD FollowersOf(const FOLLOWRULES& rules, LONG nFrom, const FOLLOWPIC& pic, FOLLOWER* pOut)
{
    DWORD n = 0;
    const bool bOnWall = rules.OnWall(nFrom);
    if (const NEXTLINE* pLine = rules.behave.LineOf(nFrom))
    {
        for (DWORD i = 0; i < pLine->dwCount; ++i)
        {
            const NEXTCHOICE& c = pLine->choices[i];
            // A climber that draws its own picture goes on.
            if (WhyNeverTaken(rules, nFrom, pic, c) != NeverTaken::No ||
                (bOnWall && c.nPic == nFrom))
                continue;
            const FollowWay way = bOnWall                   ? FollowWay::LetGo
                                  : rules.OnWall(c.nPic)    ? FollowWay::Wall
                                                            : FollowWay::Choice;
            pOut[n++] = FOLLOWER{c.nPic, way, static_cast<LONG>(i)};
        }
    }
    else if (pic.dwRepeat && !bOnWall)
        pOut[n++] = FOLLOWER{NextListPicture(nFrom, pic.nNext, rules.dwPicCount), FollowWay::Entry, -1};
    if (rules.CanHang() && nFrom == rules.behave.nClimbPic)
        pOut[n++] = FOLLOWER{rules.behave.nHangPic, FollowWay::Top, -1};
    return n;
}
