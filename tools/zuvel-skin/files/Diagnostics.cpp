#include "Diagnostics.h"

#include "util/TextCoding.h"

#include <algorithm>
#include <cstdio>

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
            out << Printable(d.strFile);
            if (d.nLine > 0)
                out << ':' << d.nLine;
            out << ": ";
        }
        out << (d.severity == Severity::Error ? "error: " : "warning: ") << Printable(d.strText)
            << '\n';
    }
}

int LineOf(const std::string& strText, std::size_t offset)
{
    offset = std::min(offset, strText.size());
    return 1 + static_cast<int>(std::count(
                   strText.begin(), strText.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

std::string Printable(const std::string& strBytes)
{
    std::string out;
    for (std::size_t at = 0; at < strBytes.size();)
    {
        const unsigned char b = static_cast<unsigned char>(strBytes[at]);
        // The length a sequence with this first byte has, when it is sound.
        const std::size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
        const bool bSound = len > 1 && at + len <= strBytes.size() &&
                            SoundUtf8Length(strBytes.data() + at, static_cast<DWORD>(len)) == len;
        // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
        const bool bControl =
            len == 1 ? b < 0x20 || b == 0x7F
                     : bSound && b == 0xC2 && static_cast<unsigned char>(strBytes[at + 1]) < 0xA0;
        const bool bWhole = len == 1 || bSound;
        const std::size_t n = bWhole ? len : 1;
        if (bWhole && !bControl)
            out.append(strBytes, at, n);
        else
            for (std::size_t i = 0; i < n; ++i)
            {
                char sz[5];
                std::snprintf(sz, sizeof sz, "\\x%02X",
                              static_cast<unsigned char>(strBytes[at + i]));
                out += sz;
            }
        at += n;
    }
    return out;
}

} // namespace zskin
