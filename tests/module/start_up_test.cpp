#include <gmock/gmock.h>

#include "base/dynamic_linker.h"
#include "base/overrule.h"
#include "base/registry.h"
#include "base/smart_ptr.h"
#include "database/assoc_action_module.h"
#include "database/object_ptr.h"
#include "module/expected_classes.h"
#include "support/printers.h"

namespace {

constexpr const wchar_t* kModuleName = L"KvDbConstraints.kvm";

KvRxClass* classNamed(const char* name) { return kvrxFindKvRxClass(KvString::fromUtf8(name)); }

KvRxObject* extensionOf(const char* served, const char* key) { return classNamed(served)->getX(classNamed(key)); }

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

TEST(StartUp, RegistersTheClassesInOrder) {
  const KvScopedModule module(kModuleName);
  const std::vector<KvRxClass*> registered = kvrxRegisteredClasses();
  auto previous = registered.begin();
  for (const ExpectedClass& expected : kExpectedClasses) {
    const KvRxClass* const rxClass = classNamed(expected.name);
    ASSERT_NE(rxClass, nullptr);
    expectRegisteredAs(*rxClass, expected);
    previous = std::find(previous, registered.end(), rxClass);
    ASSERT_NE(previous, registered.end()) << expected.name << " is registered too early";
  }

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
    ASSERT_NE(++next, registered.end());
    EXPECT_EQ(*next, rxClass) << expected.name << " is out of its place";
  }
  ASSERT_NE(++next, registered.end());
  EXPECT_EQ(*next, classNamed("ConstraintsToolsImpl"));

  const auto snapshot = KvSmartPtr<KvRxObject>::adopt(classNamed("RadiusDiameterConstraintData")->create());
  ASSERT_NE(snapshot, nullptr);
  EXPECT_TRUE(snapshot->isKindOf(classNamed("DimConstraintData")));
  EXPECT_EQ(kvrxNumRefs(snapshot.get()), 1);
}

TEST(StartUp, UnloadLeavesTheHostAsItWasAndTheModuleLoadsAgain) {
  const std::vector<KvRxClass*> hostClasses = kvrxRegisteredClasses();
  for (const bool wasOverruling : {true, false}) {
    KvRxOverrule::setIsOverruling(wasOverruling);
    {
      const KvScopedModule module(kModuleName);
      EXPECT_TRUE(module.get()->moduleFileName().toUtf8().ends_with("/KvDbConstraints.kvm"));
      EXPECT_TRUE(createObject(classNamed("KvDbAssocNetwork")));
      EXPECT_NE(kvrxGetService(kConstraintsService), nullptr);
      EXPECT_TRUE(KvRxOverrule::isOverruling());
    }
    EXPECT_EQ(kvrxRegisteredClasses(), hostClasses);
    EXPECT_EQ(kvrxGetService(kConstraintsService), nullptr);
    EXPECT_EQ(KvRxOverrule::isOverruling(), wasOverruling);
  }
}

TEST(StartUp, AttachesTheExtensionsUntilUnload) {
  {
    const KvScopedModule module(kModuleName);
    const std::pair<const char*, const char*> subentExtensions[] = {
        {"KvDbLine", "ZeRiAssocLinePersSubentIdPE"},
        {"KvDbEllipse", "ZeRiAssocEllArcPersSubentIdPEExtension"},
        {"KvDbText", "ZeRiAssocTextPersSubentIdPEExtension"},
        {"KvDbMText", "ZeRiAssocMTextPersSubentIdPEExtension"},
        {"KvDbLoftedSurface", "KvDbAssocSurfacePersSubentIdPE"},
    };
    for (const auto& [served, extensionClass] : subentExtensions) {
      const KvRxObject* const extension = extensionOf(served, "ZeRiAssocPersSubentIdPE");
      ASSERT_NE(extension, nullptr) << served;
      EXPECT_EQ(extension->isA()->name().toUtf8(), extensionClass);
    }
    for (const char* const key : {"ZeRiAssocValueProviderPE", "KvDbConstraintsInterfacePE", "KvDbNamedObjectPE"}) {
      EXPECT_NE(extensionOf("ZeRiAssocVariable", key), nullptr) << key;
    }
    EXPECT_NE(extensionOf("KvDbEntity", "ConstraintsTools"), nullptr);
  }
  EXPECT_EQ(extensionOf("KvDbEntity", "ConstraintsTools"), nullptr);
}

TEST(StartUp, MayBeRepeatedAndUnloadForgetsTheClassesAndSwitchesTheReactorOff) {
  const KvScopedModule loaded(kModuleName);
  auto& module = *typedCast<KvDbAssocActionModule>(loaded.get());
  EXPECT_FALSE(module.isModuleReactorOn());
  module.setModuleReactorOn(true);
  const std::vector<KvRxClass*> classes = kvrxRegisteredClasses();
  module.initialize();
  EXPECT_EQ(kvrxRegisteredClasses(), classes);

  module.uninitialize();
  EXPECT_EQ(module.networkClass(), nullptr);
  EXPECT_FALSE(module.isModuleReactorOn());

  module.initialize();
  ASSERT_NE(module.networkClass(), nullptr);
  EXPECT_EQ(module.networkClass(), classNamed("ZeRiAssocNetwork"));
}

}  // namespace
