// Reactors, modification and erasing.

#include <algorithm>
#include <array>
#include <span>

#include "base/scope_guard.h"
#include "database/attached_reactors.h"
#include "database/database.h"
#include "database/object_ptr.h"
#include "database/object_reactor.h"
#include "filing/dwg_filer.h"

namespace {

// A change may cascade through any number of objects. Up to this depth each is notified from within the one before;
// deeper ones wait for the outermost notification, so that the stack stays small.
constexpr int kDeepestNestedNotification = 16;

std::vector<KvDbObjectId> hardOwnedObjectsOf(const KvDbObject& owner) {
  KvDbDwgFiler filer(KvDb::kIdFiler, owner.database());
  try {
    owner.dwgOutFields(filer);
  } catch (const KvError&) {
    // An object that is too incomplete to be filed can still be erased, with the references that it got to write.
  }
  std::vector<KvDbObjectId> owned;
  filer.forEachId([&](KvDbObjectId id, KvDb::ReferenceType type) {
    if (type == KvDb::kHardOwnerRef && id.isValid()) owned.push_back(id);
  });
  return owned;
}

// A damaged file may claim an object that belongs to another owner, or one that the drawing itself holds.
bool belongsTo(KvDbObjectId id, KvDbObjectId ownerId) {
  const KvDbObject* const object = kvdbResolve(id, kOpenErased);
  if (!object) return false;
  return object->ownerId() == ownerId || (object->ownerId().isNull() && !id.database()->isRoot(id));
}

// Tells each reactor of the database that is there at the start and still there at its turn. A reactor may add, remove
// or release reactors meanwhile, itself included: the walk holds a reference to each, and copies the list without
// allocating while it is short.
template <class Notification>
void notifyDatabaseReactors(const KvDbDatabase& database, Notification notification) {
  constexpr std::size_t kShortList = 4;
  const auto& attached = database.objectReactors();
  if (attached.empty()) return;
  std::array<KvSmartPtr<KvDbObjectReactor>, kShortList> shortCopy;
  std::vector<KvSmartPtr<KvDbObjectReactor>> longCopy;
  std::span<const KvSmartPtr<KvDbObjectReactor>> present;
  if (attached.size() <= kShortList) {
    present = {shortCopy.begin(), std::ranges::copy(attached, shortCopy.begin()).out};
  } else {
    longCopy = attached;
    present = longCopy;
  }
  for (const auto& reactor : present) {
    if (std::ranges::find(attached, reactor) != attached.end()) notification(*reactor);
  }
}

// Reading a record is no edit, and the object's reactors may not have been read yet.
bool isFilledFromFile(const KvDbObject& object) { return object.database()->state().isReadingRecords; }

}  // namespace

KvDbAttachedReactors& KvDbObject::reactors() const {
  if (!m_reactors) m_reactors = std::make_unique<KvDbAttachedReactors>();
  return *m_reactors;
}

void KvDbObject::addReactor(KvDbObjectReactor* reactor) const { reactors().add({.transient = reactor}); }

void KvDbObject::removeReactor(KvDbObjectReactor* reactor) const {
  if (m_reactors) m_reactors->remove({.transient = reactor});
}

std::vector<KvDbObjectReactor*> KvDbObject::transientReactors() const {
  std::vector<KvDbObjectReactor*> found;
  if (!m_reactors) return found;
  m_reactors->any([&](const auto& entry) {
    if (entry.transient) found.push_back(entry.transient);
    return false;
  });
  return found;
}

void KvDbObject::addPersistentReactor(KvDbObjectId reactorId) {
  if (database() && database()->state().isCheckingIn) assertWriteEnabled();
  reactors().add({.persistent = reactorId});
}

void KvDbObject::removePersistentReactor(KvDbObjectId reactorId) {
  if (m_reactors) m_reactors->remove({.persistent = reactorId});
}

bool KvDbObject::hasPersistentReactor(KvDbObjectId reactorId) const {
  return m_reactors && m_reactors->contains({.persistent = reactorId});
}

KvDbObjectId KvDbObject::findPersistentReactor(const std::function<bool(KvDbObjectId)>& test) const {
  KvDbObjectId found;
  if (!m_reactors) return found;
  m_reactors->any([&](const auto& entry) {
    if (entry.persistent && test(entry.persistent)) found = entry.persistent;
    return !found.isNull();
  });
  return found;
}

KvDbObjectId KvDbObject::findLastPersistentReactor(const std::function<bool(KvDbObjectId)>& test) const {
  if (!m_reactors) return kNullId;
  return m_reactors->findLast([&](const auto& entry) { return entry.persistent && test(entry.persistent); }).persistent;
}

KvDbObjectIdArray KvDbObject::persistentReactors() const {
  KvDbObjectIdArray ids;
  findPersistentReactor([&](KvDbObjectId id) {
    ids.append(id);
    return false;
  });
  return ids;
}

void KvDbObject::replacePersistentReactors(const KvDbObjectIdArray& reactorIds) {
  const KvDbObjectIdArray present = persistentReactors();
  if (present == reactorIds) return;
  for (const KvDbObjectId id : present) removePersistentReactor(id);
  for (const KvDbObjectId id : reactorIds) reactors().add({.persistent = id});
}

template <class Notification>
void KvDbObject::notifyReactors(Notification notification) const {
  if (!m_reactors || m_areIdsInFlux) return;
  KvDbDatabase* const home = database();
  m_reactors->any([&](const auto& entry) {
    try {
      if (entry.transient) {
        notification(*entry.transient);
      } else if (const auto reactor = open(entry.persistent, kForWrite)) {
        notification(*reactor);
      }
    } catch (const KvError& error) {
      if (home) home->m_reactorFailures.push_back(error.status());
    }
    return false;
  });
}

void KvDbObject::notifyCopied(const KvDbObject& copy) const {
  notifyReactors([&](auto& reactor) { reactor.copied(*this, copy); });
}

void KvDbObject::sayGoodbye() const noexcept {
  notifyReactors([&](auto& reactor) { reactor.goodbye(*this); });
}

void KvDbObject::destroy() const noexcept {
  // A reactor may open and close the object while it takes its leave.
  ++m_opens;
  sayGoodbye();
  delete this;
}

void KvDbObject::beginModification() {
  if (m_id.isNull()) return;
  if (m_writeOpens == 0) throw KvError_WithId(Kvsys::eNotOpenForWrite, m_id);
  m_isModified = true;
  if (isFilledFromFile(*this)) return;
  notifyDatabaseReactors(*database(), [&](KvDbObjectReactor& reactor) { reactor.openedForModify(*this); });
  notifyReactors([&](auto& reactor) { reactor.openedForModify(*this); });
}

void KvDbObject::endModification() noexcept {
  m_isModified = false;
  if (m_reactors && m_id && !isFilledFromFile(*this)) deliverModified();
}

void KvDbObject::xmitPropagateModify() {
  assertReadEnabled();
  if (m_id) deliverModified();
}

void KvDbObject::deliverModified() noexcept {
  KvDbDatabase& home = *database();
  if (home.m_notificationDepth >= kDeepestNestedNotification) return home.m_deferredModified.push_back(m_id);

  const KvScopedValue deeper(home.m_notificationDepth, home.m_notificationDepth + 1);
  const auto tellReactors = [](KvDbObjectId id) {
    if (const auto object = open(id)) object->notifyReactors([&](auto& reactor) { reactor.modified(*object); });
  };
  tellReactors(m_id);
  while (home.m_notificationDepth == 1 && !home.m_deferredModified.empty()) {
    for (const KvDbObjectId id : std::exchange(home.m_deferredModified, {})) tellReactors(id);
  }
}

Kvsys::ErrorStatus KvDbObject::erase(bool erasing) {
  if (m_id.isNull()) return Kvsys::eNotInDatabase;
  if (!isWriteEnabled()) throw KvError_WithId(Kvsys::eNotOpenForWrite, m_id);

  std::vector<KvDbObjectId> followers;
  KV_RETURN_IF_FAILED(changeErasedState(erasing, followers));
  while (!followers.empty()) {
    const auto follower = open(followers.back(), kForWrite, kOpenErased);
    followers.pop_back();
    if (follower) follower->changeErasedState(erasing, followers);
  }
  return Kvsys::eOk;
}

// Pushes the objects that must follow this one on the stack `followers`, the first on top.
Kvsys::ErrorStatus KvDbObject::changeErasedState(bool erasing, std::vector<KvDbObjectId>& followers) {
  if (isErased() == erasing || m_isChangingErasedState) return Kvsys::eOk;
  {
    const KvScopedValue changing(m_isChangingErasedState, true);
    KV_RETURN_IF_FAILED(subErase(erasing));
  }
  m_id.stub()->isErased = erasing;
  notifyDatabaseReactors(*database(), [&](KvDbObjectReactor& reactor) { reactor.erased(*this, erasing); });
  notifyReactors([&](auto& reactor) { reactor.erased(*this, erasing); });

  auto& erasedWithOwner = database()->m_erasedWithOwner;
  std::vector<KvDbObjectId> owned;
  if (erasing) {
    owned = hardOwnedObjectsOf(*this);
  } else if (auto remembered = erasedWithOwner.extract(m_id)) {
    owned = std::move(remembered.mapped());
  }
  std::erase_if(owned, [&](KvDbObjectId id) { return !belongsTo(id, m_id); });
  followers.insert(followers.end(), owned.rbegin(), owned.rend());
  if (erasing && !owned.empty()) erasedWithOwner[m_id] = std::move(owned);
  return Kvsys::eOk;
}
