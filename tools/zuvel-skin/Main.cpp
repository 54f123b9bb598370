// zuvel-skin: makes characters from skin folders and takes them apart again.
#include "Commands.h"
#include "Paths.h"

#include "memory/Mem.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>

int main()
{
    // Plain line feeds: the output is read by shells as often as by consoles.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    if (!MemInit())
    {
        std::cerr << "zuvel-skin: the memory manager cannot start\n";
        return 1;
    }
    // Paths and captions go out as UTF-8, as they came in; a console shows
    // them so too.
    SetConsoleOutputCP(CP_UTF8);
    // The narrow argv has lost every character outside the ANSI code page.
    const std::vector<std::string> args = zskin::CommandLineArgs();
    const int nResult = zskin::RunTool(args, std::cout, std::cerr);
    std::cout.flush();
    return nResult;
}
