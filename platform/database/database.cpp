#include "database/database.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <unordered_set>

#include "database/attached_reactors.h"
#include "database/audit_info.h"
#include "database/cloning/long_transaction.h"
#include "database/events.h"
#include "database/host_services.h"
#include "database/object_ptr.h"
#include "database/object_reactor.h"
#include "filing/dwg_filer.h"

KV_DEFINE_HOST_CLASS(KvDbDatabase, rx::abstract(L"ZeRiDatabase"));

// Files hold handles as signed numbers. No handle reaches this limit and the seed stops at it, so that whatever a
// drawing holds can be saved and read again.
static constexpr KvDbHandle kHandleLimit = std::numeric_limits<std::int64_t>::max();

KvDbDatabase::KvDbDatabase(Contents contents) {
  if (contents == kDefaultObjects) createDefaultObjects();
}

KvDbDatabase::~KvDbDatabase() {
  m_state.isBeingDestroyed = true;
  if (auto* const manager = kvapLongTransactionManagerPtr(); manager->isInLongTransaction(*this))
    manager->abortLongTransaction();
  kvrxNotifyEvent([&](KvEditorReactor& reactor) { reactor.databaseToBeDestroyed(*this); });
  if (kvdbHostApplicationServices()->workingDatabase() == this) {
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
  }

  // Every object is still whole while any says goodbye. By index, since a reactor may add objects.
  for (std::size_t i = 0; i < m_stubs.size(); ++i) {
    if (const auto object = open(KvDbObjectId(&m_stubs[i]), kForRead, kOpenErased)) object->sayGoodbye();
  }
  {
    // A reactor that goes with its last reference may leave the list, and must find it in order then.
    const auto released = std::exchange(m_reactors, {});
  }
  for (KvDbStub& stub : m_stubs) {
    const KvDbObjectPtr<KvDbObject> object(std::exchange(stub.object, nullptr), kForRead);
    if (!object) continue;
    object->m_id = object->m_ownerId = object->m_extensionDictionary = kNullId;
    object->m_reactors.reset();
  }
}

KvDbObjectId KvDbDatabase::idOfHandle(KvDbHandle handle) const {
  if (handle < m_stubOfLowHandle.size() && m_stubOfLowHandle[handle]) return KvDbObjectId(m_stubOfLowHandle[handle]);
  const auto found = m_stubOfHighHandle.find(handle);
  return found == m_stubOfHighHandle.end() ? kNullId : KvDbObjectId(found->second);
}

KvDbStub& KvDbDatabase::stubOfHandle(KvDbHandle handle) {
  if (const KvDbObjectId id = idOfHandle(handle)) return *id.stub();
  if (handle >= kHandleLimit) kvThrow(Kvsys::eValueOutOfRange);

  KvDbStub& stub = m_stubs.emplace_back(KvDbStub{.database = this, .handle = handle, .isErased = true});
  if (handle < 4 * m_stubs.size() + 1024) {
    if (handle >= m_stubOfLowHandle.size()) m_stubOfLowHandle.resize(handle + 1);
    m_stubOfLowHandle[handle] = &stub;
  } else {
    m_stubOfHighHandle.emplace(handle, &stub);
  }
  m_handleSeed = std::max(m_handleSeed, handle + 1);
  return stub;
}

KvDbObjectId KvDbDatabase::idOfFiledHandle(KvDbHandle handle) {
  return handle == 0 ? kNullId : KvDbObjectId(&stubOfHandle(handle));
}

void KvDbDatabase::raiseHandleSeed(KvDbHandle seed) {
  if (seed > kHandleLimit) kvThrow(Kvsys::eValueOutOfRange);
  m_handleSeed = std::max(m_handleSeed, seed);
}

KvDbObjectId KvDbDatabase::addKvDbObject(KvDbObject& object, KvDbObjectId ownerId, KvDbHandle handle) {
  if (object.m_id) throw KvError_WithId(Kvsys::eAlreadyExists, object.m_id);
  KvDbStub& stub = stubOfHandle(handle != 0 ? handle : m_handleSeed);
  if (stub.object) throw KvError_WithId(Kvsys::eDuplicateKey, KvDbObjectId(&stub));
  stub.object = &object;
  stub.isErased = false;
  object.m_ownerId = ownerId;
  object.m_id = KvDbObjectId(&stub);
  object.subAddedToDatabase();
  return object.m_id;
}

std::vector<KvDbObjectId> KvDbDatabase::objectIds() const {
  std::vector<KvDbObjectId> ids;
  ids.reserve(m_stubs.size());
  for (const KvDbStub& stub : m_stubs) {
    if (stub.object && !stub.isErased) ids.emplace_back(const_cast<KvDbStub*>(&stub));
  }
  return ids;
}

int KvDbDatabase::openObjectCount() const {
  return static_cast<int>(
      std::ranges::count_if(m_stubs, [](const KvDbStub& stub) { return stub.object && stub.object->m_opens > 0; }));
}

void KvDbDatabase::audit(KvDbAuditInfo& auditInfo) {
  auditOwners(auditInfo);
  for (const KvDbObjectId id : objectIds()) {
    if (const auto object = open(id, kForWrite)) object->audit(auditInfo);
  }
}

// Each object is climbed through once, so that the walk takes as long as the drawing is large. The objects that every
// drawing has, and those above them, are held whatever their owners, since the drawing cannot do without them; so are
// owners that own each other, which no file brings.
std::vector<KvDbObjectId> KvDbDatabase::objectsWithoutOwner() const { return objectsWithoutOwner({}); }

std::vector<KvDbObjectId> KvDbDatabase::objectsWithoutOwner(
    const std::unordered_map<KvDbObjectId, KvDbObjectId>& givenBack) const {
  const auto ownerOf = [&](KvDbObjectId id) {
    const auto found = givenBack.empty() ? givenBack.end() : givenBack.find(id);
    return found != givenBack.end() ? found->second : id.stub()->object->ownerId();
  };
  enum class Reach : std::uint8_t { kClimbing, kTop, kLostOwner };
  const std::vector<KvDbObjectId> ids = objectIds();
  std::unordered_map<KvDbObjectId, Reach> reaches;
  reaches.reserve(ids.size());
  for (const KvDbObjectId root : rootIds()) {
    for (KvDbObjectId id = root; id.isValid() && reaches.try_emplace(id, Reach::kTop).second;) {
      id = id.stub()->object->ownerId();
    }
  }
  std::vector<KvDbObjectId> climbed;
  for (const KvDbObjectId start : ids) {
    Reach reach = Reach::kTop;
    for (KvDbObjectId id = start;;) {
      const auto [known, isNew] = reaches.try_emplace(id, Reach::kClimbing);
      if (!isNew) {
        if (known->second == Reach::kLostOwner) reach = Reach::kLostOwner;
        break;
      }
      climbed.push_back(id);
      id = ownerOf(id);
      if (id.isNull()) break;
      if (id.isErased()) {
        reach = Reach::kLostOwner;
        break;
      }
    }
    for (const KvDbObjectId id : climbed) reaches[id] = reach;
    climbed.clear();
  }
  std::vector<KvDbObjectId> lost;
  std::ranges::copy_if(ids, std::back_inserter(lost),
                       [&](KvDbObjectId id) { return reaches[id] == Reach::kLostOwner; });
  return lost;
}

// An object whose owner is gone but that a sound object still lists as its own, as a damaged file may leave it, has
// only lost its way back: it is given back to that object, and what it owns stays with it. The others are erased;
// erasing one may take others with it, which are then repaired already.
void KvDbDatabase::auditOwners(KvDbAuditInfo& auditInfo) {
  const std::vector<KvDbObjectId> lost = objectsWithoutOwner();
  if (lost.empty()) return;
  const std::unordered_map<KvDbObjectId, KvDbObjectId> listers = soundListersOf(lost);
  const std::vector<KvDbObjectId> stillLost = listers.empty() ? lost : objectsWithoutOwner(listers);
  const std::unordered_set<KvDbObjectId> erasable(stillLost.begin(), stillLost.end());
  for (const KvDbObjectId id : lost) {
    const auto lister = listers.find(id);
    const bool isGivenBack = lister != listers.end();
    const auto object = isGivenBack || erasable.contains(id) ? open(id, kForWrite, kOpenErased) : nullptr;
    if (!object) continue;
    const KvDbObjectId ownerId = object->ownerId();
    const KvString fault = !kvdbResolve(ownerId, kOpenErased) ? L"missing"
                           : ownerId.isErased()               ? L"erased"
                                                              : L"without an owner itself";
    const KvString remedy = isGivenBack ? L"given back to " + kvDbGetObjectName(*open(lister->second)) : L"erased";
    auditInfo.printError(*object, L"owner", fault, remedy);
    auditInfo.errorsFound(1);
    if (!auditInfo.fixErrors()) continue;
    if (isGivenBack) {
      object->setOwnerId(lister->second);
      auditInfo.errorsFixed(1);
    } else if (object->isErased() || object->erase() == Kvsys::eOk) {
      auditInfo.errorsFixed(1);
    }
  }
}

// For each of these whose own owner is erased or missing, the first object outside them that lists it as its own.
std::unordered_map<KvDbObjectId, KvDbObjectId> KvDbDatabase::soundListersOf(const std::vector<KvDbObjectId>& lost) {
  const std::unordered_set<KvDbObjectId> unsound(lost.begin(), lost.end());
  std::unordered_set<KvDbObjectId> strays;
  for (const KvDbObjectId id : lost) {
    if (id.stub()->object->ownerId().isErased()) strays.insert(id);
  }
  std::unordered_map<KvDbObjectId, KvDbObjectId> listers;
  for (const KvDbObjectId id : objectIds()) {
    if (unsound.contains(id)) continue;
    const auto object = open(id);
    KvDbDwgFiler filer(KvDb::kIdFiler, this);
    try {
      if (object) object->dwgOutFields(filer);
    } catch (const KvError&) {
      continue;
    }
    filer.forEachId([&](KvDbObjectId owned, KvDb::ReferenceType type) {
      const bool isOwned = type == KvDb::kHardOwnerRef || type == KvDb::kSoftOwnerRef;
      if (isOwned && strays.contains(owned)) listers.try_emplace(owned, id);
    });
  }
  return listers;
}

void kvdbAddObjectReactor(KvDbDatabase& database, KvDbObjectReactor* reactor) {
  KvSmartPtr held(reactor);
  if (reactor && std::ranges::count(database.m_reactors, held) == 0) database.m_reactors.push_back(std::move(held));
}

void kvdbRemoveObjectReactor(KvDbDatabase& database, KvDbObjectReactor* reactor) {
  const auto found = std::ranges::find(database.m_reactors, reactor, &KvSmartPtr<KvDbObjectReactor>::get);
  if (found == database.m_reactors.end()) return;
  // The reactor may go with its last reference, and must find the list in order then.
  const KvSmartPtr lastReference = std::move(*found);
  database.m_reactors.erase(found);
}

KvDbObjectReactor* kvdbFindDatabaseReactor(const KvDbDatabase& database, const KvRxClass* rxClass) {
  for (const auto& reactor : database.objectReactors()) {
    if (reactor->isKindOf(rxClass)) return reactor.get();
  }
  return nullptr;
}
