// zuvel-skin play: a skin folder built into a temporary character and played
// on the desktop, and with watching on, built again whenever a file of the
// folder changes: a good build takes the running character's place, a bad
// one is reported and the last good character goes on playing. The player
// runs in a job that ends with the tool, so Ctrl+C, a closed console or a
// killed tool never leave a character behind.
#pragma once

#include "SkinBuild.h"

#include <ostream>

namespace zskin
{

// How often the folder is looked at while watching, in milliseconds.
const unsigned long WATCH_POLL_MS = 300;

// 0 when the character was ended (from its menu, or with Ctrl+C), 1 when
// there was never a character to play.
int PlaySkin(const BUILDOPTIONS& options, bool bWatch, std::ostream& out, std::ostream& err);

} // namespace zskin
