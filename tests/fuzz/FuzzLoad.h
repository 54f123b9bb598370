// One input through the whole load of a character, in this process, on a
// hidden window: package read from a file, main and menu configuration,
// pictures, frames and shapes, menu building, frame and movement steps, a
// picture hand-over, the walk and picture commands, painting, and the close
// sequence with its full release. Afterwards the oracles that need the
// finished input: nothing left allocated, and every image, buffer and index
// that drawing and stepping use within what was allocated for it.
#pragma once

#include "FuzzShared.h"

#include "ByteWriter.h"
#include "PackageWriter.h"

#include <string>
#include <windows.h>

namespace fuzz
{

struct RESULT
{
    OUTCOME outcome;
    std::string strDetail;
    // How long the start took: the window's creation, which shows the
    // character or gives up on it.
    double dStartMs = 0;
};

class CLoadBench
{
public:
    // prefix: what stands before the package in the file the player reads
    // (padded with zeros to the package offset); strFile: where that file
    // goes. Its folder becomes the current one, where menu files are found.
    bool Init(const skinkit::Bytes& prefix, const std::string& strFile);
    // bListLeaks: name every allocation left behind, not only their count.
    // The package's holes stay holes in the file.
    RESULT Run(const skinkit::SPARSEPACKAGE& package, bool bListLeaks);

    // Faults put into the next run on purpose, so that a test can see each
    // oracle answer; cleared by that run.
    enum INJECT
    {
        INJECT_NONE,
        INJECT_CRASH,
        INJECT_FATAL,
        INJECT_ALERT,
        INJECT_HANG,
        INJECT_LEAK,
        INJECT_SLOW, // a start that takes too long, in this run and the next
        // The skin tool's targets only.
        INJECT_OUTSIDE, // a file written beside the output folder
        INJECT_UNBUILT, // what the tool wrote spoilt before build takes it
        INJECT_OOM,     // an allocation failing in the target's own work
    };
    void InjectNext(INJECT fault)
    {
        inject = fault;
        nSlowRuns = fault == INJECT_SLOW ? 2 : 0;
    }

private:
    void RunInjected();

    INJECT inject = INJECT_NONE;
    int nSlowRuns = 0;
    bool WriteInput(const skinkit::SPARSEPACKAGE& package);

    std::string strPath;
    skinkit::Bytes prefix;
    HDC hPaintDC = nullptr;
};

} // namespace fuzz
