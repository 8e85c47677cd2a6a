/*
 * Loads the module into the running host and checks what it adds: classes in their order,
 * extensions, a service and hooks, and that unloading takes them away again. Tests that compare
 * with the bare host record its classes and hooks before the module is loaded. A KvScopedModule
 * unloads at the end of its scope, so expectUnloaded runs after the inner block, or after an
 * explicit uninitialize(). Helpers look classes up by name at each call, because the module's
 * classes come and go.
 */
#include <algorithm>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "base/dynamic_linker.h"
#include "base/overrule.h"
#include "base/registry.h"
#include "base/smart_ptr.h"
#include "database/assoc_action_module.h"
#include "database/block_table.h"
#include "database/events.h"
#include "database/object_ptr.h"
#include "module/expected_classes.h"
#include "support/printers.h"

namespace {

constexpr const wchar_t* kModuleName = L"KvDbConstraints.kvm";

KvRxClass* classNamed(const char* name) { return kvrxFindKvRxClass(KvString::fromUtf8(name)); }

KvRxObject* extensionOf(const char* served, const char* key) { return classNamed(served)->getX(classNamed(key)); }

std::vector<std::string> namesOf(const std::vector<KvRxClass*>& classes) {
  std::vector<std::string> names;
  for (const KvRxClass* const rxClass : classes) names.push_back(rxClass->name().toUtf8());
  return names;
}

// The names of the table, with those of the cloning support where it registers them.
std::vector<std::string> expectedNames() {
  std::vector<std::string> names;
  for (const ExpectedClass& expected : kExpectedClasses) {
    names.emplace_back(expected.name);
    // Table order is registration order, so the cloning names go directly behind the
    // kRegisteredBefore entry, and then the table continues.
    if (names.back() != kRegisteredBefore) continue;
    for (const ExpectedClass& cloning : kCloningSupportClasses) names.emplace_back(cloning.name);
  }
  return names;
}

void expectRegisteredAs(const KvRxClass& rxClass, const ExpectedClass& expected) {
  SCOPED_TRACE(expected.name);
  EXPECT_EQ(rxClass.name().toUtf8(), expected.name);
  EXPECT_EQ(rxClass.myParent(), classNamed(expected.parent));
  EXPECT_EQ(rxClass.isCreatable(), expected.kind != kAbstract);
  EXPECT_EQ(rxClass.dxfName().toUtf8(), expected.dxfName);
  EXPECT_EQ(rxClass.appName().toUtf8(), expected.appName);
  EXPECT_EQ(rxClass.dwgVersion(), expected.dwgVersion);
  EXPECT_EQ(rxClass.maintenanceVersion(), expected.maintenanceVersion);
  EXPECT_EQ(rxClass.proxyFlags(), expected.proxyFlags);
  EXPECT_EQ(rxClass.recordWord(), expected.kind == kFiled ? 384 : 0);
}

// What the cloning support hooks into the host: a reactor for the host's events and an overrule of block table records.
struct HostHooks {
  int editorReactors = 0;
  int blockTableRecordOverrules = 0;

  bool operator==(const HostHooks&) const = default;
  friend void PrintTo(const HostHooks& hooks, std::ostream* out) {
    *out << hooks.editorReactors << " editor reactors, " << hooks.blockTableRecordOverrules << " overrules";
  }
};

// Counts by visiting: the lambda runs once for each reactor notified, and nextOverrule steps from
// one overrule to the next until it gives null. Overruling is on during the count whatever the
// caller had set, and is put back because a test compares the flag before load and after unload.
HostHooks hostHooks() {
  HostHooks hooks;
  kvrxNotifyEvent([&](KvEditorReactor&) { ++hooks.editorReactors; });
  const bool wasOverruling = KvRxOverrule::isOverruling();
  KvRxOverrule::setIsOverruling(true);
  const auto record = makeObject<KvDbBlockTableRecord>();
  for (const KvRxOverrule* overrule = nullptr;
       (overrule = KvRxOverrule::nextOverrule(*record, KvRxOverrule::desc(), overrule));) {
    ++hooks.blockTableRecordOverrules;
  }
  KvRxOverrule::setIsOverruling(wasOverruling);
  return hooks;
}

// Works on a copy and adds one of each, so a host that shows 2 reactors and 0 overrules alone is
// expected to show 3 and 1.
HostHooks withCloningSupport(HostHooks hooks) {
  ++hooks.editorReactors;
  ++hooks.blockTableRecordOverrules;
  return hooks;
}

void expectStartedUp(const HostHooks& hostAlone) {
  for (const auto& [served, key, extensionClass] : kExpectedExtensions) {
    SCOPED_TRACE(std::string(served) + " under " + key);
    const KvRxObject* const extension = extensionOf(served, key);
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ(extension->isA()->name().toUtf8(), extensionClass);
    EXPECT_TRUE(extension->isKindOf(classNamed(key)));
  }
  for (const char* const surface : kSurfaceClasses) {
    // Compares pointers: the surface classes must share the one extension object of KvDbSurface,
    // not hold similar ones.
    EXPECT_EQ(extensionOf(surface, "ZeRiAssocPersSubentIdPE"), extensionOf("KvDbSurface", "ZeRiAssocPersSubentIdPE"));
  }
  const KvRxObject* const service = kvrxGetService(kConstraintsService);
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->isA(), classNamed("KvRxConstraintsSvrImpl"));
  EXPECT_EQ(hostHooks(), withCloningSupport(hostAlone));
}

// The module's classes go with the extensions attached to them or under them; only the host's own pair is left to
// look at.
void expectUnloaded(const std::vector<KvRxClass*>& hostClasses, const HostHooks& hostAlone) {
  // The same pointers in the same order, so the host's own classes must have stayed as they were.
  EXPECT_EQ(kvrxRegisteredClasses(), hostClasses);
  EXPECT_EQ(kvrxGetService(kConstraintsService), nullptr);
  EXPECT_EQ(hostHooks(), hostAlone);
  EXPECT_EQ(extensionOf("KvDbEntity", "ConstraintsTools"), nullptr);
}

TEST(StartUp, RegistersExactlyTheClassesOfTheTableInOrder) {
  const std::vector<KvRxClass*> hostClasses = kvrxRegisteredClasses();
  const KvScopedModule module(kModuleName);
  std::vector<KvRxClass*> added = kvrxRegisteredClasses();
  // erase_if keeps the order of what remains, so the added classes can be compared with the table
  // as a sequence.
  std::erase_if(added,
                [&](KvRxClass* rxClass) { return std::ranges::find(hostClasses, rxClass) != hostClasses.end(); });
  EXPECT_EQ(namesOf(added), expectedNames());

  for (const auto& table :
       {std::span<const ExpectedClass>(kExpectedClasses), std::span<const ExpectedClass>(kCloningSupportClasses)}) {
    for (const ExpectedClass& expected : table) {
      const KvRxClass* const rxClass = classNamed(expected.name);
      ASSERT_NE(rxClass, nullptr) << expected.name;
      expectRegisteredAs(*rxClass, expected);
    }
  }
  // Two failed lookups would compare equal below, so one is required to succeed first.
  ASSERT_NE(classNamed("ZeRiAssocAction"), nullptr);
  EXPECT_EQ(classNamed("KvDbAssocAction"), classNamed("ZeRiAssocAction"));
  EXPECT_EQ(classNamed("ZeRiAssocManager"), nullptr);
}

TEST(StartUp, TheCloningSupportRegistersItsClassesAfterTheCloneContext) {
  const KvScopedModule module(kModuleName);
  const std::vector<KvRxClass*> registered = kvrxRegisteredClasses();
  auto next = std::find(registered.begin(), registered.end(), classNamed("KvDbAssocNetCloneCtx"));
  ASSERT_NE(next, registered.end());
  for (const ExpectedClass& expected : kCloningSupportClasses) {
    const KvRxClass* const rxClass = classNamed(expected.name);
    ASSERT_NE(rxClass, nullptr) << expected.name;
    expectRegisteredAs(*rxClass, expected);
    // next starts on the clone context and moves forward before each comparison, so the cloning
    // classes must follow it without a gap, and ConstraintsToolsImpl must come right after the
    // last of them.
    ASSERT_NE(++next, registered.end());
    EXPECT_EQ(*next, rxClass) << expected.name << " is out of its place";
  }
  ASSERT_NE(++next, registered.end());
  EXPECT_EQ(*next, classNamed("ConstraintsToolsImpl"));

  // adopt takes over the reference that create() returns, hence the count of 1 below. Declared
  // after module, snapshot is released before the module goes.
  const auto snapshot = KvSmartPtr<KvRxObject>::adopt(classNamed("RadiusDiameterConstraintData")->create());
  ASSERT_NE(snapshot, nullptr);
  EXPECT_TRUE(snapshot->isKindOf(classNamed("DimConstraintData")));
  EXPECT_EQ(kvrxNumRefs(snapshot.get()), 1);
}

TEST(StartUp, HooksIntoTheHostUntilUnloadAndTheModuleLoadsAgain) {
  const std::vector<KvRxClass*> hostClasses = kvrxRegisteredClasses();
  const HostHooks hostAlone = hostHooks();
  // The second round doubles as the check that the module loads again after an unload. Either
  // starting flag must come back, although overruling is on while the module is loaded.
  for (const bool wasOverruling : {true, false}) {
    SCOPED_TRACE(wasOverruling ? "overruling before" : "not overruling before");
    KvRxOverrule::setIsOverruling(wasOverruling);
    {
      const KvScopedModule module(kModuleName);
      expectStartedUp(hostAlone);
      EXPECT_TRUE(module.get()->moduleFileName().toUtf8().ends_with("/KvDbConstraints.kvm"));
      EXPECT_TRUE(createObject(classNamed("KvDbAssocNetwork")));
      EXPECT_TRUE(KvRxOverrule::isOverruling());
    }
    expectUnloaded(hostClasses, hostAlone);
    EXPECT_EQ(KvRxOverrule::isOverruling(), wasOverruling);
  }
}

TEST(StartUp, MayBeRepeatedAndUnloadForgetsTheClassesAndSwitchesTheReactorOff) {
  const std::vector<KvRxClass*> hostClasses = kvrxRegisteredClasses();
  const HostHooks hostAlone = hostHooks();
  const KvScopedModule loaded(kModuleName);
  auto& module = *typedCast<KvDbAssocActionModule>(loaded.get());
  EXPECT_FALSE(module.isModuleReactorOn());
  const std::vector<KvRxClass*> classes = kvrxRegisteredClasses();
  const std::vector<std::string> names = namesOf(classes);
  // A second initialize() must change nothing: a repeated hook would put the counts in
  // expectStartedUp two above the host's instead of one.
  module.initialize();
  EXPECT_EQ(kvrxRegisteredClasses(), classes);
  expectStartedUp(hostAlone);
  // Switched on so that uninitialize() has something to switch off.
  module.setModuleReactorOn(true);

  module.uninitialize();
  EXPECT_EQ(module.networkClass(), nullptr);
  EXPECT_FALSE(module.isModuleReactorOn());
  expectUnloaded(hostClasses, hostAlone);

  module.initialize();
  ASSERT_NE(module.networkClass(), nullptr);
  EXPECT_EQ(module.networkClass(), classNamed("ZeRiAssocNetwork"));
  // Names are compared here, not pointers, as the classes recorded earlier were unregistered in
  // between.
  EXPECT_EQ(namesOf(kvrxRegisteredClasses()), names);
  expectStartedUp(hostAlone);
}

}  // namespace
