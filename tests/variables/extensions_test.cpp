#include "assoc/action_body_impl.h"
#include "base/registry.h"
#include "database/cloning/id_mapping.h"
#include "database/constraints_interfaces.h"
#include "dependencies/value_provider_pe.h"
#include "variables/fixture.h"
#include "variables/named_object_pe.h"

namespace {

struct VariableExtensions : ThreeVariables, testing::Test {
  // Fetched once from a but used for other objects too, since each call names the object it works
  // on.
  KvDbConstraintsInterfacePE& host = *extensionOf<KvDbConstraintsInterfacePE>(read(a).get());
};

TEST_F(VariableExtensions, NameAndRename) {
  KvString name;
  EXPECT_EQ(host.setAssocVariableName(edit(a).get(), L"Width"), Kvsys::eOk);
  // The name b is taken, so the call fails and the variable is still called Width.
  EXPECT_EQ(host.setAssocVariableName(edit(a).get(), L"b"), Kvsys::eOperationFailed);
  EXPECT_EQ(host.getAssocVariableName(read(a).get(), name), Kvsys::eOk);
  EXPECT_EQ(name, L"Width");
  // Renaming also rewrites the expressions that read the variable.
  EXPECT_EQ(expressionOf(b), L"Width+1");
  EXPECT_EQ(host.getAssocVariableName(nullptr, name), Kvsys::eInvalidInput);
  EXPECT_EQ(host.setAssocVariableName(edit(network).get(), name), Kvsys::eInvalidInput);

  KvDbNamedObjectPE& naming = *extensionOf<KvDbNamedObjectPE>(read(a).get());
  EXPECT_EQ(naming.objectClass(), KvDbAssocVariable::desc());
  EXPECT_EQ(naming.setName(*edit(a), L"Depth"), Kvsys::eOk);
  EXPECT_EQ(expressionOf(b), L"Depth+1");
  // This interface throws for an object of the wrong class, where host answers with a status.
  EXPECT_THROW(naming.getName(*read(network), name), KvError_NotThatKindOfClass);
}

TEST_F(VariableExtensions, ValuesAreThoseOfTheNamesakeInTheOwnersNetwork) {
  const KvDbObjectId paperNetwork = KvDbAssocNetwork::getInstanceFromObject(paperSpace(), true);
  // The variable passed in supplies the name and the owner supplies the network to search. The a
  // of model space is 2, so an answer of 8 must come from paper space.
  addVariable(paperNetwork, L"a", 8.0);
  addVariable(paperNetwork, L"B", 9.0);
  KvSmartPtr<KvResBuf> buffer;
  ASSERT_EQ(host.getAssocVariableValue(read(a).get(), paperSpace(), buffer), Kvsys::eOk);
  EXPECT_EQ(buffer->getDouble(), 8);

  const KvResBuf* const first = buffer.get();
  ASSERT_EQ(host.getAssocVariableValue(read(b).get(), modelSpace(), buffer), Kvsys::eOk);
  // A buffer passed in is filled again, not replaced. The value of b is an integer, so its code
  // becomes 90.
  EXPECT_EQ(buffer.get(), first);
  EXPECT_EQ(buffer->restype(), 90);
  EXPECT_EQ(buffer->getInt32(), 3);

  // Paper space has a B but no b, and this lookup does not treat them as the same, unlike names in
  // expressions.
  for (const KvDbObjectId ownerId : {paperSpace(), block(), KvDbObjectId()}) {
    EXPECT_EQ(host.getAssocVariableValue(read(b).get(), ownerId, buffer), Kvsys::eInvalidInput);
  }
}

TEST_F(VariableExtensions, TheBuffersCodeChoosesTheKindOfValue) {
  const auto set = [&](const KvResBuf* buffer) {
    // Model space owns the network of a, so the search by name leads back to a itself.
    return host.setAssocVariableValue(read(a).get(), modelSpace(), buffer);
  };
  // The code decides the type that is stored: 281 gives an 8-bit integer, 62 a 16-bit one and 91 a
  // 32-bit one, while 50 gives a real number.
  const std::pair<int, KvDbEvalVariant> cases[] = {{8, L"text"}, {281, std::int8_t{1}},      {62, std::int16_t{2}},
                                                   {91, 3},      {11, KvGePoint3d(1, 2, 3)}, {50, 4.5}};
  for (const auto& [code, value] : cases) {
    EXPECT_EQ(set(KvResBuf::newRb(code, value).get()), Kvsys::eOk);
    EXPECT_EQ(valueOf(a), value);
  }
  EXPECT_EQ(set(nullptr), Kvsys::eInvalidInput);
  EXPECT_EQ(set(KvResBuf::newRb(290, 1).get()), Kvsys::eInvalidInput);
  EXPECT_EQ(statusOf(a), kChangedDirectlyAssocStatus);
  evaluate();
  // The last accepted value was 4.5, so c is (4.5+1)*2 = 11. The two refused buffers left it
  // alone.
  EXPECT_EQ(valueOf(c), 11);
}

TEST_F(VariableExtensions, TheValueProviderGivesNoValuesAndTakesNone) {
  auto* const provider = extensionOf<KvDbAssocValueProviderPE>(read(a).get());
  ASSERT_NE(provider, nullptr);
  KvDbEvalVariant value;
  // A positive answer here does not mean that a value follows: getValue still reports that it is
  // not accessible.
  EXPECT_TRUE(provider->canGetValue(read(a).get(), L"a"));
  EXPECT_EQ(provider->getValue(read(a).get(), {}, value), Kvsys::eValueNotAccessible);
  // The static function answers with a different status from the method above, and value stays
  // empty after both.
  EXPECT_EQ(KvDbAssocValueProviderPE::getObjectValue(a, L"a", value), Kvsys::eNotImplemented);
  EXPECT_TRUE(value.isEmpty());

  EXPECT_FALSE(provider->canSetValue(read(a).get(), L"a"));
  EXPECT_EQ(provider->setValue(edit(a).get(), L"a", KvDbEvalVariant(4.0)), Kvsys::eValueNotAccessible);
  EXPECT_EQ(KvDbAssocValueProviderPE::setObjectValue(a, L"a", KvDbEvalVariant(4.0)), Kvsys::eNotImplemented);
  EXPECT_EQ(valueOf(a), KvDbEvalVariant(2.0));
}

// Answers each call in a way the test can recognize: a status that differs from eNotImplemented,
// and one id added to the list.
struct EagerBodyImp : KvDbImpAssocActionBody {
  Kvsys::ErrorStatus dependentObjectClonedOverride(KvDbAssocActionBody&, const KvDbAssocDependency&, const KvDbObject&,
                                                   const KvDbObject&) override {
    return Kvsys::eAlreadyExists;
  }
  Kvsys::ErrorStatus addMoreObjectsToDeepCloneOverride(KvDbAssocActionBody&, KvDbIdMapping& idMap,
                                                       KvDbObjectIdArray& ids) override {
    ids.append(idMap.origDb().modelSpaceId());
    return Kvsys::eOk;
  }
};

struct Body : KvDbAssocActionBody {
  // Takes over the implementation object, which may be null.
  explicit Body(std::unique_ptr<KvDbImpObject> imp) { setImpObject(std::move(imp)); }
  void evaluateOverride() override {}
};

TEST(ConstraintsService, AsksTheImplementationOfABody) {
  Drawing drawing;
  KvRxConstraintsSvr& service = *typedCast<KvRxConstraintsSvr>(kvrxGetService(kConstraintsService));
  const auto eager = makeObject<Body>(std::make_unique<EagerBodyImp>());
  // Has no implementation object, so the service has nobody to ask and answers eNotImplemented.
  const auto bare = makeObject<Body>(nullptr);
  const auto dependency = makeObject<KvDbAssocDependency>();
  EXPECT_EQ(service.notifyDependentObjectCloned(*eager, *dependency, *bare, *bare), Kvsys::eAlreadyExists);
  EXPECT_EQ(service.notifyDependentObjectCloned(*bare, *dependency, *bare, *bare), Kvsys::eNotImplemented);

  KvDbIdMapping idMap(drawing.database());
  KvDbObjectIdArray ids;
  EXPECT_EQ(service.addObjectsToDeepClone(*eager, idMap, ids), Kvsys::eOk);
  EXPECT_EQ(service.addObjectsToDeepClone(*bare, idMap, ids), Kvsys::eNotImplemented);
  // The single id comes from the eager body; the bare one added nothing.
  EXPECT_THAT(ids, testing::ElementsAre(drawing.modelSpace()));
}

}  // namespace
