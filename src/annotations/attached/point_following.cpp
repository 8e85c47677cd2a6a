// How the definition points of an annotation follow their geometry.

#include <algorithm>
#include <vector>

#include "annotations/attached/annotation_body_impl.h"
#include "annotations/attached/references.h"
#include "annotations/lookups.h"
#include "assoc/action.h"
#include "database/geom_ref.h"
#include "database/ownership.h"
#include "dependencies/geom_dependency.h"
#include "dependencies/params/compound_param.h"
#include "dependencies/params/edge_param_impl.h"
#include "dependencies/params/vertex_param.h"
#include "filing/curve_io.h"
#include "geometry/arc3d.h"
#include "geometry/line3d.h"

namespace {

constexpr double kNoCurveParam = -1;

void snap(KvDbAssocOsnapPointRefActionParam& reference, KvDb::OsnapMode mode, double curveParam) {
  reference.setOsnapMode(mode);
  reference.setParam(curveParam);
}

// Notes in the reference where the point lies on `before`, and answers that place on `now`.
KvGePoint3d followSegment(KvDbAssocOsnapPointRefActionParam& reference, const KvGeLineSeg3d& before,
                          const KvGeLineSeg3d& now, const KvGePoint3d& point) {
  if (before.startPoint().isEqualTo(before.endPoint())) return point;
  const double fraction = point.distanceTo(before.startPoint()) / before.vector().length();
  if (point.isEqualTo(before.startPoint())) {
    snap(reference, KvDb::kOsModeStart, 0);
  } else if (point.isEqualTo(before.endPoint())) {
    snap(reference, KvDb::kOsModeEnd, 1);
  } else {
    snap(reference, KvDb::kOsModeNear, fraction);
  }
  return now.evalPoint(fraction);
}

// The centre stays the centre; any other point goes to where the arc is seen in its direction.
KvGePoint3d followArc(const KvGeCircArc3d& before, const KvGeCircArc3d& now, const KvGePoint3d& point) {
  if (point.isEqualTo(before.center()) || point.isEqualTo(now.center())) return now.center();
  const KvGePoint3dArray crossings = now.intersectWith(KvGeRay3d(now.center(), (point - now.center()).normal()));
  return crossings.isEmpty() ? point : crossings.first();
}

void followVertex(KvDbAssocOsnapPointRefActionParam& reference, KvDbAssocVertexActionParam& vertex,
                  const KvGePoint3d& point) {
  snap(reference, KvDb::kOsModeEnd, kNoCurveParam);
  vertex.setVertexRef(KvDbVertexRef(point), /*isReadDependency=*/false, /*isWriteDependency=*/false);
}

bool isFollowed(const KvGeCurve3d& curve) { return curve.as<KvGeLineSeg3d>() || curve.as<KvGeCircArc3d>(); }

}  // namespace

Kvsys::ErrorStatus KvDbImpAssocAnnotationActionBody::updateReferencedPoints(KvDbObjectId actionId,
                                                                            KvGePoint3d* newPoints,
                                                                            const KvGePoint3d* oldPoints, int count) {
  const auto action = open<KvDbAssocAction>(actionId, kForWrite);
  if (!action) return Kvsys::eNullObject;
  const KvDbObjectIdArray paramIds = action->ownedParams();
  if (paramIds.length() < count) return Kvsys::eMissingObject;

  // All curves come first: a reference that took its new curve while its point stayed would have lost the edit.
  std::vector<std::unique_ptr<KvGeCurve3d>> curves(count);
  for (int i = 0; i < count; ++i) {
    newPoints[i] = oldPoints[i];
    KV_RETURN_IF_FAILED(getGeomDependencyVertex(curves[i], newPoints[i], i, *action));
  }
  // A curve beyond the numbers cannot be kept in the edge parameters: nothing is written, and the action fails.
  for (const auto& curve : curves) {
    if (curve && !kvgeMayBeFiled(*curve)) return Kvsys::eInvalidInput;
  }
  // A point that cannot follow its kind of curve does not hold up the others.
  for (int i = 0; i < count; ++i) reattachPointReference(*curves[i], paramIds[i], newPoints[i], oldPoints[i], actionId);
  // A point beyond the numbers cannot be drawn: the annotation stays where it was, and its action fails.
  const bool areFinite =
      std::all_of(newPoints, newPoints + count, [](const KvGePoint3d& point) { return point.isFinite(); });
  return areFinite ? Kvsys::eOk : Kvsys::eInvalidInput;
}

void KvDbImpAssocAnnotationActionBody::failBeyondTheNumbers(KvDbAssocAction& action, Kvsys::ErrorStatus status) {
  if (status == Kvsys::eInvalidInput) action.setStatus(kFailedToEvaluateAssocStatus);
}

Kvsys::ErrorStatus KvDbImpAssocAnnotationActionBody::getGeomDependencyVertex(std::unique_ptr<KvGeCurve3d>& curve,
                                                                             KvGePoint3d& point, int index,
                                                                             const KvDbAssocAction& action) {
  const auto dependency = openNthGeomDependency(action, kForRead, index == 0 ? 0 : 1);
  return dependency ? getReferencedGeometry(*dependency, curve, point) : Kvsys::eMissingObject;
}

Kvsys::ErrorStatus KvDbImpAssocAnnotationActionBody::reattachPointReference(const KvGeCurve3d& curve,
                                                                            KvDbObjectId paramId, KvGePoint3d& newPoint,
                                                                            const KvGePoint3d& oldPoint,
                                                                            KvDbObjectId actionId) {
  const auto reference = open<KvDbAssocOsnapPointRefActionParam>(paramId, kForWrite);
  if (!reference) return Kvsys::eOk;

  const KvDbObjectId childId = reference->paramAtIndex(0);
  // A child that the action stands below stays where it is: owned by the action, it would own itself through it.
  const auto takeOver = [&](KvDbObject& child) {
    if (!kvdbIsOwnedBy(actionId, childId)) child.setOwnerId(actionId);
  };
  if (const auto vertex = open<KvDbAssocVertexActionParam>(childId, kForWrite)) {
    takeOver(*vertex);
    followVertex(*reference, *vertex, newPoint);
    return Kvsys::eOk;
  }
  newPoint = oldPoint;
  const auto edge = open<KvDbAssocEdgeActionParam>(childId, kForWrite);
  if (!edge) return Kvsys::eOk;
  takeOver(*edge);
  return followEdge(*reference, *edge, curve, newPoint, actionId);
}

Kvsys::ErrorStatus KvDbImpAssocAnnotationActionBody::followEdge(KvDbAssocOsnapPointRefActionParam& reference,
                                                                KvDbAssocEdgeActionParam& edge,
                                                                const KvGeCurve3d& curve, KvGePoint3d& point,
                                                                KvDbObjectId actionId) {
  KvDbEdgeRef ref = edge.imp().edgeRef();
  const bool remembersCurve = ref.curve() != nullptr;
  if (!remembersCurve) {
    if (!isFollowed(curve)) return curve.as<KvGeLine3d>() ? Kvsys::eOk : Kvsys::eUnsupportedKind;
    ref.setCurve(&curve);
    if (const auto secondEdge = open<KvDbAssocEdgeActionParam>(reference.paramAtIndex(1), kForWrite)) {
      updateEdgeRefCurve(*secondEdge, curve, actionId, ref);
    }
  }

  const KvGeCurve3d& before = *ref.curve();
  if (const auto* const segment = curve.as<KvGeLineSeg3d>(); segment && before.as<KvGeLineSeg3d>()) {
    // An annotation that was moved along with its geometry is in its place already.
    const bool hasMovedAlong = !before.isOn(point) && segment->isOn(point);
    const KvGePoint3d followed =
        followSegment(reference, hasMovedAlong ? *segment : *before.as<KvGeLineSeg3d>(), *segment, point);
    if (remembersCurve) point = followed;
  } else if (curve.as<KvGeCircArc3d>() && before.as<KvGeCircArc3d>() && reference.paramCount() == 1) {
    point = followArc(*before.as<KvGeCircArc3d>(), *curve.as<KvGeCircArc3d>(), point);
  }
  return updateEdgeRefCurve(edge, curve, actionId, ref);
}

Kvsys::ErrorStatus KvDbImpAssocAnnotationActionBody::updateEdgeRefCurve(KvDbAssocEdgeActionParam& param,
                                                                        const KvGeCurve3d& curve, KvDbObjectId actionId,
                                                                        KvDbEdgeRef& ref) {
  if (!ref.curve()) return Kvsys::eNotApplicable;
  const bool isSupported = canBeRemembered(*ref.curve());
  if (auto* const arc = ref.curve()->as<KvGeCircArc3d>(); arc && curve.as<KvGeCircArc3d>()) {
    arc->setCenter(curve.as<KvGeCircArc3d>()->center());
    arc->setRadius(curve.as<KvGeCircArc3d>()->radius());
  } else if (isFollowed(*ref.curve()) && isFollowed(curve)) {
    // Also when a polyline's segment has turned from straight to round, or back.
    ref.setCurve(&curve);
  }
  param.imp().setEdgeRef(ref, /*isRead=*/false, /*isWrite=*/false, /*order=*/0, actionId);
  return isSupported ? Kvsys::eOk : Kvsys::eUnsupportedKind;
}
