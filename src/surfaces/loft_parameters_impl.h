/*
 * Keeps the loft values as named parameters of the array base class and answers the item queries
 * with nothing or the identity, since a loft has no items.
 */
#pragma once

#include "arrays/parameters/parameters_impl.h"
#include "geometry/matrix3d.h"

class KvDbImpAssocLoftParameters : public KvDbImpAssocArrayParameters {
 public:
  KvDbImpAssocLoftParameters(int continuity, double bulge);

  // The first argument is not used.
  Kvsys::ErrorStatus setContinuity(int, int continuity, const KvString& expression, const KvString& evaluatorId,
                                   KvString& errorMessage);
  Kvsys::ErrorStatus setBulge(int, double bulge, const KvString& expression, const KvString& evaluatorId,
                              KvString& errorMessage);
  // Overwrites the values that are held with profileCount equal ones, at least one.
  void setProfileValues(int profileCount, double bulge);
  Kvsys::ErrorStatus attachToOwner(const KvDbObject* owner);

  Kvsys::ErrorStatus getItems(KvArray<KvDbAssocArrayItem*>&) override { return Kvsys::eOk; }
  Kvsys::ErrorStatus getItemAt(const KvDbItemLocator&, KvSmartPtr<KvDbAssocArrayItem>&) const override {
    return Kvsys::eOk;
  }
  KvGeMatrix3d getItemTransform(const KvDbItemLocator&) const override { return KvGeMatrix3d::kIdentity; }

 private:
  void repeatIfHeld(const KvString& name, const KvDbEvalVariant& value, int count);

  // Turns true once the values have moved to the action and is not reset, which makes
  // attachToOwner a one-time step.
  bool m_isAttached = false;
};
