// zuvel-skin build: a skin folder made into a character (SkinBuild.h).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zskin
{

int Build(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace zskin
