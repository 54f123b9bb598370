#include "ImportReport.h"

#include "Diagnostics.h"

#include <algorithm>
#include <cstdio>

namespace zskin
{

void CImportReport::Mapped(const std::string& strSource, const std::string& strPicture,
                           const std::string& strHow)
{
    mapped.push_back(strSource + " -> " + strPicture + (strHow.empty() ? "" : ": " + strHow));
}

void CImportReport::LeftOut(const std::string& strWhat, const std::string& strWhy)
{
    const std::string s = strWhat + ": " + strWhy;
    if (std::find(leftOut.begin(), leftOut.end(), s) == leftOut.end())
        leftOut.push_back(s);
}

void CImportReport::Evaluated(const std::string& strWhere, const std::string& strExpression,
                              double dValue)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "%g", dValue);
    const std::string s = strWhere + ": " + strExpression + " taken as " + sz;
    if (std::find(evaluated.begin(), evaluated.end(), s) == evaluated.end())
        evaluated.push_back(s);
}

void CImportReport::Missing(const std::string& strWhat)
{
    missing.push_back(strWhat);
}

void CImportReport::Note(const std::string& strText)
{
    notes.push_back(strText);
}

void CImportReport::Warning(const std::string& strText)
{
    warnings.push_back(strText);
}

void CImportReport::Print(std::ostream& out) const
{
    const struct
    {
        const char* pTitle;
        const std::vector<std::string>* pLines;
    } sections[] = {
        {"mapped", &mapped},
        {"left out", &leftOut},
        {"taken as constants (the player has no expressions or random ranges)", &evaluated},
        {"missing", &missing},
        {"warnings", &warnings},
        {"notes", &notes}};
    for (const auto& s : sections)
    {
        if (s.pLines->empty())
            continue;
        out << s.pTitle << ":\n";
        for (const std::string& line : *s.pLines)
            out << "  " << Printable(line) << "\n";
    }
}

} // namespace zskin
