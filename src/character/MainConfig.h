// The main configuration parsed into its entries: the menu name and the main,
// drag and list pictures, each a slot linked to its configuration, not yet
// bound to package entries. The parse also keeps where it stopped and why,
// so a skin author can be told; the player only asks whether it succeeded.
//
// Keys are searched ignoring case from fixed starting points and values are
// quoted: "VerMajor=" and "VerMinor=" from the start of the text, "Menu="
// after the "VerMinor=" line, "Top=" after that, "PicMain=", "PicCap=" and
// "PicNum=" each from the line after "Top=", and the "Pic=" lines one after
// another from the line after "PicNum=".
#pragma once

#include "util/StrBuf.h"

#include <windows.h>

struct PICCONFIG;
struct PICSLOT;

// The step at which a parse failed.
enum MAINERROR
{
    MAIN_OK = 0,
    MAIN_ERR_VERMAJOR,
    MAIN_ERR_VERMINOR,
    MAIN_ERR_MENU,
    MAIN_ERR_TOP,
    MAIN_ERR_PICMAIN,
    MAIN_ERR_PICCAP,
    MAIN_ERR_PICNUM,
    MAIN_ERR_NO_MAIN, // "PicNum=" 0 without "PicMain="
    MAIN_ERR_NO_LIST, // "PicNum=" above 0 and no valid "Pic=" entry
    MAIN_ERR_MEMORY,
};

// What was wrong at that step, and why the picture list ended.
enum MAINFAULT
{
    MAIN_FAULT_NONE = 0,
    MAIN_FAULT_NO_KEY,      // the key is not found from where it is searched
    MAIN_FAULT_VALUE,       // the value is not quoted, empty, or not digits
    MAIN_FAULT_LINE_END,    // no line feed after the value
    MAIN_FAULT_ENTRY,       // the picture entry's fields are rejected
    MAIN_FAULT_LIST_FULL,   // list only: as many pictures as "PicNum=" says
    MAIN_FAULT_LIST_CAPPED, // list only: more announced than the package can hold
};

struct MAINCONFIG
{
    MAINCONFIG();
    MAINCONFIG(const MAINCONFIG&) = delete;
    MAINCONFIG& operator=(const MAINCONFIG&) = delete;

    CStrBuf strMenuName; // empty without "Menu="
    PICSLOT* pMain;
    PICSLOT* pDrag;
    PICSLOT* pList;          // the list slots, one array
    PICCONFIG* pListConfigs; // their configurations, one array
    DWORD dwListLen;         // valid list pictures
    UINT uPicNum;            // the announced count

    // Offsets count bytes from the start of the text.
    MAINERROR error;
    MAINFAULT fault;
    DWORD dwErrorAt;   // where the failing search started or the bad value stands
    DWORD dwPicsAt;    // the line after "Top=", where the pictures are searched
    DWORD dwListAt;    // the line after "PicNum="
    MAINFAULT listEnd; // why the list ended
    DWORD dwListEndAt; // where
};

// Parses text into c, which must be new. dwEntryCount is the number of
// package entries: every list picture needs one, so the list is given no
// more room than that plus one, however large the announced count. The
// slots and configurations made stay in c, on failure too; the caller
// releases them.
bool ParseMainConfig(const CStrBuf& text, DWORD dwEntryCount, MAINCONFIG& c);
