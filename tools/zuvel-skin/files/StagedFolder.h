// A folder written whole or not at all, for import and unpack. Its files go
// into a hidden temporary folder beside the target, on the same drive, which
// takes the target's place only once everything is written. A refusal, an
// error or an exception on the way removes it, and the target's parent
// folders it had to make, so a command that fails leaves nothing behind.
#pragma once

#include <filesystem>
#include <string>

namespace zskin
{

class CStagedFolder
{
public:
    // pCommand goes into the temporary folder's name: .TARGET.unpack-PID-N.
    CStagedFolder(const std::filesystem::path& target, const char* pCommand);
    ~CStagedFolder();
    CStagedFolder(const CStagedFolder&) = delete;
    CStagedFolder& operator=(const CStagedFolder&) = delete;

    // Makes the temporary folder; false when none can be made.
    bool Open();
    // Where the files are written until Commit.
    const std::filesystem::path& Dir() const { return temp; }
    // The written folder becomes the target: renamed to it when there is no
    // target yet, else its files moved in, each over the target's own file
    // of that name (an empty folder, or unpack --force). False with the
    // system's reason.
    bool Commit(std::string& strError);

private:
    std::filesystem::path target, temp;
    std::filesystem::path made; // the outermost folder Open made: temp or a parent
    bool bCommitted = false;
};

} // namespace zskin
