// The commands of zuvel-skin: build, init, unpack, info, preview, play and
// import, each with --help. The exit code is 0 when done, 1 when the skin or
// character has errors or a file cannot be read or written, 2 when the
// command line is wrong.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zskin
{

// args without the program name.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace zskin
