/*
 * Records where a constrained geometry lies, tells later whether it has moved, and puts it back.
 * `of` tries the geometry classes in turn and copies the position into one alternative of the
 * `shape` variant. `hasMoved` takes a second snapshot of the same geometry and compares the two
 * through the `isSame` overloads, while `restore` hands the recorded alternative to the matching
 * `put`. A snapshot refers to its geometry by a bare pointer, so the geometry must outlive it and
 * keep the class it had when it was recorded.
 */
#include "solver/geometry_snapshot.h"

#include <algorithm>

#include "assoc/comparison.h"
#include "constraints/model/geometry/bounded_line_impl.h"
#include "constraints/model/geometry/circle_impl.h"
#include "constraints/model/geometry/ellipse_impl.h"
#include "constraints/model/geometry/spline_impl.h"

namespace {

using Snapshot = GeometrySnapshot;
using Geometry = KvConstrainedGeometry;

// Serves radii alone; points and directions are compared by their own `isEqualTo`.
constexpr double kRadiusTolerance = 1e-10;

// Null for geometry of another class.
template <class Kind>
typename Kind::Imp* impAs(const Geometry& geometry) {
  return impOf(Kind::cast(&geometry));
}

template <class Arc>
std::optional<Snapshot::Ends> endsOf(const Geometry& geometry) {
  const auto* const arc = impAs<Arc>(geometry);
  return arc ? std::optional(Snapshot::Ends{arc->startPoint(), arc->endPoint()}) : std::nullopt;
}

template <class Arc>
void restoreEnds(const std::optional<Snapshot::Ends>& ends, const Geometry& geometry) {
  // A full circle or ellipse was recorded without ends. Returning here also keeps the cast to the
  // arc class, which would give null for it, from being dereferenced.
  if (!ends) return;
  impAs<Arc>(geometry)->setStartPoint(ends->start);
  impAs<Arc>(geometry)->setEndPoint(ends->end);
}

bool isSame(const Snapshot::Point& a, const Snapshot::Point& b) { return a.position.isEqualTo(b.position); }

bool isSame(const Snapshot::Segment& a, const Snapshot::Segment& b) {
  return a.start.isEqualTo(b.start) && a.end.isEqualTo(b.end);
}

bool isSame(const Snapshot::Line& a, const Snapshot::Line& b) {
  return a.point.isEqualTo(b.point) && a.direction.isEqualTo(b.direction);
}

// An arc whose ends slid along an unchanged circle counts as the same, although `put` still writes
// its ends back.
bool isSame(const Snapshot::Circle& a, const Snapshot::Circle& b) {
  return a.center.isEqualTo(b.center) && !radiusDiffers(a.radius, b.radius);
}

bool isSame(const Snapshot::Ellipse& a, const Snapshot::Ellipse& b) {
  return a.center.isEqualTo(b.center) && a.majorAxis.isEqualTo(b.majorAxis) &&
         !radiusDiffers(a.majorRadius, b.majorRadius) && !radiusDiffers(a.minorRadius, b.minorRadius);
}

// Lists of different lengths compare as different, so a spline that gained or lost a control point
// counts as moved.
bool isSame(const Snapshot::Spline& a, const Snapshot::Spline& b) {
  return std::ranges::equal(a.controlPoints, b.controlPoints,
                            [](const KvGePoint3d& p, const KvGePoint3d& q) { return p.isEqualTo(q); });
}

void put(const Snapshot::Point& point, const Geometry& geometry) {
  impAs<KvConstrainedPoint>(geometry)->setPoint(point.position);
}

void put(const Snapshot::Segment& segment, const Geometry& geometry) {
  impAs<KvConstrainedBoundedLine>(geometry)->setStartAndEndPoints(segment.start, segment.end);
}

void put(const Snapshot::Line& line, const Geometry& geometry) {
  impAs<KvConstrainedLine>(geometry)->setPointOnLineAndDirection(line.point, line.direction);
}

void put(const Snapshot::Circle& circle, const Geometry& geometry) {
  impAs<KvConstrainedCircle>(geometry)->setCenterAndRadius(circle.center, circle.radius);
  restoreEnds<KvConstrainedArc>(circle.ends, geometry);
}

void put(const Snapshot::Ellipse& ellipse, const Geometry& geometry) {
  impAs<KvConstrainedEllipse>(geometry)->setEllipse(ellipse.center, ellipse.majorAxis, ellipse.majorRadius,
                                                    ellipse.minorRadius);
  restoreEnds<KvConstrainedBoundedEllipse>(ellipse.ends, geometry);
}

void put(const Snapshot::Spline& spline, const Geometry& geometry) {
  // The spline is put back through the points that stand for its control points, not through the
  // curve itself. An index without such a point is passed over.
  for (std::size_t index = 0; index < spline.controlPoints.size(); ++index) {
    if (auto* const point = impOf(definePointOf(geometry, static_cast<int>(index)))) {
      point->setPoint(spline.controlPoints[index]);
    }
  }
}

}  // namespace

bool radiusDiffers(double first, double second) { return !fuzzyEqual(first, second, kRadiusTolerance); }

KvConstrainedImplicitPoint* definePointOf(const KvConstrainedGeometry& spline, int index) {
  const KvConstrainedSplineImpl* const imp = impAs<KvConstrainedSpline>(spline);
  // The index is tested before the list is read, so a caller may pass one beyond the end and gets
  // null.
  if (!imp || !imp->definePointIds().isValidIndex(index)) return nullptr;
  return imp->groupNode<KvConstrainedImplicitPoint>(imp->definePointIds()[index]);
}

std::optional<GeometrySnapshot> GeometrySnapshot::of(KvConstrainedGeometry& geometry) {
  if (const auto* const point = impAs<KvConstrainedPoint>(geometry)) return Snapshot{&geometry, Point{point->point()}};
  // A ray fails this test and goes on to the line below, where a point and a direction describe
  // it. The segment has to be tried before the line for that reason.
  if (const auto* const segment = impAs<KvConstrainedBoundedLine>(geometry); segment && !segment->isRay()) {
    return Snapshot{&geometry, Segment{{segment->startPoint(), segment->endPoint()}}};
  }
  if (const auto* const line = impAs<KvConstrainedLine>(geometry)) {
    return Snapshot{&geometry, Line{line->pointOnLine(), line->direction()}};
  }
  if (const auto* const circle = impAs<KvConstrainedCircle>(geometry)) {
    // The same geometry is cast once more to the arc class, so a full circle gets no ends.
    return Snapshot{&geometry, Circle{circle->centerPoint(), circle->radius(), endsOf<KvConstrainedArc>(geometry)}};
  }
  if (const auto* const ellipse = impAs<KvConstrainedEllipse>(geometry)) {
    return Snapshot{&geometry, Ellipse{ellipse->centerPoint(), ellipse->direction(), ellipse->majorRadius(),
                                       ellipse->minorRadius(), endsOf<KvConstrainedBoundedEllipse>(geometry)}};
  }
  if (const auto* const spline = impAs<KvConstrainedSpline>(geometry)) {
    // Copies as many control points as there are define points, so that an index into the snapshot
    // is also an index for `definePointOf`.
    const KvGePoint3d* const first = spline->nurbSpline().controlPoints().begin();
    return Snapshot{&geometry, Spline{std::vector(first, first + spline->numOfDefinePoints())}};
  }
  return std::nullopt;
}

bool GeometrySnapshot::hasMoved() const {
  // Both `value` and `std::get` throw when the geometry no longer gives the recorded alternative,
  // for instance when a segment has become a ray.
  const Snapshot now = of(*geometry).value();
  return std::visit([&]<class Shape>(const Shape& then) { return !isSame(then, std::get<Shape>(now.shape)); }, shape);
}

void GeometrySnapshot::restore() const {
  std::visit([&](const auto& then) { put(then, *geometry); }, shape);
}
