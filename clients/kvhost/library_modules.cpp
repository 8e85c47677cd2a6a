/*
 * Loads the modules found in the library folder in a fixed order and unloads them in reverse.
 */
#include "kvhost/library_modules.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr const char* kConstraintsModule = "KvDbConstraints.kvm";

std::vector<std::string> moduleFileNames() {
  std::vector<std::string> names = {kConstraintsModule};
  for (const auto& entry : std::filesystem::directory_iterator(kvrxLibraryFolder())) {
    const std::filesystem::path name = entry.path().filename();
    if (name.extension() == ".kvm" && name != kConstraintsModule) names.push_back(name);
  }
  // Sorting starts at the second name, which keeps the constraints module in front.
  std::sort(names.begin() + 1, names.end());
  return names;
}

}  // namespace

LibraryModules::LibraryModules() : m_fileNames(moduleFileNames()) {
  try {
    for (const std::string& name : m_fileNames) m_modules.emplace_back(KvString::fromUtf8(name));
  } catch (...) {
    // A constructor that throws gets no destructor call, so the reverse unloading must be started
    // here.
    unload();
    throw;
  }
}

void LibraryModules::unload() {
  while (!m_modules.empty()) m_modules.pop_back();
}
