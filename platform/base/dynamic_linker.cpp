/*
 * Turns module names into paths, loads the files with dlopen and keeps a table of what is loaded.
 * A load checks the interface version, has the module object made, initialises it and only then
 * enters it in the table. Each load hands out a reference, and unloading is refused until all of
 * them are gone. Unloading then runs the steps backwards.
 */
#include "base/dynamic_linker.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include <dlfcn.h>
#include <link.h>

KV_DEFINE_HOST_CLASS(KvRxModule, rx::abstract(L"KvRxModule"));

namespace {

constexpr const wchar_t* kDatabaseLibraryName = L"kvdb.dll";
constexpr const char* kDatabaseLibraryFile = "libkvdb.so";
constexpr std::size_t kLongestModuleFileName = 260;

// The database library sets itself up as it is loaded.
class DatabaseLibrary : public KvRxModule {
 public:
  void initialize() override {}
  void uninitialize() override {}
};

struct CloseLibrary {
  void operator()(void* handle) const { dlclose(handle); }
};
using Library = std::unique_ptr<void, CloseLibrary>;

struct LoadedModule {
  Library library;
  KvRxModule* module;
};

// By path. Never destroyed, since a module that is still loaded may be in use until the process ends.
std::map<std::string, LoadedModule>& loadedModules() {
  static auto* const modules = new std::map<std::string, LoadedModule>;
  return *modules;
}

[[noreturn]] void failToLoad(const std::string& path, const std::string& reason) {
  throw KvError(Kvsys::eModuleLoadFailed, "cannot load " + path + ": " + reason);
}

// A bare name such as "a.kvm" is looked for in the library folder. The canonical form lets two
// spellings of one path share a table entry. A missing file is no error here; dlopen reports it
// later.
std::string pathOf(const KvString& name) {
  std::filesystem::path path = name == kDatabaseLibraryName ? kDatabaseLibraryFile : name.toUtf8();
  if (!path.has_parent_path()) path = kvrxLibraryFolder() / path;
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error ? path : canonical;
}

link_map* linkMapOf(void* handle) {
  link_map* map = nullptr;
  return handle && dlinfo(handle, RTLD_DI_LINKMAP, static_cast<void*>(&map)) == 0 ? map : nullptr;
}

// dlsym alone would also find the entry point of a module that this file merely links.
template <class Function>
Function* entryPoint(const Library& library, const std::string& path, const char* name) {
  // dladdr1 gives the link map of the library that contains the address. Comparing it with the
  // link map of the handle proves that the module itself defines the function.
  void* const address = dlsym(library.get(), name);
  Dl_info info;
  void* definedIn = nullptr;
  if (!address || !dladdr1(address, &info, &definedIn, RTLD_DL_LINKMAP) || definedIn != linkMapOf(library.get())) {
    failToLoad(path, std::string("it is not a module (no ") + name + ")");
  }
  return reinterpret_cast<Function*>(address);
}

KvRxModule* createModuleObject(const Library& library, const std::string& path) {
  int major = 0, minor = 0, maintenance = 0, build = 0;
  entryPoint<decltype(kvrxGetApiVersion)>(library, path, "kvrxGetApiVersion")(&major, &minor, &maintenance, &build);
  // The version is checked before the module is asked for its object, so no class built for
  // another interface is ever constructed. Only the major number counts.
  if (major != kKvApiMajorVersion) {
    failToLoad(path, "it is built for interface version " + std::to_string(major) + ", not " +
                         std::to_string(kKvApiMajorVersion));
  }
  // LmRxWin32Module::instance nulls the handle it is given, so it gets a copy. The library keeps
  // its own, which it needs for closing.
  void* handle = library.get();
  KvRxModule* const module =
      entryPoint<decltype(kvrxCreateModuleObject)>(library, path, "kvrxCreateModuleObject")(&handle);
  if (!module) failToLoad(path, "it made no module object");
  return module;
}

// After a failed start the module is uninitialised all the same, so uninitialize must cope with a
// half-finished initialize. The object is deleted while its code is still in memory; the library
// closes later, as the exception leaves kvrxLoadModule.
void startUp(KvRxModule& module, const std::string& path) {
  try {
    module.initialize();
  } catch (const std::exception& error) {
    module.uninitialize();
    module.deleteModule();
    failToLoad(path, error.what());
  }
}

}  // namespace

std::string kvrxLibraryFolder() {
  Dl_info info;
  // The string constant lies in the library that contains this code, so its address leads dladdr
  // to that library's file.
  dladdr(static_cast<const void*>(kDatabaseLibraryFile), &info);
  return std::filesystem::weakly_canonical(info.dli_fname).parent_path();
}

KvString kvrxModuleFileName(void* instanceHandle) {
  const link_map* const map = linkMapOf(instanceHandle);
  return map ? KvString::fromUtf8(map->l_name).str().substr(0, kLongestModuleFileName) : std::wstring();
}

KvModulePtr<KvRxModule> kvrxLoadModule(const KvString& name) {
  const std::string path = pathOf(name);
  // A module that is already loaded is not initialised again; the caller just gets one more
  // reference.
  if (const auto loaded = loadedModules().find(path); loaded != loadedModules().end()) {
    return KvModulePtr(loaded->second.module);
  }

  // The database library's classes stay registered, so it stays in memory.
  const bool isDatabaseLibrary = name == kDatabaseLibraryName;
  // RTLD_NOW makes an unresolved function fail here and not in some later call. RTLD_LOCAL keeps
  // the module's symbols out of the lookup for libraries loaded afterwards.
  Library library(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | (isDatabaseLibrary ? RTLD_NODELETE : 0)));
  if (!library) throw KvError(Kvsys::eModuleLoadFailed, std::string("cannot load ") + dlerror());
  void* handle = library.get();
  KvRxModule* const module =
      isDatabaseLibrary ? LmRxWin32Module<DatabaseLibrary>::instance(&handle) : createModuleObject(library, path);
  startUp(*module, path);
  loadedModules().emplace(path, LoadedModule{std::move(library), module});
  return KvModulePtr(module);
}

KvModulePtr<KvRxModule> kvrxDynamicLinkerLoadAppEx(const KvString& name, bool printFailure, KvsysApp::LoadReasons,
                                                   bool) {
  try {
    return kvrxLoadModule(name);
  } catch (const KvError& error) {
    if (printFailure) std::fprintf(stderr, "%s\n", error.what());
    return {};
  }
}

Kvsys::ErrorStatus kvrxUnloadModule(const KvString& name) {
  const auto loaded = loadedModules().find(pathOf(name));
  if (loaded == loadedModules().end()) return Kvsys::eKeyNotFound;
  KvRxModule* const module = loaded->second.module;
  // KvScopedModule relies on this refusal. With two scopes on one module, the first to end gets
  // eNotApplicable and the second unloads it.
  if (module->loadReference() > 0) return Kvsys::eNotApplicable;
  // The object's code lives in the library, so the object must be gone before erase destroys the
  // table entry, which calls dlclose.
  module->uninitialize();
  module->deleteModule();
  loadedModules().erase(loaded);
  return Kvsys::eOk;
}
