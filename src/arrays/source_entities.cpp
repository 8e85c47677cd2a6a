// The entities in an array's source block, and their base point.

#include "arrays/array_body_impl.h"
#include "arrays/parameters/array_values.h"
#include "arrays/parameters/path_parameters_impl.h"
#include "arrays/parameters/polar_parameters.h"
#include "arrays/parameters/rectangular_parameters.h"
#include "arrays/placement.h"
#include "arrays/structure.h"
#include "database/cloning/deep_clone.h"

namespace {

template <class Work>
Kvsys::ErrorStatus statusOf(Work work) {
  try {
    return work();
  } catch (const KvError& error) {
    return error.status();
  }
}

// From the axes of the array block to those of a path array's source block.
Kvsys::ErrorStatus turnIntoSourceBlock(const KvDbAssocArrayPathParameters& parameters, KvGeVector3d& offset) {
  const auto normal = parameters.imp().vertex(arrayGeometry::kBaseNormal);
  if (!normal) return Kvsys::eNoSuchParameter;
  const std::unique_ptr<KvGeCurve3d> path = directedPathOf(parameters);
  if (!path) return Kvsys::eNotApplicable;
  offset = alignmentWithPath(*path, KvGeMatrix3d::planeToWorld(normal->point().asVector())) * offset;
  return Kvsys::eOk;
}

// Lays the circle of a polar array through a point of the array block, and starts it there. The centre moves along
// the axis only, so that the items turn about the same line as before. A point on the axis shrinks the circle to its
// centre: the sources move to it as to any other point, so the items show them where they were.
Kvsys::ErrorStatus startCircleAt(const KvGePoint3d& point, KvDbAssocArrayPolarParameters& parameters) {
  KvDbVertexRef origin;
  KvGeVector3d normal;
  KV_RETURN_IF_FAILED(parameters.getBasePlane(origin, normal));
  const KvGeVector3d axis = normal.normal();
  KvGePoint3d center = origin.point();
  const double height = center.asVector().dotProduct(axis), pointHeight = point.asVector().dotProduct(axis);
  if (!fuzzyEqual(height, pointHeight, arrayValue::kTolerance)) {
    center += (pointHeight - height) * axis;
    KV_RETURN_IF_FAILED(parameters.imp().setGeometry(arrayGeometry::kOrigin, KvDbVertexRef(center)));
  }
  if (arrayValue::isZero(point.distanceTo(center))) return parameters.setRadius(0);
  aimFirstItem(parameters, point - center, normal);
  return Kvsys::eOk;
}

}  // namespace

KvDbObjectPtr<KvDbBlockTableRecord> KvDbImpAssocArrayActionBody::getSourceBTR(KvDbObjectId actionId,
                                                                              KvDb::OpenMode mode) const {
  return open<KvDbBlockTableRecord>(getArraySourceBTR(actionId), mode);
}

KvDbObjectIdArray KvDbImpAssocArrayActionBody::getSourceEntities(KvDbObjectId actionId) const {
  const auto sourceBlock = getSourceBTR(actionId);
  return sourceBlock ? sourceBlock->entityIds() : KvDbObjectIdArray();
}

KvDbObjectIdArray KvDbImpAssocArrayActionBody::sourceAndSubstituteEntities(KvDbObjectId actionId) const {
  KvDbObjectIdArray entityIds = getSourceEntities(actionId);
  KvDbObjectIdArray modifyBodyIds;
  m_parameters->imp().getModifyBodyIds(modifyBodyIds);
  for (const KvDbObjectId id : modifyBodyIds) {
    const auto modification = open<KvDbAssocArrayActionBody>(id);
    if (modification && &modification->imp() != this) entityIds.appendAll(modification->getSourceEntities());
  }
  return entityIds;
}

Kvsys::ErrorStatus KvDbImpAssocArrayActionBody::addSourceEntity(KvDbObjectId entityId, const KvGePoint3d& basePoint,
                                                                KvDbObjectId actionId) {
  const auto sourceBlock = getSourceBTR(actionId, kForWrite);
  if (!entityId.database()) return Kvsys::eNoDatabase;
  if (!sourceBlock || !open<KvDbEntity>(entityId)) return Kvsys::eInvalidInput;

  KvDbIdMapping idMap(*entityId.database());
  if (kvdbDeepCloneObjects({entityId}, sourceBlock.id(), idMap) != Kvsys::eOk) return Kvsys::eInvalidInput;
  const auto copy = openTyped<KvDbEntity>(idMap.cloneOf(entityId), kForWrite);
  return copy ? copy->transformBy(translationToOrigin(basePoint)) : Kvsys::eInvalidInput;
}

Kvsys::ErrorStatus KvDbImpAssocArrayActionBody::removeSourceEntity(KvDbObjectId entityId) {
  if (const auto entity = open<KvDbEntity>(entityId, kForWrite)) entity->erase();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocArrayActionBody::getSourceBasePoint(KvDbVertexRef& basePoint, KvGePoint3d& position,
                                                                   KvDbObjectId actionId) const {
  if (!parametersImp()) return Kvsys::eNoOwningAction;
  return statusOf([&] {
    if (const auto stored = parametersImp()->vertex(arrayGeometry::kBasePoint)) basePoint = *stored;
    KvGeMatrix3d itemTransform;
    KV_RETURN_IF_FAILED(m_parameters->getItemPosition({}, position, itemTransform));
    // Where the first item shows the origin of the source block, so the base plane's origin counts too.
    position = itemTransform * originShiftOf(*m_parameters) * KvGePoint3d::kOrigin;
    if (actionId) position = openOrThrow<KvDbBlockReference>(getArrayEntity(actionId))->blockTransform() * position;
    return Kvsys::eOk;
  });
}

Kvsys::ErrorStatus KvDbImpAssocArrayActionBody::setSourceBasePoint(const KvDbVertexRef& basePoint,
                                                                   KvDbObjectId actionId) {
  KvDbVertexRef storedPoint;
  KvGePoint3d oldPoint;
  KV_RETURN_IF_FAILED(getSourceBasePoint(storedPoint, oldPoint, kNullId));
  return statusOf([&] {
    // An edit of the layout that is not evaluated yet, such as a new "Origin", counts as made: otherwise the next
    // evaluation would show the sources moved by that edit too.
    if (const auto upcoming = parametersImp()->getUpcomingItemTransform({})) {
      oldPoint = *upcoming * originShiftOf(*m_parameters) * KvGePoint3d::kOrigin;
    }
    const KvDbObjectId entityId = getArrayEntity(actionId);
    const KvGePoint3d newPoint =
        openOrThrow<KvDbBlockReference>(entityId)->blockTransform().inverse() * basePoint.point();
    KvGeVector3d shift = oldPoint - newPoint;

    if (const auto* const path = KvDbAssocArrayPathParameters::cast(m_parameters.get())) {
      KV_RETURN_IF_FAILED(turnIntoSourceBlock(*path, shift));
    } else if (auto* const polar = KvDbAssocArrayPolarParameters::cast(m_parameters.get())) {
      KV_RETURN_IF_FAILED(startCircleAt(newPoint, *polar));
    } else if (KvDbAssocArrayRectangularParameters::cast(m_parameters.get())) {
      moveAlongOwnAxes(entityId, -shift);
    } else {
      return Kvsys::eOk;
    }
    transformEntities(sourceAndSubstituteEntities(actionId), KvGeMatrix3d::translation(shift));
    return Kvsys::eOk;
  });
}
