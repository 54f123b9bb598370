#include "Diagnostics.h"

#include <algorithm>

namespace zskin
{

void CReport::Error(PlayerEffect effect, const std::string& strFile, int nLine,
                    const std::string& strText)
{
    items.push_back({Severity::Error, effect, strFile, nLine, strText});
}

void CReport::Warning(const std::string& strFile, int nLine, const std::string& strText)
{
    items.push_back({Severity::Warning, PlayerEffect::None, strFile, nLine, strText});
}

std::size_t CReport::Errors() const
{
    return static_cast<std::size_t>(std::count_if(items.begin(), items.end(),
                                                  [](const DIAGNOSTIC& d)
                                                  { return d.severity == Severity::Error; }));
}

std::size_t CReport::Warnings() const
{
    return items.size() - Errors();
}

bool CReport::PlayerRefuses() const
{
    return std::any_of(items.begin(), items.end(),
                       [](const DIAGNOSTIC& d) { return d.effect == PlayerEffect::Refuses; });
}

bool CReport::Has(const std::string& strPart) const
{
    return std::any_of(items.begin(), items.end(),
                       [&](const DIAGNOSTIC& d)
                       { return d.strText.find(strPart) != std::string::npos; });
}

void CReport::Print(std::ostream& out) const
{
    for (const DIAGNOSTIC& d : items)
    {
        if (!d.strFile.empty())
        {
            out << d.strFile;
            if (d.nLine > 0)
                out << ':' << d.nLine;
            out << ": ";
        }
        out << (d.severity == Severity::Error ? "error: " : "warning: ") << d.strText << '\n';
    }
}

int LineOf(const std::string& strText, std::size_t offset)
{
    offset = std::min(offset, strText.size());
    return 1 + static_cast<int>(std::count(
                   strText.begin(), strText.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

} // namespace zskin
