// zuvel-skin init: a skin folder started from pictures, their roles read from
// their file names (InitRoles.h).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zskin
{

int Init(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace zskin
