#pragma once

#include "entities/curve.h"
#include "geometry/nurb_curve3d.h"

// The definition of a spline. What makes it valid is said at KvGeNurbCurve3d::create.
struct KvDbNurbsData {
  int degree = 0;
  // Without it the weights do not count.
  bool isRational = false;
  // Follows from the rest, so it is only answered and never taken.
  bool isClosed = false;
  bool isPeriodic = false;
  KvGePoint3dArray controlPoints;
  KvArray<double> knots;
  KvArray<double> weights;
  double controlPointTolerance = 0;
  double knotTolerance = KvGeKnotVector::globalKnotTolerance;

  static KvDbNurbsData of(const KvGeNurbCurve3d& curve);
  // Nothing for data that is not valid.
  std::optional<KvGeNurbCurve3d> curve() const;

  bool operator==(const KvDbNurbsData&) const = default;
};

// A NURBS curve. A new spline has no control points, and no curve until it is given data.
class KvDbSpline : public KvDbCurve {
 public:
  KV_RX_CLASS(KvDbSpline, KvDbCurve);

  KvDbSpline() = default;
  explicit KvDbSpline(KvGeNurbCurve3d curve) : m_curve(std::move(curve)) {}

  const KvGeNurbCurve3d& nurbCurve() const { return readable(m_curve); }
  KvDbNurbsData getNurbsData() const;
  // eInvalidInput, and no change, for data that is not valid.
  Kvsys::ErrorStatus setNurbsData(const KvDbNurbsData& data);

  int degree() const { return nurbCurve().degree(); }
  bool isRational() const { return nurbCurve().isRational(); }
  int numControlPoints() const { return nurbCurve().numControlPoints(); }
  // Both answer eInvalidIndex when there is no such point. A periodic spline stays closed.
  Kvsys::ErrorStatus getControlPointAt(int index, KvGePoint3d& point) const;
  Kvsys::ErrorStatus setControlPointAt(int index, const KvGePoint3d& point);

  double fitTolerance() const { return readable(m_fitTolerance); }
  Kvsys::ErrorStatus setFitTolerance(double tolerance) { return setSize(m_fitTolerance, tolerance); }

  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix) override;
  std::optional<KvGePlane> getPlane() const override;
  KvGePoint3dArray getGripPoints() const override { return nurbCurve().controlPoints(); }
  std::unique_ptr<KvGeCurve3d> getKvGeCurve() const override;

  KV_FILED_FIELDS;

 private:
  KvGeNurbCurve3d m_curve;
  double m_controlPointTolerance = 0;
  double m_fitTolerance = 0;
};
