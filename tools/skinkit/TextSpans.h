// The stretches of a configuration text that the mutators aim at: its lines
// and its runs of decimal digits, each as a place and a length.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace skinkit
{

struct SPAN
{
    std::size_t at;
    std::size_t len;
};

// Every line with its line feed; the last one may have none.
std::vector<SPAN> Lines(const std::string& s);
std::vector<SPAN> DigitRuns(const std::string& s);

} // namespace skinkit
