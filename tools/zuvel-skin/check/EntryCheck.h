// The fields of one picture entry, checked one by one for an author: which
// field the player would reject, and which it would accept but take for
// something else than what was written (a blank before a comma, a move mode
// it replaces by 0, an angle it ignores). Whether the entry is valid at all
// is the player's own parse's verdict; this only names the field.
#pragma once

#include "Diagnostics.h"

#include <string>
#include <vector>

namespace zskin
{

const int ENTRY_FIELDS = 14;

struct ENTRYISSUE
{
    int nField;          // 1 to 14; 0 for the entry as a whole
    bool bWarning;       // else an error
    PlayerEffect effect; // for errors
    std::string strText;
};

// The field's name as authors see it ("width", "move mode").
const char* FieldName(int nField);

// Issues of the entry text (the value between the quotes). bPlayerAccepts is
// the player's verdict on the entry and settles what an error does.
std::vector<ENTRYISSUE> CheckEntryFields(const std::string& strEntry, bool bPlayerAccepts);

// The entry's fields split at its commas, leading white space removed.
std::vector<std::string> SplitEntry(const std::string& strEntry);

} // namespace zskin
