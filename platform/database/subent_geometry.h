#pragma once

#include <memory>

#include "database/subent_id.h"
#include "geometry/curve3d.h"
#include "geometry/point3d.h"

// The point of a vertex or the curve of an edge. Copies share the curve, which lasts as long as they do.
class KvDbSubentGeometry {
 public:
  KvDbSubentGeometry() = default;
  explicit KvDbSubentGeometry(const KvGePoint3d& point) : m_type(KvDb::kVertexSubentType), m_point(point) {}
  template <std::derived_from<KvGeCurve3d> Curve>
  explicit KvDbSubentGeometry(Curve curve)
      : m_type(KvDb::kEdgeSubentType), m_curve(std::make_shared<Curve>(std::move(curve))) {}

  KvDb::SubentType type() const { return m_type; }
  // The origin for an edge.
  const KvGePoint3d& point() const { return m_point; }
  // Null for a vertex.
  const KvGeCurve3d* curve() const { return m_curve.get(); }

 private:
  KvDb::SubentType m_type = KvDb::kNullSubentType;
  KvGePoint3d m_point;
  std::shared_ptr<const KvGeCurve3d> m_curve;
};
