/*
 * Checks how a value dependency gets the value of the object it is attached to, keeps it and files
 * it. A small test object supplies the value, and evaluate() takes it into the dependency's cache.
 * The tests then change, erase or swap that object, or feed in DXF and DWG records through
 * readGroups and readDwg, and look at the value or status that comes out.
 */
#include "dependencies/value_dependency.h"

#include <cinttypes>

#include "database/compound_object_id.h"
#include "dependencies/records.h"
#include "support/drawing.h"

namespace {

struct Variable : KvDbObject, KvDbAssocValueSource {
  KvDbEvalVariant currentValue() const override { return value; }

  double value = 5;
};

struct ValueDependency : Drawing, testing::Test {
  // The members below are initialised before this body runs, so both objects exist by now.
  ValueDependency() { dependency->attachToObject(database().addKvDbObject(*variable)); }

  KvDbObjectPtr<Variable> variable = makeObject<Variable>();
  KvDbObjectPtr<KvDbAssocValueDependency> dependency =
      edit<KvDbAssocValueDependency>(addObject<KvDbAssocValueDependency>());
  KvDbEvalVariant value;
};

TEST_F(ValueDependency, RemembersTheValueOfItsLastEvaluation) {
  EXPECT_FALSE(dependency->hasCachedValue());
  EXPECT_EQ(dependency->getCachedValue(value), Kvsys::eNotApplicable);
  dependency->setStatus(kChangedDirectlyAssocStatus);
  dependency->evaluate();
  EXPECT_EQ(dependency->status(), kIsUpToDateAssocStatus);
  EXPECT_TRUE(dependency->hasCachedValue());
  EXPECT_FALSE(dependency->isRelevantChange());

  variable->value = 7;
  EXPECT_TRUE(dependency->isRelevantChange());
  dependency->getDependentOnObjectValue(value);
  EXPECT_EQ(value, KvDbEvalVariant(7.0));

  // Reading the 7 above did not touch the cache, so with the variable gone the dependency answers
  // with the 5 of its last evaluation and reports no relevant change.
  variable->erase();
  EXPECT_FALSE(dependency->isRelevantChange());
  EXPECT_EQ(dependency->getDependentOnObjectValue(value), Kvsys::eOk);
  EXPECT_EQ(value, KvDbEvalVariant(5.0));
}

TEST_F(ValueDependency, WithoutItsVariable) {
  variable->erase();
  EXPECT_EQ(dependency->getDependentOnObjectValue(value), Kvsys::eWasErased);
  // No evaluation has filled the cache yet, hence eWasErased above. Setting 7.5 fills it, and the
  // empty value set after it changes nothing.
  dependency->setDependentOnObjectValue(7.5);
  dependency->setDependentOnObjectValue({});
  EXPECT_EQ(dependency->getDependentOnObjectValue(value), Kvsys::eOk);
  EXPECT_EQ(value, KvDbEvalVariant(7.5));

  const KvDbObjectId stranger = line({}, {1, 0, 0});
  dependency->setDependentOnObject(stranger);
  EXPECT_THROW(dependency->getDependentOnObjectValue(value), KvError_NotThatKindOfClass);
  // The error names the record that stands where the variable belongs.
  EXPECT_THAT([&] { dependency->isRelevantChange(); },
              testing::ThrowsMessage<KvError_NotThatKindOfClass>(testing::StartsWith(
                  KvString::format(L"record LINE %" PRIX64 L" is a ZeRiLine where a ", stranger.handle()).toUtf8())));
}

TEST_F(ValueDependency, DxfRecord) {
  const Groups base = groupsOf(*makeObject<KvDbAssocDependency>());
  const KvDxfGroup start = marker(L"ZeRiAssocValueDependency");
  KvDbDxfFiler cached(KvDb::kFileFiler);
  KvDbEvalVariant(2.5).dxfOutFields(cached);
  const Groups record = base + Groups{start, number(90, 0), {1, KvString(L"Width")}} + cached.groups();

  ASSERT_EQ(readGroups(*dependency, record), Kvsys::eOk);
  EXPECT_EQ(dependency->setValueName(L"Height"), Kvsys::eNotImplemented);
  EXPECT_EQ(dependency->valueName(), L"Width");
  EXPECT_EQ(groupsOf(*dependency->clone()), record);

  EXPECT_EQ(readGroups(*dependency, base), Kvsys::eWrongDxfGroup);
  // The version comes before the name: a group 70 in the version's place gives an unsupported
  // version, while one in place of the name's group 1 is a wrong group, as is a missing marker.
  EXPECT_EQ(readGroups(*dependency, base + Groups{start, number(70, 0)}), Kvsys::eUnsupportedVersion);
  EXPECT_EQ(readGroups(*dependency, base + Groups{start, number(90, 0), number(70, 0)}), Kvsys::eWrongDxfGroup);
}

TEST_F(ValueDependency, AnUnreadableDwgValueLoadsAsZero) {
  const auto recordWithUnknownValue = [](auto& out) {
    out.embedded(*makeObject<KvDbAssocDependency>());
    out.int16(0);
    out.string(L"");
    out.int32(40);
    out.uint8(99);
  };
  // A value that cannot be read does not fail the record; it leaves a real zero in the cache.
  EXPECT_EQ(readDwg(*dependency, recordWithUnknownValue), Kvsys::eOk);
  dependency->getCachedValue(value);
  EXPECT_EQ(value, KvDbEvalVariant(0.0));
}

}  // namespace
