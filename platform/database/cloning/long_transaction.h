#pragma once

// Editing a block in place. Its entities are checked out as a working set of clones in another block, which is edited
// and then either checked in or abandoned.

#include <memory>

#include "base/reactor_list.h"
#include "base/rx_object.h"
#include "database/cloning/id_mapping.h"

class KvDbLongTransaction {
 public:
  KvDbLongTransaction(KvDbObjectId originBlock, KvDbObjectId workingBlock)
      : m_originBlock(originBlock),
        m_idMap(*originBlock.database(), *workingBlock.database(), KvDb::kWorkingSetContext) {}

  KvDbObjectId originBlock() const { return m_originBlock; }
  // From the origins to their clones.
  KvDbIdMapping& activeIdMap() { return m_idMap; }
  const KvDbIdMapping& activeIdMap() const { return m_idMap; }

 private:
  KvDbObjectId m_originBlock;
  KvDbIdMapping m_idMap;
};

class KvApLongTransactionReactor : public KvRxObject {
 public:
  KV_RX_CLASS(KvApLongTransactionReactor, KvRxObject);

  // A reactor may take ids off the list.
  virtual void beginCheckOut(KvDbLongTransaction&, KvDbObjectIdArray& /*originIds*/) {}
  virtual void endCheckOut(KvDbLongTransaction&) {}
  virtual void beginCheckIn(KvDbLongTransaction&) {}
  virtual void endCheckIn(KvDbLongTransaction&) {}
  // The clones are still there.
  virtual void abortLongTransaction(KvDbLongTransaction&) {}
};

// Runs one long transaction at a time. It is abandoned when one of its databases is destroyed.
class KvApLongTransactionManager {
 public:
  void addReactor(KvApLongTransactionReactor* reactor) { m_reactors.add(reactor); }
  void removeReactor(KvApLongTransactionReactor* reactor) { m_reactors.remove(reactor); }

  // Null when none runs.
  KvDbLongTransaction* current() const { return m_current.get(); }
  bool isInLongTransaction(const KvDbDatabase& database) const;

  // The origins are entities of one block; the working block may be in another database. eNotApplicable while a
  // transaction runs, eInvalidInput for other arguments.
  Kvsys::ErrorStatus checkOut(KvDbObjectIdArray originIds, KvDbObjectId workingBlock);
  // Copies each clone into its origin, which keeps its id, and erases the origins of erased clones. Both erase the
  // working set, and answer eNotApplicable when no transaction runs.
  Kvsys::ErrorStatus checkIn();
  Kvsys::ErrorStatus abortLongTransaction();

 private:
  KvReactorList<KvApLongTransactionReactor> m_reactors;
  std::unique_ptr<KvDbLongTransaction> m_current;
};

KvApLongTransactionManager* kvapLongTransactionManagerPtr();
