#include "StagedFolder.h"

#include "Paths.h"

#include <windows.h>

namespace fs = std::filesystem;

namespace zskin
{

namespace
{

// A fresh name beside the target, on the same drive, so the rename is one step.
fs::path TempBeside(const fs::path& target, const char* pCommand)
{
    const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    for (int i = 0; i < 1000; ++i)
    {
        const fs::path p = parent / PathOf("." + Utf8(target.filename()) + "." + pCommand + "-" +
                                           std::to_string(GetCurrentProcessId()) + "-" +
                                           std::to_string(i));
        if (!fs::exists(p, ec))
            return p;
    }
    return fs::path();
}

} // namespace

CStagedFolder::CStagedFolder(const fs::path& to, const char* pCommand)
    // "out/" is the folder out, not a file in it.
    : target(to.has_filename() ? to : to.parent_path()), temp(TempBeside(target, pCommand))
{
}

CStagedFolder::~CStagedFolder()
{
    std::error_code ec;
    if (!bCommitted && !made.empty())
        fs::remove_all(made, ec);
}

bool CStagedFolder::Open()
{
    if (temp.empty())
        return false;
    // The target's parents that are missing are made too; a failure takes
    // them away again with it.
    std::error_code ec;
    fs::path outermost = temp;
    for (fs::path up = temp.parent_path(); !up.empty() && !fs::exists(up, ec);
         up = up.parent_path())
    {
        outermost = up;
        if (up == up.parent_path())
            break;
    }
    if (!fs::create_directories(temp, ec))
        return false;
    made = outermost;
    return true;
}

bool CStagedFolder::Commit(std::string& strError)
{
    std::error_code ec;
    if (!fs::exists(target, ec))
    {
        if (!MoveFileW(LongPath(temp).c_str(), LongPath(target).c_str()))
            return strError = SystemReason(GetLastError()), false;
        return bCommitted = true;
    }
    for (const fs::directory_entry& e : fs::directory_iterator(temp, ec))
        if (!MoveFileExW(LongPath(e.path()).c_str(), LongPath(target / e.path().filename()).c_str(),
                         MOVEFILE_REPLACE_EXISTING))
            return strError = Shown(target / e.path().filename()) + ": " +
                              SystemReason(GetLastError()),
                   false;
    fs::remove_all(temp, ec);
    return bCommitted = true;
}

} // namespace zskin
