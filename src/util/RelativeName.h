// Whether a name a skin gives for a file of its own stays inside the
// character's folder. The skin comes from whoever made the character, so its
// name must not reach a drive, a share, a device or a stream: only a file in
// the folder or in a folder below it.
#pragma once

#include <windows.h>

// True for "menu.txt" or "menus\\de.txt" (either slash); false for an empty
// name, a drive or stream (any ':'), a leading slash, a ".." part or one made
// only of dots and spaces (the system drops trailing dots and spaces), a
// device name such as CON or NUL (with or without an extension), and
// characters no file name may hold.
bool IsRelativeNameInside(const char* pName, DWORD dwLen);

// True for a name the system opens as a device in any folder: CON, PRN,
// AUX, NUL, CLOCK$, CONIN$, CONOUT$, COM0 to COM9 and LPT0 to LPT9 (the code
// page's superscript 1 to 3 too), in any case, with or without an extension,
// blanks or dots after it. pPart is one part of a path.
bool IsDeviceName(const char* pPart, DWORD dwLen);
