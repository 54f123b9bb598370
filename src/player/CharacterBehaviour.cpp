// A character that lives on its own, when its configuration asks for it: it
// starts with a picture of the author's choosing, walking when that picture
// moves, chooses what follows a picture by the weights of its Next line, a
// choice marked ~ walking the other way, and faces the way it goes (the
// motion's, Motion.h). Without the keys every picture hands over as its
// entry says, exactly as before.
#include "CharacterWnd.h"

DWORD CCharacterWnd::dwRandomSeed = 0;

void CCharacterWnd::LoadBehaviourConfig(const CStrBuf& text)
{
    motion.LoadBehaviourConfig(text, dwRandomSeed ? dwRandomSeed : GetTickCount());
}

// The motion turns the shown picture round.
void CCharacterWnd::ShowFacing(bool bMirrored)
{
    shown.Mirror(hWnd, bMirrored);
    Invalidate(nullptr, FALSE);
}
