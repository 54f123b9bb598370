// What the tool tells a skin author: errors (the skin is refused) and
// warnings (the player accepts it but ignores something), each naming the
// file and, where there is one, the line. An error also says whether the
// player would refuse the character or start it and get it wrong.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace zskin
{

enum class Severity
{
    Warning,
    Error,
};

// What the player does with a skin that has the error.
enum class PlayerEffect
{
    None,    // warnings
    Refuses, // the player ends at once, showing nothing
    Wrong,   // the player starts but gets something wrong
};

struct DIAGNOSTIC
{
    Severity severity;
    PlayerEffect effect;
    std::string strFile; // a file of the skin folder, or empty
    int nLine;           // 1-based, 0 when none
    std::string strText;
};

class CReport
{
public:
    void Error(PlayerEffect effect, const std::string& strFile, int nLine,
               const std::string& strText);
    void Warning(const std::string& strFile, int nLine, const std::string& strText);

    const std::vector<DIAGNOSTIC>& Items() const { return items; }
    std::size_t Errors() const;
    std::size_t Warnings() const;
    // True when some error makes the player refuse the character.
    bool PlayerRefuses() const;
    // True when some error carries this text (for tests and callers).
    bool Has(const std::string& strPart) const;

    // "file:line: error: text", one a line.
    void Print(std::ostream& out) const;

private:
    std::vector<DIAGNOSTIC> items;
};

// 1-based line of a byte offset in a text.
int LineOf(const std::string& strText, std::size_t offset);

// Bytes of an input file as a message shows them: control characters (C0,
// DEL and C1), and bytes that are no UTF-8, as \xNN; letters of any script
// as they are. A console would obey a raw escape sequence, and a line feed
// would start a message of its own. Showing it again changes nothing.
std::string Printable(const std::string& strBytes);

} // namespace zskin
