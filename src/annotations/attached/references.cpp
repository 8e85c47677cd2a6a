/*
 * Ties the definition points of an annotation to geometry in two steps that share one geometry
 * dependency. addGeomDependencyForReference names the edge, puts the dependency into the database
 * and hands it to the action; addPointReferenceParam then makes the parameter of a definition
 * point and binds its child to that dependency. Both read the present curve through
 * getReferencedGeometry, which moves model space geometry into paper space if the action also
 * depends on a viewport. That viewport dependency has to be on the action before
 * addPointReferenceParam runs, or the remembered curve is in model space coordinates.
 * findBlockLineAtPoint stands apart from this path.
 */
#include "annotations/attached/references.h"

#include <limits>

#include "annotations/attached/annotation_body_impl.h"
#include "annotations/edge_naming.h"
#include "annotations/lookups.h"
#include "assoc/action.h"
#include "database/block_table.h"
#include "database/database.h"
#include "dependencies/geom_dependency_impl.h"
#include "dependencies/params/compound_param_impl.h"
#include "dependencies/params/edge_param_impl.h"
#include "dependencies/params/vertex_param.h"
#include "entities/block_reference.h"
#include "entities/line.h"
#include "entities/viewport.h"
#include "geometry/line3d.h"

namespace {

// Of every point reference and of its child; they are told apart by their index.
constexpr const wchar_t* kPointParamName = L" ";

// The owner of the body is its action, and what that action writes is the block reference that
// shows the mark or line. The persistent id is made for this reference, not for a line in its
// block; if the action writes anything else, the answer is eNullObject.
Kvsys::ErrorStatus nameSmartCenterLine(KvDbAssocGeomDependency& dependency, KvDbObjectId centerBodyId) {
  const auto reference = open<KvDbBlockReference>(getWrittenObject(openOrThrow(centerBodyId)->ownerId()));
  if (!reference) return Kvsys::eNullObject;
  return dependency.imp().createPersSubentIdForEntity(reference.id(), KvDb::kVertexSubentType,
                                                      KvDbImpAssocGeomDependency::kWholeEdge);
}

// The number that nameEdge hands out goes on to registerEdgeWithModeler, so that the dependency
// and the modeler know the edge by the same number. Naming therefore has to come first.
Kvsys::ErrorStatus nameEdgeOnPath(KvDbAssocGeomDependency& dependency, const KvDbFullSubentPath& path,
                                  const KvDbAssocAction& action) {
  const auto entity = openTyped<KvDbEntity>(path.leafId(), kForWrite);
  if (!entity) return Kvsys::eNullObject;
  int number = 0;
  KV_RETURN_IF_FAILED(nameEdge(dependency, *entity, path.subentId(), action, number));
  const auto body = open<KvDbAssocActionBody>(action.actionBody());
  return registerEdgeWithModeler(entity.get(), path.subentId(), number, body.get());
}

// The geometry is read straight after attaching only as a test: curve and vertex are dropped and
// the status counts. Without it, a dependency whose edge yields no curve could reach the action.
Kvsys::ErrorStatus attachToEdge(KvDbAssocGeomDependency& dependency, const KvDbFullSubentPath& path) {
  KvDbCompoundObjectId object;
  object.setFullPath(path.objectIds());
  KV_RETURN_IF_FAILED(dependency.attachToObject(object));
  std::unique_ptr<KvGeCurve3d> curve;
  KvGePoint3d vertex;
  return getReferencedGeometry(dependency, curve, vertex);
}

void bindToDependency(KvDbAssocActionParam& child, const KvDbAssocGeomDependency& dependency) {
  child.imp().setObjectOnly(child, KvDbCompoundObjectId(dependency.objectId()), /*isRead=*/true, /*isWrite=*/false);

  // The first edit of the geometry is measured against this curve.
  auto* const edge = KvDbAssocEdgeActionParam::cast(&child);
  std::unique_ptr<KvGeCurve3d> curve;
  KvGePoint3d vertex;
  // `curve` may still be null until the read has answered eOk, so canBeRemembered has to come
  // last. A vertex child, a failed read or an unsupported kind of curve leaves the child bound,
  // but with no curve stored.
  if (edge && getReferencedGeometry(dependency, curve, vertex) == Kvsys::eOk && canBeRemembered(*curve)) {
    edge->setEdgeSubentityGeometry(curve.get());
  }
}

// Null for geometry that the annotation sees directly.
KvDbObjectId viewportThatShows(const KvDbAssocGeomDependency& dependency) {
  // Only an object that the model space owns directly counts. For one in a paper space the result
  // is null, and getReferencedGeometry leaves its coordinates alone.
  const auto top = open(dependency.dependentOnObject());
  const bool isInModelSpace = top && top->ownerId() == top->database()->modelSpaceId();
  return isInModelSpace ? findViewportOfAction(dependency.owningAction()) : kNullId;
}

}  // namespace

bool canBeRemembered(const KvGeCurve3d& curve) {
  switch (curve.type()) {
    case KvGe::kCircArc3d:
    case KvGe::kLineSeg3d:
    case KvGe::kEllipArc3d:
    case KvGe::kLine3d:
    case KvGe::kNurbCurve3d:
    case KvGe::kCompositeCurve3d: return true;
    default: return false;
  }
}

Kvsys::ErrorStatus getReferencedGeometry(const KvDbAssocGeomDependency& dependency, std::unique_ptr<KvGeCurve3d>& curve,
                                         KvGePoint3d& vertex) {
  KvGePoint3dArray vertices;
  // A dependency on a vertex yields the curve together with points on it. Any other yields curves
  // alone, of which the first is taken, and `vertices` stays empty.
  if (dependency.subentType() == KvDb::kVertexSubentType) {
    KV_RETURN_IF_FAILED(dependency.imp().getVertexPointOnEdge(curve, vertices));
  } else {
    KvGeOwnedCurves curves;
    KV_RETURN_IF_FAILED(dependency.getEdgeSubentityGeometry(curves));
    if (curves.isEmpty()) return Kvsys::eOperationFailed;
    curve = std::move(curves.first());
  }

  // Curve and points go through the same matrix, so a vertex stays on its curve. With no viewport
  // neither is changed.
  if (const auto viewport = open<KvDbViewport>(viewportThatShows(dependency))) {
    curve->transformBy(viewport->mswcsToPswcs());
    for (KvGePoint3d& point : vertices) point = viewport->mswcsToPswcs() * point;
  }
  if (!vertices.isEmpty()) vertex = vertices.first();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus addGeomDependencyForReference(const KvDbFullSubentPath& path, KvDbObjectId actionId,
                                                 KvDbObjectId refId, KvDbObjectPtr<KvDbAssocGeomDependency>& dependency,
                                                 KvDb::SubentType& subentType) {
  // The database is taken from `refId` further down, so a null id has to be refused here.
  if (!refId) return Kvsys::eInvalidInput;
  const auto action = open<KvDbAssocAction>(actionId, kForWrite);
  if (!action) return Kvsys::eNullObject;

  auto made = makeObject<KvDbAssocGeomDependency>();
  const bool isSmartCenter = isSmartCenterBody(refId);
  // Naming comes before the dependency enters the database, so a failure here leaves nothing to
  // erase.
  KV_RETURN_IF_FAILED(isSmartCenter ? nameSmartCenterLine(*made, refId) : nameEdgeOnPath(*made, path, *action));
  refId.database()->addKvDbObject(*made);
  made->setIsReadDependency(true);
  made->setIsWriteDependency(false);
  made->setOrder(std::numeric_limits<int>::max());
  // The dependency is in the database by now, so a failure has to erase it. The action gets it
  // only in the last step and so never lists one that could not be attached.
  if (const Kvsys::ErrorStatus status = attachToEdge(*made, path); status != Kvsys::eOk) {
    made->erase();
    return status;
  }

  if (isSmartCenter) subentType = KvDb::kVertexSubentType;
  dependency = std::move(made);
  return action->addDependency(dependency.id());
}

// Called once for each definition point, in order. For points 0, 1 and 2 the children are given
// null, the parameter of point 0 and the parameter of point 1 as their previous one. If the
// parameter cannot be opened, the link stays where it was.
KvDbObjectId addPointReferenceParam(KvDbObjectId actionId, KvDbObjectId refId,
                                    const KvDbAssocGeomDependency& dependency, KvDbObjectId& previousParamId,
                                    KvDb::SubentType subentType, int index) {
  const auto action = open<KvDbAssocAction>(actionId, kForWrite);
  KvDbObjectId paramId;
  if (action) action->addParam(kPointParamName, KvDbAssocOsnapPointRefActionParam::desc(), paramId, index);
  const auto reference = open<KvDbAssocOsnapPointRefActionParam>(paramId, kForWrite);
  if (!reference) return paramId;

  const bool wantsVertex = isSmartCenterBody(refId) && subentType != KvDb::kVertexSubentType;
  const KvRxClass* const childClass =
      wantsVertex ? KvDbAssocVertexActionParam::desc() : KvDbAssocEdgeActionParam::desc();
  KvDbObjectId childId;
  if (reference->imp().addChildParam(actionId, paramId, kPointParamName, childClass, previousParamId, childId, 0) ==
      Kvsys::eOk) {
    bindToDependency(*openOrThrow<KvDbAssocActionParam>(childId, kForWrite), dependency);
  }
  // Moves on even when no child was added, so the next child is linked to this parameter in any
  // case.
  previousParamId = paramId;
  return paramId;
}

KvDbObjectId findViewportOfAction(KvDbObjectId actionId) {
  KvDbObjectIdArray dependencyIds;
  if (const auto action = open<KvDbAssocAction>(actionId)) {
    action->getDependencies(/*readWanted=*/true, /*writeWanted=*/false, dependencyIds);
  }
  for (const KvDbObjectId id : dependencyIds) {
    const auto dependency = openTyped<KvDbAssocDependency>(id);
    // Asking for readers is not enough, since a dependency can read and write at once, as the one
    // from SmartCenterBuilder::writeReference does.
    if (!dependency || dependency->isWriteDependency() || KvDbAssocGeomDependency::cast(dependency.get())) continue;
    if (const auto viewport = open<KvDbViewport>(dependency->dependentOnObject())) return viewport.id();
  }
  return kNullId;
}

// Lines are compared as the reference shows them, after its transform. If a block line runs from
// (0,0) to (10,0) and the reference moves it by (5,5), it is shown from (5,5) to (15,5): the point
// (15,5) gives kAtLineEnd and (8,5) gives kWithinLine. The start is tested first, so it wins where
// both ends match.
KvDbObjectId findBlockLineAtPoint(const KvDbBlockReference& reference, const KvGePoint3d& point, PlaceOnLine& where) {
  const auto block = openTyped<KvDbBlockTableRecord>(reference.blockTableRecord());
  if (!block) return kNullId;
  const KvGeMatrix3d transform = reference.blockTransform();
  for (const KvDbObjectId id : block->entityIds()) {
    const auto line = open<KvDbLine>(id);
    if (!line) continue;
    const KvGeLineSeg3d shown(transform * line->startPoint(), transform * line->endPoint());
    if (!shown.isOn(point)) continue;
    where = point.isEqualTo(shown.startPoint()) ? kAtLineStart
            : point.isEqualTo(shown.endPoint()) ? kAtLineEnd
                                                : kWithinLine;
    return id;
  }
  return kNullId;
}
