#pragma once

#include "base/smart_ptr.h"
#include "dependencies/dependency_impl.h"
#include "dependencies/geom_dependency.h"

class KvDbAssocAction;
class KvDbEntity;

class KV_EXPORT KvDbImpAssocGeomDependency : public KvDbImpAssocDependency {
 public:
  // Which part of an entity's one curve createPersSubentIdForEntity names.
  enum EndSelector : int { kStartOfEdge = 1, kEndOfEdge = 2, kWholeEdge = 3 };

  KvDbImpAssocGeomDependency();
  ~KvDbImpAssocGeomDependency() override;

  // eOperationFailed while there is no persistent id.
  Kvsys::ErrorStatus setOwningAction(KvDbObjectId actionId, KvDbAssocDependency& dependency) override;
  KV_DEPENDENCY_RECORD;

  // The leaf of the compound id, or else the dependent-on object.
  KvDbObjectId entityId() const;
  KvDbAssocPersSubentId* persistentSubentId() const { return m_persSubentId.get(); }
  void setPersistentSubentId(KvSmartPtr<KvDbAssocPersSubentId> persSubentId);
  Kvsys::ErrorStatus setSubentity(const KvDbSubentId& subentId);
  KvDb::SubentType subentType() const;

  // These three make the id also before the dependency is attached. The type counts
  // only for an end. A polyline as a whole gets an id that names no segment.
  virtual Kvsys::ErrorStatus createPersSubentIdForEntity(KvDbObjectId entityId, KvDb::SubentType type,
                                                         EndSelector selector);
  Kvsys::ErrorStatus createSingleEdgePersSubentId(KvDbObjectId entityId);
  // For a polyline, `number` is the segment, counted from 1, whose vertices get identifiers if they have none. For a
  // solid or a surface it is set to a new tag, above all that the action's network uses. Else eUnsupportedKind.
  Kvsys::ErrorStatus createNewEdgePersSubentId(KvDbEntity& entity, const KvDbAssocAction& action, int& number);

  Kvsys::ErrorStatus getEdgeSubentityGeometry(KvGeOwnedCurves& curves) const;
  // The same for an axis only.
  Kvsys::ErrorStatus getAxisSubentityGeometry(KvGeOwnedCurves& curves) const;
  // The curve of every edge that the id names, in the entity's own coordinates.
  Kvsys::ErrorStatus getAllEdgeSubentityGeometry(KvGeOwnedCurves& curves) const;
  // For a vertex: hands over the curve of the edge that carries it, and appends its place.
  Kvsys::ErrorStatus getVertexPointOnEdge(std::unique_ptr<KvGeCurve3d>& curve, KvGePoint3dArray& points) const;

  bool isCachingSubentityGeometry() const { return m_isCaching; }
  void setCachingSubentityGeometry(bool isCaching) { m_isCaching = isCaching; }
  const KvGePoint3d& cachedPoint() const { return m_cachedPoint; }
  Kvsys::ErrorStatus cacheVertex(const KvGePoint3d& point);
  // Null after loading, and for a composite curve.
  const KvGeCurve3d* cachedCurve() const { return m_cachedCurve.get(); }
  Kvsys::ErrorStatus cacheEdge(const KvGeCurve3d* curve);

 private:
  Kvsys::ErrorStatus createTaggedEdgeId(const KvDbEntity& entity, const KvDbAssocAction& action, int& tag);
  Kvsys::ErrorStatus createSegmentId(KvDbEntity& polyline, int segmentNumber);
  Kvsys::ErrorStatus cacheGeometryOf(const KvDbEntity& entity, const KvDbSubentId& subentId);
  Kvsys::ErrorStatus appendPlacedCurve(KvGeOwnedCurves& curves) const;
  KvGePoint3d vertexPointOn(const KvGeCurve3d& edge) const;

  KvSmartPtr<KvDbAssocPersSubentId> m_persSubentId;
  bool m_isCaching = false;
  KvGePoint3d m_cachedPoint;
  std::unique_ptr<KvGeCurve3d> m_cachedCurve;
  bool m_mayListPolylineEdges = true;
};
