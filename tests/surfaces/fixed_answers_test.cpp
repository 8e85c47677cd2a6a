#include <gtest/gtest.h>

#include "database/block_table.h"
#include "support/printers.h"
#include "support/surface_action.h"
#include "surfaces/surface_kinds.h"

namespace {

constexpr auto kNo = Kvsys::eNotImplemented;

// What the caller passes in must come back as it went.
struct Untouched {
  KvString expression = L"d1*2";
  KvString evaluator = L"ZeDbUnitsFormatter";

  void expectKept() const {
    EXPECT_EQ(expression, KvString(L"d1*2"));
    EXPECT_EQ(evaluator, KvString(L"ZeDbUnitsFormatter"));
  }
};

TEST(PublicSurfaceBodies, GettersGiveTheirFixedValuesAndLeaveTheirArguments) {
  const Drawing drawing;
  Untouched s;
  const KvDbAssocSweptSurfaceActionBody swept;
  const KvDbAssocRevolvedSurfaceActionBody revolved;
  const KvDbAssocPatchSurfaceActionBody patch;
  const KvDbAssocBlendSurfaceActionBody blend;
  const KvDbAssocOffsetSurfaceActionBody offset;
  const KvDbAssocExtrudedSurfaceActionBody extruded;
  const KvDbAssocExtendSurfaceActionBody extend;
  const KvDbAssocFilletSurfaceActionBody fillet;
  const KvDbAssocEdgeChamferActionBody chamfer;
  const KvDbAssocEdgeFilletActionBody edgeFillet;
  const KvDbAssocTrimSurfaceActionBody trim;

  const struct {
    const char* name;
    double value, expected;
  } cases[] = {
      {"swept scale", swept.scaleFactor(s.expression, s.evaluator), -1},
      {"swept align", swept.alignAngle(s.expression, s.evaluator), -1},
      {"swept twist", swept.twistAngle(s.expression, s.evaluator), -1},
      {"revolve angle", revolved.revolveAngle(s.expression, s.evaluator), -1},
      {"patch continuity", double(patch.continuity(s.expression, s.evaluator)), -1},
      {"patch bulge", patch.bulge(s.expression, s.evaluator), -1},
      {"blend start continuity", double(blend.startEdgeContinuity(s.expression, s.evaluator)), -1},
      {"blend end continuity", double(blend.endEdgeContinuity(s.expression, s.evaluator)), -1},
      {"blend start bulge", blend.startEdgeBulge(s.expression, s.evaluator), -1},
      {"blend end bulge", blend.endEdgeBulge(s.expression, s.evaluator), -1},
      {"offset distance", offset.distance(s.expression, s.evaluator), -1},
      {"extrusion height", extruded.height(s.expression, s.evaluator), 0},
      {"extrusion taper", extruded.taperAngle(s.expression, s.evaluator), 0},
      {"extend distance", extend.distance(s.expression, s.evaluator), 0},
      {"fillet radius", fillet.radius(s.expression, s.evaluator), 0},
      {"fillet trim mode", double(fillet.trimMode()), 0},
      {"chamfer base", chamfer.baseDistance(s.expression, s.evaluator), 0},
      {"chamfer other", chamfer.otherDistance(s.expression, s.evaluator), 0},
      {"edge fillet radius", edgeFillet.radius(s.expression, s.evaluator), 0},
      {"trimmed area", trim.getTrimmedArea(), 1},
  };
  for (const auto& [name, value, expected] : cases) EXPECT_EQ(value, expected) << name;
  s.expectKept();

  EXPECT_FALSE(swept.isSemiAssociative());
  EXPECT_FALSE(swept.isSemiAssociativitySatisfiedOverride());
}

TEST(PublicSurfaceBodies, SettersChangeNothing) {
  const Drawing drawing;
  KvDbAssocSweptSurfaceActionBody swept;
  KvDbAssocTrimSurfaceActionBody trim;
  KvDbAssocFilletSurfaceActionBody fillet;
  KvDbAssocBlendSurfaceActionBody blend;
  const std::vector<KvDxfGroup> sweptBefore = bodyGroupsOf(swept), trimBefore = bodyGroupsOf(trim);

  EXPECT_EQ(swept.setScaleFactor(3), kNo);
  EXPECT_EQ(swept.setTwistAngle(0.5), kNo);
  EXPECT_EQ(swept.setInputPaths(KvArray<KvDbPathRef>{}), kNo);
  EXPECT_EQ(swept.setResultingSurface(kNullId, true), kNo);
  EXPECT_EQ(trim.setTrimInfo(KvArray<KvDbSurfaceTrimInfo>{KvDbSurfaceTrimInfo(), KvDbSurfaceTrimInfo()}, true), kNo);
  EXPECT_EQ(trim.makeTrimPermanent(), kNo);
  EXPECT_EQ(trim.untrim(), kNo);
  EXPECT_EQ(fillet.setRadius(2), kNo);
  EXPECT_EQ(blend.setStartEdgeBulge(0.5), kNo);

  Untouched s;
  EXPECT_EQ(swept.scaleFactor(s.expression, s.evaluator), -1);
  EXPECT_EQ(fillet.radius(s.expression, s.evaluator), 0);
  EXPECT_EQ(bodyGroupsOf(swept), sweptBefore);
  EXPECT_EQ(bodyGroupsOf(trim), trimBefore);

  KvGePoint3d hints[2] = {{1, 2, 3}, {4, 5, 6}};
  EXPECT_EQ(fillet.getHintPoints(hints), kNo);
  EXPECT_EQ(hints[0], KvGePoint3d(1, 2, 3));
  EXPECT_EQ(hints[1], KvGePoint3d(4, 5, 6));
}

TEST(PublicSurfaceBodies, NoCreationFunctionMakesAnything) {
  Drawing drawing;
  const KvDbObjectId given = drawing.line({0, 0, 0}, {1, 0, 0});
  const std::size_t objectsBefore = read<KvDbBlockTableRecord>(drawing.modelSpace())->entityIds().length();
  const KvDbPathRef path;
  KvDbObjectId id = given;
  KvDbObjectIdArray ids{given};

  const struct {
    const char* name;
    Kvsys::ErrorStatus status;
  } cases[] = {
      {"extruded", KvDbAssocExtrudedSurfaceActionBody::createInstance(given, path, {0, 0, 1}, {}, true, id)},
      {"plane", KvDbAssocPlaneSurfaceActionBody::createInstance(given, path, true, id)},
      {"swept", KvDbAssocSweptSurfaceActionBody::createInstance(given, path, path, {}, true, id)},
      {"revolved", KvDbAssocRevolvedSurfaceActionBody::createInstance(given, path, path, 0, 1, {}, true, true, id)},
      {"lofted", KvDbAssocLoftedSurfaceActionBody::createInstance(given, {}, {}, path, {}, {}, {}, true, id)},
      {"network", KvDbAssocNetworkSurfaceActionBody::createInstance(given, {}, {}, {}, {}, true, id)},
      {"offset", KvDbAssocOffsetSurfaceActionBody::createInstance(given, given, 1, true, id)},
      {"extend", KvDbAssocExtendSurfaceActionBody::createInstance(given, {}, 1, {}, true, id)},
      {"fillet", KvDbAssocFilletSurfaceActionBody::createInstance(given, given, {}, given, {}, 1, {}, {}, true, id)},
      {"patch", KvDbAssocPatchSurfaceActionBody::createInstance(given, path, {}, {}, true, id)},
      {"patch with values", KvDbAssocPatchSurfaceActionBody::createInstance(given, path, {}, {}, 1, 0.5, true, id)},
      {"blend", KvDbAssocBlendSurfaceActionBody::createInstance(given, nullptr, nullptr, {}, true, id)},
      {"trim", KvDbAssocTrimSurfaceActionBody::createInstance(given, {}, true, true, ids)},
      {"edge chamfer", KvDbAssocEdgeChamferActionBody::createInstance({}, {}, 1, 1, true, id)},
      {"edge fillet", KvDbAssocEdgeFilletActionBody::createInstance({}, 1, true, id)},
  };
  for (const auto& [name, status] : cases) EXPECT_EQ(status, kNo) << name;
  EXPECT_EQ(id, given);
  EXPECT_EQ(ids, KvDbObjectIdArray{given});
  EXPECT_EQ(read<KvDbBlockTableRecord>(drawing.modelSpace())->entityIds().length(), objectsBefore);
}

TEST(SurfaceTrimInfo, KeepsNothingThatIsSet) {
  const Drawing drawing;
  const KvDbCompoundObjectId tool(drawing.modelSpace());
  const KvDbSubentId face(KvDb::kFaceSubentType, 3);
  int modelerBody = 0;
  auto* const body = reinterpret_cast<ENTITY*>(&modelerBody);

  KvDbSurfaceTrimInfo info;
  info.setTrimInfo(tool, KvGeVector3d(0, 0, 1), KvDbSurfaceTrimInfo::kInsideTool);
  info.setTrimInfo(body, KvDbSurfaceTrimInfo::kInsideTool, face);
  info.setToolBody(body);
  info.setToolBodyId(tool);
  info.setRelation(KvDbSurfaceTrimInfo::kInsideTool);
  info.setProjVector({1, 0, 0});

  KvDbSurfaceTrimInfo assigned;
  assigned = info;
  for (const KvDbSurfaceTrimInfo* each : {&info, &assigned}) {
    EXPECT_FALSE(each->isCurve());
    EXPECT_EQ(each->toolBody(), nullptr);
    EXPECT_TRUE(each->toolBodyId().isEmpty());
    EXPECT_EQ(each->relation(), 0);
    EXPECT_EQ(each->projVector(), KvGeVector3d(0, 0, 0));
    EXPECT_EQ(each->faceSubentId(), KvDbSubentId(KvDb::kNullSubentType, 0));
    EXPECT_EQ(each->faceSubentId().typeClass(), nullptr);
  }
}

}  // namespace
