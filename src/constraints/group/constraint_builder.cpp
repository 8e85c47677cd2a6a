/*
 * Turns a constraint type and its geometries into linked nodes of the group. build checks how many
 * geometries there are and hands them to a helper, which checks their kinds and looks for a
 * duplicate before it adds a node and connects it. Horizontal and vertical constraints refer to
 * datum lines that are shared by direction, while G2 smoothness is a composite over a coincidence,
 * a tangency and an equal curvature. The G2 path is the one that can add nodes and still return
 * null; the others refuse before their first add.
 */
#include "constraints/group/constraint_builder.h"

#include "constraints/group/links.h"
#include "constraints/model/constraint_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/circle.h"
#include "constraints/model/geometry/ellipse.h"
#include "constraints/model/geometry/line_impl.h"
#include "constraints/model/geometry/point.h"
#include "constraints/model/geometry/spline.h"
#include "constraints/model/help_parameter_impl.h"
#include "geometry/ex_interface.h"

namespace {

using Type = KvGeomConstraint::GeomConstraintType;

template <class... Kinds>
bool is(const KvConstrainedGeometry& geometry) {
  return (Kinds::cast(&geometry) || ...);
}

// Each geometry may match a different kind of the list, so both<Line, Circle> accepts a line with
// a circle as well as two lines.
template <class... Kinds>
bool both(const KvConstrainedGeometry& first, const KvConstrainedGeometry& second) {
  return is<Kinds...>(first) && is<Kinds...>(second);
}

template <class One, class Other>
bool oneOfEach(const KvConstrainedGeometry& first, const KvConstrainedGeometry& second) {
  return (is<One>(first) && is<Other>(second)) || (is<Other>(first) && is<One>(second));
}

// At least one of the two must be something other than a line, as two lines have no tangency.
// Splines are not accepted here; they become tangent at their ends, through g2Smooth.
bool canTouch(const KvConstrainedGeometry& first, const KvConstrainedGeometry& second) {
  return both<KvConstrainedLine, KvConstrainedCircle, KvConstrainedEllipse>(first, second) &&
         !both<KvConstrainedLine>(first, second);
}

// The class of one must be that of the other or a base of it, so a general kind pairs with its own
// specialisation in either order. Two different classes that merely share a base are refused.
bool canMirrorEachOther(const KvConstrainedGeometry& first, const KvConstrainedGeometry& second) {
  if (is<KvConstrainedSpline>(first) || is<KvConstrainedSpline>(second)) return false;
  return first.isKindOf(second.isA()) || second.isKindOf(first.isA());
}

// kNoNodeId unless both are implicit points of one curve.
KvNodeId sharedCurveId(const KvConstrainedGeometry& first, const KvConstrainedGeometry& second) {
  const auto* const one = KvConstrainedImplicitPoint::cast(&first);
  const auto* const other = KvConstrainedImplicitPoint::cast(&second);
  return one && other && one->constrainedCurveId() == other->constrainedCurveId() ? one->constrainedCurveId()
                                                                                  : kNoNodeId;
}

}  // namespace

// Null directions stand for the plane's own X and Y axes. With a matrix, horizontal takes its X
// axis and vertical its Y axis, each brought into the work plane first. A type that no case here
// or in between handles ends as null.
KvGeomConstraint* GeometricConstraintBuilder::build(Type type, Geometries geometries, const KvGeMatrix3d* directions) {
  const KvGeVector3d& x = KvGeVector3d::kXAxis;
  const KvGeVector3d& y = KvGeVector3d::kYAxis;
  switch (type) {
    case Type::kHorizontal:
      return directed<KvHorizontalConstraint>(geometries, directions ? inPlane(directions->xAxis(), x) : x);
    case Type::kVertical:
      return directed<KvVerticalConstraint>(geometries, directions ? inPlane(directions->yAxis(), y) : y);
    case Type::kFixed: return geometries.size() == 1 ? fixed(*geometries[0]) : nullptr;
    case Type::kSymmetric:
      return geometries.size() == 3 ? symmetry(*geometries[0], *geometries[1], *geometries[2]) : nullptr;
    default:
      if (geometries.size() != 2 || geometries[0] == geometries[1]) return nullptr;
      return between(type, *geometries[0], *geometries[1]);
  }
}

KvGeomConstraint* GeometricConstraintBuilder::between(Type type, Geometry& a, Geometry& b) {
  using Circle = KvConstrainedCircle;
  using Line = KvConstrainedLine;
  switch (type) {
    case Type::kParallel: return both<Line>(a, b) ? once<KvParallelConstraint>(a, b) : nullptr;
    case Type::kPerpendicular: return both<Line>(a, b) ? once<KvPerpendicularConstraint>(a, b) : nullptr;
    case Type::kNormal: return oneOfEach<Line, Circle>(a, b) ? once<KvNormalConstraint>(a, b) : nullptr;
    case Type::kColinear: return both<Line>(a, b) ? once<KvColinearConstraint>(a, b) : nullptr;
    case Type::kCoincident: return coincidence(a, b);
    case Type::kConcentric:
      return both<Circle, KvConstrainedEllipse>(a, b) ? once<KvConcentricConstraint>(a, b) : nullptr;
    case Type::kTangent: return canTouch(a, b) ? once<KvTangentConstraint>(a, b) : nullptr;
    case Type::kEqualRadius: return both<Circle>(a, b) ? once<KvEqualRadiusConstraint>(a, b) : nullptr;
    case Type::kEqualLength:
      return both<KvConstrainedBoundedLine>(a, b) ? once<KvEqualLengthConstraint>(a, b) : nullptr;
    case Type::kG2Smooth: return g2Smooth(a, b);
    default: return nullptr;
  }
}

// The search comes before add, so a refused duplicate leaves no node behind.
template <class Constraint>
Constraint* GeometricConstraintBuilder::once(Geometry& first, Geometry& second) {
  if (findCommonConstraint(first, second, Constraint::desc())) return nullptr;
  auto& constraint = add<Constraint>();
  connectConstraint(first, second, constraint);
  return &constraint;
}

KvGeomConstraint* GeometricConstraintBuilder::coincidence(Geometry& first, Geometry& second) {
  if (!is<KvConstrainedPoint>(first) && !is<KvConstrainedPoint>(second)) return nullptr;
  // Two points of the same curve, such as both ends of one line, would pull that curve's own
  // points together.
  if (sharedCurveId(first, second) != kNoNodeId) return nullptr;
  if (oneOfEach<KvConstrainedPoint, KvConstrainedCurve>(first, second)) {
    return once<KvPointCurveConstraint>(first, second);
  }
  return once<KvPointCoincidenceConstraint>(first, second);
}

KvGeomConstraint* GeometricConstraintBuilder::symmetry(Geometry& first, Geometry& second, Geometry& line) {
  if (!is<KvConstrainedLine>(line) || !canMirrorEachOther(first, second)) return nullptr;
  KvArray<KvGeomConstraint*> common;
  first.getCommonConstraints(&second, common);
  // The same pair may be symmetric about several lines, so a common constraint counts as a
  // duplicate only if it is connected to this line too.
  common.removeIf(
      [&](const KvGeomConstraint* other) { return !impOf(*other)->connectedNodeIds().contains(line.nodeId()); });
  if (findConstraintOfClass(common, KvSymmetricConstraint::desc())) return nullptr;

  auto& constraint = add<KvSymmetricConstraint>();
  connectConstraint(first, second, constraint);
  connectNodes(line, constraint);
  return &constraint;
}

KvGeomConstraint* GeometricConstraintBuilder::fixed(Geometry& geometry) {
  if (findConnectedConstraint(geometry, KvFixedConstraint::desc())) return nullptr;
  auto& constraint = add<KvFixedConstraint>();
  connectNodes(geometry, constraint);
  return &constraint;
}

// G2 smoothness

KvGeomConstraint* GeometricConstraintBuilder::g2Smooth(Geometry& first, Geometry& second) {
  // An existing coincidence is taken over. Asking coincidence for a second one would give null,
  // since it refuses duplicates, and the smoothness would fail.
  KvGeomConstraint* joint = findCommonConstraint(first, second, KvPointCoincidenceConstraint::desc());
  if (!joint) joint = coincidence(first, second);
  // A constraint has one owning composite at most. This also stops a second smoothness on the same
  // two points, because the first one already owns their coincidence.
  if (!joint || joint->getOwningCompositeConstraint()) return nullptr;

  // The joint may also be a point on a curve or involve a free point, but tangency and curvature
  // need the curve behind each of the two points.
  const auto* const firstEnd = KvConstrainedImplicitPoint::cast(&first);
  const auto* const secondEnd = KvConstrainedImplicitPoint::cast(&second);
  if (!firstEnd || !secondEnd) return nullptr;
  KvGeomConstraint* const tangency = atEnds<KvTangentConstraint>(*firstEnd, *secondEnd);
  if (!tangency) return nullptr;
  // This needs no null check: atEnds applies the same conditions to both constraint classes and
  // looks for no duplicate, so it accepts here what it has just accepted for the tangency.
  KvGeomConstraint* const curvature = atEnds<KvEqualCurvatureConstraint>(*firstEnd, *secondEnd);

  auto& smooth = add<KvG2SmoothConstraint>();
  for (KvGeomConstraint* const member : {joint, tangency, curvature}) impOf(smooth)->addOwnedConstraint(*member);
  return &smooth;
}

// Between the curves of two points, of which one at least is the end of a spline. Every such constraint has parameters
// of its own, so a spline may have several with one curve.
template <class Constraint>
Constraint* GeometricConstraintBuilder::atEnds(const KvConstrainedImplicitPoint& first,
                                               const KvConstrainedImplicitPoint& second) {
  auto* const firstCurve = m_group.node<Geometry>(first.constrainedCurveId());
  auto* const secondCurve = m_group.node<Geometry>(second.constrainedCurveId());
  if (!firstCurve || !secondCurve || firstCurve == secondCurve) return nullptr;

  // Null for a side that is not a spline's defining point. The parameters are new nodes on each
  // call, so the tangency and the curvature do not share them.
  KvHelpParameter* const onFirst = splineEndParameter(first);
  KvHelpParameter* const onSecond = splineEndParameter(second);
  const auto hasEnds = is<KvConstrainedArc, KvConstrainedBoundedEllipse, KvConstrainedBoundedLine>;
  if (!onFirst && !onSecond) return nullptr;
  // A side without a spline parameter must be a curve that has ends of its own. A spline can thus
  // meet a bounded line or an arc, but not a full circle.
  if ((!onFirst && !hasEnds(*firstCurve)) || (!onSecond && !hasEnds(*secondCurve))) return nullptr;

  auto& constraint = add<Constraint>();
  // The members stop being implied here, while the composite is returned still implied, as build
  // promises.
  constraint.setIsImplied(false);
  connectConstraintWithHelpParameters(*firstCurve, *secondCurve, constraint, onFirst, onSecond);
  return &constraint;
}

KvHelpParameter* GeometricConstraintBuilder::splineEndParameter(const KvConstrainedImplicitPoint& point) {
  const auto* const spline = m_group.node<KvConstrainedSpline>(point.constrainedCurveId());
  if (!spline || point.pointType() != KvDb::kDefineImplicit) return nullptr;
  const KvGeNurbCurve3d curve = spline->nurbSpline();
  auto& parameter = add<KvHelpParameter>();
  // Index 0 gives the start of the parameter range and any other index its end: on a spline that
  // runs from 0 to 5, index 0 gives 0 and index 3 gives 5.
  impOf(parameter)->setValue(point.pointIndex() == 0 ? curve.startParam() : curve.endParam());
  return &parameter;
}

// Horizontal and vertical

template <class Constraint>
Constraint* GeometricConstraintBuilder::directed(Geometries geometries, const KvGeVector3d& direction) {
  // One line or two points are accepted. With one line, first and last below are the same
  // geometry.
  const bool isOnLine = geometries.size() == 1 && is<KvConstrainedLine>(*geometries[0]);
  const bool isOnPoints = geometries.size() == 2 && both<KvConstrainedPoint>(*geometries[0], *geometries[1]);
  if (!isOnLine && !isOnPoints) return nullptr;
  Geometry& first = *geometries.front();
  Geometry& last = *geometries.back();
  const KvRxClass* const kind = Constraint::desc();
  // A line may have one such constraint at all, but a point may have several with different
  // partners, so for points the constraint must be common to both.
  if (isOnLine ? findConnectedConstraint(first, kind) : findCommonConstraint(first, last, kind)) return nullptr;

  // No refusal follows from here on, so nodes may now be added.
  const KvNodeId datumLineId = datumLineFor(direction).nodeId();
  // The ends of one bounded line already have a line between them to carry the direction. Other
  // pairs get a construction line for it.
  if (isOnPoints && !areOnOneBoundedLine(first, last)) addConstructionLine(first, last, direction);
  auto& constraint = add<Constraint>();
  impOf(constraint)->setDatumLineId(datumLineId);
  for (Geometry* const geometry : geometries) connectNodes(*geometry, constraint);
  return &constraint;
}

// Rounding must not multiply the datum lines, so whatever runs along the default gives exactly that.
KvGeVector3d GeometricConstraintBuilder::inPlane(const KvGeVector3d& axis, const KvGeVector3d& defaultDirection) const {
  // The result is normalised because datumLineFor compares whole vectors, length included.
  const KvGeVector3d direction = (GeExInterface::worldToPlane(m_group.workPlane()) * axis).normal();
  return direction.isParallelTo(defaultDirection) ? defaultDirection : direction;
}

KvConstrainedDatumLine& GeometricConstraintBuilder::datumLineFor(const KvGeVector3d& direction) {
  // The class must match exactly, which keeps derived kinds of datum line from being shared. The
  // comparison includes the sense, so a direction and its opposite have separate lines.
  for (KvConstrainedDatumLine* const line : m_group.nodeMap().datumLines()) {
    if (line->isA() == KvConstrainedDatumLine::desc() && line->direction().isEqualTo(direction)) return *line;
  }
  auto& line = add<KvConstrainedDatumLine>();
  // The search above looks at the direction alone, so the position is free and the origin serves
  // all constraints along it.
  impOf(line)->setPointAndDirection(KvGePoint3d::kOrigin, direction);
  return line;
}

bool GeometricConstraintBuilder::areOnOneBoundedLine(const Geometry& first, const Geometry& second) const {
  return m_group.node<KvConstrainedBoundedLine>(sharedCurveId(first, second)) != nullptr;
}

void GeometricConstraintBuilder::addConstructionLine(Geometry& first, Geometry& second, const KvGeVector3d& direction) {
  auto& line = add<KvConstrained2PointsConstructionLine>();
  impOf(line)->setDirection(direction);
  // Both ties stay implied. DeletionCascade relies on that flag to remove the construction line as
  // soon as it loses one of its points.
  connectConstraint(first, line, add<KvPointCurveConstraint>());
  connectConstraint(second, line, add<KvPointCurveConstraint>());
}
