#pragma once

#include <memory>

#include "entities/entity.h"
#include "geometry/curve3d.h"

// An entity whose shape is one curve.
class KvDbCurve : public KvDbEntity {
 public:
  KV_RX_CLASS(KvDbCurve, KvDbEntity);

  // The shape as it is now; null when the entity has too little data to make one.
  virtual std::unique_ptr<KvGeCurve3d> getKvGeCurve() const = 0;

  // Nothing for an end that the curve does not have.
  std::optional<KvGePoint3d> getStartPoint() const;
  std::optional<KvGePoint3d> getEndPoint() const;
  virtual bool isClosed() const;
  // The parameter of `getKvGeCurve()`; nothing for a point off the curve. An arc answers for its whole circle or
  // ellipse, in [0, 2π).
  std::optional<double> getParamAtPoint(const KvGePoint3d& point) const;

  KvGeExtents3d getGeomExtents() const override;
  KvGeExtents3d extentsUnder(const KvGeMatrix3d& matrix) const override;

 protected:
  KvDbCurve() = default;

  // Of the planes through a straight line, the one whose normal is nearest to `preferredNormal`.
  static KvGePlane planeThroughLine(const KvGePoint3d& point, const KvGeVector3d& direction,
                                    const KvGeVector3d& preferredNormal);
  // A plane through all the points, facing the side of `preferredNormal`; nothing when there is none.
  static std::optional<KvGePlane> planeThroughPoints(const KvGePoint3dArray& points,
                                                     const KvGeVector3d& preferredNormal = KvGeVector3d::kZAxis);
  // The unit normal that the plane with this normal has after a transform; the same one when the plane collapses. It
  // stays on its side of the plane, so a mirror within the plane keeps it.
  static KvGeVector3d transformedNormal(const KvGeVector3d& normal, const KvGeMatrix3d& matrix);
};
