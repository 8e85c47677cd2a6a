#pragma once

#include <array>

#include "geometry/entity3d.h"
#include "geometry/matrix3d.h"

// The geometry of a face.
class KvGeSurface : public KvGeEntity3d {
 public:
  static constexpr KvGe::EntityId kType = KvGe::kSurface;
};

// A flat surface with an origin and two axes. The axes are kept as they are given: they need be neither unit vectors
// nor perpendicular.
class KvGePlanarEnt : public KvGeSurface {
 public:
  static constexpr KvGe::EntityId kType = KvGe::kPlanarEnt;

  const KvGePoint3d& pointOnPlane() const { return m_origin; }
  const KvGeVector3d& uAxis() const { return m_uAxis; }
  const KvGeVector3d& vAxis() const { return m_vAxis; }
  // The unit vector of u × v; +Z when the axes span no plane.
  KvGeVector3d normal() const;
  // The tip of the u axis, the origin and the tip of the v axis.
  std::array<KvGePoint3d, 3> get() const { return {m_origin + m_uAxis, m_origin, m_origin + m_vAxis}; }
  // Always right-handed and orthonormal: x runs along the u axis and z is the normal.
  KvGeCoordSystem getCoordSystem() const;

  // Positive on the side to which the normal points.
  double signedDistanceTo(const KvGePoint3d& point) const { return (point - m_origin).dotProduct(normal()); }
  KvGePoint3d closestPointTo(const KvGePoint3d& point) const { return point - normal() * signedDistanceTo(point); }
  bool isOn(const KvGePoint3d& point, const KvGeTol& tol = KvGeContext::gTol) const;
  // The same set of points, whatever the origins, the axes and the sides.
  bool isCoplanarTo(const KvGePlanarEnt& other, const KvGeTol& tol = KvGeContext::gTol) const;

  void transformBy(const KvGeMatrix3d& matrix) override;

 protected:
  KvGePlanarEnt(const KvGePoint3d& origin, const KvGeVector3d& uAxis, const KvGeVector3d& vAxis)
      : m_origin(origin), m_uAxis(uAxis), m_vAxis(vAxis) {}

 private:
  KvGePoint3d m_origin;
  KvGeVector3d m_uAxis;
  KvGeVector3d m_vAxis;
};

// An unbounded plane, by default the world's XY plane.
class KvGePlane final : public KvGePlanarEnt {
 public:
  static constexpr KvGe::EntityId kType = KvGe::kPlane;
  static const KvGePlane kXYPlane;

  KvGePlane() : KvGePlanarEnt({}, KvGeVector3d::kXAxis, KvGeVector3d::kYAxis) {}
  KvGePlane(const KvGePoint3d& origin, const KvGeVector3d& uAxis, const KvGeVector3d& vAxis)
      : KvGePlanarEnt(origin, uAxis, vAxis) {}
  // The u axis is `normal.perpVector()`. A zero normal means +Z.
  KvGePlane(const KvGePoint3d& origin, const KvGeVector3d& normal);

  KvGePlane& set(const KvGePoint3d& origin, const KvGeVector3d& uAxis, const KvGeVector3d& vAxis) {
    return *this = KvGePlane(origin, uAxis, vAxis);
  }
  KvGePlane& set(const KvGePoint3d& origin, const KvGeVector3d& normal) { return *this = KvGePlane(origin, normal); }

  KvGe::EntityId type() const override { return kType; }
};
