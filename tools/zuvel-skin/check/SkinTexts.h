// The two texts of a skin folder that the checks judge, by the file names
// their findings carry. Apart from SkinCheck.h, so the checks it runs can
// name them without including the check that runs them.
#pragma once

namespace zskin
{

const char* const MAIN_CONF = "main.conf";
const char* const MENU_CONF = "menu.conf";

} // namespace zskin
