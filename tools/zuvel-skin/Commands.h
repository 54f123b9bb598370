// The commands of zuvel-skin: build, init, unpack, info and preview, each
// with --help. The exit code is 0 on success and 1 otherwise (2 for a
// command line that makes no sense).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zskin
{

// args without the program name.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// zuvel.exe beside the running tool.
std::string DefaultPlayer();

} // namespace zskin
