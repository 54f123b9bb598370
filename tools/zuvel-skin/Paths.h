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
std::string Utf8(const std::filesystem::path& path);
std::string Utf8(const std::wstring& str);

// The path for messages: one kind of slash, and the launcher's Z: drive
// taken off again.
std::string Shown(const std::string& strUtf8);
std::string Shown(const std::filesystem::path& path);

// The process's arguments, without the program name, read wide.
std::vector<std::string> CommandLineArgs();

// The system's text for an error code, without a line end.
std::string SystemReason(unsigned long dwError);

// The name the player's narrow reader opens: the ANSI form when it spells
// the file exactly, else empty.
std::string AnsiPath(const std::string& strUtf8);

} // namespace zskin
