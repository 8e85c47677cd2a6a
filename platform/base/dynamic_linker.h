#pragma once

// Loads modules. A name without a '/' is a file in the library folder; "kvdb.dll" is the database library.

#include <string>

#include "base/module.h"

namespace KvsysApp {
enum LoadReasons : int { kOnStartUp = 1, kOnLoadRequest = 2 };
}

// The folder that holds the host's libraries.
std::string kvrxLibraryFolder();

// Loads a module and starts it up, or finds it loaded. Throws KvError(eModuleLoadFailed) with the reason.
KvModulePtr<KvRxModule> kvrxLoadModule(const KvString& name);
// The same, but a failure gives an empty pointer, and with `printFailure` a line on the standard error stream.
KvModulePtr<KvRxModule> kvrxDynamicLinkerLoadAppEx(const KvString& name, bool printFailure,
                                                   KvsysApp::LoadReasons reason, bool asCommand);
// eKeyNotFound when it is not loaded; eNotApplicable while a load reference is held.
Kvsys::ErrorStatus kvrxUnloadModule(const KvString& name);

// Keeps a module loaded for a scope.
class [[nodiscard]] KvScopedModule {
 public:
  explicit KvScopedModule(const KvString& name) : m_name(name), m_module(kvrxLoadModule(name)) {}
  KvScopedModule(const KvScopedModule&) = delete;
  KvScopedModule& operator=(const KvScopedModule&) = delete;
  ~KvScopedModule() {
    m_module = {};
    kvrxUnloadModule(m_name);
  }

  KvRxModule* get() const { return m_module.get(); }

 private:
  KvString m_name;
  KvModulePtr<KvRxModule> m_module;
};
