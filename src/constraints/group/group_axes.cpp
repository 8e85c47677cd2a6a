// Ties the axis of an ellipse or a text to its owner. The ties are implied and inactive: they record what the entity
// guarantees by itself.

#include "constraints/group/axis_ends.h"
#include "constraints/group/group_impl.h"
#include "constraints/group/links.h"
#include "constraints/group/text_alignment.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/point.h"
#include "constraints/model/help_parameter_impl.h"
#include "entities/ellipse.h"
#include "entities/mtext.h"
#include "entities/text.h"
#include "subent/subent_index.h"

namespace {

using GroupImp = KvDbImpAssoc2dConstraintGroup;

// The sub-entity that owns the axes of this entity; null when it has none.
KvDbSubentId axisOwnerIn(KvDbObjectId entityId) {
  const auto entity = open(entityId);
  if (KvDbEllipse::cast(entity.get())) return kOnlyEdge;
  // A text is held by the point it is placed at. Any other kind of entity gets the null id, which
  // addAxisOwnerGeometry turns into eNullObject.
  return KvDbText::cast(entity.get()) || KvDbMText::cast(entity.get()) ? kPositionVertex : kNullSubentId;
}

// The implicit points at the two ends of one axis. An end stays null when no constraint of the
// axis leads to it, and linkAxisToOwnerGeometry goes no further unless both are there.
struct AxisEnds {
  KvConstrainedImplicitPoint* start = nullptr;
  KvConstrainedImplicitPoint* end = nullptr;
};

// Deactivates the constraints of the axis, and answers the ends that they lead to.
AxisEnds releaseEnds(const KvConstrainedGeometry& axis) {
  // The ends are reached through the constraints because addImplicitPoint ties the start and the
  // end of a bounded line to it with a KvPointCurveConstraint each. So this needs an axis whose
  // implicit points have been made.
  AxisEnds ends;
  KvArray<KvGeomConstraint*> constraints;
  axis.getConnectedConstraints(constraints);
  for (KvGeomConstraint* const constraint : constraints) {
    KvArray<KvConstrainedGeometry*> geometries;
    // A constraint whose geometries cannot be read is passed over whole, so it also keeps its
    // state.
    if (constraint->getConnectedGeometries(geometries) != Kvsys::eOk) continue;
    for (KvConstrainedGeometry* const geometry : geometries) {
      auto* const point = KvConstrainedImplicitPoint::cast(geometry);
      if (point && point->pointType() == KvDb::kStartImplicit) ends.start = point;
      if (point && point->pointType() == KvDb::kEndImplicit) ends.end = point;
    }
    constraint->deactivate();
  }
  return ends;
}

void tieAxisEndToEllipse(GroupImp& group, KvConstrainedGeometry& ellipse, KvConstrainedGeometry& point,
                         double parameterOnEllipse, KvDbObjectId groupId) {
  // A tie that is already there is kept, so linking the same end again adds neither a second tie
  // nor a second help parameter.
  if (findCommonConstraint(ellipse, point, KvPointCurveConstraint::desc())) return;
  auto& tie = group.addNew<KvPointCurveConstraint>(groupId);
  auto& parameter = group.addNew<KvHelpParameter>(groupId);
  impOf(parameter)->setHelpFlag();
  impOf(parameter)->setValue(parameterOnEllipse);
  connectConstraintWithHelpParameters(ellipse, point, tie, &parameter, nullptr);
  tie.deactivate();
}

// Null until both axes are bound.
KvConstrainedGeometry* findOtherAxis(const std::vector<KvConstrainedGeometry*>& candidates,
                                     const KvDbFullSubentPath& path, const KvConstrainedGeometry& axis) {
  for (KvConstrainedGeometry* const candidate : candidates) {
    // The axis is noted in the path index before it is linked, so it can turn up among its own
    // candidates.
    if (candidate == &axis || !KvConstrainedBoundedLine::cast(candidate)) continue;
    const KvDbFullSubentPath other = firstPathOf(*candidate);
    // The last test rules out a second node bound to the same axis: its path is equal, and an axis
    // cannot be perpendicular to itself.
    if (other.objectIds() == path.objectIds() && other.subentId().type() == KvDb::kAxisSubentType && other != path) {
      return candidate;
    }
  }
  return nullptr;
}

Kvsys::ErrorStatus constrainEllipseAxesPerpendicular(GroupImp& group, KvConstrainedGeometry& axis,
                                                     KvConstrainedGeometry& otherAxis, KvDbObjectId groupId) {
  KvGeomConstraint* tie = nullptr;
  KV_RETURN_IF_FAILED(
      group.addGeometricalConstraintImp(groupId, KvGeomConstraint::kPerpendicular, {&axis, &otherAxis}, &tie, nullptr));
  // addGeometricalConstraintImp clears the implied flag on what it makes, so the flag has to be
  // set after that call.
  tie->setIsImplied(true);
  return tie->deactivate();
}

Kvsys::ErrorStatus tieTextPointToAxis(GroupImp& group, KvConstrainedGeometry& anchor, KvConstrainedGeometry& axis,
                                      const AxisEnds& ends, KvDbObjectId groupId) {
  KvConstrainedGeometry* const part =
      SdConsFunction_pickTextAlignmentGeometry(KvConstrainedBoundedLine::cast(&axis), ends.start, ends.end);
  // This status makes addConstrainedGeometry fail as a whole, unlike eNullObject, which it lets
  // pass.
  if (!part) return Kvsys::eOperationFailed;
  if (findCommonConstraint(anchor, *part, KvPointCurveConstraint::desc())) return Kvsys::eOk;
  auto& tie = group.addNew<KvPointCurveConstraint>(groupId);
  connectConstraint(anchor, *part, tie);
  return tie.deactivate();
}

}  // namespace

// Binds the owner ahead of its axis, so that linkAxisToOwnerGeometry has something to tie the axis
// to. For a sub-entity of another type it answers eOk and leaves owner as it was. An owner that is
// bound already is found by its path and used again.
Kvsys::ErrorStatus GroupImp::addAxisOwnerGeometry(const KvDbFullSubentPath& path, KvConstrainedGeometry*& owner,
                                                  KvDbAssoc2dConstraintGroup& group) {
  if (path.subentId().type() != KvDb::kAxisSubentType) return Kvsys::eOk;
  if (path.objectIds().isEmpty()) return Kvsys::eMissingObject;
  const KvDbSubentId ownerPart = axisOwnerIn(path.leafId());
  // The caller stops only at eOperationFailed, so the axis of such an entity is still bound, just
  // without ties.
  if (ownerPart.isNull()) return Kvsys::eNullObject;
  return addConstrainedGeometry({path.objectIds(), ownerPart}, owner, group);
}

Kvsys::ErrorStatus GroupImp::linkAxisToOwnerGeometry(const KvDbFullSubentPath& path, KvConstrainedGeometry* owner,
                                                     KvConstrainedGeometry* axis, KvDbObjectId groupId) {
  if (path.subentId().type() != KvDb::kAxisSubentType) return Kvsys::eOk;
  const KvDbSubentId ownerPart = axisOwnerIn(path.leafId());
  if (!owner || !axis || ownerPart.isNull()) return Kvsys::eNullObject;
  const AxisEnds ends = releaseEnds(*axis);
  if (!ends.start || !ends.end) return Kvsys::eNullObject;
  if (ownerPart == kPositionVertex) return tieTextPointToAxis(*this, *owner, *axis, ends, groupId);

  const auto entity = open<KvDbEllipse>(path.leafId());
  if (!entity) return Kvsys::eNullObject;
  const AxisEndParameters at = axisEndParameters(*entity, m_workPlane.normal(), firstPathOf(*axis).subentId().index());
  tieAxisEndToEllipse(*this, *owner, *ends.end, at.end, groupId);
  tieAxisEndToEllipse(*this, *owner, *ends.start, at.start, groupId);
  // The first axis to be bound finds no partner and gets its two end ties only. The second gets
  // two end ties and the perpendicular one, which makes five ties once both axes are bound.
  KvConstrainedGeometry* const otherAxis = findOtherAxis(m_pathIndex.candidatesFor(path), path, *axis);
  return otherAxis ? constrainEllipseAxesPerpendicular(*this, *axis, *otherAxis, groupId) : Kvsys::eOk;
}
