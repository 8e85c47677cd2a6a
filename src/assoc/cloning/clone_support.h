#pragma once

#include "database/cloning/deep_clone.h"

// Clones the actions of a block's network with the block.
class KvDbAssocNetCloneOverrule : public KvDbObjectOverrule {
 public:
  KV_RX_CLASS(KvDbAssocNetCloneOverrule, KvDbObjectOverrule);

  bool isApplicable(const KvRxObject* subject) const override;
  Kvsys::ErrorStatus deepClone(const KvDbObject& subject, KvDbObject* owner, KvDbObjectPtr<KvDbObject>& clone,
                               KvDbIdMapping& idMap, bool isPrimary) override;
  Kvsys::ErrorStatus wblockClone(const KvDbObject& subject, KvDbObject* owner, KvDbObjectPtr<KvDbObject>& clone,
                                 KvDbIdMapping& idMap, bool isPrimary) override;
};

// Between these two, associative data follows the host's deep clones, wblocks and reference edits. A repeated call of
// either does nothing.
void installNetworkCloneSupport();
void uninstallNetworkCloneSupport();
