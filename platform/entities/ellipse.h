#pragma once

#include "entities/curve.h"
#include "entities/sweep.h"
#include "geometry/arc3d.h"

// An ellipse or a part of one. Its point at t is center + majorAxis·cos t + minorAxis·sin t; its angles are values of
// that parameter, as those of KvGeEllipArc3d are, and are kept as KvDbSweep says.
class KvDbEllipse : public KvDbCurve {
 public:
  KV_RX_CLASS(KvDbEllipse, KvDbCurve);

  KvDbEllipse() = default;
  // Throws eInvalidInput for what `set` refuses.
  KvDbEllipse(const KvGePoint3d& center, const KvGeVector3d& normal, const KvGeVector3d& majorAxis, double radiusRatio,
              double startAngle = 0, double endAngle = KvGe::kTwoPi);

  // eInvalidInput, and no change, unless both vectors have a length and are perpendicular, the ratio is above 0 and at
  // most 1, and all numbers are finite.
  Kvsys::ErrorStatus set(const KvGePoint3d& center, const KvGeVector3d& normal, const KvGeVector3d& majorAxis,
                         double radiusRatio, double startAngle = 0, double endAngle = KvGe::kTwoPi);
  void get(KvGePoint3d& center, KvGeVector3d& normal, KvGeVector3d& majorAxis, double& radiusRatio, double& startAngle,
           double& endAngle) const;

  KvGePoint3d center() const { return readable(m_center); }
  void setCenter(const KvGePoint3d& center) { writable(m_center) = center; }
  KvGeVector3d normal() const { return readable(m_normal); }
  // Each axis is as long as its radius.
  KvGeVector3d majorAxis() const { return readable(m_majorAxis); }
  KvGeVector3d minorAxis() const { return normal().crossProduct(m_majorAxis) * m_radiusRatio; }
  double radiusRatio() const { return readable(m_radiusRatio); }

  double startAngle() const { return readable(m_sweep).start(); }
  double endAngle() const { return readable(m_sweep).end(); }
  Kvsys::ErrorStatus setStartParam(double param);
  Kvsys::ErrorStatus setEndParam(double param);

  KvGeEllipArc3d ellipArc() const;

  // Exact for every transform that leaves an ellipse; the longer axis of the image becomes the major one.
  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix) override;
  std::optional<KvGePlane> getPlane() const override;
  KvGePoint3dArray getGripPoints() const override { return {center()}; }
  std::unique_ptr<KvGeCurve3d> getKvGeCurve() const override;

  KV_FILED_FIELDS;

 private:
  KvGePoint3d m_center;
  KvGeVector3d m_normal = KvGeVector3d::kZAxis;
  KvGeVector3d m_majorAxis = KvGeVector3d::kXAxis;
  double m_radiusRatio = 1;
  KvDbSweep m_sweep;
};
