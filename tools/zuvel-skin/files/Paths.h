// File names as the author wrote them. The tool keeps every path as UTF-8
// text; it reaches the system through the wide calls, so a folder named in
// any script opens, and it is shown back in the form it was given: under
// the Linux launcher as a Unix path with forward slashes, on Windows with
// backslashes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zskin
{

std::filesystem::path PathOf(const std::string& strUtf8);
// The path for the system's wide file calls, in the form the player's own
// reader opens its file with: one as long as MAX_PATH or longer is made full
// (the \\?\ prefix takes the rest literally: no relative parts, no forward
// slashes) and prefixed. A shorter one is the path as given.
std::wstring LongPath(const std::string& strUtf8);
std::wstring LongPath(const std::filesystem::path& path);
std::string Utf8(const std::filesystem::path& path);
std::string Utf8(const std::wstring& str);

// The path for messages: one kind of slash, the long-form prefix and the
// launcher's Z: drive taken off again, and control characters escaped.
std::string Shown(const std::string& strUtf8);
std::string Shown(const std::filesystem::path& path);

// Whether path lies in folder dir or below it once its .. parts and links
// are followed. Judged by name first, so a path to another drive or a share
// is refused before anything opens it; then, where it exists, by the real
// paths of both, in which the system has resolved every link.
bool InFolder(const std::filesystem::path& dir, const std::filesystem::path& path);

// The process's arguments, without the program name, read wide.
std::vector<std::string> CommandLineArgs();

// The system's temporary folder, ending in its separator (".\\" when the
// system names none).
std::string TempFolder();

// True for a name the system opens as a device in any folder, whatever its
// extension (CON, NUL, COM1, lpt9.png ...): the player's own rule, with the
// superscript port digits as UTF-8 spells them (COM\xC2\xB9).
bool NamesADevice(const std::string& strName);
// The last step of every name the tool makes into a file's: a device name
// gets "-picture", so com1 becomes com1-picture; any other stays as it is.
std::string NonDeviceName(const std::string& strName);
// Why a picture's name cannot name its image file (NAME.png in a folder):
// a character no file name holds, a device name, or bytes that are no UTF-8;
// empty when it can.
std::string FileNameFault(const std::string& strName);

// The system's text for an error code, without a line end.
std::string SystemReason(unsigned long dwError);

} // namespace zskin
