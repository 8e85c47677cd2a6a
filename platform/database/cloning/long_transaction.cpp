#include "database/cloning/long_transaction.h"

#include <algorithm>

#include "base/scope_guard.h"
#include "database/block_table.h"
#include "database/cloning/cloner.h"
#include "database/database.h"
#include "entities/entity.h"

KV_DEFINE_HOST_CLASS(KvApLongTransactionReactor, rx::abstract(L"KvApLongTransactionReactor"));

namespace {

KvDbCloner clonerFor(KvDbIdMapping& idMap) {
  return {idMap.isWithinOneDatabase() ? KvDbCloner::kDeepClone : KvDbCloner::kWblock, idMap};
}

KvDbObjectId ownerOfEntity(KvDbObjectId id) {
  const auto entity = open<KvDbEntity>(id);
  return entity ? entity->ownerId() : kNullId;
}

// The checked-out entities and their sub-entities; not those of the blocks that a wblock brought along.
std::vector<KvDbIdPair> workingSetOf(const KvDbLongTransaction& transaction) {
  std::vector<KvDbIdPair> pairs;
  for (KvDbIdMappingIter all(transaction.activeIdMap()); !all.done(); all.next()) {
    const auto origin = open<KvDbEntity>(all.pair().key);
    if (all.pair().isCloned && origin && origin->blockId() == transaction.originBlock()) pairs.push_back(all.pair());
  }
  return pairs;
}

void copyBack(const KvDbLongTransaction& transaction) {
  const KvDbIdMapping& out = transaction.activeIdMap();
  KvDbIdMapping back(out.destDb(), out.origDb(), KvDb::kWorkingSetContext);
  for (KvDbIdMappingIter all(out); !all.done(); all.next())
    back.assign({all.pair().value, all.pair().key, /*isCloned=*/true});

  KvDbCloner cloner = clonerFor(back);
  for (const KvDbIdPair& pair : workingSetOf(transaction)) {
    const auto origin = open(pair.key, kForWrite);
    if (!origin) continue;
    if (const auto clone = open(pair.value)) {
      cloner.overwrite(*origin, *clone);
    } else {
      origin->erase();
    }
  }
  cloner.finishClones();
}

void erase(const std::vector<KvDbIdPair>& workingSet) {
  for (const KvDbIdPair& pair : workingSet) {
    if (const auto clone = open(pair.value, kForWrite)) clone->erase();
  }
}

}  // namespace

KvApLongTransactionManager* kvapLongTransactionManagerPtr() {
  static auto* const manager = new KvApLongTransactionManager;
  return manager;
}

bool KvApLongTransactionManager::isInLongTransaction(const KvDbDatabase& database) const {
  return m_current &&
         (&m_current->activeIdMap().origDb() == &database || &m_current->activeIdMap().destDb() == &database);
}

Kvsys::ErrorStatus KvApLongTransactionManager::checkOut(KvDbObjectIdArray originIds, KvDbObjectId workingBlock) {
  if (m_current) return Kvsys::eNotApplicable;
  const KvDbObjectId originBlock = originIds.isEmpty() ? kNullId : ownerOfEntity(originIds.first());
  if (!open<KvDbBlockTableRecord>(originBlock) || !open<KvDbBlockTableRecord>(workingBlock) ||
      originBlock == workingBlock || std::ranges::count(originIds, originBlock, ownerOfEntity) != originIds.length()) {
    return Kvsys::eInvalidInput;
  }

  m_current = std::make_unique<KvDbLongTransaction>(originBlock, workingBlock);
  m_reactors.notify([&](auto& reactor) { reactor.beginCheckOut(*m_current, originIds); });
  const Kvsys::ErrorStatus status = clonerFor(m_current->activeIdMap()).run(originIds, workingBlock);
  if (status == Kvsys::eOk) {
    m_reactors.notify([&](auto& reactor) { reactor.endCheckOut(*m_current); });
  } else {
    abortLongTransaction();
  }
  return status;
}

Kvsys::ErrorStatus KvApLongTransactionManager::checkIn() {
  if (!m_current) return Kvsys::eNotApplicable;
  const KvScopeExit end([this] { m_current.reset(); });
  const KvScopedValue checkingIn(m_current->activeIdMap().origDb().state().isCheckingIn, true);
  const std::vector<KvDbIdPair> workingSet = workingSetOf(*m_current);

  m_reactors.notify([&](auto& reactor) { reactor.beginCheckIn(*m_current); });
  Kvsys::ErrorStatus status = Kvsys::eOk;
  try {
    copyBack(*m_current);
    erase(workingSet);
  } catch (const KvError& error) {
    // The working set stays, since it holds edits that did not get back.
    status = error.status();
  }
  m_reactors.notify([&](auto& reactor) { reactor.endCheckIn(*m_current); });
  return status;
}

Kvsys::ErrorStatus KvApLongTransactionManager::abortLongTransaction() {
  if (!m_current) return Kvsys::eNotApplicable;
  const KvScopeExit end([this] { m_current.reset(); });
  m_reactors.notify([&](auto& reactor) { reactor.abortLongTransaction(*m_current); });
  erase(workingSetOf(*m_current));
  return Kvsys::eOk;
}
