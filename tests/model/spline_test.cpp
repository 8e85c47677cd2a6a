#include "entities/spline.h"

#include "constraints/model/geometry/spline_impl.h"
#include "entities/line.h"
#include "model/curve_sketch.h"

namespace {

using namespace Kvsys;
using namespace KvDb;
using testing::ElementsAre;

KvGeNurbCurve3d curve(int degree, KvArray<double> knots, KvGePoint3dArray points, bool isPeriodic = false) {
  return {degree, KvGeKnotVector(std::move(knots)), std::move(points), {}, isPeriodic};
}

KvGeNurbCurve3d cubic() { return curve(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}); }

// A straight, rational spline with the define points 7 and 8.
struct Record {
  int reserved = 0;
  int degree = 1;
  std::vector<double> knots = {0, 0, 1, 1};
  std::vector<double> weights = {1, 2};
  int numPoints = 2;
  int physicalLength = 2;
  int numIds = 2;

  Groups groups() const {
    Groups result = {number(70, reserved), number(70, 0), number(90, degree), {40, 1e-10}};
    for (const std::vector<double>& values : {knots, weights}) {
      result = result + Groups{number(90, std::ssize(values)), number(90, std::ssize(values)), number(90, 8)};
      for (const double value : values) result.push_back({40, value});
    }
    return result + Groups{number(90, numPoints), number(90, physicalLength), number(90, 8)} +
           Groups{{10, KvGePoint3d(1, 2, 0)}, {10, KvGePoint3d(3, 4, 0)}} +
           Groups{number(90, numIds), number(90, 7), number(90, 8)};
  }
};

struct Splines : CurveSketch {};

TEST_F(Splines, MoveOneControlPointAtATime) {
  const KvDbObjectId id = place<KvDbSpline>(cubic());
  const auto& spline = bound<KvConstrainedSpline>({id});
  EXPECT_EQ(spline.numOfDefinePoints(), 4);
  EXPECT_THAT(pointIndicesOf(spline), ElementsAre(-1, 1, 2, -3));
  EXPECT_THAT(impOf(spline)->definePointIds(), ElementsAre(2, 3, 4, 5));

  EXPECT_EQ(move(spline, kDefineImplicit, {3, 2, 0}, 2), eOk);
  EXPECT_FALSE(impOf(spline)->isChanged());
  EXPECT_EQ(move(spline, kDefineImplicit, {3, 5, 0}, 2), eOk);
  EXPECT_THAT(pointOf(spline, kDefineImplicit, 2)->point(), IsAt(3, 5, 0));
  EXPECT_THAT(originalOf(spline, kDefineImplicit, 2), IsAt(3, 2, 0));

  EXPECT_EQ(writeBack(spline, id), eOk);
  const KvGeNurbCurve3d written = read<KvDbSpline>(id)->nurbCurve();
  EXPECT_THAT(written.controlPoints(),
              ElementsAre(IsNear(world(0, 0)), IsNear(world(1, 2)), IsNear(world(3, 5)), IsNear(world(4, 0))));
  EXPECT_EQ(written.knots(), cubic().knots());
}

TEST_F(Splines, KeepTheirCurveWhenTheEntityGainsAPoint) {
  const KvDbObjectId id = place<KvDbSpline>(cubic());
  const auto& spline = bound<KvConstrainedSpline>({id});
  KvDbNurbsData data = read<KvDbSpline>(id)->getNurbsData();
  data.controlPoints.insertAt(1, world(9, 9));
  data.knots.insertAt(4, 0.5);
  ASSERT_EQ(edit<KvDbSpline>(id)->setNurbsData(data), eOk);
  EXPECT_EQ(reread(spline), eOperationFailed);
  EXPECT_THAT(spline.definePointAt(1), IsAt(1, 2, 0));
  EXPECT_FALSE(impOf(spline)->isChanged());
}

TEST_F(Splines, ReadOnlySplinesAndAreNotBoundByReading) {
  const auto& spline = bound<KvConstrainedSpline>({place<KvDbSpline>(cubic())});
  KvConstrainedSplineImpl copy;
  EXPECT_EQ(copy.readFromDatabaseEntity(spline.geomDependencyId(), toPlane()), eOk);
  EXPECT_TRUE(copy.isEqual(impOf(spline)));
  EXPECT_FALSE(copy.geomDependencyId());

  const KvDbObjectId lineId = line(world(0, 0), world(1, 0));
  const KvDbObjectId dependencyId = bind(edgeOf(lineId))->geomDependencyId();
  EXPECT_EQ(statusThrownBy([&] { copy.readFromDatabaseEntity(dependencyId, toPlane()); }), eNotThatKindOfClass);
  EXPECT_EQ(copy.readFromEntity(read<KvDbEntity>(lineId).get(), toPlane()), eOk);
}

TEST_F(Splines, PeriodicOnesStayClosedAndPeriodic) {
  const KvGePoint3d a(0, 0, 0);
  const KvGePoint3d b(4, 0, 0);
  const KvGePoint3d c(0, 4, 0);
  const KvGeNurbCurve3d clamped = curve(2, {0, 0, 0, 1, 2, 2, 2}, {a, b, c, a}, /*isPeriodic=*/true);
  const KvGeNurbCurve3d uniform = curve(2, {0, 1, 2, 3, 4, 5, 6, 7}, {a, b, c, a, b}, /*isPeriodic=*/true);
  for (const KvGeNurbCurve3d& periodic : {clamped, uniform}) {
    const KvDbObjectId id = place<KvDbSpline>(periodic);
    const auto& spline = bound<KvConstrainedSpline>({id});
    EXPECT_EQ(spline.numOfDefinePoints(), periodic.numControlPoints() - 1);
    move(spline, kDefineImplicit, {-1, -1, 0}, 0);
    EXPECT_EQ(writeBack(spline, id), eOk);
    const KvGeNurbCurve3d written = read<KvDbSpline>(id)->nurbCurve();
    EXPECT_THAT(written.controlPointAt(3), IsNear(world(-1, -1)));
    EXPECT_TRUE(written.isClosed());
    EXPECT_TRUE(written.isPeriodic());
  }
}

TEST_F(Splines, HaveNoOtherPoints) {
  const auto& spline = bound<KvConstrainedSpline>({place<KvDbSpline>(cubic())});
  for (const auto& [type, index] : {std::pair(kDefineImplicit, -1), {kDefineImplicit, 4}, {kStartImplicit, 0}}) {
    const auto point = pointOf(spline, type, index);
    KvGePoint3d position;
    EXPECT_EQ(impOf(spline)->implicitPointPosition(*impOf(*point), position), eOperationFailed);
    EXPECT_EQ(impOf(spline)->originalImplicitPointPosition(*impOf(*point), position), eOperationFailed);
    EXPECT_EQ(move(spline, type, {9, 9, 0}, index), eOperationFailed);
  }
}

TEST_F(Splines, ReportAWriteThatFails) {
  const KvDbObjectId id = place<KvDbSpline>(cubic());
  const auto& spline = bound<KvConstrainedSpline>({id});
  EXPECT_EQ(writeBack(spline, place<KvDbLine>()), eOperationFailed);
  move(spline, kDefineImplicit, {std::numeric_limits<double>::infinity(), 0, 0}, 1);
  EXPECT_EQ(writeBack(spline, id), eInvalidInput);
}

TEST_F(Splines, RecordIsReadAsItIsWritten) {
  KvConstrainedSpline spline;
  ASSERT_EQ(readOwnGroups(spline, Record{.reserved = 1, .physicalLength = 0}.groups()), eOk);
  EXPECT_THAT(spline.nurbSpline().evalPoint(0.5), IsAt(7 / 3.0, 10 / 3.0, 0));
  EXPECT_EQ(ownGroupsOf(spline), Record{.reserved = 1}.groups());

  EXPECT_EQ(readOwnGroups(spline, ownGroupsOf(KvConstrainedSpline())), eOk);
  EXPECT_EQ(spline.numOfDefinePoints(), 0);
}

TEST_F(Splines, DamagedRecordsAreRefused) {
  const std::pair<Record, ErrorStatus> cases[] = {
      {{.degree = 2}, eUnsupportedVersion},    {{.knots = {0, 0, 1}}, eUnsupportedVersion},
      {{.weights = {1}}, eUnsupportedVersion}, {{.numPoints = -1}, eUnsupportedVersion},
      {{.numIds = -1}, eUnsupportedVersion},   {{.numPoints = 2'000'000'000}, eWrongDxfGroup}};
  for (const auto& [record, status] : cases) {
    KvConstrainedSpline spline;
    EXPECT_EQ(readOwnGroups(spline, record.groups()), status) << testing::PrintToString(record.groups());
  }
}

TEST_F(Splines, AreComparedWithinTheirTolerances) {
  KvConstrainedSpline first;
  readOwnGroups(first, Record().groups());
  const std::pair<Record, bool> cases[] = {{{.knots = {0, 0, 1, 1 + 5e-11}}, true},
                                           {{.knots = {0, 0, 1, 1 + 2e-10}}, false},
                                           {{.weights = {1, 2 + 5e-7}}, true},
                                           {{.weights = {1, 2 + 2e-6}}, false},
                                           {{.weights = {}}, false},
                                           {{.reserved = 1}, false}};
  for (const auto& [record, isEqual] : cases) {
    KvConstrainedSpline second;
    ASSERT_EQ(readOwnGroups(second, record.groups()), eOk);
    EXPECT_EQ(impOf(first)->isEqual(impOf(second)), isEqual);
  }
}

}  // namespace
