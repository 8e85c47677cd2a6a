/*
 * Answers kind queries by climbing from an object's own kind through `parentOf` to the root. The
 * casts in `as` rely on it, so this table must match the class hierarchy.
 */
#include "geometry/entity3d.h"

namespace {

KvGe::EntityId parentOf(KvGe::EntityId kind) {
  using namespace KvGe;
  switch (kind) {
    case kLine3d:
    case kLineSeg3d:
    case kRay3d: return kLinearEnt3d;
    case kNurbCurve3d: return kSplineEnt3d;
    case kSplineEnt3d:
    case kCompositeCurve3d: return kPiecewiseCurve3d;
    case kCircArc3d:
    case kEllipArc3d: return kConicArc3d;
    case kLinearEnt3d:
    case kConicArc3d:
    case kPiecewiseCurve3d: return kCurve3d;
    case kPlane: return kPlanarEnt;
    case kPlanarEnt: return kSurface;
    default: return kEntity3d;
  }
}

}  // namespace

KvGeEntity3d::~KvGeEntity3d() = default;

bool KvGeEntity3d::isKindOf(KvGe::EntityId kind) const {
  // A `kNurbCurve3d` climbs through `kSplineEnt3d`, `kPiecewiseCurve3d` and `kCurve3d`; reaching
  // `kEntity3d` ends the loop.
  KvGe::EntityId ancestor = type();
  while (ancestor != kind && ancestor != KvGe::kEntity3d) ancestor = parentOf(ancestor);
  return ancestor == kind;
}
