#include "TextSpans.h"

namespace skinkit
{

std::vector<SPAN> DigitRuns(const std::string& s)
{
    std::vector<SPAN> runs;
    for (std::size_t i = 0; i < s.size();)
    {
        if (s[i] >= '0' && s[i] <= '9')
        {
            std::size_t j = i;
            while (j < s.size() && s[j] >= '0' && s[j] <= '9')
                ++j;
            runs.push_back({i, j - i});
            i = j;
        }
        else
            ++i;
    }
    return runs;
}

std::vector<SPAN> Lines(const std::string& s)
{
    std::vector<SPAN> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        if (s[i] == '\n')
        {
            lines.push_back({start, i + 1 - start});
            start = i + 1;
        }
    }
    if (start < s.size())
        lines.push_back({start, s.size() - start});
    return lines;
}

} // namespace skinkit
