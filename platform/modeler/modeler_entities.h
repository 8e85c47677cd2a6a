#pragma once

#include "database/object_ptr.h"
#include "entities/entity.h"
#include "modeler/modeler_geometry.h"

// An entity whose shape is modeler geometry.
class KvDbModelerEntity : public KvDbEntity {
 public:
  KV_RX_CLASS(KvDbModelerEntity, KvDbEntity);

  // Null while the entity has no shape.
  KvModelerGeometryPtr body() const { return readable(m_body); }
  void setBody(KvModelerGeometryPtr body) { writable(m_body) = std::move(body); }

  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix) override;
  KvGeExtents3d getGeomExtents() const override { return body() ? m_body->extents() : KvGeExtents3d(); }

  KV_FILED_FIELDS;

 protected:
  KvDbModelerEntity() = default;

  // eDegenerateGeometry, and no change, for a face without an area.
  Kvsys::ErrorStatus setFace(KvPointGrid face);

 private:
  KvModelerGeometryPtr m_body;
};

// Null for an entity of another kind too.
KvModelerGeometryPtr getModelerGeometry(const KvDbEntity& entity);

class KvDb3dSolid : public KvDbModelerEntity {
 public:
  KV_RX_CLASS(KvDb3dSolid, KvDbModelerEntity);

  // A box about the origin. Edges 1 to 4 bound its bottom and 5 to 8 its top, each counterclockwise from the corner
  // with the least x and y. eInvalidInput unless every length is positive.
  Kvsys::ErrorStatus createBox(double xLength, double yLength, double zLength);
};

// Any modeler geometry.
class KvDbBody : public KvDbModelerEntity {
 public:
  KV_RX_CLASS(KvDbBody, KvDbModelerEntity);
};

// The inside of a flat closed loop.
class KvDbRegion : public KvDbModelerEntity {
 public:
  KV_RX_CLASS(KvDbRegion, KvDbModelerEntity);

  // Chains the curves, which may come in any order and direction, and appends a new region for each flat loop.
  // eInvalidInput when an entity is no bounded curve or there is no such loop.
  static Kvsys::ErrorStatus createFromCurves(const std::vector<const KvDbEntity*>& curves,
                                             std::vector<KvDbObjectPtr<KvDbRegion>>& regions);
};

// The shape of a curve entity that is bounded and has a length; null for any other entity.
std::unique_ptr<KvGeCurve3d> kvBoundedCurveOf(const KvDbEntity* entity);
