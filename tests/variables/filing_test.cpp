/*
 * Checks how associative variables are filed. One parameterised test saves a whole drawing, loads
 * it and goes on working in the copy; the others handle single DXF or DWG records, comparing what
 * a variable writes with a hand-built record and reading altered records into a new object. The
 * DXF tests share one head and append the dependency count and what follows it.
 */
#include "dependencies/records.h"
#include "support/every_file_format.h"
#include "variables/fixture.h"

namespace {

TEST_P(EveryFileFormat, VariablesKeepFollowingAfterReload) {
  ThreeVariables drawing;
  variable(drawing.a)->setDescription(L"Width");
  variable(drawing.a)->setIsMergeable(true, false, L"shared");
  // With the first flag false the name given here is not kept: the loaded b has an empty one,
  // though it still reports mustMerge.
  variable(drawing.b)->setIsMergeable(false, true, L"dropped");
  Drawing loaded = drawing.savedAndLoaded(GetParam());
  const KvDbObjectId a = variableNamed(loaded.spaceNetwork(), L"a");
  const KvDbObjectId b = loaded.counterpartOf(drawing.b);
  EXPECT_EQ(valueOf(a), 2.0);
  EXPECT_EQ(valueOf(b), 3);
  EXPECT_EQ(variable(a)->description(), L"Width");
  EXPECT_EQ(variable(a)->mergeableVariableName(), L"shared");
  EXPECT_EQ(variable(b)->mergeableVariableName(), L"");
  EXPECT_TRUE(variable(a)->isMergeable() && variable(b)->mustMerge());

  // The loaded links must work, not just the stored values: a = 4 gives b = 5 and c = 5*2 = 10.
  setValue(a, 4.0);
  loaded.evaluate();
  EXPECT_EQ(valueOf(loaded.counterpartOf(drawing.c)), 10);
}

KvDxfGroup text(const wchar_t* value) { return {1, KvString(value)}; }

// The record of a new variable, up to its count of dependencies.
Groups newVariableGroups() {
  // The value writes its own groups, so they are collected apart and spliced in ahead of the two
  // closing flags.
  KvDbDxfFiler value(KvDb::kFileFiler);
  KvDbEvalVariant(1.0).dxfOutFields(value);
  return groupsOf(*makeObject<KvDbAssocAction>()) +
         Groups{marker(L"ZeRiAssocVariable"), number(90, 2), text(L""), text(L""), text(L"ZeRiCalc:1.0"), text(L"")} +
         value.groups() + Groups{number(290, 0), number(290, 0)};
}

struct VariableRecord : ThreeVariables, testing::Test {};

TEST_F(VariableRecord, DxfLayout) {
  EXPECT_EQ(groupsOf(*makeObject<KvDbAssocVariable>()), newVariableGroups() + Groups{number(90, 0)});

  setExpression(c, L"a+b");
  addDependency(c, line({}, {1, 0, 0}), Access::kRead);
  const KvDbObjectIdArray ids = dependenciesOf(c);
  const Groups groups = groupsOf(*read(c));
  // Three dependencies, two from the expression and one added by hand, take 1 + 3*2 = 7 groups:
  // the count, then an id and a number for each.
  EXPECT_EQ(
      Groups(groups.end() - 7, groups.end()),
      (Groups{
          number(90, 3), {360, ids[0]}, number(90, 0), {360, ids[1]}, number(90, 1), {360, ids[2]}, number(90, 0)}));
  EXPECT_EQ(std::ranges::count(groups, KvDxfGroup{360, ids[0]}), 1);
}

TEST_F(VariableRecord, DxfCountIsNotTrusted) {
  const Groups head = newVariableGroups();
  const Groups pair = {{360, dependenciesOf(b)[0]}, number(90, 0)};
  const auto target = makeObject<KvDbAssocVariable>();
  EXPECT_EQ(readGroups(*target, head + Groups{number(90, -1)}), Kvsys::eUnsupportedVersion);
  EXPECT_EQ(readGroups(*target, head + Groups{number(90, 2'000'000'000)} + pair), Kvsys::eUnsupportedVersion);
  // The count decides how many pairs are read: the second pair is left over, and the next line
  // finds one written back.
  EXPECT_EQ(readGroups(*target, head + Groups{number(90, 1)} + pair + pair), Kvsys::eOk);
  EXPECT_EQ(groupsOf(*target), head + Groups{number(90, 1)} + pair);

  const Groups action = groupsOf(*makeObject<KvDbAssocAction>());
  EXPECT_EQ(readGroups(*target, action), Kvsys::eWrongDxfGroup);
  EXPECT_EQ(readGroups(*target, action + Groups{marker(L"ZeRiAssocVariable"), number(90, 1)}),
            Kvsys::eUnsupportedVersion);
}

TEST_F(VariableRecord, DwgLayout) {
  // The returned lambda outlives this call, so it captures both numbers by copy.
  const auto record = [](int version, int count) {
    return [=](auto& out) {
      out.embedded(*makeObject<KvDbAssocAction>());
      out.int16(version);
      for (const KvString field : {L"d1", L"3", L"Other", L"Depth"}) out.string(field);
      out.embedded(KvDbEvalVariant(3));
      out.boolean(true);
      out.string(KvString(L"shared"));
      out.boolean(false);
      out.int16(count);
    };
  };
  const auto target = makeObject<KvDbAssocVariable>();
  EXPECT_EQ(readDwg(*target, record(1, 0)), Kvsys::eUnsupportedVersion);
  // Unlike in DXF, a negative count is accepted here. It means no dependencies, and the record
  // written back below has 0.
  ASSERT_EQ(readDwg(*target, record(2, -1)), Kvsys::eOk);
  EXPECT_EQ(target->expression(), L"3");
  EXPECT_EQ(target->expression(true), L"");
  EXPECT_EQ(target->evaluatorId(), L"Other");
  EXPECT_EQ(bytesOf(*target), dwgRecord(record(2, 0)).bytes());
}

}  // namespace
