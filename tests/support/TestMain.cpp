// Entry of every test program: no dialog may ever wait for a click, and the
// memory manager is up for the whole run, as it is in the player.
#include "TestAlerts.h"
#include "memory/Mem.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // A crash in a test program must end it, not open an error dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    testing::InitGoogleTest(&argc, argv);
    TestAlerts::Install();
    if (!MemInit())
        return 1;
    const int nResult = RUN_ALL_TESTS();
    MemShutdown();
    return nResult;
}
