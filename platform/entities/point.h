/*
 * Declares an entity made of one position and a normal that orients its plane. The position serves
 * as the sole grip, as the origin of the plane and as both corners of the extents.
 */
#pragma once

#include "entities/entity.h"

class KvDbPoint : public KvDbEntity {
 public:
  KV_RX_CLASS(KvDbPoint, KvDbEntity);

  KvDbPoint() = default;
  explicit KvDbPoint(const KvGePoint3d& position) : m_position(position) {}

  KvGePoint3d position() const { return readable(m_position); }
  void setPosition(const KvGePoint3d& position) { writable(m_position) = position; }
  KvGeVector3d normal() const { return readable(m_normal); }
  Kvsys::ErrorStatus setNormal(const KvGeVector3d& normal) { return setUnitVector(m_normal, normal); }

  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix) override;
  KvGeExtents3d getGeomExtents() const override;
  std::optional<KvGePlane> getPlane() const override;
  KvGePoint3dArray getGripPoints() const override { return {position()}; }

  KV_FILED_FIELDS;

 private:
  KvGePoint3d m_position;
  /* Starting from Z rather than zero gives a new point a plane parallel to XY. */
  KvGeVector3d m_normal = KvGeVector3d::kZAxis;
};
