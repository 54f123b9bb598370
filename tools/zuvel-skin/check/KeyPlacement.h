// Where the player finds each key of main.conf, beside the line the author
// wrote it on. The player does not read key lines: it searches the text for
// "Key=" from a fixed place, ignoring case, and takes the first match, even
// inside a note or at the end of a longer word; a second copy of a key is
// never read, and neither is one that stands before the place its search
// starts. This check runs the player's own search from the same places, so
// a key it finds elsewhere than on its line, a second copy and a line it
// never reaches are each a warning naming both lines and the fix. A line
// that starts with a known key but is not written the way the search finds
// it or the reader reads it (a blank before the equals sign, a colon for
// it, a value without double quotes, no closing quote) is named too.
#pragma once

#include "Diagnostics.h"

#include <windows.h>

#include <string>
#include <vector>

class CStrBuf;
struct MAINCONFIG;

namespace zskin
{

// Where the player starts a key's search.
enum class SearchFrom
{
    Start,        // the start of the text
    AfterMinor,   // the line after "VerMinor="
    AfterMenu,    // the line after "Menu=", or where "Menu=" was searched without one
    AfterTop,     // the line after "Top="
    AfterPicNum,  // the list: one "Pic=" after another from the line after "PicNum="
    EveryMatch,   // every match from the start is a line of its own ("Next=")
};

struct KEYPLACE
{
    const char* pKey; // with its equals sign
    SearchFrom from;
};

// Every key the player reads from main.conf, with where its search starts.
const std::vector<KEYPLACE>& KeyPlaces();

class CKeyPlacement
{
public:
    // text holds strText as the player reads it.
    CKeyPlacement(const std::string& strText, const CStrBuf& text);

    // After the player's parse of the same text, which says how far its
    // searches got, and the number of list pictures it read (the skin takes
    // them out of the parse); a malformed value on a line the report already
    // speaks of is left to that finding.
    void Check(const MAINCONFIG& config, DWORD dwListLen, CReport& report);
    // Whether the report has a finding on this line of main.conf.
    static bool ReportSpeaksOf(const CReport& report, int nLine);

private:
    struct LINE
    {
        DWORD dwAt;    // its first byte
        DWORD dwFirst; // its first byte that is no blank
        std::string strText;
    };

    // Where the player starts the search of a key; false when its parse
    // never got there.
    bool StartOf(SearchFrom from, const MAINCONFIG& c, DWORD& dwAt) const;
    std::string WhereFrom(SearchFrom from, const MAINCONFIG& c) const;
    void CheckFirstMatch(const KEYPLACE& place, const MAINCONFIG& c, CReport& report);
    void CheckList(const MAINCONFIG& c, DWORD dwListLen, CReport& report);
    void CheckEveryMatch(const char* pKey, CReport& report);
    void CheckLineForms(CReport& report);
    // The player's match of pKey from dwFrom on; false when there is none.
    bool Find(const char* pKey, DWORD dwFrom, DWORD& dwHit) const;
    // Lines that start with pKey, as an author writes a key.
    std::vector<int> KeyLines(const char* pKey) const;
    bool AtLineStart(DWORD dwHit) const;
    int LineAt(DWORD dwAt) const;
    void Inside(const char* pKey, DWORD dwHit, const std::string& strFor, int nMeant,
                const std::string& strWhere, CReport& report);

    const std::string& strText;
    const CStrBuf& text;
    std::vector<LINE> lines;
};

} // namespace zskin
