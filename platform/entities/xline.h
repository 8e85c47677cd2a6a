#pragma once

#include "entities/ray.h"

// A construction line, which has no ends.
class KvDbXline : public KvDbUnboundedLine {
 public:
  KV_RX_CLASS(KvDbXline, KvDbUnboundedLine);

  KvDbXline() = default;
  KvDbXline(const KvGePoint3d& basePoint, const KvGeVector3d& direction) : KvDbUnboundedLine(basePoint, direction) {}

  std::unique_ptr<KvGeCurve3d> getKvGeCurve() const override;
};
