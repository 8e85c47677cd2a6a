/*
 * Stands between the application's callback table and the solver's shapes. Reading turns a node
 * into a kind and a shape, with directions brought to unit length. Writing reads the node again
 * and sends only the difference, as a rigid motion and new radii. The kind decides which callbacks
 * shape and move use, so callers must pass the one that geometryKind gave. The table is the only
 * state; nothing about a node is kept.
 */
#include "solver2d/table/application.h"

#include <limits>

namespace solver2d {
namespace {

using enum GeometryKind;

// The margin grows with the length of a: about 4.4e-13 for a position 1000 from the origin. At the
// origin it is 0, so any difference counts.
bool differsBeyondRounding(Vec2 a, Vec2 b) {
  return length(a - b) > 2 * std::numeric_limits<double>::epsilon() * length(a);
}

DcmTransform rigidMotion(const Shape& from, const Shape& to) {
  // The dot and cross products of unit directions are the cosine and sine of the turn: from (1, 0)
  // to (0, 1) they are 0 and 1, a quarter to the left. Equal directions skip this, so that a plain
  // shift carries exactly 1 and 0.
  const auto [cosine, sine] = from.direction == to.direction
                                  ? Vec2{1, 0}
                                  : unit(Vec2{dot(from.direction, to.direction), cross(from.direction, to.direction)});
  // The turn is about the origin, so the shift makes up for where it takes the position: (2, 0)
  // turned a quarter left is (0, 2), and a goal of (5, 5) leaves a shift of (5, 3).
  const Vec2 shift = to.position - (cosine * from.position + sine * leftOf(from.position));
  return {cosine, -sine, shift.x, sine, cosine, shift.y, 0, 0, 1};
}

}  // namespace

ConstraintKind constraintKindOf(int typeCode) {
  switch (typeCode) {
    case kDcmConcentric: return ConstraintKind::kConcentric;
    case kDcmParallel: return ConstraintKind::kParallel;
    case kDcmPerpendicular: return ConstraintKind::kPerpendicular;
    case kDcmCoincident: return ConstraintKind::kCoincident;
    case kDcmTangent: return ConstraintKind::kTangent;
    case kDcmSymmetric: return ConstraintKind::kSymmetric;
    case kDcmEqualRadius: return ConstraintKind::kEqualRadius;
    case kDcmEqualDistance: return ConstraintKind::kEqualDistance;
    case kDcmMidPoint: return ConstraintKind::kEquidistant;
    case kDcmNormal: return ConstraintKind::kNormal;
    case kDcmEqualCurvature: return ConstraintKind::kEqualCurvature;
    default: return ConstraintKind::kUnknown;
  }
}

Shape transformed(const Shape& shape, const DcmTransform& transform) {
  if (transform == kDcmIdentityTransform) return shape;
  // Directions go through this too, so the shift is added to the position alone.
  const auto turned = [&m = transform](Vec2 v) { return Vec2{m[0] * v.x + m[1] * v.y, m[3] * v.x + m[4] * v.y}; };
  Shape result = shape;
  result.position = turned(shape.position) + Vec2{transform[2], transform[5]};
  result.direction = unit(turned(shape.direction));
  return result;
}

GeometryKind Application::geometryKind(void* geometry) const {
  if (!m_callbacks.get(kDcmGetNodeKind)) return kOther;
  switch (call(kDcmGetNodeKind, geometry)) {
    case kDcmPoint: return kPoint;
    case kDcmLine: return kLine;
    case kDcmCircle: return kCircle;
    case kDcmEllipse: return kEllipse;
    case kDcmSpline: return kSpline;
    default: return kOther;
  }
}

Shape Application::shape(void* geometry, GeometryKind kind) const {
  switch (kind) {
    case kPoint: return {vector(kDcmGetPointPosition, geometry)};
    case kLine: return {vector(kDcmGetLinePoint, geometry), unit(vector(kDcmGetLineDirection, geometry))};
    case kCircle:
      return {.position = vector(kDcmGetCircleCenter, geometry), .radius = call(kDcmGetCircleRadius, geometry)};
    case kEllipse:
      return {vector(kDcmGetEllipseCenter, geometry), unit(vector(kDcmGetEllipseMajorAxis, geometry)),
              call(kDcmGetEllipseMajorRadius, geometry), call(kDcmGetEllipseMinorRadius, geometry)};
    default: return {};
  }
}

ConstraintKind Application::constraintKind(void* constraint) const {
  return constraintKindOf(call(kDcmGetConstraintType, constraint));
}

JoinSense Application::joinSense(void* constraint) const {
  if (!m_callbacks.get(kDcmGetSplineEndMatch)) return JoinSense::kUnknown;
  // Where the end of one curve meets the start of the other, both run through the join the same
  // way; at like ends they run against each other.
  switch (call(kDcmGetSplineEndMatch, constraint, nullptr, nullptr, nullptr)) {
    case kDcmUnlikeEnds: return JoinSense::kSame;
    case kDcmLikeEnds: return JoinSense::kOpposite;
    default: return JoinSense::kUnknown;
  }
}

std::optional<double> Application::parameter(void* constraint, void* geometry, bool isKnownToExist) const {
  double value = 0;
  const auto find = m_callbacks.get(kDcmFindHelpParameterValue);
  if (find && find(constraint, geometry, &value) == kDcmParameterWritten) return value;
  if (!isKnownToExist) return std::nullopt;
  // Reached when the first callback is empty or has written nothing. If this entry is empty too,
  // the answer is 0 and not none.
  return call(kDcmGetHelpParameterValue, constraint, geometry, nullptr, nullptr);
}

void Application::move(void* geometry, GeometryKind kind, const Shape& goal) const {
  // Read anew, since earlier moves may have carried this geometry along.
  const Shape present = shape(geometry, kind);
  if (differsBeyondRounding(present.position, goal.position) ||
      differsBeyondRounding(present.direction, goal.direction)) {
    const DcmTransform motion = rigidMotion(present, goal);
    call(kDcmApplyTransform, &motion, geometry);
  }
  if (present.radius != goal.radius) {
    call(kind == kCircle ? kDcmSetCircleRadius : kDcmSetEllipseMajorRadius, goal.radius, geometry);
  }
  if (present.minorRadius != goal.minorRadius) call(kDcmSetEllipseMinorRadius, goal.minorRadius, geometry);
}

Vec2 Application::vector(DcmCallback<void(double*, void*)> callback, void* geometry) const {
  std::array<double, 2> xy{};
  call(callback, xy.data(), geometry);
  return {xy[0], xy[1]};
}

}  // namespace solver2d
