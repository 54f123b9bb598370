// zuvel-skin check without --run or --seed: the skin folder judged as build
// judges it, built into a temporary character that is deleted again.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zskin
{

int CheckFolder(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace zskin
