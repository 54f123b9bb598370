#include "CommandOutput.h"

#include "Diagnostics.h"

#include <cstdio>

namespace zskin
{

void Summary(const CReport& report, std::ostream& out)
{
    out << report.Errors() << " error" << (report.Errors() == 1 ? "" : "s") << ", "
        << report.Warnings() << " warning" << (report.Warnings() == 1 ? "" : "s") << "\n";
}

void PrintReport(const CReport& report, std::ostream& err, bool bQuiet)
{
    if (!bQuiet)
    {
        report.Print(err);
        return;
    }
    CReport errors;
    for (const DIAGNOSTIC& d : report.Items())
        if (d.severity == Severity::Error)
            errors.Error(d.effect, d.strFile, d.nLine, d.strText);
    errors.Print(err);
}

std::string Hex(unsigned long v)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "0x%lX", v);
    return sz;
}

std::string HexColour(std::uint32_t rgb)
{
    char sz[8];
    std::snprintf(sz, sizeof sz, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return sz;
}

} // namespace zskin
