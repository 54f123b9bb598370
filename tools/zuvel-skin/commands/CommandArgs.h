// The command line of one zuvel-skin command, read the same way by every
// command: options that take a value, options alone, the rest positional;
// a wrong line is told in one line that points to the command's --help.
// And what several commands do alike with what it names: the file -o names,
// a character, the player to pack onto, a folder built to look at.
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
struct BUILDRESULT;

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

// False, with the reason printed, when the file -o names cannot be written.
bool OutputWritable(const std::string& strOut, std::ostream& err);

// A character named on the command line: false, with the reason printed,
// when there is no file to read.
bool CharacterFileThere(const std::string& strExe, std::ostream& err);

// zuvel.exe beside the running tool.
std::string DefaultPlayer();

// The folder built into a character beside the temporary files and read
// back as the player reads it; the character is removed again.
BUILDRESULT BuildForView(BUILDOPTIONS o);

} // namespace zskin
