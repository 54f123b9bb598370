#include "EntryCheck.h"

#include "Paths.h"

#include "util/StrBuf.h"

#include <cctype>
#include <cstdlib>

namespace zskin
{

namespace
{

const char* const FIELD_NAMES[ENTRY_FIELDS] = {
    "name",          "second name", "colour",      "x",      "y",
    "width",         "height",      "frame delay", "repeat", "next",
    "move interval", "step length", "move mode",   "angle"};

bool IsBlank(char ch)
{
    return std::isspace(static_cast<unsigned char>(ch)) != 0;
}

// The player's own digit test.
bool Digits(const std::string& s, bool bSign)
{
    return !s.empty() && IsNumber(s.data(), static_cast<DWORD>(s.size()), bSign);
}

class CFieldChecker
{
public:
    explicit CFieldChecker(std::vector<ENTRYISSUE>& issues) : issues(issues) {}

    void Refuse(int nField, const std::string& strText)
    {
        issues.push_back({nField, false, PlayerEffect::Refuses, strText});
    }
    void Wrong(int nField, const std::string& strText)
    {
        issues.push_back({nField, false, PlayerEffect::Wrong, strText});
    }
    void Warn(int nField, const std::string& strText)
    {
        issues.push_back({nField, true, PlayerEffect::None, strText});
    }

    // A number field: bRequired fields the player rejects when they are not
    // digits; optional ones it takes as not given.
    bool Number(int nField, const std::string& v, bool bRequired, bool bSign, long& nOut)
    {
        if (v.empty())
        {
            if (bRequired)
                Refuse(nField, "is empty; it needs a number");
            return false;
        }
        if (!Digits(v, bSign))
        {
            const std::string strWhat =
                bSign ? "is not a whole number" : "is not plain decimal digits (no sign)";
            if (bRequired)
                Refuse(nField, "\"" + v + "\" " + strWhat);
            else
                Wrong(nField, "\"" + v + "\" " + strWhat + ": the player takes it as not given");
            return false;
        }
        nOut = std::strtol(v.c_str(), nullptr, 10);
        return true;
    }

private:
    std::vector<ENTRYISSUE>& issues;
};

} // namespace

const char* FieldName(int nField)
{
    return nField >= 1 && nField <= ENTRY_FIELDS ? FIELD_NAMES[nField - 1] : "entry";
}

std::vector<std::string> SplitEntry(const std::string& strEntry)
{
    std::vector<std::string> fields;
    std::size_t pos = 0;
    for (;;)
    {
        const std::size_t comma = strEntry.find(',', pos);
        std::string f =
            strEntry.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        std::size_t lead = 0;
        while (lead < f.size() && IsBlank(f[lead]))
            ++lead;
        fields.push_back(f.substr(lead));
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    return fields;
}

std::vector<ENTRYISSUE> CheckEntryFields(const std::string& strEntry, bool bPlayerAccepts)
{
    std::vector<ENTRYISSUE> issues;
    CFieldChecker check(issues);
    std::vector<std::string> f = SplitEntry(strEntry);

    // A blank after a value stays part of it.
    const int nChecked = static_cast<int>(f.size() < ENTRY_FIELDS ? f.size() : ENTRY_FIELDS);
    for (int i = 0; i < nChecked; ++i)
    {
        std::string& v = f[static_cast<std::size_t>(i)];
        if (v.empty() || !IsBlank(v.back()))
            continue;
        const bool bLast = i + 1 == ENTRY_FIELDS || i + 1 == static_cast<int>(f.size());
        const std::string strWhere = bLast ? "before the closing quote" : "before the comma";
        if (i == 0)
            check.Wrong(1, "a blank " + strWhere + " stays part of the name \"" + v + "\"");
        else if (i == 1 || i == 2)
            check.Warn(i + 1, "a blank " + strWhere + " stays part of the value");
        else
            check.Refuse(i + 1, "a blank " + strWhere + " after \"" +
                                    v.substr(0, v.find_last_not_of(" \t\r\n") + 1) +
                                    "\" fails the digit check");
        while (!v.empty() && IsBlank(v.back()))
            v.pop_back();
    }
    if (!issues.empty())
    {
        // A blank in an optional number makes the player drop the value
        // rather than reject the entry.
        for (ENTRYISSUE& issue : issues)
            if ((issue.nField == 4 || issue.nField == 5 || issue.nField == 10) && !issue.bWarning)
                issue.effect = PlayerEffect::Wrong;
    }

    if (f.size() < ENTRY_FIELDS)
    {
        check.Refuse(0, "the entry ends after field " + std::to_string(f.size()) + " (" +
                            FieldName(static_cast<int>(f.size())) + "); it needs 14 fields: " +
                            "name, second name, colour, x, y, width, height, frame delay, " +
                            "repeat, next, move interval, step length, move mode, angle");
    }
    else if (f.size() > ENTRY_FIELDS)
        check.Warn(0, "fields after the 14th (angle) are ignored");

    auto field = [&](int n) -> std::string
    { return n <= static_cast<int>(f.size()) ? f[static_cast<std::size_t>(n - 1)] : ""; };
    const int nHave = static_cast<int>(f.size());
    long n = 0;

    if (field(1).empty())
        check.Refuse(1, "the name is empty");
    else if (!FileNameFault(field(1)).empty())
        check.Refuse(1, "the name \"" + field(1) + "\" cannot name an image file: it " +
                            FileNameFault(field(1)) +
                            (NamesADevice(field(1)) ? "; call the picture " +
                                                          NonDeviceName(field(1)) + " instead"
                                                    : std::string()));
    if (nHave >= 2 && !field(2).empty())
        check.Warn(2, "a second name (\"" + field(2) +
                          "\") makes the player give the picture no outline: it shows as a "
                          "rectangle");
    if (nHave >= 3 && !field(3).empty() && !Digits(field(3), false))
        check.Warn(3, "\"" + field(3) + "\" is not a number; nothing uses the colour");
    for (int i : {4, 5})
        if (nHave >= i)
            check.Number(i, field(i), false, true, n);
    for (int i : {6, 7})
        if (nHave >= i && check.Number(i, field(i), true, true, n) && n < 1)
            check.Refuse(i, "is " + field(i) + "; a frame needs at least 1 pixel");
    for (int i : {8, 9, 11, 12})
        if (nHave >= i)
            check.Number(i, field(i), true, false, n);
    if (nHave >= 10 && !field(10).empty() && field(10) != "-1")
        check.Number(10, field(10), false, false, n);
    if (nHave >= 13 && check.Number(13, field(13), true, false, n) && n > 1)
        check.Wrong(13, "is " + field(13) + "; only 0 (pixel by pixel) and 1 (one jump) exist, " +
                            "and the player takes it as 0");
    if (nHave >= 14 && check.Number(14, field(14), true, false, n) && n >= 360)
        check.Wrong(14, "is " + field(14) + "; the player moves only for angles below 360");

    // Fields checked past the end would only repeat that the entry is short.
    std::vector<ENTRYISSUE> kept;
    for (const ENTRYISSUE& issue : issues)
        if (issue.nField <= nHave)
            kept.push_back(issue);

    bool bRefused = false;
    for (ENTRYISSUE& issue : kept)
    {
        // The player's verdict decides what an error does.
        // A frame size below 1 passes the parse but fails the picture's load.
        const bool bSize = (issue.nField == 6 || issue.nField == 7) &&
                           issue.strText.find("at least 1 pixel") != std::string::npos;
        if (!issue.bWarning && issue.effect == PlayerEffect::Refuses && bPlayerAccepts && !bSize)
            issue.effect = PlayerEffect::Wrong;
        bRefused = bRefused || (!issue.bWarning && issue.effect == PlayerEffect::Refuses);
    }
    if (!bPlayerAccepts && !bRefused)
        kept.push_back({0, false, PlayerEffect::Refuses, "the player rejects this entry"});
    return kept;
}

} // namespace zskin
