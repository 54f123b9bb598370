// The player's resource section read and rewritten as bytes: the icon group
// the notification area and the file manager show is replaced by the
// character's own. The section is rebuilt from its tree, every other
// resource kept as it was; a larger section pushes only the base
// relocations after it further on (nothing refers to them by address), so
// the player's code and data stay exactly where they were.
//
// Done here rather than with the system's UpdateResource: the player's
// resource section is followed by its relocations, and how far each system's
// UpdateResource grows a section that does not end the file is its own
// affair; this way the same bytes come out on Windows and under Wine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zskin
{

using PEBYTES = std::vector<std::uint8_t>;

// One image of an icon group: its RT_ICON resource (a BITMAPINFOHEADER,
// the colours, the AND mask) and what the group says of it.
struct ICONIMAGE
{
    int nWidth = 0;
    int nHeight = 0;
    int nBits = 0;
    PEBYTES data;
};

// The resource id of the icon group the player shows.
const std::uint16_t PLAYER_ICON_GROUP = 777;

// The images of icon group nGroup; false with a reason when the file is no
// PE image or has no such group.
bool ReadIconGroup(const PEBYTES& exe, std::uint16_t nGroup, std::vector<ICONIMAGE>& images,
                   std::string& strError);

// exe with icon group nGroup made of images (added when it has none); the
// icons only the old group used are dropped. False with a reason when the
// file's layout leaves no safe way to grow its resources.
bool ReplaceIconGroup(const PEBYTES& exe, std::uint16_t nGroup,
                      const std::vector<ICONIMAGE>& images, PEBYTES& out, std::string& strError);

} // namespace zskin
