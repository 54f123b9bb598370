// What several commands print alike: a report, its counts, and numbers and
// colours in hex.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace zskin
{

class CReport;

// "1 error, 2 warnings" and a line feed.
void Summary(const CReport& report, std::ostream& out);
// The report, or with bQuiet its errors alone.
void PrintReport(const CReport& report, std::ostream& err, bool bQuiet);

// 0x30000
std::string Hex(unsigned long v);
// #RRGGBB
std::string HexColour(std::uint32_t rgb);

} // namespace zskin
