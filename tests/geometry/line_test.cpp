/*
 * Checks segments and lines in space: where two segments cross, how points are projected onto
 * them, and how their ends and directions come back. The crossing cases are written in flat
 * coordinates and moved onto a tilted plane, while the others use world coordinates directly.
 */
#include "geometry/ex_interface.h"
#include "geometry/line3d.h"
#include "support/geometry_matchers.h"

namespace {

using Point = KvGePoint3d;

TEST(Segment, IntersectionReportsTheCarriersCrossingEvenWhenItMisses) {
  // A marker that shows whether the output was written. It stays when the carriers are parallel,
  // skew or undefined, but a crossing outside either segment overwrites it although the answer is
  // false.
  const Point untouched(-7, -7, -7);
  const struct {
    const char* name;
    KvGeLineSeg3d other;
    bool crosses;
    Point written;
  } cases[] = {
      {"crossing", {{1, -1, 0}, {3, 1, 0}}, true, {2, 0, 0}},
      {"ends touch", {{4, 0, 0}, {4, 5, 0}}, true, {4, 0, 0}},
      {"beyond this one", {{6, -1, 0}, {6, 1, 0}}, false, {6, 0, 0}},
      {"beyond the other", {{1, 1, 0}, {1, 2, 0}}, false, {1, 0, 0}},
      {"parallel", {{0, 1, 0}, {4, 1, 0}}, false, untouched},
      {"overlapping", {{1, 0, 0}, {9, 0, 0}}, false, untouched},
      {"without length", {{1, 0, 0}, {1, 0, 0}}, false, untouched},
      {"skew", {{1, -1, 1}, {1, 1, 1}}, false, untouched},
  };
  const KvGeMatrix3d toWorld = KvGeMatrix3d::planeToWorld(tiltedPlane());
  const KvGeLineSeg3d segment(toWorld * Point(0, 0, 0), toWorld * Point(4, 0, 0));
  // The entries are taken by value because each segment is transformed, and the table itself is
  // constant.
  for (auto [name, other, crosses, written] : cases) {
    other.transformBy(toWorld);
    Point crossing = toWorld * untouched;
    EXPECT_EQ(segment.intersectWith(other, crossing), crosses) << name;
    EXPECT_THAT(crossing, IsNear(toWorld * written)) << name;
  }
}

TEST(Segment, DistanceAndNormalPointStopAtTheEndsButTheParameterDoesNot) {
  const KvGeLineSeg3d segment({0, 0, 0}, {4, 0, 0});
  // The point lies 3 beyond the end and 4 to the side, so the distance to the end is 5. The
  // parameter is not limited: 7 / 4 = 1.75.
  EXPECT_EQ(GeExInterface::distanceToSegment({7, 4, 0}, segment), 5);
  EXPECT_EQ(segment.paramOf({7, 4, 0}), 1.75);
  EXPECT_EQ(segment.getNormalPoint({7, 4, 0}), std::nullopt);
  // A foot exactly on the end still counts.
  EXPECT_EQ(segment.getNormalPoint({4, 4, 0}), Point(4, 0, 0));
  EXPECT_EQ(segment.getNormalPoint({1, 4, 0}), Point(1, 0, 0));
}

TEST(Segment, GivesItsEndBackExactly) {
  // Adding the vector to the start would miss 0.1 by up to about 1e-8, since doubles near 1e8 are
  // that far apart.
  EXPECT_EQ(KvGeLineSeg3d({1e8, 0, 0}, {0.1, 0, 0}).endPoint(), Point(0.1, 0, 0));
}

TEST(Line, KeepsItsVectorAndAnswersAUnitDirection) {
  const KvGeLine3d line({1, 1, 0}, {0, 5, 0});
  EXPECT_EQ(line.evalPoint(1), Point(1, 6, 0));
  EXPECT_EQ(line.direction(), KvGeVector3d::kYAxis);
  EXPECT_EQ(KvGeLine3d({1, 1, 0}, {}).direction(), KvGeVector3d());
}

TEST(GeometryService, ProjectsAlongANormalOfAnyLength) {
  // The plane passes through (2, 0, 0) with the normal (5, 5, 0). The offset (1, 3, 7) gives 20 /
  // 50 of the normal, so the point moves by (-2, -2, 0).
  EXPECT_THAT(GeExInterface::projectOntoPlane({3, 3, 7}, {2, 0, 0}, {5, 5, 0}), IsAt(1, 1, 7));
}

}  // namespace
