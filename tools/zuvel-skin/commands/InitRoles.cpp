#include "InitRoles.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace zskin
{

InitRole RoleFor(const std::string& strName)
{
    std::string s;
    for (char ch : strName)
        if (ch != '-' && ch != '_')
            s += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    auto has = [&](const char* p) { return s.find(p) != std::string::npos; };
    if (has("drag") || has("dangle"))
        return InitRole::Drag;
    if (has("fall"))
        return InitRole::Fall;
    if (has("chase"))
        return InitRole::Chase;
    if (has("climb"))
        return InitRole::Climb;
    if (has("hang"))
        return InitRole::Hang;
    if (has("left"))
        return InitRole::WalkLeft;
    if (has("right") || has("walk") || has("run"))
        return InitRole::WalkRight;
    if (has("stand") || has("idle"))
        return InitRole::Main;
    return InitRole::List;
}

bool DesktopRole(InitRole role)
{
    return role == InitRole::Fall || role == InitRole::Chase || role == InitRole::Climb ||
           role == InitRole::Hang;
}

namespace
{

bool Digits(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), ::isdigit);
}

} // namespace

bool ParseImageArg(const std::string& arg, IMAGEARG& out, std::string& strError)
{
    out = IMAGEARG();
    out.strPath = arg;
    const std::size_t colon = arg.rfind(':');
    if (colon == std::string::npos || colon < 2 || colon + 1 >= arg.size())
        return true;
    std::string sheet = arg.substr(colon + 1), names;
    const std::size_t eq = sheet.find('=');
    if (eq != std::string::npos)
    {
        names = sheet.substr(eq + 1);
        sheet.erase(eq);
    }
    const std::size_t x = sheet.find_first_of("xX");
    const std::string cols = sheet.substr(0, x);
    const std::string rows = x == std::string::npos ? std::string("1") : sheet.substr(x + 1);
    // Anything else after a colon is part of the file's name.
    if (!Digits(cols) || !Digits(rows))
        return true;
    out.strPath = arg.substr(0, colon);
    out.nColumns = std::atoi(cols.c_str());
    out.nRows = std::atoi(rows.c_str());
    if (out.nColumns < 1 || out.nRows < 1)
    {
        strError = "\"" + arg + "\" asks for 0 frames; the number after the colon is how many "
                   "frames the strip holds, 1 or more";
        return false;
    }
    if (eq == std::string::npos)
        return true;
    std::size_t at = 0;
    for (;;)
    {
        const std::size_t comma = names.find(',', at);
        out.rowNames.push_back(names.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    if (int(out.rowNames.size()) != out.nRows ||
        std::any_of(out.rowNames.begin(), out.rowNames.end(), [](const std::string& n) { return n.empty(); }))
    {
        strError = "\"" + arg + "\" names " + std::to_string(out.rowNames.size()) +
                   " rows for a sheet of " + std::to_string(out.nRows) +
                   ": give one name a row after the equals sign, as in " + out.strPath + ":" +
                   cols + "x" + rows + "=walk,run";
        return false;
    }
    return true;
}

} // namespace zskin
