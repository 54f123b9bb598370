// The commands that show a character without the player: check (the skin
// folder judged as build judges it, and with --run played for some minutes
// on a model desktop, TestRun.h) and preview to an HTML page
// (PreviewPage.h). Their exit codes are the tool's: 0 done, 1 errors or
// findings, 2 a wrong command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zskin
{

// check with --run or --seed: the test run on a model desktop.
bool WantsTestRun(const std::vector<std::string>& args);
int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// preview with an -o that ends in .html or .htm.
bool WantsPreviewPage(const std::vector<std::string>& args);
int PreviewPage(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace zskin
