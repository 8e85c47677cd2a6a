#pragma once

#include "entities/curve.h"
#include "geometry/arc3d.h"

// What a circle and an arc share; neither is a kind of the other. The parameter is the angle from
// `normal().perpVector()`, counterclockwise about the normal.
class KvDbCircularCurve : public KvDbCurve {
 public:
  KV_RX_CLASS(KvDbCircularCurve, KvDbCurve);

  KvGePoint3d center() const { return readable(m_center); }
  void setCenter(const KvGePoint3d& center) { writable(m_center) = center; }
  KvGeVector3d normal() const { return readable(m_normal); }
  Kvsys::ErrorStatus setNormal(const KvGeVector3d& normal) { return setUnitVector(m_normal, normal); }
  double radius() const { return readable(m_radius); }
  Kvsys::ErrorStatus setRadius(double radius) { return setSize(m_radius, radius); }

  virtual KvGeCircArc3d circArc() const = 0;

  // Refuses a transform that would make an ellipse. A mirror within the plane flips the normal.
  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix) override;
  std::optional<KvGePlane> getPlane() const override;
  KvGePoint3dArray getGripPoints() const override { return {center()}; }
  std::unique_ptr<KvGeCurve3d> getKvGeCurve() const override;

  KV_FILED_FIELDS;

 protected:
  KvDbCircularCurve() = default;
  // Throws eInvalidInput for a zero normal or a negative radius.
  KvDbCircularCurve(const KvGePoint3d& center, const KvGeVector3d& normal, double radius);

 private:
  KvGePoint3d m_center;
  KvGeVector3d m_normal = KvGeVector3d::kZAxis;
  double m_radius = 1;
};

class KvDbCircle : public KvDbCircularCurve {
 public:
  KV_RX_CLASS(KvDbCircle, KvDbCircularCurve);

  KvDbCircle() = default;
  KvDbCircle(const KvGePoint3d& center, const KvGeVector3d& normal, double radius)
      : KvDbCircularCurve(center, normal, radius) {}

  KvGeCircArc3d circArc() const override { return {center(), normal(), radius()}; }
};
