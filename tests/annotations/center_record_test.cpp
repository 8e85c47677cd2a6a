/*
 * Checks what center marks and center lines file, and how they hand their values to an action. The
 * record tests write a body that has no parameters into a filer, compare the raw contents, and
 * feed altered records back to the same body, which has to refuse them. The parameter tests look
 * at a free-standing parameters object, then give one to the body of an action in a drawing, after
 * which values are read through the action and its body.
 */
#include "annotations/center/center_parameters_impl.h"
#include "annotations/center/mark_body_impl.h"
#include "center_fixture.h"
#include "filing/dwg_filer.h"
#include "filing/dxf_filer.h"

namespace {

using testing::ElementsAre;

TEST(SmartCenterRecords, HoldOnlyTheirVersions) {
  const Drawing drawing;
  const auto body = makeObject<KvDbCenterMarkActionBody>();
  KvDbDxfFiler written(KvDb::kFileFiler);
  ASSERT_EQ(body->imp().dxfOutFields(written), Kvsys::eOk);
  std::vector<KvDxfGroup> groups = {{100, KvString(L"ZeRiAssocActionBody")},
                                    {90, std::int64_t{2}},
                                    {100, KvString(L"ZeRiSmartCenterActionBody")},
                                    {90, std::int64_t{0}}};
  EXPECT_EQ(written.groups(), groups);

  // Only the last group changes, from 0 to 1, so the refusal comes from the second class's number
  // alone.
  groups.back() = {90, std::int64_t{1}};
  KvDbDxfFiler newer(KvDb::kFileFiler);
  newer.setGroups(groups);
  EXPECT_EQ(body->imp().dxfInFields(newer), Kvsys::eUnsupportedVersion);
  EXPECT_FALSE(body->parameters());
}

TEST(SmartCenterRecords, NameTheVersionOfTheFileInDwg) {
  const Drawing drawing;
  const auto body = makeObject<KvDbCenterMarkActionBody>();
  KvDbDwgFiler written(KvDb::kFileFiler, nullptr, KvDb::KvDbDwgVersion{33});
  ASSERT_EQ(body->imp().dwgOutFields(written), Kvsys::eOk);
  // The bytes are taken before the reads below, which walk through two 32-bit numbers, 2 and 0,
  // and must then be at the end.
  const std::string record = written.bytes();
  EXPECT_EQ(written.read<std::int32_t>(), 2);
  EXPECT_EQ(written.read<std::int32_t>(), 0);
  EXPECT_TRUE(written.atEnd());

  // A record of a newer file read as one of an old file, and one whose closing number is not 0.
  KvDbDwgFiler older(KvDb::kFileFiler, nullptr, KvDb::KvDbDwgVersion{29});
  older.setBytes(record);
  EXPECT_EQ(body->imp().dwgInFields(older), Kvsys::eUnsupportedVersion);
  KvDbDwgFiler damaged(KvDb::kFileFiler, nullptr, KvDb::KvDbDwgVersion{33});
  damaged.write<std::int32_t>(2);
  damaged.write<std::int32_t>(1);
  EXPECT_EQ(body->imp().dwgInFields(damaged), Kvsys::eUnsupportedVersion);
  EXPECT_FALSE(body->parameters());
}

TEST(SmartCenterParameters, KeepEachArgumentOfAMark) {
  const Drawing drawing;
  const auto parameters = makeCounted<KvDbSmartCenterMarkParameters>(5.0, 7.0);
  KvDbImpSmartCenterMarkParameters& values = parameters->imp();
  // An action that lacks them gets them in this order, which its record keeps.
  KvArray<KvString> names;
  parameters->ownedValueParamNames(names);
  EXPECT_THAT(names,
              ElementsAre(L"HorizontalStartExtension", L"HorizontalEndExtension", L"VerticalStartExtension",
                          L"VerticalEndExtension", L"HorizontalStartOvershoot", L"HorizontalEndOvershoot",
                          L"VerticalStartOvershoot", L"VerticalEndOvershoot", L"CrossHairLengthExpression",
                          L"CrossHairGapExpression", L"CenterDepId", L"eLeftLine_visibility", L"eRightLine_visibility",
                          L"eBottomLine_visibility", L"eTopLine_visibility", L"CachedCircleRadius", L"SubentLineType",
                          L"SubentLineWeight", L"SubentLinetypeScale", L"CachedAssociateStatus"));
  EXPECT_EQ(values.horizontalStartExtension(), 5);
  EXPECT_EQ(values.horizontalEndExtension(), 7);
  // The constructor's 5 and 7 go to the horizontal extensions; the vertical start does not take
  // the 5 and reads 1e60.
  EXPECT_EQ(values.verticalStartExtension(), 1e60);
  EXPECT_EQ(values.crossHairGapExpression(), L"0.05x");

  values.setExtensionLinesHidden(true);
  EXPECT_TRUE(values.extensionLinesHidden());
  // One line set to visible is enough to end the hidden state that the setter above gave.
  parameters->setValueParam(L"eTopLine_visibility", 1.0);
  EXPECT_FALSE(values.extensionLinesHidden());
}

TEST(SmartCenterParameters, GiveAnActionWhatItLacks) {
  Drawing drawing;
  KvDbObjectId actionId;
  CenterLine line;
  KvDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(KvDbCenterLineActionBody::desc(),
                                                                  drawing.spaceNetwork(), actionId, line.bodyId);
  // Set before the parameters arrive, so the 2 must survive setOwner, which fills in only what the
  // action lacks.
  line.body()->setStartOvershoot(2);
  const auto parameters = makeCounted<KvDbSmartCenterLineParameters>();
  EXPECT_EQ(parameters->setEdgeRefDirectionEnding({0}), Kvsys::eInvalidInput);
  // This body belongs to no action and lives only until the statement ends. The refusal must leave
  // the parameters usable, since the next line gives the same object to a body that has an action.
  EXPECT_EQ(parameters->setOwner(makeObject<KvDbCenterLineActionBody>().get()), Kvsys::eMissingObject);
  ASSERT_EQ(parameters->setOwner(line.body().get()), Kvsys::eOk);

  KvArray<KvString> names;
  line.action()->ownedValueParamNames(names);
  EXPECT_EQ(names.length(), 14);
  KvArray<int> flags;
  line.body()->getEdgeRefDirectionEnding(flags);
  EXPECT_THAT(flags, ElementsAre(1, 0));
  EXPECT_EQ(line.body()->startOvershoot(), 2);
  EXPECT_EQ(line.body()->endOvershoot(), 3.5);
  EXPECT_EQ(parameters->endOvershoot(), 0);
}

}  // namespace
