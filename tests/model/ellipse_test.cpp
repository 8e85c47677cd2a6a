/*
 * Binds constrained ellipses to database ellipses in a tilted plane, changes one side and checks
 * what reaches the other. Coordinates of nodes are those of the plane, while entities are compared
 * in the world by way of world() and toWorld(). Reading fills a node from its entity, setters
 * change the node and keep a backup of what it held, and writeBack carries the node's state to the
 * entity. The last test leaves the database aside and looks at the record of a node on its own.
 */
#include "entities/ellipse.h"

#include "constraints/model/geometry/ellipse_impl.h"
#include "entities/circle.h"
#include "model/curve_sketch.h"

namespace {

using namespace Kvsys;
using namespace KvDb;
using KvGe::kHalfPi;
using KvGe::kPi;

// Tolerance for values that have been through trigonometry or a division.
constexpr double kClose = 1e-9;
constexpr KvGeVector3d kUp = KvGeVector3d::kZAxis;

struct Ellipses : CurveSketch {
  // About (1, 2), with the radii 10 along (0.6, 0.8) and 5.
  KvDbObjectId whole() { return place<KvDbEllipse>(KvGePoint3d(1, 2, 0), kUp, KvGeVector3d(6, 8, 0), 0.5); }
  // About (1, 0), with the radii 4 along X and 2: the quarter from (1, 2) to (-3, 0).
  KvDbObjectId quarter() {
    // The angles are ellipse parameters counted from the major axis: pi / 2 is (1, 0 + 4 * 0.5) =
    // (1, 2), and pi is (1 - 4, 0) = (-3, 0).
    return place<KvDbEllipse>(KvGePoint3d(1, 0, 0), kUp, KvGeVector3d(4, 0, 0), 0.5, kHalfPi, kPi);
  }
};

TEST_F(Ellipses, TakePlaceAndDirectionFromTheirBlockButNotItsScale) {
  const KvDbObjectId blockId = block();
  const KvDbObjectId id = addTo<KvDbEllipse>(blockId, KvGePoint3d(1, 2, 0), kUp, KvGeVector3d(6, 8, 0), 0.5);
  // The scaling acts first: the center (1, 2) becomes (2, 4) and then, turned by 90 degrees, (-4,
  // 2). So the scale does move the center, but the radii stay 10 and 5.
  const KvGeMatrix3d placement = KvGeMatrix3d::rotation(kHalfPi, kUp) * KvGeMatrix3d::scaling(2);
  const auto& ellipse = bound<KvConstrainedEllipse>({insert(blockId, toWorld() * placement), id});
  EXPECT_THAT(ellipse.centerPoint(), IsAt(-4, 2, 0));
  EXPECT_THAT(ellipse.direction(), IsAt(-0.8, 0.6, 0));
  EXPECT_EQ(ellipse.majorRadius(), 10);
  EXPECT_EQ(ellipse.minorRadius(), 5);
}

// Adding 0 sets the present value again, which must not count as a change. For the direction that
// is (3, 4, 0), equal to (0.6, 0.8, 0) once it has unit length.
TEST_F(Ellipses, EachSetterChangesItsOwnValueAndOnlyWhenItDiffers) {
  using Imp = KvConstrainedEllipseImpl;
  struct Case {
    std::function<void(Imp&, double)> set;
    KvGeEllipArc3d expected;
  };
  const KvGeVector3d axis(0.6, 0.8, 0);
  const Case cases[] = {{[](Imp& imp, double by) {
                           imp.setCenter({1 + by, 2, 0});
                         },
                         {{2, 2, 0}, axis, {}, 10, 5}},
                        {[](Imp& imp, double by) { imp.setMajorRadius(10 + by); }, {{1, 2, 0}, axis, {}, 11, 5}},
                        {[](Imp& imp, double by) { imp.setMinorRadius(5 + by); }, {{1, 2, 0}, axis, {}, 10, 6}},
                        {[](Imp& imp, double by) {
                           imp.setDirection({3 + by, 4 - by, 0});
                         },
                         {{1, 2, 0}, {0.8, 0.6, 0}, {}, 10, 5}}};
  for (const Case& test : cases) {
    Imp& imp = *impOf(bound<KvConstrainedEllipse>({whole()}));
    const Imp& untouched = *impOf(bound<KvConstrainedEllipse>({whole()}));
    test.set(imp, 0);
    EXPECT_FALSE(imp.isChanged());
    EXPECT_TRUE(imp.isEqual(&untouched));

    test.set(imp, 1);
    EXPECT_FALSE(imp.isEqual(&untouched));
    // The point at parameter 0 depends on the center, the direction and the major radius together.
    // The minor radius has no part in it and is checked on its own.
    EXPECT_THAT(imp.ellipse().evalPoint(0), IsNear(test.expected.evalPoint(0)));
    EXPECT_NEAR(imp.minorRadius(), test.expected.minorRadius(), kClose);
    // The original stays the ellipse from before the change: (1, 2) plus 5 along (-0.8, 0.6) is
    // (-3, 5).
    EXPECT_THAT(imp.originalEllipse().evalPoint(kHalfPi), IsAt(-3, 5, 0));
  }
}

// A minor radius of 6 beside a major one of 4 would make a ratio above 1. The entity gets the
// perpendicular axis of length 6 and the ratio 4 / 6 instead, while the node's own direction (0,
// 3, 0) gives an axis along Y when the minor radius is 3.
TEST_F(Ellipses, AreWrittenWithTheLongerAxisForTheMajorOne) {
  const KvDbObjectId id = whole();
  const auto& ellipse = bound<KvConstrainedEllipse>({id});
  for (const auto& [minorRadius, axis, ratio] :
       {std::tuple(3.0, KvGeVector3d(0, 4, 0), 0.75), {6.0, KvGeVector3d(-6, 0, 0), 4 / 6.0}}) {
    impOf(ellipse)->setEllipse({7, 8, 0}, {0, 3, 0}, 4, minorRadius);
    EXPECT_EQ(writeBack(ellipse, id), eOk);
    const auto entity = read<KvDbEllipse>(id);
    EXPECT_THAT(entity->center(), IsNear(world(7, 8)));
    EXPECT_THAT(entity->majorAxis(), IsNear(toWorld() * axis));
    EXPECT_NEAR(entity->radiusRatio(), ratio, kClose);
    EXPECT_TRUE(entity->isClosed());
  }
}

// The write is refused and the entity keeps its ratio, yet the node no longer counts as changed.
TEST_F(Ellipses, WithoutWidthAreNotWritten) {
  const KvDbObjectId id = quarter();
  const auto& ellipse = bound<KvConstrainedBoundedEllipse>({id});
  impOf(ellipse)->setMinorRadius(0);
  EXPECT_EQ(writeBack(ellipse, id), eInvalidInput);
  EXPECT_FALSE(impOf(ellipse)->isChanged());
  EXPECT_EQ(read<KvDbEllipse>(id)->radiusRatio(), 0.5);
}

// The two ways of reading differ: by a dependency on a circle the read fails, while handing over
// the circle itself returns eOk. In either case the node does not count as changed.
TEST_F(Ellipses, ReadNoOtherEntity) {
  const auto& ellipse = bound<KvConstrainedEllipse>({whole()});
  const KvDbObjectId circleId = place<KvDbCircle>();
  const KvConstrainedGeometry* const circle = bind(edgeOf(circleId));
  EXPECT_EQ(impOf(ellipse)->readFromDatabaseEntity(circle->geomDependencyId(), toPlane()), eOperationFailed);
  EXPECT_EQ(impOf(ellipse)->readFromEntity(read<KvDbEntity>(circleId).get(), toPlane()), eOk);
  EXPECT_FALSE(impOf(ellipse)->isChanged());
}

TEST_F(Ellipses, BoundedOnesKeepTheirEndsWhateverTheNormalAndTheLongerAxis) {
  for (const double side : {1.0, -1.0}) {
    for (const double minorRadius : {2.0, 6.0}) {
      SCOPED_TRACE(testing::Message() << side << ' ' << minorRadius);
      const KvDbObjectId id = quarter();
      // Has to happen before binding, as the node is expected to start out with the mirrored end
      // (1, -2).
      if (side < 0) flip(id);
      const auto& ellipse = bound<KvConstrainedBoundedEllipse>({id});
      EXPECT_THAT(ellipse.startPoint(), IsAt(1, 2 * side, 0));

      // The start lies beyond the curve, and comes to lie on it.
      impOf(ellipse)->setBoundedEllipse({1, 0, 0}, {1, 0, 0}, 4, minorRadius, {1, 9 * side, 0}, {-3, 0, 0});
      EXPECT_EQ(writeBack(ellipse, id), eOk);
      const KvGeEllipArc3d written = read<KvDbEllipse>(id)->ellipArc();
      EXPECT_THAT(written.startPoint(), IsNear(world(1, minorRadius * side)));
      EXPECT_THAT(written.endPoint(), IsNear(world(-3, 0)));
      // Reversing the normal or exchanging the axes shifts the parameters. If the ends were mixed
      // up in doing so, the remaining three quarters would be written instead of the quarter.
      EXPECT_NEAR(written.getInterval().length(), kHalfPi, kClose);
      // The node itself also takes the corrected start, not just the entity.
      EXPECT_THAT(ellipse.startPoint(), IsAt(1, minorRadius * side, 0));
    }
  }
}

// Each change starts from a fresh quarter. Whether it is a read, a setter or a move of an implicit
// point, the originals must be the curve as it was bound.
TEST_F(Ellipses, ReadsAndSettersBackUpTheEndsToo) {
  const std::function<void(const KvConstrainedBoundedEllipse&)> changes[] = {
      [&](auto& ellipse) { reread(ellipse); }, [](auto& ellipse) { impOf(ellipse)->setMajorRadius(9); },
      [](auto& ellipse) {
        move(ellipse, kCenterImplicit, {7, 7, 0});
      }};
  for (const auto& change : changes) {
    const KvDbObjectId id = quarter();
    const auto& ellipse = bound<KvConstrainedBoundedEllipse>({id});
    // Gives the reread something new to find. Without it the backup could not be told from the
    // current state.
    edit<KvDbEllipse>(id)->setCenter(world(5, 5));
    change(ellipse);
    EXPECT_THAT(originalOf(ellipse, kStartImplicit), IsAt(1, 2, 0));
    EXPECT_THAT(originalOf(ellipse, kCenterImplicit), IsAt(1, 0, 0));
    EXPECT_THAT(impOf(ellipse)->originalEllipse().endPoint(), IsAt(-3, 0, 0));
    // A bounded ellipse has no such point, so moving it fails.
    EXPECT_EQ(move(ellipse, kMidImplicit, {}), eOperationFailed);
  }
}

// The axis is the direction times the major radius, (0, 1, 0) * 4, and 40 holds 2 / 4. Codes 10
// and 11 occur twice, so their order tells the center and axis from the ends.
TEST_F(Ellipses, RecordHoldsTheScaledAxis) {
  KvConstrainedBoundedEllipse ellipse;
  impOf(ellipse)->setBoundedEllipse({1, 2, 0}, {0, 1, 0}, 4, 2, {1, 6, 0}, {-1, 2, 0});
  Groups groups = {{10, KvGePoint3d(1, 2, 0)},
                   {11, KvGePoint3d(0, 4, 0)},
                   {40, 0.5},
                   {10, KvGePoint3d(1, 6, 0)},
                   {11, KvGePoint3d(-1, 2, 0)}};
  EXPECT_EQ(ownGroupsOf(ellipse), groups);
  // A zero axis has neither a direction nor a length to divide out, and the record is rejected.
  groups[1].value = KvGePoint3d();
  EXPECT_EQ(readOwnGroups(ellipse, groups), eUnsupportedVersion);
}

}  // namespace
