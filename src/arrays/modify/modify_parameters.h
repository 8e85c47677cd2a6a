#pragma once

#include "arrays/parameters/parameters.h"

// The parameters of a KvDbAssocArrayModifyActionBody. They lay nothing out, but take items over from the array.
class KV_EXPORT KvDbAssocArrayModifyParameters : public KvDbAssocArrayParameters {
 public:
  KV_RX_CLASS(KvDbAssocArrayModifyParameters, KvDbAssocArrayParameters);

  KvDbAssocArrayModifyParameters();

  // Makes the references of the overridden items show the substitute block, and appends a new item for each of these.
  // eNotInDatabase without an owner; eNullObject when that modifies no array.
  Kvsys::ErrorStatus getItems(KvArray<KvDbAssocArrayItem*>& items) const override;
  // The origin, for an item that was taken over.
  Kvsys::ErrorStatus getItemPosition(const KvDbItemLocator& locator, KvGePoint3d& position,
                                     KvGeMatrix3d& transform) const override;
  // Always the first locator.
  KvDbItemLocator getCanonicalForm(const KvDbItemLocator&) const override { return {}; }
};
