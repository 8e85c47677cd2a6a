/*
 * Keeps the persistent id of one sub-entity with a cached point and curve, and turns the id back
 * into geometry on demand. setSubentity has the entity's extension make the id and then fills the
 * cache. The curve getters do not read the cached curve: they resolve the id against the entity as
 * it is now and fetch the curve again. The id must be held before an owning action can be set, and
 * it is filed while the cache is not.
 */
#include "dependencies/geom_dependency_impl.h"

#include "database/host_services.h"
#include "dependencies/own_fields.h"
#include "entities/polyline.h"
#include "geometry/arc3d.h"
#include "geometry/matrix3d.h"
#include "subent/pers_subent_id_pe.h"
#include "subent/subent_index.h"

namespace {

KvDbDatabase* workingDatabase() { return kvdbHostApplicationServices()->workingDatabase(); }

// The held id stays unless the record gave another of a known version.
template <class Filer>
Kvsys::ErrorStatus readPersSubentId(Filer& filer, KvSmartPtr<KvDbAssocPersSubentId>& held) {
  KvSmartPtr<KvDbAssocPersSubentId> id;
  Kvsys::ErrorStatus status;
  if constexpr (std::same_as<Filer, KvDbDxfFiler>) {
    status = KvDbAssocPersSubentId::createObjectAndDxfInFields(filer, id);
  } else {
    status = KvDbAssocPersSubentId::createObjectAndDwgInFields(filer.database(), filer, id);
  }
  // An id that was made is taken over even if the status reports some other failure, and the
  // caller gets that status either way.
  if (id && status != Kvsys::eUnsupportedVersion) held = std::move(id);
  return status;
}

}  // namespace

KvDbImpAssocGeomDependency::KvDbImpAssocGeomDependency() = default;
KvDbImpAssocGeomDependency::~KvDbImpAssocGeomDependency() = default;

Kvsys::ErrorStatus KvDbImpAssocGeomDependency::setOwningAction(KvDbObjectId actionId, KvDbAssocDependency& dependency) {
  // Without an id the base class is not reached, so a refused call changes nothing.
  return m_persSubentId ? KvDbImpAssocDependency::setOwningAction(actionId, dependency) : Kvsys::eOperationFailed;
}

// The leaf is the object that has the sub-entity: for a path of a block reference and a line
// inside the block, it is the line.
KvDbObjectId KvDbImpAssocGeomDependency::entityId() const {
  return isDependentOnCompoundObject() ? compoundObjectId().leafId() : dependentOnObject();
}

void KvDbImpAssocGeomDependency::setPersistentSubentId(KvSmartPtr<KvDbAssocPersSubentId> persSubentId) {
  m_persSubentId = std::move(persSubentId);
}

KvDb::SubentType KvDbImpAssocGeomDependency::subentType() const {
  // The null type also serves as the missing-id check for callers: it matches none of the types
  // they compare with, so they fail before using the id.
  if (!m_persSubentId || !entityId()) return KvDb::kNullSubentType;
  return m_persSubentId->subentType(openTyped<KvDbEntity>(entityId()).get(), nullptr);
}

Kvsys::ErrorStatus KvDbImpAssocGeomDependency::setSubentity(const KvDbSubentId& subentId) {
  const auto entity = open<KvDbEntity>(isAttachedToObject() ? entityId() : kNullId, kForWrite);
  const auto* const extension = KvDbAssocPersSubentIdPE::of(entity.get());
  if (!extension) return Kvsys::eNullObject;
  auto id = extension->createNewPersSubent(entity.get(), nullptr, compoundObjectId(), subentId);
  if (!id) return Kvsys::eNullObject;
  // The new id must be in place before the geometry is cached, because the caching methods check
  // the type through subentType(), which asks the held id.
  m_persSubentId = std::move(id);
  return cacheGeometryOf(*entity, subentId);
}

// The entity's class must have the extension, which is dereferenced unchecked; setSubentity has
// made sure of it.
Kvsys::ErrorStatus KvDbImpAssocGeomDependency::cacheGeometryOf(const KvDbEntity& entity, const KvDbSubentId& subentId) {
  const KvDbAssocPersSubentIdPE& extension = *KvDbAssocPersSubentIdPE::of(&entity);
  KvGePoint3d point;
  std::unique_ptr<KvGeCurve3d> curve;
  // Success does not promise a curve, so null is still tested for, by cacheEdge for an edge and in
  // the case itself for an axis.
  const auto findCurve = [&] { return extension.getEdgeSubentityGeometry(&entity, subentId, curve) == Kvsys::eOk; };

  switch (subentId.type()) {
    case KvDb::kEdgeSubentType: return findCurve() ? cacheEdge(curve.get()) : Kvsys::eOperationFailed;
    case KvDb::kVertexSubentType:
      if (extension.getVertexSubentityGeometry(&entity, subentId, point) != Kvsys::eOk) return Kvsys::eOperationFailed;
      return cacheVertex(point);
    case KvDb::kAxisSubentType:
      if (subentType() != KvDb::kAxisSubentType || !findCurve() || !curve) return Kvsys::eOperationFailed;
      // An axis curve is kept whatever its kind, without the filter that cacheEdge applies.
      m_cachedCurve = std::move(curve);
      return Kvsys::eOk;
    default: return Kvsys::eOperationFailed;
  }
}

Kvsys::ErrorStatus KvDbImpAssocGeomDependency::cacheVertex(const KvGePoint3d& point) {
  if (subentType() != KvDb::kVertexSubentType) return Kvsys::eOperationFailed;
  m_cachedPoint = point;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocGeomDependency::cacheEdge(const KvGeCurve3d* curve) {
  if (subentType() != KvDb::kEdgeSubentType || !curve) return Kvsys::eOperationFailed;
  // Only linear, conic and NURBS curves are kept. Any other kind empties the cache and still
  // returns eOk, so the curve of an earlier edge does not linger. The cache takes a copy because
  // the argument stays the caller's.
  const bool isCacheable =
      curve->isKindOf(KvGe::kLinearEnt3d) || curve->isKindOf(KvGe::kConicArc3d) || curve->isKindOf(KvGe::kNurbCurve3d);
  m_cachedCurve = isCacheable ? curve->copy() : nullptr;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocGeomDependency::getEdgeSubentityGeometry(KvGeOwnedCurves& curves) const {
  // Whatever is not an edge goes to the axis getter, which refuses all types but an axis.
  return subentType() == KvDb::kEdgeSubentType ? appendPlacedCurve(curves) : getAxisSubentityGeometry(curves);
}

Kvsys::ErrorStatus KvDbImpAssocGeomDependency::getAxisSubentityGeometry(KvGeOwnedCurves& curves) const {
  // Tested before the type, so that an erased entity is reported as eWasErased and not as a wrong
  // type.
  if (entityId().isErased()) return Kvsys::eWasErased;
  return subentType() == KvDb::kAxisSubentType ? appendPlacedCurve(curves) : Kvsys::eOperationFailed;
}

// The curve of the first sub-entity that the id resolves to, if there is one, in the space of the path's top.
Kvsys::ErrorStatus KvDbImpAssocGeomDependency::appendPlacedCurve(KvGeOwnedCurves& curves) const {
  if (entityId().isErased()) return Kvsys::eWasErased;
  const auto entity = openTyped<KvDbEntity>(entityId());
  const auto* const extension = KvDbAssocPersSubentIdPE::of(entity.get());
  if (!extension) return Kvsys::eMissingObject;

  KvArray<KvDbSubentId> subentIds;
  KV_RETURN_IF_FAILED(
      extension->getTransientSubentIds(entity.get(), workingDatabase(), m_persSubentId.get(), subentIds));
  // An id that resolves to nothing counts as success with nothing appended, so a caller that needs
  // a curve must test for an empty array, as getVertexPointOnEdge does.
  if (subentIds.isEmpty()) return Kvsys::eOk;

  std::unique_ptr<KvGeCurve3d> curve;
  KV_RETURN_IF_FAILED(extension->getEdgeSubentityGeometry(entity.get(), subentIds.first(), curve));
  if (!curve) return Kvsys::eOperationFailed;

  // A path of one object is the entity itself, and its curve is already in the right space. With
  // two, a block reference and a line, the transform carries the line's curve out of the block.
  if (compoundObjectId().fullPath().length() > 1) {
    KvGeMatrix3d transform;
    KV_RETURN_IF_FAILED(compoundObjectId().getTransform(transform));
    curve->transformBy(transform);
  }
  curves.append(std::move(curve));
  return Kvsys::eOk;
}

// Unlike appendPlacedCurve, this takes every edge that the id resolves to and leaves the curves in
// the entity's own space. If the third edge fails, the first two curves have already been
// appended.
Kvsys::ErrorStatus KvDbImpAssocGeomDependency::getAllEdgeSubentityGeometry(KvGeOwnedCurves& curves) const {
  const auto entity = open<KvDbEntity>(entityId());
  if (!entity) return Kvsys::eMissingObject;
  const auto* const extension = KvDbAssocPersSubentIdPE::of(entity.get());
  if (!extension || !m_persSubentId) return Kvsys::eNullObject;
  const bool isPolylineId = KvDbAssocEdgePersSubentId::cast(m_persSubentId.get()) != nullptr;
  if (!m_mayListPolylineEdges && !isPolylineId && entity->isKindOf(KvDbPolyline::desc())) return Kvsys::eNullObject;

  KvArray<KvDbSubentId> edges;
  KV_RETURN_IF_FAILED(m_persSubentId->getTransientSubentIds(entity.get(), workingDatabase(), edges));
  for (const KvDbSubentId& edge : edges) {
    std::unique_ptr<KvGeCurve3d> curve;
    KV_RETURN_IF_FAILED(extension->getEdgeSubentityGeometry(entity.get(), edge, curve));
    curves.append(std::move(curve));
  }
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocGeomDependency::getVertexPointOnEdge(std::unique_ptr<KvGeCurve3d>& curve,
                                                                    KvGePoint3dArray& points) const {
  if (subentType() != KvDb::kVertexSubentType) return Kvsys::eOperationFailed;
  KvGeOwnedCurves edges;
  KV_RETURN_IF_FAILED(appendPlacedCurve(edges));
  if (edges.isEmpty()) return Kvsys::eOperationFailed;
  curve = std::move(edges.first());
  // The curve has been placed by now, so a start or end point taken from it is in the space of the
  // path's top.
  points.append(vertexPointOn(*curve));
  return Kvsys::eOk;
}

// A simple id names a spot on the curve: the start, the end, or else the centre of a circular arc.
// For an arc about (5, 0) with radius 2 that runs from 0 to 90 degrees, these are (7, 0), (5, 2)
// and (5, 0). Other kinds of id give no such spot, and the cached point answers for them.
KvGePoint3d KvDbImpAssocGeomDependency::vertexPointOn(const KvGeCurve3d& edge) const {
  const auto* const simpleId = KvDbAssocSimplePersSubentId::cast(m_persSubentId.get());
  if (!simpleId) return m_cachedPoint;
  if (simpleId->subentId() == kStartVertex) return edge.startPoint();
  if (simpleId->subentId() == kEndVertex) return edge.endPoint();
  const auto* const arc = edge.as<KvGeCircArc3d>();
  return arc ? arc->center() : KvGePoint3d::kOrigin;
}

// One sequence serves reading and writing in both formats, so the order of the calls is the layout
// of the record, and a change here changes what is filed.
template <class Self, class Io>
void KvDbImpAssocGeomDependency::fileFields(Self& self, Io& io) {
  if constexpr (Io::kIsDxf) io.setMismatchStatus(Kvsys::eWrongDxfGroup);
  io.marker(L"ZeRiAssocGeomDependency");
  io.version(0);
  bool hasId = bool(self.m_persSubentId);
  io.boolean(290, hasId);
  if constexpr (Io::kIsReading) {
    if (hasId) io.nested([&] { return readPersSubentId(io.filer(), self.m_persSubentId); });
    // The held id is dropped only when the record was read without error and says that there is
    // none; a failed read keeps it.
    if (!hasId && io.ok()) self.m_persSubentId = nullptr;
  } else if (hasId) {
    io.embedded(*self.m_persSubentId);
  }
  bool hasMore = false;
  // Written as false. A record that has true here is refused, as nothing in this method could read
  // what follows.
  io.boolean(290, hasMore);
  io.require(!hasMore);
}
KV_DEFINE_DEPENDENCY_RECORD(KvDbImpAssocGeomDependency);
