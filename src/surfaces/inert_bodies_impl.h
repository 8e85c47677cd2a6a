#pragma once

// The kinds that keep and file their data and rebuild nothing. Their evaluation only notices that the output is gone.

#include "database/subent_id.h"
#include "surfaces/profile_bodies_impl.h"

class KV_EXPORT KvDbImpAssocTrimSurfaceActionBody : public KvDbImpAssocPathBasedSurfaceActionBody {
 public:
  void evaluateOverride(KvDbObjectId actionId) override;
  KV_FILED_FIELDS;

 private:
  std::int32_t m_trimInt = 0;
  bool m_trimFlag1 = false;
  bool m_trimFlag2 = false;
  double m_trimReal = 0;
};

// Its evaluation also fails when a parameter of the action is no path of edges.
class KV_EXPORT KvDbImpAssocPatchSurfaceActionBody : public KvDbImpAssocExtrudedSurfaceActionBody {
 public:
  KV_SURFACE_VALUE(std::int32_t, continuity, setContinuity, SurfaceParamNames::kContinuity);
  KV_SURFACE_VALUE(double, bulge, setBulge, SurfaceParamNames::kBulge);

  void evaluateOverride(KvDbObjectId actionId) override;
  KV_FILED_FIELDS;

 private:
  std::int32_t m_patchInt = 0;
};

class KV_EXPORT KvDbImpAssocBlendSurfaceActionBody : public KvDbImpAssocPathBasedSurfaceActionBody {
 public:
  enum Edge { kStartEdge, kEndEdge };

  // Makes an empty lofted surface and an action without inputs, in the space of the first edge's entity. The second and
  // third arguments are not used. eInvalidInput without an edge, eNoDatabase, eNullObject when that space does not
  // open.
  static Kvsys::ErrorStatus createInstance(const KvArray<KvDbFullSubentPath>& edges, const KvArray<KvDbFullSubentPath>&,
                                           const KvDbBlendOptions&, KvDbObjectId& createdActionBodyId);

  KV_SURFACE_VALUE_AT(std::int16_t, startEdgeContinuity, setStartEdgeContinuity, SurfaceParamNames::kContinuity,
                      kStartEdge);
  KV_SURFACE_VALUE_AT(std::int16_t, endEdgeContinuity, setEndEdgeContinuity, SurfaceParamNames::kContinuity, kEndEdge);
  KV_SURFACE_VALUE_AT(double, startEdgeBulge, setStartEdgeBulge, SurfaceParamNames::kBulge, kStartEdge);
  KV_SURFACE_VALUE_AT(double, endEdgeBulge, setEndEdgeBulge, SurfaceParamNames::kBulge, kEndEdge);
  static KvArray<std::int16_t> continuityValues(const KvDbAssocAction& action);
  static KvArray<double> bulgeValues(const KvDbAssocAction& action);
  // Unlike the setters of one edge, these leave the action's status alone.
  static Kvsys::ErrorStatus setContinuityValues(KvDbAssocAction& action, const KvArray<std::int16_t>& values);
  static Kvsys::ErrorStatus setBulgeValues(KvDbAssocAction& action, const KvArray<double>& values);

  // The options are not filed.
  Kvsys::ErrorStatus getBlendOptions(KvDbBlendOptions& options) const;
  Kvsys::ErrorStatus setBlendOptions(const KvDbBlendOptions& options);

  void evaluateOverride(KvDbObjectId actionId) override;
  KV_FILED_FIELDS;

 private:
  std::int32_t m_blendInt = 0;
  bool m_blendFlag1 = false;
  bool m_blendFlag2 = false;
  bool m_blendFlag3 = false;
  std::int16_t m_blendShort1 = 0;
  bool m_blendFlag4 = false;
  bool m_blendFlag5 = false;
  std::int16_t m_blendShort2 = 0;
  KvDbBlendOptions m_blendOptions;
};
