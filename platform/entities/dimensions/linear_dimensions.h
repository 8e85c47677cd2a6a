#pragma once

#include "entities/dimensions/dimension.h"

// The distance between the origins of two extension lines, along a dimension line through `dimLinePoint()`.
class KvDbLinearDimension : public KvDbDimension {
 public:
  KV_RX_CLASS(KvDbLinearDimension, KvDbDimension);

  KvGePoint3d xLine1Point() const { return point(kXLine1); }
  void setXLine1Point(const KvGePoint3d& position) { setPoint(kXLine1, position); }
  KvGePoint3d xLine2Point() const { return point(kXLine2); }
  void setXLine2Point(const KvGePoint3d& position) { setPoint(kXLine2, position); }
  KvGePoint3d dimLinePoint() const { return point(kDimLine); }
  void setDimLinePoint(const KvGePoint3d& position) { setPoint(kDimLine, position); }

  double measurement() const override;

  KV_FILED_FIELDS;

 protected:
  KvDbLinearDimension(Kind kind, const KvGePoint3d& xLine1, const KvGePoint3d& xLine2, const KvGePoint3d& dimLine)
      : KvDbDimension(kind, {dimLine, xLine1, xLine2}) {}

  // A unit vector in the plane, or zero.
  virtual KvGeVector3d dimLineDirection() const = 0;
  KvGePoint3d defaultTextPosition() const override;

 private:
  enum Point { kDimLine, kXLine1, kXLine2 };
};

// Its dimension line is parallel to the line between the two points.
class KvDbAlignedDimension : public KvDbLinearDimension {
 public:
  KV_RX_CLASS(KvDbAlignedDimension, KvDbLinearDimension);

  KvDbAlignedDimension() : KvDbAlignedDimension({}, {}, {}) {}
  KvDbAlignedDimension(const KvGePoint3d& xLine1, const KvGePoint3d& xLine2, const KvGePoint3d& dimLine)
      : KvDbLinearDimension(Kind::kAligned, xLine1, xLine2, dimLine) {}

  KV_FILED_FIELDS;

 protected:
  KvGeVector3d dimLineDirection() const override { return inPlane(xLine1Point(), xLine2Point()).normal(); }
};

// Its dimension line has a direction of its own.
class KvDbRotatedDimension : public KvDbLinearDimension {
 public:
  KV_RX_CLASS(KvDbRotatedDimension, KvDbLinearDimension);

  KvDbRotatedDimension() : KvDbRotatedDimension(0, {}, {}, {}) {}
  KvDbRotatedDimension(double rotation, const KvGePoint3d& xLine1, const KvGePoint3d& xLine2,
                       const KvGePoint3d& dimLine)
      : KvDbLinearDimension(Kind::kRotated, xLine1, xLine2, dimLine), m_rotation(rotation) {}

  // From `normal().perpVector()`.
  double rotation() const { return readable(m_rotation); }
  void setRotation(double angle) { writable(m_rotation) = angle; }

  KV_FILED_FIELDS;

 protected:
  KvGeVector3d dimLineDirection() const override;
  void transformAngles(const KvDbPlaneImage& image) override;

 private:
  double m_rotation;
};
