#pragma once

#include <map>

#include "arrays/array_body_impl.h"
#include "arrays/modify/modify_body.h"

// The data and the work of a KvDbAssocArrayModifyActionBody, whose header describes the shared operations.
class KvDbImpAssocArrayModifyActionBody final : public KvDbImpAssocArrayActionBody {
 public:
  static Kvsys::ErrorStatus createInstance(KvDbObjectId arrayEntityId, const KvArray<KvDbItemLocator>& locators,
                                           const KvDbObjectIdArray& substituteEntities, const KvDbVertexRef& basePoint,
                                           KvDbObjectId& bodyId);
  // The body of the array that the action modifies; empty when that is gone.
  static KvDbObjectPtr<KvDbAssocArrayActionBody> modifiedArray(KvDbObjectId actionId);

  KV_FILED_FIELDS;
  // The parameters get their owner at the next evaluation.
  void composeForLoad(KvDbObject&, KvDb::FileType, KvDb::KvDbDwgVersion, KvDbAuditInfo*) override {}
  Kvsys::ErrorStatus addMoreObjectsToDeepCloneOverride(KvDbAssocActionBody& body, KvDbIdMapping& idMap,
                                                       KvDbObjectIdArray& objectIds) override;
  KvDbObjectId getArrayEntity(KvDbObjectId actionId) const override;
  // The modifications of an array all read and write its block. Were they to wait for each other, some would never run.
  bool holdsUpReaders() const override { return false; }
  void evaluateOverride(KvDbObjectId actionId) override;
  // Whether the item is one of the overridden ones.
  bool controlsItem(const KvDbItemLocator& locator) const override { return m_overridden.contains(locator); }

  KvArray<KvDbItemLocator> getOverridenItems() const;
  void setOverridenItems(const KvArray<KvDbItemLocator>& locators);
  void removeOverridenItem(const KvDbItemLocator& locator) { m_overridden.erase(locator); }

 private:
  void restoreSrcPosition(KvDbAssocAction& action) const;
  void giveItemsBack(const KvDbAssocAction& action) const;

  std::multimap<KvDbItemLocator, int> m_overridden;  // each with its place in the list as it was set
};
