// zuvel-skin play: a skin folder played on the desktop (Play.h).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zskin
{

int Play(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace zskin
