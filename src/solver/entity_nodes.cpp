#include "solver/entity_nodes.h"

#include <algorithm>
#include <vector>

#include "constraints/group/axis_ends.h"
#include "constraints/group/group_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/bounded_line_impl.h"
#include "constraints/model/geometry/circle.h"
#include "constraints/model/geometry/ellipse.h"
#include "constraints/model/help_parameter_impl.h"
#include "dependencies/geom_dependency.h"
#include "entities/ellipse.h"
#include "entities/mtext.h"
#include "entities/polyline.h"
#include "entities/text.h"
#include "solver/constraint_lookup.h"
#include "solver/solver_model.h"
#include "subent/subent_index.h"
#include "subent/text_axis.h"

namespace {

// The oldest bound node of that class on the geometry's entity whose sub-entity passes the test, provided the entity is
// of one of the given classes. Asking the entity's dependencies spares a walk over the group.
template <class Node, class... Entities, class Test>
Node* findOnSameEntity(const KvConstrainedGeometry* geometry, Test isWanted) {
  if (!geometry) return nullptr;
  const KvDbFullSubentPath path = firstPathOf(*geometry);
  const auto entity = open(path.leafId());
  if (!(Entities::cast(entity.get()) || ...)) return nullptr;
  const auto group = open<KvDbAssoc2dConstraintGroup>(geometry->owningConstraintGroupId());
  if (!group) return nullptr;

  KvDbObjectIdArray dependencyIds;
  KvDbAssocDependency::getDependenciesOnObject(open(path.objectIds().first()).get(), /*readDependencies=*/true,
                                               /*writeDependencies=*/true, dependencyIds);
  Node* oldest = nullptr;
  for (const KvDbObjectId id : dependencyIds) {
    Node* const node = Node::cast(impOf(*group).nodeMap().boundTo(id));
    if (!node || (oldest && oldest->nodeId() < node->nodeId())) continue;
    const KvDbFullSubentPath other = firstPathOf(*node);
    if (other.leafId() == path.leafId() && isWanted(other.subentId())) oldest = node;
  }
  return oldest;
}

bool anySubent(const KvDbSubentId&) { return true; }

bool isEnd(const KvConstrainedImplicitPoint& point) {
  return point.pointType() == KvDb::kStartImplicit || point.pointType() == KvDb::kEndImplicit;
}

// An end has one constraint that keeps it on its segment, and may have another for the neighbour.
bool isInUse(const KvConstrainedImplicitPoint* point) {
  if (!isEnd(*point)) return SdConsFunction_isGeometryHeld(point);
  const KvArray<KvGeomConstraint*> constraints = constraintsOf(*point);
  if (constraints.length() != 2) return constraints.length() > 2;
  return std::ranges::none_of(constraints, SdConsFunction_isPolylineVertexCoincidence);
}

Kvsys::ErrorStatus getAxisPoints(const KvDbEntity* entity, KvGePoint3d& start, KvGePoint3d& end) {
  if (const KvDbText* const text = KvDbText::cast(entity)) return SdConsFunction_getTextAxisPoints(text, start, end);
  return SdConsFunction_getMTextAxisPoints(KvDbMText::cast(entity), start, end);
}

void swapAxisLine(const KvConstrainedEllipse& ellipse, const KvConstrainedBoundedLine& axisLine) {
  const auto dependency = openTyped<KvDbAssocGeomDependency>(axisLine.geomDependencyId(), kForWrite);
  KvArray<KvDbSubentId> axes;
  if (!dependency || dependency->getTransientSubentIds(axes) != Kvsys::eOk || axes.isEmpty()) return;
  const int newIndex = axes.first().index() == kMajorAxisIndex ? kMinorAxisIndex : kMajorAxisIndex;
  dependency->setSubentity(axisSubent(newIndex));
  SdConsFunction_resetAxisEndParameters(ellipse, axisLine, newIndex);
}

// The parameter at which the point is tied to the ellipse; null when it is not.
KvHelpParameter* parameterOn(const KvConstrainedEllipse& ellipse, const KvConstrainedPoint& point) {
  for (const KvGeomConstraint* const constraint : constraintsOf(point)) {
    if (KvPointCurveConstraint::cast(constraint) && SdConsFunction_getOtherGeometry(&point, constraint) == &ellipse) {
      return constraint->getConnectedHelpParameterFor(&ellipse);
    }
  }
  return nullptr;
}

}  // namespace

bool SdConsFunction_isGeometryHeld(const KvConstrainedGeometry* geometry) {
  const KvDbObjectId entityId = entityOfGeometry(geometry);
  return entityId && std::ranges::any_of(constraintsOf(*geometry), [&](const KvGeomConstraint* constraint) {
           return isHoldingConstraint(*constraint, entityId);
         });
}

// Polylines

void SdConsFunction_checkPolylineRedundNode(KvDbObjectId& groupId) {
  if (const auto group = open<KvDbAssoc2dConstraintGroup>(groupId, kForWrite)) {
    SdConsFunction_markRedundantPolylineSegments(*group);
  }
}

// Every segment is decided on before any is marked: a marked segment's ends no longer count as vertices of the
// polyline, which would make its neighbour look needed.
void SdConsFunction_markRedundantPolylineSegments(KvDbAssoc2dConstraintGroup& group) {
  group.assertReadEnabled();
  std::vector<KvDbObjectId> redundant;
  for (const KvConstrainedCurve* const curve : impOf(group).nodeMap().all<KvConstrainedCurve>()) {
    const bool isSegment = (KvConstrainedBoundedLine::cast(curve) || KvConstrainedArc::cast(curve)) &&
                           SdConsFunction_isGeometryOfEntityClass(curve, KvDbPolyline::desc());
    if (isSegment && SdConsFunction_isRedundantPolylineSegment(curve)) redundant.push_back(curve->geomDependencyId());
  }
  for (const KvDbObjectId dependencyId : redundant) {
    if (const auto dependency = openTyped<KvDbAssocDependency>(dependencyId, kForWrite)) {
      dependency->setStatus(kErasedAssocStatus, /*notifyOwningAction=*/true);
    }
  }
}

bool SdConsFunction_isRedundantPolylineSegment(const KvConstrainedGeometry* segment) {
  return segment && !SdConsFunction_isGeometryHeld(segment) && std::ranges::none_of(implicitPointsOf(segment), isInUse);
}

// Texts

KvConstrainedPoint* SdConsFunction_findTextPointOfSameEntity(const KvConstrainedGeometry* geometry) {
  return findOnSameEntity<KvConstrainedPoint, KvDbText, KvDbMText>(geometry, anySubent);
}

void SdConsFunction_updateTextAxisLines(ConstraintGroupSolverModel& model) {
  // A text's axis line shares its entity with the text's point.
  if (!model.group().nodeMap().hasBoundPoints()) return;
  model.forEachGeometryOfKind(kDcmLine, [&](KvConstrainedGeometry* geometry) {
    auto* const axis = KvConstrainedBoundedLine::cast(geometry);
    if (!axis || !SdConsFunction_findTextPointOfSameEntity(axis)) return;
    KvGePoint3d start;
    KvGePoint3d end;
    if (getAxisPoints(open<KvDbEntity>(entityOfGeometry(axis)).get(), start, end) != Kvsys::eOk) return;
    impOf(axis)->setStartAndEndPoints(model.planeMatrix() * start, model.planeMatrix() * end);
  });
}

// Ellipses

KvConstrainedEllipse* SdConsFunction_findEllipseOfSameEntity(const KvConstrainedGeometry* geometry) {
  return findOnSameEntity<KvConstrainedEllipse, KvDbEllipse>(geometry, anySubent);
}

KvConstrainedBoundedLine* SdConsFunction_findAxisLineOfEntity(const KvConstrainedGeometry* geometry, int axisIndex) {
  return findOnSameEntity<KvConstrainedBoundedLine, KvDbEllipse, KvDbText, KvDbMText>(
      geometry, [&](const KvDbSubentId& subent) { return subent == axisSubent(axisIndex); });
}

void SdConsFunction_fixSwappedEllipseAxes(ConstraintGroupSolverModel& model) {
  model.forEachGeometryOfKind(kDcmEllipse, [](const KvConstrainedGeometry* geometry) {
    const auto* const ellipse = KvConstrainedEllipse::cast(geometry);
    if (ellipse && ellipse->majorRadius() < ellipse->minorRadius()) SdConsFunction_swapEllipseAxisLines(*ellipse);
  });
}

void SdConsFunction_swapEllipseAxisLines(const KvConstrainedEllipse& ellipse) {
  const std::array axisLines{SdConsFunction_findAxisLineOfEntity(&ellipse, kMajorAxisIndex),
                             SdConsFunction_findAxisLineOfEntity(&ellipse, kMinorAxisIndex)};
  for (const KvConstrainedBoundedLine* const axisLine : axisLines) {
    if (axisLine) swapAxisLine(ellipse, *axisLine);
  }
}

void SdConsFunction_resetAxisEndParameters(const KvConstrainedEllipse& ellipse,
                                           const KvConstrainedBoundedLine& axisLine, int axisIndex) {
  const auto entity = open<KvDbEllipse>(entityOfGeometry(&ellipse));
  const KvConstraintNodeOwner* const group = KvConstraintNodeOwner::of(ellipse.owningConstraintGroupId());
  if (!entity || !group) return;
  const AxisEndParameters at = axisEndParameters(*entity, group->workPlane().normal(), axisIndex);
  for (const KvConstrainedImplicitPoint* const point : implicitPointsOf(&axisLine)) {
    KvHelpParameter* const parameter = isEnd(*point) ? parameterOn(ellipse, *point) : nullptr;
    if (parameter) impOf(parameter)->setValue(point->pointType() == KvDb::kEndImplicit ? at.end : at.start);
  }
}
