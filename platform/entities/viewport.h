#pragma once

#include "entities/entity.h"

// A rectangle of a paper space, along its axes, that shows the model space in parallel projection.
class KvDbViewport : public KvDbEntity {
 public:
  KV_RX_CLASS(KvDbViewport, KvDbEntity);

  KvGePoint3d centerPoint() const { return readable(m_center); }
  double width() const { return readable(m_width); }
  double height() const { return readable(m_height); }
  // The point of the model that is shown at the center.
  KvGePoint3d viewTarget() const { return readable(m_viewTarget); }
  // From the target towards the eye.
  KvGeVector3d viewDirection() const { return readable(m_viewDirection); }
  // By which the model appears turned, counterclockwise.
  double twistAngle() const { return readable(m_twistAngle); }
  // Units of the paper for one of the model.
  double customScale() const { return readable(m_customScale); }

  // A size or a scale that is not positive, and a zero direction, give eInvalidInput.
  void setCenterPoint(const KvGePoint3d& center) { writable(m_center) = center; }
  Kvsys::ErrorStatus setWidth(double width) { return setPositive(m_width, width); }
  Kvsys::ErrorStatus setHeight(double height) { return setPositive(m_height, height); }
  void setViewTarget(const KvGePoint3d& target) { writable(m_viewTarget) = target; }
  Kvsys::ErrorStatus setViewDirection(const KvGeVector3d& direction);
  void setTwistAngle(double angle) { writable(m_twistAngle) = angle; }
  Kvsys::ErrorStatus setCustomScale(double scale) { return setPositive(m_customScale, scale); }

  // From the model space to the paper space. It keeps the depth, so it has an inverse.
  KvGeMatrix3d mswcsToPswcs() const;

  // The picture follows the transform; the rectangle stays along the axes. The paper's z axis must keep its direction.
  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix) override;
  KvGeExtents3d getGeomExtents() const override;
  std::optional<KvGePlane> getPlane() const override { return KvGePlane(centerPoint(), KvGeVector3d::kZAxis); }
  std::optional<KvGeMatrix3d> compoundObjectTransform() const override { return mswcsToPswcs(); }

  KV_FILED_FIELDS;

 private:
  Kvsys::ErrorStatus setPositive(double& field, double value);

  KvGePoint3d m_center;
  double m_width = 1;
  double m_height = 1;
  KvGePoint3d m_viewTarget;
  KvGeVector3d m_viewDirection = KvGeVector3d::kZAxis;
  double m_twistAngle = 0;
  double m_customScale = 1;
};
