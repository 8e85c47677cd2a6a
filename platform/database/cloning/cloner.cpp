#include "database/cloning/cloner.h"

#include <algorithm>

#include "base/scope_guard.h"
#include "database/block_table.h"
#include "database/cloning/deep_clone.h"
#include "database/database.h"
#include "database/events.h"
#include "database/symbol_table.h"
#include "filing/dwg_filer.h"

namespace {

void throwIfFailed(Kvsys::ErrorStatus status, const KvDbObject& object) {
  if (status != Kvsys::eOk) throw KvError_WithId(status, object.objectId());
}

KvDbDwgFiler recordOf(const KvDbObject& object, KvDb::FilerType type) {
  KvDbDwgFiler record(type, object.database());
  throwIfFailed(object.dwgOutFields(record), object);
  return record;
}

KvDbObjectPtr<KvDbSymbolTable> tableFor(const KvDbSymbolTableRecord& record, const KvDbDatabase& database) {
  const KvDbDatabaseRoots& roots = database.roots();
  for (const KvDbObjectId id : {roots.blockTable, roots.layerTable, roots.linetypeTable, roots.dimStyleTable}) {
    if (auto table = open<KvDbSymbolTable>(id); table && record.isKindOf(table->recordClass())) return table;
  }
  return nullptr;
}

}  // namespace

Kvsys::ErrorStatus KvDbCloner::run(const KvDbObjectIdArray& ids, KvDbObjectId ownerId) {
  const auto isForeign = [&](KvDbObjectId id) { return id && id.database() != &m_idMap.origDb(); };
  if (std::ranges::any_of(ids, isForeign) || (ownerId && ownerId.database() != &m_idMap.destDb()))
    return Kvsys::eWrongDatabase;
  if (m_idMap.isWithinOneDatabase() != (m_kind == kDeepClone)) return Kvsys::eWrongDatabase;
  if (ownerId.isErased()) return Kvsys::eWasErased;

  Kvsys::ErrorStatus status = Kvsys::eOk;
  try {
    kvrxNotifyEvent([&](KvEditorReactor& reactor) { reactor.beginDeepClone(m_idMap.destDb(), m_idMap); });
    for (const auto owner = open(ownerId); const KvDbObjectId id : ids) {
      if (const auto source = open(id)) clone(*source, owner.get(), /*isPrimary=*/true).close();
    }
    kvrxNotifyEvent([&](KvEditorReactor& reactor) { reactor.beginDeepCloneXlation(m_idMap, status); });
    if (status != Kvsys::eOk) kvThrow(status);
    finishClones();
  } catch (const KvError& error) {
    abort();
    return error.status();
  }

  // Every reactor hears of the end, whatever an earlier one throws.
  kvrxNotifyEvent([&](KvEditorReactor& reactor) {
    try {
      reactor.endDeepClone(m_idMap);
    } catch (const KvError& error) {
      status = error.status();
    }
  });
  return status;
}

KvDbObjectPtr<KvDbObject> KvDbCloner::clone(const KvDbObject& source, KvDbObject* owner, bool isPrimary,
                                            const KvDbObjectOverrule* previous) {
  auto* const overrule =
      KvDbObjectOverrule::cast(KvRxOverrule::nextOverrule(source, KvDbObjectOverrule::desc(), previous));
  if (!overrule) {
    return m_kind == kDeepClone ? source.subDeepClone(m_idMap, owner, isPrimary)
                                : source.subWblockClone(m_idMap, owner, isPrimary);
  }
  KvDbObjectPtr<KvDbObject> copy;
  throwIfFailed(m_kind == kDeepClone ? overrule->deepClone(source, owner, copy, m_idMap, isPrimary)
                                     : overrule->wblockClone(source, owner, copy, m_idMap, isPrimary),
                source);
  return copy;
}

KvDbObjectPtr<KvDbObject> KvDbCloner::cloneByDefault(const KvDbObject& source, KvDbObject* owner, bool isPrimary) {
  if (m_idMap.cloneOf(source.objectId())) return nullptr;
  KvDbDwgFiler record = recordOf(source, m_kind == kDeepClone ? KvDb::kDeepCloneFiler : KvDb::kWblockCloneFiler);
  auto copy = createObject(source.isA());
  if (!copy) throw KvError_WithId(Kvsys::eNotApplicable, source.objectId());

  copy->m_areIdsInFlux = true;
  // An object that comes along with its owner is in the owner's own record, and needs no appending.
  const bool comesWithOwner = !isPrimary && owner && owner->m_areIdsInFlux;
  KvDbIdPair pair{source.objectId(), m_idMap.destDb().addKvDbObject(*copy), /*isCloned=*/true, isPrimary,
                  comesWithOwner};
  m_idMap.assign(pair);
  throwIfFailed(copy->dwgInFields(record), source);
  copy->m_ownerId = owner ? owner->objectId() : kNullId;
  if (owner && !comesWithOwner) KvDbImpObject().appendToOwner(*copy, pair, *owner, m_idMap);

  cloneReferences(record, *copy);
  source.notifyCopied(*copy);
  kvrxNotifyEvent([&](KvEditorReactor& reactor) {
    if (auto* const extended = KvEditorReactorEx::cast(&reactor)) extended->objectCloned(source, m_idMap);
  });
  return copy;
}

void KvDbCloner::cloneReferences(const KvDbDwgFiler& record, KvDbObject& referrer) {
  record.forEachId([&](KvDbObjectId id, KvDb::ReferenceType type) {
    const bool isOwned = type == KvDb::kHardOwnerRef || type == KvDb::kSoftOwnerRef;
    if (!isOwned && !(type == KvDb::kHardPointerRef && m_kind == kWblock)) return;
    const auto target = open(id);
    if (!target || id.database() != &m_idMap.origDb() || m_idMap.cloneOf(id)) return;
    if (isOwned) {
      cloneOwned(*target, referrer);
    } else if (m_idMap.valueOf(id).isNull()) {
      cloneNeeded(*target);
    }
  });
}

void KvDbCloner::cloneOwned(const KvDbObject& owned, KvDbObject& referrer) {
  // Two objects may list one as theirs. Its clone belongs to the clone of the one that it names.
  const auto namedOwner = open(m_idMap.cloneOf(owned.ownerId()));
  KvDbObject& owner = namedOwner && namedOwner->m_areIdsInFlux ? *namedOwner : referrer;
  clone(owned, &owner, /*isPrimary=*/false).close();
}

void KvDbCloner::cloneNeeded(const KvDbObject& needed) {
  if (needed.objectId() == m_idMap.origDb().roots().byBlockMaterial) {
    m_idMap.assign({needed.objectId(), m_idMap.destDb().roots().byBlockMaterial});
  } else if (const auto* const record = KvDbSymbolTableRecord::cast(&needed)) {
    cloneNeededRecord(*record);
  } else {
    clone(needed, nullptr, /*isPrimary=*/false).close();
  }
}

void KvDbCloner::cloneNeededRecord(const KvDbSymbolTableRecord& record) {
  const auto table = tableFor(record, m_idMap.destDb());
  const auto* const block = KvDbBlockTableRecord::cast(&record);
  // The name of an anonymous block says nothing of what it holds.
  const KvDbObjectId namesake = table && !(block && block->isAnonymous()) ? table->getIdAt(record.name()) : kNullId;
  if (namesake) {
    m_idMap.assign({record.objectId(), namesake});
  } else {
    clone(record, table.get(), /*isPrimary=*/false).close();
  }
}

template <class Visit>
void KvDbCloner::forEachCloneInFlux(Visit visit) const {
  for (KvDbIdMappingIter pairs(m_idMap); !pairs.done(); pairs.next()) {
    const KvDbIdPair pair = pairs.pair();
    const auto copy = pair.isCloned ? open(pair.value, kForWrite, kOpenErased) : nullptr;
    if (copy && copy->m_areIdsInFlux) visit(*copy, pair);
  }
}

void KvDbCloner::translate(KvDbDwgFiler& record) const {
  record.replaceIds([&](KvDbObjectId id, KvDb::ReferenceType) {
    if (const auto pair = m_idMap.compute(id)) return pair->value;
    return id.database() == &m_idMap.destDb() ? id : kNullId;
  });
}

void KvDbCloner::translateClones() {
  forEachCloneInFlux([&](KvDbObject& copy, const KvDbIdPair& pair) {
    const KvDbObjectId ownerId = copy.m_ownerId;
    KvDbDwgFiler record = recordOf(copy, KvDb::kIdXlateFiler);
    translate(record);
    throwIfFailed(copy.dwgInFields(record), copy);
    if (pair.isOwnerXlated) copy.m_ownerId = ownerId;
  });
}

void KvDbCloner::finishClones() {
  translateClones();
  forEachCloneInFlux([](KvDbObject& copy, const KvDbIdPair&) { copy.m_areIdsInFlux = copy.m_isModified = false; });
}

void KvDbCloner::abort() {
  // A reactor may erase clones, which must not take the objects of their sources along; so they are translated first.
  // The clone has failed already, and there is nothing to add to that.
  const auto attempt = [](auto step) {
    try {
      step();
    } catch (const KvError&) {
    }
  };
  attempt([&] { translateClones(); });
  kvrxNotifyEvent([&](KvEditorReactor& reactor) { attempt([&] { reactor.abortDeepClone(m_idMap); }); });
  forEachCloneInFlux([](KvDbObject& copy, const KvDbIdPair&) { copy.objectId().stub()->isErased = true; });
}

void KvDbCloner::overwrite(KvDbObject& target, const KvDbObject& source) {
  KvDbDwgFiler record = recordOf(source, KvDb::kUndoFiler);
  {
    // For the objects that it gains, the target stands in for a clone of their owner.
    const KvScopedValue asClone(target.m_areIdsInFlux, true);
    cloneReferences(record, target);
  }
  translate(record);

  target.assertWriteEnabled();
  const KvScopeExit keepPlace([&, ownerId = target.ownerId(), reactorIds = target.persistentReactors()] {
    target.m_ownerId = ownerId;
    target.replacePersistentReactors(reactorIds);
  });
  throwIfFailed(target.dwgInFields(record), target);
}
