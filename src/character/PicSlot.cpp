#include "PicSlot.h"

PICSLOT::PICSLOT()
    : phRgnFrames(nullptr), dwFrameCount(0), pFramePics(nullptr), dwCurFrame(0),
      pConfig(nullptr), rcFrame{0, 0, 0, 0}, nIndex(PIC_NONE)
{
}
