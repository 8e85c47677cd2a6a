#pragma once

#include "entities/circle.h"
#include "entities/sweep.h"

// A part of a circle. For its angles see KvDbSweep.
class KvDbArc : public KvDbCircularCurve {
 public:
  KV_RX_CLASS(KvDbArc, KvDbCircularCurve);

  KvDbArc() = default;
  KvDbArc(const KvGePoint3d& center, const KvGeVector3d& normal, double radius, double startAngle, double endAngle)
      : KvDbCircularCurve(center, normal, radius), m_sweep(startAngle, endAngle) {}
  KvDbArc(const KvGePoint3d& center, double radius, double startAngle, double endAngle)
      : KvDbArc(center, KvGeVector3d::kZAxis, radius, startAngle, endAngle) {}

  double startAngle() const { return readable(m_sweep).start(); }
  double endAngle() const { return readable(m_sweep).end(); }
  Kvsys::ErrorStatus setStartAngle(double angle);
  Kvsys::ErrorStatus setEndAngle(double angle);

  KvGeCircArc3d circArc() const override;

  // The start stays the start, also under a mirror.
  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix) override;

  KV_FILED_FIELDS;

 private:
  KvDbSweep m_sweep;
};
