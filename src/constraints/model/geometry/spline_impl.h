#pragma once

#include "constraints/model/geometry/curve_impl.h"
#include "constraints/model/geometry/spline.h"

// Solving moves only the control points; degree, knots and weights are the entity's.
class KvConstrainedSplineImpl : public KvConstrainedCurveImpl {
 public:
  KvConstrainedSplineImpl() : KvConstrainedCurveImpl(kSpline) {}

  KV_FILED_FIELDS;

  bool isEqual(const KvConstrainedGeometryImpl* other) const override;
  // Does not record the dependency. Throws KvError_NotThatKindOfClass for an entity that is no spline.
  Kvsys::ErrorStatus readFromDatabaseEntity(KvDbObjectId dependencyId, const KvGeMatrix3d& worldToPlane) override {
    return readThroughDependency(dependencyId, worldToPlane);
  }
  // Passes over an entity that is no spline.
  Kvsys::ErrorStatus readFromEntity(const KvDbEntity* entity, const KvGeMatrix3d& worldToPlane) override;

  bool isBounded() const override { return true; }
  // A spline has only its define points. On a periodic one, a point's repetition moves with it.
  Kvsys::ErrorStatus implicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                           KvGePoint3d& position) const override;
  Kvsys::ErrorStatus setImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                              const KvGePoint3d& position) override;
  Kvsys::ErrorStatus originalImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                   KvGePoint3d& position) const override;

  // Attaches and reads the entity, which attachToGeomDependency alone does not. The curve is not used.
  virtual Kvsys::ErrorStatus attachWithCurve(KvDbObjectId dependencyId, const KvGeNurbCurve3d& curve);

  const KvGeNurbCurve3d& nurbSpline() const { return m_curve.current; }
  const KvGeNurbCurve3d& originalNurbSpline() const { return original(m_curve); }
  int numOfDefinePoints() const;
  KvGePoint3d definePointAt(int index) const { return m_curve.current.controlPointAt(index); }

  // One for each control point, in their order, also on a closed curve. They are not among the connected nodes.
  const KvArray<KvNodeId>& definePointIds() const { return m_definePointIds; }
  void getDefinePointIds(KvArray<KvNodeId>& ids) const { ids = m_definePointIds; }
  void addDefinePointId(const KvGraphNode& point) { m_definePointIds.append(point.nodeId()); }

 private:
  static constexpr double kDefaultKnotTolerance = 1e-10;

  void backUpGeometry() override { m_curve.backUp(); }
  // Counts as a change, whether or not anything moved. eOperationFailed, and nothing changes, when the entity has
  // gained or lost control points.
  Kvsys::ErrorStatus readEntity(const KvDbEntity& entity, KvDbObjectId, const KvGeMatrix3d& toPlane) override;
  // eOperationFailed for an entity that is no spline.
  Kvsys::ErrorStatus writeEntity(KvDbEntity& entity, const KvDbAssocGeomDependency*,
                                 const KvGeMatrix3d& planeToWorld) override;

  // Filed and compared, but without a meaning here.
  bool m_reservedFlag = false;
  double m_knotTolerance = kDefaultKnotTolerance;
  KvArray<KvNodeId> m_definePointIds;
  KvTracked<KvGeNurbCurve3d> m_curve;
};
