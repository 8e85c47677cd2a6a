#pragma once

#include "constraints/model/geometry/line_impl.h"

// A segment or a ray; the inherited line supports it. Only attaching and loading decide which of the two it is.
class KV_EXPORT KvConstrainedBoundedLineImpl : public KvConstrainedLineImpl {
 public:
  explicit KvConstrainedBoundedLineImpl(bool isRay = false) : KvConstrainedLineImpl(kBoundedLine), m_isRay(isRay) {}

  KV_FILED_FIELDS;

  // The index is that of the axis or of the polyline's segment, where it is one.
  Kvsys::ErrorStatus getFullSubentPaths(KvArray<KvDbFullSubentPath>& paths) const override;
  bool isEqual(const KvConstrainedGeometryImpl* other) const override;

  bool isBounded() const override { return true; }
  Kvsys::ErrorStatus implicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                           KvGePoint3d& position) const override;
  // eNotImplemented for the mid point.
  Kvsys::ErrorStatus setImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                              const KvGePoint3d& position) override;
  Kvsys::ErrorStatus originalImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                   KvGePoint3d& position) const override;

  Kvsys::ErrorStatus setPointOnLine(const KvGePoint3d& point) override { return setStartPoint(point); }
  // A segment takes the vector's length too.
  Kvsys::ErrorStatus setDirection(const KvGeVector3d& vector) override;
  // eOperationFailed for a segment.
  Kvsys::ErrorStatus setPointOnLineAndDirection(const KvGePoint3d& point, const KvGeVector3d& vector) override;
  virtual Kvsys::ErrorStatus attachAndRead(KvDbObjectId dependencyId, bool isRay);

  bool isRay() const { return m_isRay; }
  KvGePoint3d startPoint() const { return m_isRay ? m_ray.current.pointOnLine() : m_segment.current.pointOnLine(); }
  // A ray answers the origin for these two.
  KvGePoint3d endPoint() const { return m_isRay ? KvGePoint3d::kOrigin : m_segment.current.endPoint(); }
  KvGePoint3d midPoint() const { return m_isRay ? KvGePoint3d::kOrigin : m_segment.current.midPoint(); }
  KvGeLineSeg3d lineSegment() const { return m_segment.current; }
  KvGeLineSeg3d originalLineSegment() const { return original(m_segment); }
  KvGeRay3d ray() const { return m_ray.current; }
  KvGeRay3d originalRay() const { return original(m_ray); }

  // A segment keeps its end, a ray its direction.
  Kvsys::ErrorStatus setStartPoint(const KvGePoint3d& point);
  // Both answer eOperationFailed for a ray.
  Kvsys::ErrorStatus setEndPoint(const KvGePoint3d& point);
  Kvsys::ErrorStatus setStartAndEndPoints(const KvGePoint3d& start, const KvGePoint3d& end);

 private:
  void backUpGeometry() override;
  Kvsys::ErrorStatus readEntity(const KvDbEntity& entity, KvDbObjectId dependencyId,
                                const KvGeMatrix3d& toPlane) override;
  Kvsys::ErrorStatus writeEntity(KvDbEntity& entity, const KvDbAssocGeomDependency* dependency,
                                 const KvGeMatrix3d& planeToWorld) override;

  // In the entity's coordinates.
  std::optional<KvGeLineSeg3d> segmentOf(const KvDbEntity& entity, KvDbObjectId dependencyId) const;
  std::optional<KvGeLineSeg3d> segmentOfPolyline(const KvDbPolyline& polyline, KvDbObjectId dependencyId) const;
  Kvsys::ErrorStatus writePolyline(KvDbPolyline& polyline, const KvGeLineSeg3d& segment) const;

  // Each is a change, and takes the supporting line along.
  void changeSegment(const KvGePoint3d& start, const KvGePoint3d& end);
  void changeEndPoint(const KvGePoint3d& end);
  void changeRay(const KvGePoint3d& start, const KvGeVector3d& vector);

  bool m_isRay;
  KvTracked<KvGeLineSeg3d> m_segment;
  KvTracked<KvGeRay3d> m_ray;
};
