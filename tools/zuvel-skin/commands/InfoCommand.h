// zuvel-skin info: what a character holds, and what the player does with it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zskin
{

struct CHARACTERVIEW;
struct PICTUREVIEW;

int Info(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// What info says of a character, for the preview page: a picture's part in
// words, the desktop keys and the keys of a character on its own.
std::string InfoBehaviour(const PICTUREVIEW& p, const CHARACTERVIEW& v);
std::string InfoDesktop(const CHARACTERVIEW& v);
std::string InfoLiving(const CHARACTERVIEW& v);

} // namespace zskin
