#pragma once

#include "entities/dimensions/dimension.h"

// The distance of a point from an origin along one of two axes, which turn with the dimension.
class KvDbOrdinateDimension : public KvDbDimension {
 public:
  KV_RX_CLASS(KvDbOrdinateDimension, KvDbDimension);

  KvDbOrdinateDimension() : KvDbOrdinateDimension(true, {}, {}) {}
  KvDbOrdinateDimension(bool useXAxis, const KvGePoint3d& definingPoint, const KvGePoint3d& leaderEndPoint)
      : KvDbDimension(Kind::kOrdinate, {KvGePoint3d::kOrigin, definingPoint, leaderEndPoint}), m_usesXAxis(useXAxis) {}

  KvGePoint3d origin() const { return point(kOrigin); }
  void setOrigin(const KvGePoint3d& position) { setPoint(kOrigin, position); }
  KvGePoint3d definingPoint() const { return point(kDefining); }
  void setDefiningPoint(const KvGePoint3d& position) { setPoint(kDefining, position); }
  KvGePoint3d leaderEndPoint() const { return point(kLeaderEnd); }
  void setLeaderEndPoint(const KvGePoint3d& position) { setPoint(kLeaderEnd, position); }
  bool isUsingXAxis() const { return readable(m_usesXAxis); }

  double measurement() const override;

  KV_FILED_FIELDS;

 protected:
  KvGePoint3d defaultTextPosition() const override { return leaderEndPoint(); }
  void transformAngles(const KvDbPlaneImage& image) override;
  int kindFlags() const override;

 private:
  enum Point { kOrigin, kDefining, kLeaderEnd };

  bool m_usesXAxis;
  double m_xAxisAngle = 0;
};
