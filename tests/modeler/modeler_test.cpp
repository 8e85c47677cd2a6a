#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "entities/line.h"
#include "filing/dxf_filer.h"
#include "geometry/arc3d.h"
#include "geometry/line3d.h"
#include "geometry/matrix3d.h"
#include "modeler/brep.h"
#include "modeler/modeler_io.h"
#include "modeler/modeler_services.h"
#include "modeler/surfaces.h"
#include "support/drawing.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"

namespace {

using KvGe::kPi;
constexpr KvGeVector3d kUp = KvGeVector3d::kZAxis;

struct ArcEntity : KvDbCurve {
  explicit ArcEntity(const KvGeCircArc3d& shape) : arc(shape) {}
  std::unique_ptr<KvGeCurve3d> getKvGeCurve() const override { return arc.copy(); }
  KvGeCircArc3d arc;
};

void expectExtents(const KvDbEntity& entity, const KvGePoint3d& low, const KvGePoint3d& high) {
  EXPECT_THAT(entity.getGeomExtents().minPoint(), IsNear(low));
  EXPECT_THAT(entity.getGeomExtents().maxPoint(), IsNear(high));
}

std::unique_ptr<KvGeCurve3d> edgeOf(const KvDbEntity& entity, std::uint32_t index) {
  std::unique_ptr<KvGeCurve3d> curve;
  getModelerGeometry(entity)->getEdgeCurve(kvdbModelerService().translateIndex(entity.database(), index), curve);
  return curve;
}

template <class Traverser>
int countWith(const KvDbEntity& entity) {
  Traverser traverser;
  int count = 0;
  for (traverser.setBrep(KvBrBrep(getModelerGeometry(entity))); !traverser.done(); traverser.next()) ++count;
  return count;
}

KvDbObjectId addExtrusion(Drawing& drawing, const KvGePoint3d& from, const KvGePoint3d& to,
                          const KvGeVector3d& direction) {
  const KvDbObjectId id = drawing.add<KvDbExtrudedSurface>();
  const KvDbLine profile(from, to);
  edit<KvDbExtrudedSurface>(id)->createExtrudedSurface(&profile, direction, {});
  return id;
}

TEST(Solid, ABoxHasItsTopologyAndItsTagsSurviveMovingAndCopying) {
  Drawing drawing;
  const auto box = edit<KvDb3dSolid>(drawing.add<KvDb3dSolid>());
  EXPECT_EQ(countWith<KvBrBrepEdgeTraverser>(*box), 0);
  EXPECT_EQ(box->createBox(1, 0, 1), Kvsys::eInvalidInput);
  box->createBox(2, 4, 6);
  EXPECT_EQ(countWith<KvBrBrepFaceTraverser>(*box), 6);
  EXPECT_EQ(countWith<KvBrBrepEdgeTraverser>(*box), 12);
  EXPECT_EQ(countWith<KvBrBrepVertexTraverser>(*box), 8);
  EXPECT_THAT(edgeOf(*box, 2)->evalPoint(0.5), IsAt(1, 0, -3));
  EXPECT_FALSE(edgeOf(*box, 0) || edgeOf(*box, 13));

  auto* const history = extensionOf<KvDbShModelerHistory>(box.get());
  EXPECT_EQ(history->registerSubentity(*box, {KvDb::kEdgeSubentType, 5}, 2, false, true), Kvsys::eOk);
  EXPECT_EQ(history->registerSubentity(*box, {KvDb::kEdgeSubentType, 5}, 2, false, true), Kvsys::eAlreadyExists);
  EXPECT_EQ(history->highestTag(drawing.database()), 12u);
  EXPECT_EQ(history->registerSubentity(*box, {KvDb::kEdgeSubentType, 1}, 40, false, false), Kvsys::eOk);
  EXPECT_EQ(history->highestTag(drawing.database()), 40u);
  box->transformBy(KvGeMatrix3d::translation({10, 0, 0}));
  EXPECT_THAT(edgeOf(*cloneOf(*box), 2)->evalPoint(0.5), IsAt(10, -2, 3));
}

TEST(ModelerData, ARaggedFaceIsRefused) {
  KvDbDxfFiler filer(KvDb::kFileFiler);
  const KvDxfGroup point{10, KvGePoint3d()};
  const auto count = [](int code, std::int64_t value) { return KvDxfGroup{code, value}; };
  filer.setGroups({count(90, 1), count(91, 2), count(92, 2), point, point, count(92, 1), point, count(93, 0)});
  KvModelerGeometryPtr geometry;
  EXPECT_EQ(KvDbModelerIO::readModelerData(filer, geometry), Kvsys::eDamagedFile);
}

TEST(Surface, ADraftedCircleBecomesAConeWithCircularEdges) {
  const ArcEntity circle(KvGeCircArc3d({1, 2, 0}, kUp, 5));
  KvDbExtrudedSurface cone;
  ASSERT_EQ(cone.createExtrudedSurface(&circle, {0, 0, 2}, {.draftAngle = kPi / 4}), Kvsys::eOk);
  EXPECT_EQ(countWith<KvBrBrepEdgeTraverser>(cone), 2);
  const auto top = edgeOf(cone, 2);
  ASSERT_TRUE(top->as<KvGeCircArc3d>() && top->isClosed());
  EXPECT_THAT(top->as<KvGeCircArc3d>()->center(), IsAt(1, 2, 2));
  EXPECT_NEAR(top->as<KvGeCircArc3d>()->radius(), 3, 1e-9);

  const KvDbLine upright({0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(cone.createExtrudedSurface(&circle, {}, {}), Kvsys::eInvalidInput);
  EXPECT_EQ(cone.createExtrudedSurface(&upright, kUp, {}), Kvsys::eDegenerateGeometry);
  EXPECT_EQ(cloneOf(cone)->getSweepVec(), KvGeVector3d(0, 0, 2));
}

TEST(Surface, RevolvesFromTheStartAngle) {
  const KvDbLine profile({3, 0, 0}, {3, 0, 4});
  KvDbRevolvedSurface surface;
  surface.createRevolvedSurface(&profile, {1, 0, 0}, kUp, kPi / 2, kPi / 2, {});
  expectExtents(surface, {-1, 0, 0}, {1, 2, 4});
}

TEST(Surface, SweepsWithAlignmentTwistAndScaleAndFollowsABend) {
  const KvDbLine profile({0, 0, 0}, {1, 0, 0}), straight({0, 0, 0}, {0, 0, 10});
  KvDbSweptSurface surface;
  surface.createSweptSurface(&profile, &straight, {.alignAngle = kPi / 2, .twistAngle = kPi / 2, .scaleFactor = 2});
  EXPECT_THAT(edgeOf(surface, 1)->endPoint(), IsAt(0, 1, 0));
  EXPECT_THAT(edgeOf(surface, 3)->endPoint(), IsAt(-2, 0, 10));

  const ArcEntity bend(KvGeCircArc3d({-5, 0, 0}, kUp, KvGeVector3d::kXAxis, 5, 0, kPi / 2));
  surface.createSweptSurface(&profile, &bend, {});
  EXPECT_THAT(edgeOf(surface, 3)->endPoint(), IsAt(-5, 6, 0));
}

TEST(Surface, ALoftBendsWithItsGuidesUnlessItIsRuled) {
  const KvDbLine near({1, 0, 0}, {1, 0, 3}), far({-1, 0, 0}, {-1, 0, 3});
  const ArcEntity guide(KvGeCircArc3d({}, kUp, KvGeVector3d::kXAxis, 1, 0, kPi));
  KvDbLoftedSurface surface;
  EXPECT_EQ(surface.createLoftedSurface({&near}, {}, nullptr, {}), Kvsys::eInvalidInput);
  surface.createLoftedSurface({&near, &far}, {&guide}, nullptr, {});
  expectExtents(surface, {-1, 0, 0}, {1, 1, 3});
  surface.createLoftedSurface({&near, &far}, {&guide}, nullptr, {.ruled = true});
  expectExtents(surface, {-1, 0, 0}, {1, 0, 3});
}

TEST(Region, ChainsCurvesInAnyOrderAndDirection) {
  const KvDbLine a({0, 0, 0}, {4, 0, 0}), b({0, 3, 0}, {4, 3, 0}), c({4, 3, 0}, {4, 0, 0}), d({0, 0, 0}, {0, 3, 0});
  std::vector<KvDbObjectPtr<KvDbRegion>> regions;
  EXPECT_EQ(KvDbRegion::createFromCurves({&a, &b, &c}, regions), Kvsys::eInvalidInput);
  ASSERT_EQ(KvDbRegion::createFromCurves({&a, &b, &c, &d}, regions), Kvsys::eOk);
  KvDbPlaneSurface surface;
  surface.createFromRegion(*regions.at(0));
  EXPECT_NEAR(surface.body()->faces()[0].area(), 12, 1e-9);
  EXPECT_NEAR(edgeOf(surface, 1)->length(), 14, 1e-9);
}

TEST(Surface, OffsetsExtendsAndFillets) {
  Drawing drawing;
  const KvDbObjectId alongX = addExtrusion(drawing, {-10, 0, 0}, {10, 0, 0}, {0, 0, 5});
  const KvDbObjectId alongY = addExtrusion(drawing, {1, -10, 2}, {1, 10, 2}, {0, 0, 5});
  KvDbObjectPtr<KvDbSurface> made;
  KvDbSurface::createOffsetSurface(read<KvDbEntity>(alongX).get(), 2, made);
  expectExtents(*made, {-10, -2, 0}, {10, -2, 5});

  const ArcEntity circle(KvGeCircArc3d({}, kUp, 5));
  KvDbExtrudedSurface cylinder;
  cylinder.createExtrudedSurface(&circle, kUp, {});
  KvDbSurface::createOffsetSurface(&cylinder, 1, made);
  expectExtents(*made, {-6, -6, 0}, {6, 6, 1});

  KvDbObjectId extended;
  KvDbSurface::createExtendSurface(alongX, {}, 1, KvDbSurface::kExtendEdge, true, extended);
  expectExtents(*read<KvDbEntity>(extended), {-11, 0, -1}, {11, 0, 6});

  ASSERT_EQ(KvDbSurface::createFilletSurface(alongX, {-5, 0, 0}, alongY, {1, 5, 0}, 2, KvDb::kTrimNone, {}, made),
            Kvsys::eOk);
  expectExtents(*made, {-1, 0, 2}, {1, 2, 5});
  EXPECT_EQ(KvDbSurface::createFilletSurface(alongX, {}, extended, {}, 2, KvDb::kTrimNone, {}, made),
            Kvsys::eNotApplicable);
}

}  // namespace
