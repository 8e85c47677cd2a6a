#pragma once

#include "constraints/model/geometry/conic_arc_impl.h"
#include "constraints/model/geometry/ellipse.h"
#include "geometry/arc3d.h"

class KvDbEllipse;

// A whole ellipse whose normal is always the work plane's. Its major axis stays the same axis when the minor radius
// outgrows it; only the entity, which cannot be like that, has its axes exchanged.
class KvConstrainedEllipseImpl : public KvConstrainedCurveImpl {
 public:
  KvConstrainedEllipseImpl() : KvConstrainedEllipseImpl(kEllipse) {}

  KV_FILED_FIELDS;

  Kvsys::ErrorStatus attachToGeomDependency(KvDbObjectId dependencyId) override;
  bool isEqual(const KvConstrainedGeometryImpl* other) const override;
  // Passes over an entity that is no ellipse, for which readFromDatabaseEntity answers eOperationFailed.
  Kvsys::ErrorStatus readFromEntity(const KvDbEntity* entity, const KvGeMatrix3d& worldToPlane) override;

  // Also for a bounded ellipse.
  bool isBounded() const override { return false; }
  // A whole ellipse has only its center.
  Kvsys::ErrorStatus implicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                           KvGePoint3d& position) const override;
  Kvsys::ErrorStatus setImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                              const KvGePoint3d& position) override;
  Kvsys::ErrorStatus originalImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                   KvGePoint3d& position) const override;

  virtual KvGeEllipArc3d ellipse() const { return m_ellipse.current; }
  virtual KvGeEllipArc3d originalEllipse() const { return original(m_ellipse); }

  KvGePoint3d centerPoint() const { return m_ellipse.current.center(); }
  KvGeVector3d direction() const { return m_ellipse.current.majorAxis(); }
  double majorRadius() const { return m_ellipse.current.majorRadius(); }
  double minorRadius() const { return m_ellipse.current.minorRadius(); }

  // The axis gives only a direction, but counts as unchanged only when it equals the unit vector.
  Kvsys::ErrorStatus setEllipse(const KvGePoint3d& center, const KvGeVector3d& majorAxis, double majorRadius,
                                double minorRadius);
  Kvsys::ErrorStatus setCenter(const KvGePoint3d& center);
  Kvsys::ErrorStatus setMajorRadius(double radius);
  Kvsys::ErrorStatus setMinorRadius(double radius);
  Kvsys::ErrorStatus setDirection(const KvGeVector3d& majorAxis);

  // Makes the entity the whole ellipse, with this one's minor axis for its major one. It keeps its normal.
  // eInvalidInput unless both radii are positive and the minor one is at least the major one.
  Kvsys::ErrorStatus writeWithExchangedAxes(KvDbEllipse& entity, const KvGeMatrix3d& planeToWorld) const;

 protected:
  explicit KvConstrainedEllipseImpl(Kind kind) : KvConstrainedCurveImpl(kind) {}

  void backUpGeometry() override { m_ellipse.backUp(); }
  // Counts as a change, whether or not anything moved.
  Kvsys::ErrorStatus readEntity(const KvDbEntity& entity, KvDbObjectId, const KvGeMatrix3d& toPlane) override;
  // eInvalidInput, and nothing is written, when a radius is not positive.
  Kvsys::ErrorStatus writeEntity(KvDbEntity& entity, const KvDbAssocGeomDependency*,
                                 const KvGeMatrix3d& planeToWorld) override;

  bool needsAxesExchanged() const { return minorRadius() > majorRadius(); }

  KvTracked<KvGeEllipArc3d> m_ellipse;

 private:
  bool coincidesWith(const KvGePoint3d& center, const KvGeVector3d& majorAxis, double major, double minor) const;
};

// It has no mid point.
class KvConstrainedBoundedEllipseImpl : public KvConicArcImpl<KvConstrainedEllipseImpl> {
 public:
  KvConstrainedBoundedEllipseImpl() : KvConicArcImpl(kBoundedEllipse) {}

  KV_FILED_FIELDS;

  KvGeEllipArc3d ellipse() const override { return betweenEnds(m_ellipse.current); }
  KvGeEllipArc3d originalEllipse() const override { return betweenOriginalEnds(original(m_ellipse)); }

  Kvsys::ErrorStatus setBoundedEllipse(const KvGePoint3d& center, const KvGeVector3d& majorAxis, double majorRadius,
                                       double minorRadius, const KvGePoint3d& start, const KvGePoint3d& end);

 private:
  Kvsys::ErrorStatus readEntity(const KvDbEntity& entity, KvDbObjectId dependencyId,
                                const KvGeMatrix3d& toPlane) override;
  Kvsys::ErrorStatus writeEntity(KvDbEntity& entity, const KvDbAssocGeomDependency* dependency,
                                 const KvGeMatrix3d& planeToWorld) override;
};
