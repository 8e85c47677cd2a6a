// Whether the host may reverse splines that are smoothly joined to arcs.

#include <algorithm>

#include "constraints/group/group_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/circle.h"
#include "constraints/model/geometry/spline_impl.h"
#include "solver/constraint_lookup.h"
#include "solver/data_provider.h"

namespace {

// Either both points are set or neither is, so a test of one of them is enough. The joint owns
// neither.
struct Joint {
  const KvConstrainedImplicitPoint* onArc = nullptr;
  const KvConstrainedImplicitPoint* onSpline = nullptr;
};

// The two points that a smooth join makes coincide; null when it has none.
Joint jointOf(const KvCompositeConstraint& smooth, const KvConstrainedSpline& spline) {
  KvArray<KvGeomConstraint*> members;
  smooth.getOwnedConstraints(members);
  for (const KvGeomConstraint* const member : members) {
    const KvArray<KvConstrainedGeometry*> points = geometriesOf(*member);
    if (!KvPointCoincidenceConstraint::cast(member) || points.length() != 2) continue;
    const auto* const first = KvConstrainedImplicitPoint::cast(points[0]);
    const auto* const second = KvConstrainedImplicitPoint::cast(points[1]);
    // A coincidence may name its points in either order, so the curve of the first one decides
    // which point is on the spline.
    if (first && second)
      return first->constrainedCurveId() == spline.nodeId() ? Joint{second, first} : Joint{first, second};
  }
  return {};
}

// Reversing brings the spline's other end to the joint, where it has to bend the way the arc does.
bool otherEndFits(const KvConstrainedSpline& spline, const KvConstrainedCircle& arc, const Joint& joint) {
  const KvGeNurbCurve3d& curve = impOf(spline)->nurbSpline();
  const int last = curve.numControlPoints() - 1;
  // With fewer than two control points the spline has no direction at its end, and nothing speaks
  // against the reversal.
  if (last < 1) return true;
  const bool isJoinedAtStart = joint.onSpline->pointIndex() == 0;
  const KvGePoint3d end = curve.controlPointAt(isJoinedAtStart ? last : 0);
  // Of ten control points, a spline joined at its start gives 9 as the end and 8 as the one before
  // it; joined at its end, it gives 0 and 1.
  const KvGePoint3d beforeEnd = curve.controlPointAt(isJoinedAtStart ? last - 1 : 1);
  // From (0,0) to (1,0) with the center at (1,2), the product of (1,0) and (0,2) has z = 2, so the
  // center is on the left. A center straight ahead gives 0 and counts as left too.
  const bool isCenterOnLeft = (end - beforeEnd).crossProduct(arc.centerPoint() - end).z >= 0;
  // Going round a center on the left is a counter-clockwise turn, which does not fit a joint at
  // the arc's end; with the center on the right, the arc's start is what does not fit.
  return joint.onArc->pointType() != (isCenterOnLeft ? KvDb::kEndImplicit : KvDb::kStartImplicit);
}

bool survivesReversal(const KvGeomConstraint& constraint, const KvConstrainedSpline& spline,
                      const KvDbObjectIdArray& reversedIds) {
  // Only equal curvature can speak against the reversal, and only if it belongs to a composite
  // constraint and joins the spline to an arc that is not itself being reversed.
  if (!KvEqualCurvatureConstraint::cast(&constraint)) return true;
  const auto* const arc = KvConstrainedCircle::cast(SdConsFunction_getOtherGeometry(&spline, &constraint));
  const KvCompositeConstraint* const smooth = constraint.getOwningCompositeConstraint();
  if (!arc || !smooth || reversedIds.contains(boundEntityOf(*arc))) return true;
  const Joint joint = jointOf(*smooth, spline);
  return !joint.onArc || otherEndFits(spline, *arc, joint);
}

}  // namespace

bool KvDbConstraintDataProviderSd::checkConstraintForReverseCmd(KvDbObjectIdArray entityIds) const {
  if (entityIds.isEmpty()) return true;
  // The first entity stands for all of them: its group is the one whose splines are searched.
  const auto group = openTyped<KvDbAssoc2dConstraintGroup>(getAssocCons2DGroup(entityIds.first()));
  if (!group) return true;
  return std::ranges::all_of(impOf(*group).nodeMap().all<KvConstrainedSpline>(), [&](const auto* spline) {
    if (!entityIds.contains(boundEntityOf(*spline))) return true;
    return std::ranges::all_of(constraintsOf(*spline), [&](const KvGeomConstraint* constraint) {
      return survivesReversal(*constraint, *spline, entityIds);
    });
  });
}
