// The command line of one zuvel-skin command, read the same way by every
// command: options that take a value, options alone, the rest positional;
// a wrong line is told in one line that points to the command's --help.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace zskin
{

struct BUILDOPTIONS;

struct ARGS
{
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
    std::string strError;
};

// args[0] is the command's name.
ARGS Parse(const std::vector<std::string>& args, const std::set<std::string>& withValue,
           const std::set<std::string>& alone);

// Exit code 2, the error on stderr.
int Usage(std::ostream& err, const char* pCommand, const std::string& strError);

// RRGGBB, with or without a leading #.
bool ParseKey(const std::string& s, std::uint32_t& key);

// The skin folder (the first positional), --player and --key into o.
bool BuildOptions(const ARGS& a, BUILDOPTIONS& o, std::string& strError);

// A character in the temporary folder that only this process writes, named
// for what it is made for.
std::string TempExe(const char* pWhat);

} // namespace zskin
