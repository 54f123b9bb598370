// The one place the process ends on an impossible state.
#include "Fatal.h"

#include <windows.h>

void FatalExit()
{
    ExitProcess(0);
}
