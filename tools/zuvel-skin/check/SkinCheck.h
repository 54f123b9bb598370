// The configuration texts of a skin folder judged with the player's parsers:
// main.conf with the main configuration parse, menu.conf with the menu
// parse against the pictures main.conf made. Every finding goes to the
// report with its file and line.
#pragma once

#include "Diagnostics.h"
#include "SkinTexts.h"

#include <memory>
#include <string>
#include <vector>

class CCharacterSkin;
class CStrBuf;
struct DESKKEYROW;
struct MAINCONFIG;
struct MENUPARSE;

namespace zskin
{

// One picture main.conf makes, in the order of the package's entries.
struct SKINPICTURE
{
    std::string strName;
    std::string strRole; // "main picture", "drag picture", "list picture 0"
    int nEntry = 0;
    long nWidth = 0;
    long nHeight = 0;
    unsigned long dwFrameDelay = 0;
    int nLine = 0; // of its entry in main.conf
};

class CSkinCheck
{
public:
    CSkinCheck();
    ~CSkinCheck();

    // False when the player cannot parse the text; the pictures it made are
    // listed either way.
    bool CheckMain(const std::string& strText, CReport& report);
    const std::vector<SKINPICTURE>& Pictures() const { return pictures; }
    // The "Menu=" value, empty without one.
    const std::string& MenuName() const { return strMenuName; }
    // "Menu=" names the package's second text block.
    bool MenuInPackage() const;

    // menu.conf against the pictures of CheckMain.
    void CheckMenu(const std::string& strText, CReport& report);

private:
    void ReportParseFailure(const std::string& strText, const MAINCONFIG& config, CReport& report);
    void CheckEntry(const std::string& strText, std::size_t at, const std::string& strWho,
                    bool bAccepted, bool bCutsList, CReport& report);
    void CheckPictures(const std::string& strText, const MAINCONFIG& config, CReport& report);
    // Words before an equals sign that the player does not search for.
    void CheckKeys(const std::string& strText, CReport& report);
    // The desktop keys' values: Floor, PicFall, Gravity, Chase.
    void CheckDesktopKeys(const std::string& strText, bool bParsed, CReport& report);
    // The keys of a character that lives on its own: Mirror, Next, Start.
    void CheckLivingKeys(const std::string& strText, CReport& report);
    // The author's Scale and Fullscreen: a value the player cannot use is a
    // warning.
    void CheckScaleKey(const std::string& strText, CReport& report);
    void CheckFullScreenKey(const std::string& strText, CReport& report);
    // A desktop key's value as the player reads it (in double quotes right
    // after the equals sign), and its line; false, said why, when the key is
    // there but its value cannot be read, and false when it is not there.
    bool DeskValue(const std::string& strText, const DESKKEYROW& row, std::string& v, int& nLine,
                   CReport& report) const;
    // The list picture a desktop key names; false with the report's words.
    bool NamesListPicture(const std::string& strName, std::string& strWhy) const;
    // Where the player will put the picture, and whether a screen holds it.
    void CheckPlace(const std::vector<std::string>& fields, const std::string& strWho, bool bMain,
                    bool bDrag, int nLine, CReport& report);
    // Item lines and picture lines, one by one.
    void CheckMenuLines(const std::string& strText, CReport& report);
    void ReportMenuFailure(const std::string& strText, const MENUPARSE& res,
                           CReport& report);

    std::unique_ptr<CCharacterSkin> pSkin; // holds the parsed pictures
    std::unique_ptr<CStrBuf> pText;
    std::vector<SKINPICTURE> pictures;
    std::string strMenuName;

public:
    // Set after a fault: the pictures may be half made and are left behind.
    bool bFaulted = false;
};

} // namespace zskin
