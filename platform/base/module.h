#pragma once

// What a loadable module (NAME.kvm) gives the host. A module derives one class from KvRxModule and names it in
// KV_DEFINE_MODULE.

#include <atomic>
#include <utility>

#include "base/rx_object.h"

inline constexpr int kKvApiMajorVersion = 25;

class KvRxModule : public KvRxObject {
 public:
  KV_RX_CLASS(KvRxModule, KvRxObject);

  virtual void initialize() = 0;
  virtual void uninitialize() = 0;

  // The rest is supplied by LmRxWin32Module.
  virtual void* instanceHandle() const = 0;
  virtual void deleteModule() = 0;
  virtual KvString moduleFileName() const = 0;
  virtual void addLoadReference() = 0;
  virtual void releaseLoadReference() = 0;
  virtual int loadReference() const = 0;
};

// The path of the file behind an instance handle; empty for a null handle.
KvString kvrxModuleFileName(void* instanceHandle);

// The one object of the module class T.
template <class T>
class LmRxWin32Module final : public T {
 public:
  // The object, which is made by the first call; that call takes the handle out of `instanceHandle`.
  static T* instance(void** instanceHandle) {
    if (!s_instance) s_instance = new LmRxWin32Module(std::exchange(*instanceHandle, nullptr));
    return s_instance;
  }

  void* instanceHandle() const override { return m_instanceHandle; }
  void deleteModule() override { delete std::exchange(s_instance, nullptr); }
  KvString moduleFileName() const override { return kvrxModuleFileName(m_instanceHandle); }
  void addLoadReference() override { ++m_loadReferences; }
  void releaseLoadReference() override { --m_loadReferences; }
  int loadReference() const override { return m_loadReferences; }

 private:
  explicit LmRxWin32Module(void* instanceHandle) : m_instanceHandle(instanceHandle) {}

  static inline LmRxWin32Module* s_instance = nullptr;
  std::atomic<int> m_loadReferences = 0;
  void* m_instanceHandle;
};

// Holds one load reference, which keeps a module from being unloaded.
template <class T>
class KvModulePtr {
 public:
  KvModulePtr() = default;
  explicit KvModulePtr(T* module) : m_module(module) {
    if (m_module) m_module->addLoadReference();
  }
  KvModulePtr(const KvModulePtr& other) : KvModulePtr(other.m_module) {}
  KvModulePtr(KvModulePtr&& other) noexcept : m_module(std::exchange(other.m_module, nullptr)) {}
  KvModulePtr& operator=(KvModulePtr other) noexcept {
    std::swap(m_module, other.m_module);
    return *this;
  }
  ~KvModulePtr() {
    if (m_module) m_module->releaseLoadReference();
  }

  T* get() const { return m_module; }
  T* operator->() const { return m_module; }
  explicit operator bool() const { return m_module != nullptr; }

 private:
  T* m_module = nullptr;
};

// The two entry points of every module.
extern "C" {
[[gnu::visibility("default")]] KvRxModule* kvrxCreateModuleObject(void** instanceHandle);
[[gnu::visibility("default")]] int kvrxGetApiVersion(int* major, int* minor, int* maintenance, int* build);
}

#define KV_DEFINE_MODULE(Class)                                                 \
  KvRxModule* kvrxCreateModuleObject(void** instanceHandle) {                   \
    return LmRxWin32Module<Class>::instance(instanceHandle);                    \
  }                                                                             \
  int kvrxGetApiVersion(int* major, int* minor, int* maintenance, int* build) { \
    *major = kKvApiMajorVersion;                                                \
    *minor = *maintenance = *build = 0;                                         \
    return 0;                                                                   \
  }                                                                             \
  static_assert(true)
