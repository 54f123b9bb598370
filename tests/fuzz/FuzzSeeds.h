// The packages every fuzz run starts from: characters made in code with the
// skin kit - main, drag and list pictures at 1, 4, 8, 16, 24 and 32 bits,
// split and unsplit strips, with and without outlines, with a picture
// submenu, a flat picture menu, a menu file and no menu, every key of the
// desktop, of a character that lives on its own, Scale and Fullscreen, a menu
// marked as UTF-8 - and the demo character when the skin tool can build it.
#pragma once

#include "ByteWriter.h"
#include "PackageWriter.h"

#include <string>
#include <vector>

namespace fuzz
{

struct SEEDPACKAGE
{
    std::string strName;
    skinkit::Bytes package; // laid out for SKIN_PACKAGE_OFFSET
};

std::vector<SEEDPACKAGE> CodeSeeds();

// Regression cases too large to keep as files, made here on every run: the
// huge ones are sparse, their blobs holes the file system does not store.
struct MADECASE
{
    std::string strName;
    skinkit::SPARSEPACKAGE package;
};

std::vector<MADECASE> MadeRegressions();

// The menu file one of the code seeds names, and its text: it must stand in
// the folder the load runs in.
extern const char* const SEED_MENU_FILE;
extern const char* const SEED_MENU_FILE_TEXT;

// The demo character built from its skin folder with the skin tool onto the
// given player, as a package; empty with the reason in *pWhy when it cannot
// be built.
skinkit::Bytes DemoSeed(const std::string& strSkinDir, const std::string& strPlayer,
                        const std::string& strWorkDir, std::string* pWhy);

} // namespace fuzz
