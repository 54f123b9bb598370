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

#include <string>
#include <windows.h>

namespace fuzz
{

struct RESULT
{
    OUTCOME outcome;
    std::string strDetail;
};

class CLoadBench
{
public:
    // prefix: what stands before the package in the file the player reads
    // (padded with zeros to the package offset); strFile: where that file
    // goes. Its folder becomes the current one, where menu files are found.
    bool Init(const skinkit::Bytes& prefix, const std::string& strFile);
    // bListLeaks: name every allocation left behind, not only their count.
    RESULT Run(const skinkit::Bytes& package, bool bListLeaks);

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
    };
    void InjectNext(INJECT fault) { inject = fault; }

private:
    void RunInjected();

    INJECT inject = INJECT_NONE;
    bool WriteInput(const skinkit::Bytes& package);

    std::string strPath;
    skinkit::Bytes prefix;
    HDC hPaintDC = nullptr;
};

} // namespace fuzz
