#pragma once

#include <memory>

// The module's protocol-extension objects, and the classes that they serve from start-up to unload.
class ExtensionTable {
 public:
  ExtensionTable();
  ~ExtensionTable();

  void attach();
  void detach();

 private:
  struct Extensions;
  std::unique_ptr<Extensions> m_extensions;
};
