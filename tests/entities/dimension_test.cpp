/*
 * Checks that dimensions get their value and default text place from their defining points,
 * whichever way their plane faces, and that a leader holds its own text and lines. The dimension
 * tests run once for each side of the tilted plane. Known points go through a chain of transforms,
 * and the value is measured again after each.
 */
#include "entities/dimensions/angular_dimensions.h"
#include "entities/dimensions/dimension_service.h"
#include "entities/dimensions/linear_dimensions.h"
#include "entities/dimensions/mleader.h"
#include "entities/dimensions/ordinate_dimension.h"
#include "entities/dimensions/radial_dimensions.h"
#include "entities/on_plane.h"

namespace {

using Dimensions = OnPlane;
INSTANTIATE_TEST_SUITE_P(, Dimensions, kBothNormals);

KvGePoint3d xy(double x, double y) { return {x, y, 0}; }

TEST_P(Dimensions, MeasureTheirPointsOnAnyPlaneAndInAMirror) {
  const auto twoLines = [](const KvGePoint3d& arcPoint) {
    return makeObject<KvDb2LineAngularDimension>(xy(1, 0), xy(2, 0), xy(3, 3), xy(4, 4), arcPoint);
  };
  const auto threePoints = [](const KvGePoint3d& arcPoint) {
    return makeObject<KvDb3PointAngularDimension>(xy(1, 1), xy(3, 1), xy(1, 4), arcPoint);
  };
  // The expected values follow from the points: the aligned one ignores the height 9 and gives the
  // 3-4-5 length, and the rotated one projects (3, 4) onto 45 degrees, 7 / sqrt(2). For angles the
  // arc point picks the sector: (5, 1) lies between the lines, (0, 5) in the wider sector beside
  // it.
  const std::pair<KvDbObjectPtr<KvDbDimension>, double> cases[] = {
      {makeObject<KvDbAlignedDimension>(xy(1, 1), KvGePoint3d(4, 5, 9), xy(0, 9)), 5},
      {makeObject<KvDbRotatedDimension>(kPi / 4, xy(4, 5), xy(1, 1), xy(0, 9)), 7 / std::sqrt(2)},
      {makeObject<KvDbRadialDimension>(xy(1, 1), xy(4, 5)), 5},
      {makeObject<KvDbDiametricDimension>(xy(-3, -4), xy(3, 4)), 10},
      {makeObject<KvDbOrdinateDimension>(true, xy(3, -4), xy(3, 9)), 3},
      {makeObject<KvDbOrdinateDimension>(false, xy(3, -4), xy(9, -4)), 4},
      {twoLines(xy(5, 1)), kPi / 4},
      {twoLines(xy(-5, -1)), kPi / 4},
      {twoLines(xy(0, 5)), 3 * kPi / 4},
      {twoLines(xy(0, -5)), 3 * kPi / 4},
      {threePoints(xy(2, 2)), kPi / 2},
      {threePoints(xy(0, 0)), 3 * kPi / 2}};
  for (const auto& [dimension, measurement] : cases) {
    SCOPED_TRACE(dimension->isA()->name().toUtf8());
    // The transforms add up on the same object: it is measured in the XY plane, then turned on the
    // tilted plane, then mirrored there.
    for (const KvGeMatrix3d& matrix : {KvGeMatrix3d(), turn(1) * toWorld(), stretch(-1, 1)}) {
      ASSERT_EQ(dimension->transformBy(matrix), Kvsys::eOk);
      EXPECT_NEAR(kvdbDimensionService().measurement(*dimension), measurement, 1e-9);
    }
    EXPECT_THAT(dimension->getPlane()->normal(), IsNear(normal));
    EXPECT_EQ(dimension->transformBy(stretch(2, 1)), Kvsys::eNotApplicable);
  }
}

TEST_P(Dimensions, TheTextFollowsThePointsUntilItIsPlaced) {
  const auto dimension = makeObject<KvDbRotatedDimension>(0, at(0, 0), at(10, 2), at(-3, 5));
  dimension->setNormal(normal);
  // Halfway between the measured points in x, (0 + 10) / 2, and level with the dimension line at y
  // = 5.
  EXPECT_THAT(dimension->textPosition(), IsNear(at(5, 5)));
  dimension->setTextPosition(at(7, 7));
  dimension->setXLine2Point(at(20, 2));
  EXPECT_EQ(dimension->textPosition(), at(7, 7));
  EXPECT_EQ(dimension->dimLinePoint(), at(-3, 5));
  dimension->useDefaultTextPosition();
  EXPECT_THAT(dimension->textPosition(), IsNear(at(10, 5)));

  // Now measured along the plane's y axis, where the points are 2 apart.
  dimension->setRotation(along(0, 1).angleOnPlane(*dimension->getPlane()));
  EXPECT_NEAR(dimension->measurement(), 2, 1e-12);
}

TEST(MLeader, KeepsItsOwnTextAndItsLines) {
  const auto leader = makeObject<KvDbMLeader>();
  KvGePoint3d vertex;
  EXPECT_EQ(leader->getFirstVertex(0, vertex), Kvsys::eInvalidIndex);

  const auto text = makeObject<KvDbMText>(xy(5, 5), L"hole");
  leader->setMText(*text);
  text->setContents(L"other");
  int line = -1;
  leader->addLeaderLine(xy(0, 0), line);
  leader->addLastVertex(line, xy(3, 5));
  leader->setFirstVertex(line, xy(1, 2));
  leader->transformBy(KvGeMatrix3d::translation({10, 0, 0}));

  const auto copy = cloneOf(*leader);
  EXPECT_EQ(copy->mtext()->contents(), L"hole");
  // The line gives the corner (11, 2); the text starts at (15, 5) and reaches x = 19.
  EXPECT_EQ(copy->getGeomExtents(), KvGeExtents3d(xy(11, 2), xy(19, 5)));
  ASSERT_EQ(copy->getLastVertex(0, vertex), Kvsys::eOk);
  EXPECT_EQ(vertex, xy(13, 5));
}

}  // namespace
