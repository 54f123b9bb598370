// zuvel-skin preview to an HTML page (PreviewPage.h), chosen by an -o that
// ends in .html or .htm.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zskin
{

bool WantsPreviewPage(const std::vector<std::string>& args);
int PreviewPage(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace zskin
