#pragma once

#include "constraints/model/geometry/circle.h"
#include "constraints/model/geometry/conic_arc_impl.h"
#include "geometry/arc3d.h"

class KvDbArc;

class KvConstrainedCircleImpl : public KvConstrainedCurveImpl {
 public:
  KvConstrainedCircleImpl() : KvConstrainedCircleImpl(kCircle) {}

  KV_FILED_FIELDS;

  Kvsys::ErrorStatus attachToGeomDependency(KvDbObjectId dependencyId) override;
  bool isEqual(const KvConstrainedGeometryImpl* other) const override;

  bool isBounded() const override { return false; }
  // A circle has only its center.
  Kvsys::ErrorStatus implicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                           KvGePoint3d& position) const override;
  Kvsys::ErrorStatus setImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                              const KvGePoint3d& position) override;
  Kvsys::ErrorStatus originalImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                   KvGePoint3d& position) const override;

  virtual Kvsys::ErrorStatus setRadius(double radius);
  virtual Kvsys::ErrorStatus setCenter(const KvGePoint3d& center);
  virtual KvGeCircArc3d arc() const { return m_circle.current; }
  virtual KvGeCircArc3d originalArc() const { return original(m_circle); }

  KvGePoint3d centerPoint() const { return m_circle.current.center(); }
  double radius() const { return m_circle.current.radius(); }
  // The circle also returns to the sense that it had before the first change.
  Kvsys::ErrorStatus setCenterAndRadius(const KvGePoint3d& center, double radius);

 protected:
  explicit KvConstrainedCircleImpl(Kind kind) : KvConstrainedCurveImpl(kind) {}

  void backUpGeometry() override { m_circle.backUp(); }
  // Counts as a change, whether or not anything moved. Throws KvError(eOperationFailed) for anything but a KvDbCircle.
  Kvsys::ErrorStatus readEntity(const KvDbEntity& entity, KvDbObjectId, const KvGeMatrix3d& toPlane) override;
  Kvsys::ErrorStatus writeEntity(KvDbEntity& entity, const KvDbAssocGeomDependency*,
                                 const KvGeMatrix3d& planeToWorld) override;

  // Always a whole circle.
  KvTracked<KvGeCircArc3d> m_circle;

 private:
  void changeCircle(const KvGePoint3d& center, double radius);
};

// It runs counterclockwise about its circle's normal, which is -Z for an arc that is clockwise in the work plane.
class KvConstrainedArcImpl : public KvConicArcImpl<KvConstrainedCircleImpl> {
 public:
  KvConstrainedArcImpl() : KvConicArcImpl(kArc) {}

  KV_FILED_FIELDS;

  // Also finds a polyline segment that has been reversed since it was read; the fix exchanges the types of the arc's
  // start and end points, so that each stays where it is.
  void audit(KvConstraintGroupNode& node, KvDbAuditInfo& auditInfo) override;
  // On a polyline the index is that of the segment.
  Kvsys::ErrorStatus getFullSubentPaths(KvArray<KvDbFullSubentPath>& paths) const override;

  bool isBounded() const override { return true; }
  Kvsys::ErrorStatus implicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                           KvGePoint3d& position) const override;
  // eNotImplemented for the mid point.
  Kvsys::ErrorStatus setImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                              const KvGePoint3d& position) override;
  Kvsys::ErrorStatus originalImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                   KvGePoint3d& position) const override;

  KvGeCircArc3d arc() const override { return betweenEnds(m_circle.current); }
  KvGeCircArc3d originalArc() const override { return betweenOriginalEnds(original(m_circle)); }

  // For a polyline's segment, on the side to which that bulges now.
  KvGePoint3d midPoint() const;
  Kvsys::ErrorStatus setArcGeometry(const KvGePoint3d& center, double radius, const KvGePoint3d& start,
                                    const KvGePoint3d& end);
  // When both are polylines, gives this arc's segment in `entity` the sign of the bulge that it has in `reference`.
  void matchBulgeDirection(KvDbEntity& entity, const KvDbEntity& reference) const;

 private:
  // Both pass over an entity that is neither an arc nor a polyline, and answer eOperationFailed for a segment that is
  // gone. Reading a straight segment gives eDegenerateGeometry.
  Kvsys::ErrorStatus readEntity(const KvDbEntity& entity, KvDbObjectId dependencyId,
                                const KvGeMatrix3d& toPlane) override;
  Kvsys::ErrorStatus writeEntity(KvDbEntity& entity, const KvDbAssocGeomDependency*,
                                 const KvGeMatrix3d& planeToWorld) override;

  void readArc(const KvDbArc& entity, const KvGeMatrix3d& toPlane);
  Kvsys::ErrorStatus readPolyline(const KvDbPolyline& polyline, KvDbObjectId dependencyId, const KvGeMatrix3d& toPlane);
  void changeArc(const KvGePoint3d& center, const KvGeVector3d& normal, double radius, const KvGePoint3d& start,
                 const KvGePoint3d& end);
  Kvsys::ErrorStatus writeArc(KvDbArc& entity, const KvGeMatrix3d& planeToWorld);
  Kvsys::ErrorStatus writePolyline(KvDbPolyline& polyline, const KvGeMatrix3d& planeToWorld) const;

  bool isCounterclockwise() const;
  bool isSegmentReversed() const;
  void exchangeEndPointTypes() const;
};
