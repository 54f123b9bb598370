// The folders one run of the skin tool gets: the input's files in In(),
// the tool's output asked for in Out(), a temporary folder of its own, all
// deep inside a box so that a path climbing out of either with ".." still
// lands in the box. After the run, whatever is in the box beside them,
// whatever is in In() that the input did not hold, whatever is left in the
// temporary folder, and anything of the names the hostile paths use at the
// roots of the drives was written outside the output folder.
#pragma once

#include "FileSet.h"

#include <string>

namespace fuzz
{

class CToolSandbox
{
public:
    // strRoot: a folder of this lane's own (made here).
    bool Make(const std::string& strRoot);
    // The box emptied, the input written into In() and the current folder
    // the deep one, where relative paths of the tool's own would land.
    bool Prepare(const FILESET& set, std::string& strWhy);
    // What the run wrote outside Out(), a line each; empty when nothing.
    std::string Outside(const FILESET& set) const;

    const std::string& In() const { return strIn; }
    const std::string& Out() const { return strOut; }
    // The path the tool is given for the input: In() or a file in it.
    std::string Source(const FILESET& set) const;

private:
    std::string strBox, strDeep, strIn, strOut, strTemp;
    unsigned nLeft = 0; // boxes left beside, that could not be emptied
};

} // namespace fuzz
