#pragma once

#include "entities/curve.h"

// A straight segment. Its normal chooses the plane that it reports, and need not be perpendicular to it.
class KvDbLine : public KvDbCurve {
 public:
  KV_RX_CLASS(KvDbLine, KvDbCurve);

  KvDbLine() = default;
  KvDbLine(const KvGePoint3d& start, const KvGePoint3d& end) : m_start(start), m_end(end) {}

  KvGePoint3d startPoint() const { return readable(m_start); }
  KvGePoint3d endPoint() const { return readable(m_end); }
  KvGeVector3d normal() const { return readable(m_normal); }
  void setStartPoint(const KvGePoint3d& point) { writable(m_start) = point; }
  void setEndPoint(const KvGePoint3d& point) { writable(m_end) = point; }
  // eInvalidInput for a zero vector.
  Kvsys::ErrorStatus setNormal(const KvGeVector3d& normal);

  std::unique_ptr<KvGeCurve3d> getKvGeCurve() const override;
  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix) override;
  KvGeExtents3d getGeomExtents() const override { return {startPoint(), endPoint()}; }
  std::optional<KvGePlane> getPlane() const override;
  // The start, the end and the middle.
  KvGePoint3dArray getGripPoints() const override;

  KV_FILED_FIELDS;

 private:
  KvGePoint3d m_start;
  KvGePoint3d m_end;
  KvGeVector3d m_normal = KvGeVector3d::kZAxis;
};
