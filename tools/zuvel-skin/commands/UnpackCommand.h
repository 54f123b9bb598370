// zuvel-skin unpack: a character turned back into a skin folder.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zskin
{

int Unpack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace zskin
