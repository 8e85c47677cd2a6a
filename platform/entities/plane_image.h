#pragma once

#include "geometry/matrix3d.h"

// The unit vector in the plane of a unit normal, at an angle from the normal's `perpVector`.
KvGeVector3d kvdbDirectionAt(double angle, const KvGeVector3d& normal);

// What a transform makes of an entity's plane. What it changes only by rounding is answered exactly as it was, so that
// moving an entity leaves its normal, sizes and angles alone.
class KvDbPlaneImage {
 public:
  // What becomes of the normal under a mirror within the plane.
  enum Mirroring {
    kFlipNormal,  // angles keep their sense
    kKeepNormal,  // angles change their sense
  };

  KvDbPlaneImage(const KvGeVector3d& normal, const KvGeMatrix3d& matrix, Mirroring mirroring);

  // False when the plane collapses or the transform is not finite.
  bool isPlane() const { return m_isPlane; }
  // Whether circles in the plane stay circles; scale and angles mean something only then.
  bool keepsShapes() const;

  const KvGeVector3d& normal() const { return m_normal; }
  bool reversesAngles() const { return m_reversesAngles; }
  double scale() const;
  // The angle, from the new normal's `perpVector`, of what lay at `angle`; not brought into any range.
  double angleOf(double angle) const;

 private:
  KvGeVector3d m_xAxis;
  KvGeVector3d m_yAxis;
  KvGeVector3d m_normal;
  bool m_isPlane;
  bool m_reversesAngles;
};
