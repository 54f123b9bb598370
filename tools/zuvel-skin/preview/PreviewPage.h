// The preview page of a character: one self-contained HTML file (images
// inline as PNG data, no network resource) that shows every picture
// animated at its own frame delay on a checkerboard with its outline, what
// it does in words (as info says it), the hand-overs and Next choices drawn
// as a graph of the pictures, and the menu as the player draws it.
//
// For checks from outside the page marks itself up: each animated picture
// carries data-frames, data-delay and the frame it shows (data-frame), and
// each graph node data-picture and the colour it alone is drawn in
// (data-colour).
#pragma once

#include "CharacterView.h"

#include <string>
#include <vector>

namespace zskin
{

// What info says of the character, to stand on the page.
struct PAGEWORDS
{
    std::string strTitle;
    std::string strDesktop;              // the desktop keys, a line each
    std::string strLiving;               // Mirror, Start, Next
    std::vector<std::string> behaviours; // per picture, in the view's order
};

std::string PreviewPageHtml(const CHARACTERVIEW& view, const PAGEWORDS& words);

// The colour graph node i of n is drawn in, 0xRRGGBB: far apart for few
// nodes, never grey.
unsigned long NodeColour(std::size_t i, std::size_t n);

} // namespace zskin
