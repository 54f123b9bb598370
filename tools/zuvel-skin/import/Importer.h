// zuvel-skin import: a character made for another desktop-character program
// made into a skin folder. It recognises the format (a set of numbered
// poses, a pet's single XML file, a list of behaviours in an INI-like text),
// lets that format's importer fill a CImportedSkin, writes the folder into a
// temporary one beside the target and renames it only when all went well,
// so a damaged input leaves no folder (nor does an interrupted import), and
// prints what it mapped.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace zskin
{

enum class ImportFormat
{
    None,
    PoseSet,
    PetXml,
    BehaviourIni,
};

class CImporter
{
public:
    // args as the tool has them: "import", then its own.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // Which format a file or folder holds, with the file to read (the
    // folder for a pose set); None with strError saying why none fits.
    static ImportFormat Recognise(const std::filesystem::path& source, std::filesystem::path& file,
                                  std::string& strError);
};

} // namespace zskin
