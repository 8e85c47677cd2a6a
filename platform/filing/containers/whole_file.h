#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace filing {

// Both throw KvError(eFileAccessFailed) with the system's reason, and touch nothing but regular files.
std::string readWholeFile(const std::filesystem::path& path);
// Writes a temporary file beside the target and renames it. A file that is replaced keeps its permissions, and a
// symbolic link keeps pointing at it.
void replaceWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace filing
