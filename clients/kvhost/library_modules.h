#pragma once

#include <deque>
#include <string>
#include <vector>

#include "base/dynamic_linker.h"

// Keeps every module of the host's library folder loaded. KvDbConstraints.kvm comes first and goes last, since the
// others may build on it. Throws when one does not load.
class LibraryModules {
 public:
  LibraryModules();
  ~LibraryModules() { unload(); }

  // In the order of loading.
  const std::vector<std::string>& fileNames() const { return m_fileNames; }

 private:
  void unload();

  std::vector<std::string> m_fileNames;
  std::deque<KvScopedModule> m_modules;
};
