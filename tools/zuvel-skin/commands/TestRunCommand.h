// zuvel-skin check with --run or --seed: the skin folder judged as build
// judges it and played for some minutes on a model desktop (TestRun.h).
// Exit code 0 done, 1 errors or findings, 2 a wrong command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zskin
{

bool WantsTestRun(const std::vector<std::string>& args);
int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace zskin
