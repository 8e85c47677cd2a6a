#pragma once

#include "arrays/parameters/parameters.h"
#include "base/smart_ptr.h"
#include "database/subent_id.h"

class KvDbImpAssocLoftParameters;

// The continuity and the bulge of each profile of a loft, on their way into its action. A loft has no items.
class KvDbAssocLoftParameters : public KvDbAssocArrayParameters {
 public:
  KV_RX_CLASS(KvDbAssocLoftParameters, KvDbAssocArrayParameters);

  static constexpr int kDefaultContinuity = 1;
  static constexpr double kDefaultBulge = 0.5;

  explicit KvDbAssocLoftParameters(int continuity = kDefaultContinuity, double bulge = kDefaultBulge);
  explicit KvDbAssocLoftParameters(std::unique_ptr<KvDbImpAssocLoftParameters> imp);

  // Gives each profile, and at least one, the default continuity and this bulge.
  void setProfileValues(const KvArray<KvDbFullSubentPath>& profiles, double bulge);
  // Moves the values to the action that owns `owner`; one that the action has already wins. eAlreadyOwned the second
  // time; eNotInDatabase when there is no such action.
  virtual Kvsys::ErrorStatus attachToOwner(KvDbObject* owner);

  Kvsys::ErrorStatus getItems(KvArray<KvDbAssocArrayItem*>&) const override { return Kvsys::eOk; }
  Kvsys::ErrorStatus getItemPosition(const KvDbItemLocator&, KvGePoint3d&, KvGeMatrix3d&) const override {
    return Kvsys::eOk;
  }
  KvDbItemLocator getCanonicalForm(const KvDbItemLocator& locator) const override { return locator; }

  // For the module's own use.
  KvDbImpAssocLoftParameters& imp() const;
};
