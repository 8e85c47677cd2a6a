#pragma once

#include "constraints/model/geometry/geometry_impl.h"
#include "constraints/model/geometry/point.h"

class KV_EXPORT KvConstrainedPointImpl : public KvConstrainedGeometryImpl {
 public:
  KvConstrainedPointImpl() : KvConstrainedPointImpl(kPoint) {}

  KV_FILED_FIELDS;

  // eNullObject when the group does not open.
  Kvsys::ErrorStatus attachToGeomDependency(KvDbObjectId dependencyId) override;
  Kvsys::ErrorStatus getFullSubentPaths(KvArray<KvDbFullSubentPath>& paths) const override;
  bool isEqual(const KvConstrainedGeometryImpl* other) const override;

  virtual KvGePoint3d point() const { return m_point.current; }
  virtual Kvsys::ErrorStatus setPoint(const KvGePoint3d& point);
  virtual KvGePoint3d originalPoint() const { return original(m_point); }

 protected:
  explicit KvConstrainedPointImpl(Kind kind) : KvConstrainedGeometryImpl(kind) {}

  void backUpGeometry() override { m_point.backUp(); }
  // Both pass over an entity that is not point-like.
  Kvsys::ErrorStatus readEntity(const KvDbEntity& entity, KvDbObjectId, const KvGeMatrix3d& toPlane) override;
  Kvsys::ErrorStatus writeEntity(KvDbEntity& entity, const KvDbAssocGeomDependency*,
                                 const KvGeMatrix3d& planeToWorld) override;

 private:
  KvTracked<KvGePoint3d> m_point;
};

class KV_EXPORT KvConstrainedImplicitPointImpl : public KvWithoutEntity<KvConstrainedPointImpl> {
 public:
  KvConstrainedImplicitPointImpl() : KvWithoutEntity(kImplicitPoint) {}

  KV_FILED_FIELDS;

  // The curve's path, with the vertex for its sub-entity.
  Kvsys::ErrorStatus getFullSubentPaths(KvArray<KvDbFullSubentPath>& paths) const override;
  // The same point of the same curve.
  bool isEqual(const KvConstrainedGeometryImpl* other) const override;

  // Without its curve the point lies at the origin, and `setPoint` answers eNoOwningAction.
  KvGePoint3d point() const override;
  Kvsys::ErrorStatus setPoint(const KvGePoint3d& point) override;
  KvGePoint3d originalPoint() const override;

  // The group indexes its points by curve, so the curve stays the same once the point is in one.
  Kvsys::ErrorStatus setImplicitPointData(KvNodeId curveId, KvDb::ImplicitPointType type, int index);
  KvNodeId constrainedCurveId() const { return m_curveId; }
  KvDb::ImplicitPointType pointType() const { return m_type; }
  int pointIndex() const { return m_index; }

 private:
  // Null when the group does not open, or the id names no curve.
  KvConstrainedCurveImpl* curve() const;

  std::int32_t m_index = KvConstrainedImplicitPoint::kNoIndex;
  KvNodeId m_curveId = kNoNodeId;
  KvDb::ImplicitPointType m_type = KvDb::kStartImplicit;
};
