// The skin tool's targets, each the tool run in this process as a user
// runs it, on hostile input in a sandbox (CToolSandbox):
//   import   a set of numbered poses, a pet's XML file or a behaviour list
//            imported; what it writes must build
//   xml      the XML reader on one text
//   ini      a folder with character.ini built; what unpack --ini makes of
//            the character must build
//   preview  the preview page of a character exe or a skin folder; every
//            picture unpack writes of the character must be in its folder
// A finding is a crash, a hang (the driver's watchdog), a file written
// outside the output folder, or an exit code 0 with output that build
// refuses.
#pragma once

#include "FuzzTarget.h"

#include <memory>
#include <string>

namespace fuzz
{

std::unique_ptr<CFuzzTarget> MakeToolTarget(const std::string& strName, const TARGETPLACE& place);

} // namespace fuzz
