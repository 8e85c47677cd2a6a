#pragma once

#include "surfaces/loft_parameters.h"
#include "surfaces/profile_bodies_impl.h"
#include "surfaces/surface_kinds.h"

// The inputs are the action's path parameters kCrossSection, kGuideCurve and kPathCurve. An evaluation brings the
// action up to date, or marks it as failed and leaves the surface as it was.
class KV_EXPORT KvDbImpAssocLoftedSurfaceActionBody : public KvDbImpAssocExtrudedSurfaceActionBody {
 public:
  // It selects nothing: the first value serves every profile.
  using ProfileType = KvDbAssocLoftedSurfaceActionBody::ProfileType;

  // Makes the surface, in the space of the first cross section, with its action. The path may be empty; the options are
  // not used. eInvalidInput for fewer than two cross sections, or a section or guide whose path is empty; eNoDatabase;
  // eNullObject when the space does not open.
  static Kvsys::ErrorStatus createInstance(const KvArray<KvDbFullSubentPath>& crossSections,
                                           const KvArray<KvDbFullSubentPath>& guideCurves,
                                           const KvDbFullSubentPath& pathCurve, const KvDbLoftOptions&,
                                           KvDbObjectId& createdActionBodyId);

  // The getters answer eInvalidIndex when the action has no such parameter. The shape does not depend on these values.
  static Kvsys::ErrorStatus getContinuity(ProfileType, int& continuity, const KvDbAssocAction& action);
  static Kvsys::ErrorStatus getBulge(ProfileType, double& bulge, const KvDbAssocAction& action);
  static Kvsys::ErrorStatus setContinuity(ProfileType, int continuity, KvDbAssocAction& action,
                                          const KvString& expression = {}, const KvString& evaluatorId = {});
  static Kvsys::ErrorStatus setBulge(ProfileType, double bulge, KvDbAssocAction& action,
                                     const KvString& expression = {}, const KvString& evaluatorId = {});

  // Only createInstance sets them, and they are not filed.
  KvSmartPtr<KvDbAssocLoftParameters> loftParameters() const { return m_loftParameters; }
  KvSmartPtr<KvDbAssocLoftParameters>& loftParameters() { return m_loftParameters; }

  void evaluateOverride(KvDbObjectId actionId) override;
  KV_FILED_FIELDS;

 protected:
  void compareOwnFields(KvDifferences& differences, const KvDbImpAssocSurfaceActionBody& other) const override;

 private:
  void adoptOutputDependency(KvDbObjectId actionId);

  KvSmartPtr<KvDbAssocLoftParameters> m_loftParameters;
  std::int32_t m_loftedInt = 0;
};

class KV_EXPORT KvDbImpAssocNetworkSurfaceActionBody : public KvDbImpAssocLoftedSurfaceActionBody {
 public:
  KV_FILED_FIELDS;

 private:
  std::int32_t m_networkInt = 0;
};
