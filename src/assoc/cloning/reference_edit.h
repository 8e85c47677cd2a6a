#pragma once

#include <map>
#include <memory>
#include <set>

#include "database/cloning/long_transaction.h"
#include "database/object_reactor.h"

// Notes which objects of a working set are modified or erased. It leaves them when it is destroyed.
class KvDbAssocNetworkObjectModificationReactor : public KvDbObjectReactor {
 public:
  KV_RX_CLASS(KvDbAssocNetworkObjectModificationReactor, KvDbObjectReactor);

  ~KvDbAssocNetworkObjectModificationReactor() override;

  void watch(const KvDbObject& object);
  const std::set<KvDbObjectId>& changedIds() const { return m_changedIds; }

  void erased(const KvDbObject& object, bool erasing) override;
  void modified(const KvDbObject& object) override;

 private:
  std::set<KvDbObjectId> m_watchedIds;
  std::set<KvDbObjectId> m_changedIds;
};

// While a block that has a network is edited in place, its objects are without their dependencies and its constraint
// dimensions are hidden. Checking in puts all back, frees changed geometry of its constraints, and evaluates.
class LmDbAssocNetworkLongTransactionReactor : public KvApLongTransactionReactor {
 public:
  void beginCheckOut(KvDbLongTransaction& transaction, KvDbObjectIdArray& originIds) override;
  void endCheckOut(KvDbLongTransaction& transaction) override;
  void beginCheckIn(KvDbLongTransaction& transaction) override;
  void endCheckIn(KvDbLongTransaction& transaction) override;
  void abortLongTransaction(KvDbLongTransaction& transaction) override;

 private:
  template <class Step>
  void orPutAllBack(const KvDbLongTransaction& transaction, Step step);
  void takeOut(KvDbObjectId originId, KvDbObjectId cloneId);
  void restoreDependencies(KvDbObjectId originId) const;
  void putAllBack(const KvDbLongTransaction& transaction);
  void dropChangedGeometry(KvDbObjectId originId) const;

  // There is one from the hiding of the dimensions until they are shown again.
  std::unique_ptr<KvDbAssocNetworkObjectModificationReactor> m_modificationReactor;
  KvDbObjectIdArray m_originIds;
  std::set<KvDbObjectId> m_changedIds;
  std::map<KvDbObjectId, KvDbObjectId> m_originOfClone;
  std::map<KvDbObjectId, KvDbObjectIdArray> m_dependenciesOfOrigin;
};
