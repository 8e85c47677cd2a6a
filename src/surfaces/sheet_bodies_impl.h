#pragma once

// The kinds that make a surface from other surfaces. None brings its action up to date, so every evaluation rebuilds
// them.

#include "geometry/point2d.h"
#include "surfaces/surface_body_impl.h"

// The input is the surface of the last dependency that is not on the output.
class KV_EXPORT KvDbImpAssocOffsetSurfaceActionBody : public KvDbImpAssocSurfaceActionBody {
 public:
  KV_SURFACE_VALUE(double, distance, setDistance, SurfaceParamNames::kOffsetDistance);

  void evaluateOverride(KvDbObjectId actionId) override;
  KV_FILED_FIELDS;

 private:
  std::int32_t m_offsetInt = 0;
  bool m_offsetFlag = false;
};

// The input is chosen as for an offset.
class KV_EXPORT KvDbImpAssocExtendSurfaceActionBody : public KvDbImpAssocPathBasedSurfaceActionBody {
 public:
  KV_SURFACE_VALUE(double, distance, setDistance, SurfaceParamNames::kExtendDistance);

  void evaluateOverride(KvDbObjectId actionId) override;
  KV_FILED_FIELDS;

 private:
  std::int32_t m_extendInt = 0;
  std::int8_t m_extendOption = 0;
};

// The inputs are the first two surfaces that the action reads; with fewer its evaluation fails.
class KV_EXPORT KvDbImpAssocFilletSurfaceActionBody : public KvDbImpAssocSurfaceActionBody {
 public:
  KV_SURFACE_VALUE(double, radius, setRadius, SurfaceParamNames::kFilletRadius);

  void evaluateOverride(KvDbObjectId actionId) override;
  KV_FILED_FIELDS;

 private:
  std::int32_t m_filletInt = 0;
  std::int16_t m_filletTrimMode = 0;  // only kept: the inputs are never trimmed
  KvGePoint2d m_filletHintPoint1;
  KvGePoint2d m_filletHintPoint2;
};
