// What an import tells the author: each behaviour of the source and the
// picture it became, with its choices; what was left out and why; which
// expressions and random ranges were taken as constants; what was missing;
// what in the source looks wrong and was taken or held in a range anyway.
// Printed in that order, so nothing the importer decided is silent.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zskin
{

class CImportReport
{
public:
    void Mapped(const std::string& strSource, const std::string& strPicture,
                const std::string& strHow);
    void LeftOut(const std::string& strWhat, const std::string& strWhy);
    void Evaluated(const std::string& strWhere, const std::string& strExpression, double dValue);
    void Missing(const std::string& strWhat);
    void Note(const std::string& strText);
    void Warning(const std::string& strText);

    void Print(std::ostream& out) const;
    const std::vector<std::string>& LeftOutLines() const { return leftOut; }
    const std::vector<std::string>& MappedLines() const { return mapped; }
    const std::vector<std::string>& MissingLines() const { return missing; }
    const std::vector<std::string>& EvaluatedLines() const { return evaluated; }
    const std::vector<std::string>& WarningLines() const { return warnings; }

private:
    std::vector<std::string> mapped, leftOut, evaluated, missing, warnings, notes;
};

} // namespace zskin
