// zuvel-skin preview to a PNG: the contact sheet (Sheet.h).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zskin
{

int Preview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace zskin
