#pragma once

#include "entities/curve.h"

// What a ray and a construction line share. The parameter is the distance from the base point. The extents are the base
// point.
class KvDbUnboundedLine : public KvDbCurve {
 public:
  KV_RX_CLASS(KvDbUnboundedLine, KvDbCurve);

  KvGePoint3d basePoint() const { return readable(m_basePoint); }
  void setBasePoint(const KvGePoint3d& point) { writable(m_basePoint) = point; }
  KvGeVector3d unitDir() const { return readable(m_unitDir); }
  Kvsys::ErrorStatus setUnitDir(const KvGeVector3d& direction) { return setUnitVector(m_unitDir, direction); }
  KvGePoint3d secondPoint() const { return basePoint() + m_unitDir; }

  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix) override;
  std::optional<KvGePlane> getPlane() const override;
  KvGePoint3dArray getGripPoints() const override { return {basePoint()}; }

  KV_FILED_FIELDS;

 protected:
  KvDbUnboundedLine() = default;
  // Throws eInvalidInput for a zero direction.
  KvDbUnboundedLine(const KvGePoint3d& basePoint, const KvGeVector3d& direction);

 private:
  KvGePoint3d m_basePoint;
  KvGeVector3d m_unitDir = KvGeVector3d::kXAxis;
};

class KvDbRay : public KvDbUnboundedLine {
 public:
  KV_RX_CLASS(KvDbRay, KvDbUnboundedLine);

  KvDbRay() = default;
  KvDbRay(const KvGePoint3d& basePoint, const KvGeVector3d& direction) : KvDbUnboundedLine(basePoint, direction) {}

  std::unique_ptr<KvGeCurve3d> getKvGeCurve() const override;
};
