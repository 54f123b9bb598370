// zuvel-skin: makes characters from skin folders and takes them apart again.
#include "Commands.h"

#include "memory/Mem.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>

int main(int argc, char** argv)
{
    // Plain line feeds: the output is read by shells as often as by consoles.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    if (!MemInit())
    {
        std::cerr << "zuvel-skin: the memory manager cannot start\n";
        return 1;
    }
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int nResult = zskin::RunTool(args, std::cout, std::cerr);
    std::cout.flush();
    return nResult;
}
