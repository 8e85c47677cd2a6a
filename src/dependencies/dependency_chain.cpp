/*
 * Keeps the dependencies on one object in a doubly linked list, with the links stored in the
 * dependencies themselves. The object's persistent reactors are the second record of who belongs:
 * the start of a chain is looked up there, and a damaged chain is rebuilt from there. Walks follow
 * the next links and stop at a repeat or at anything that does not open as a dependency.
 * Appending, removing and relinking change links through setLinks alone.
 */
#include "dependencies/dependency_chain.h"

#include <ranges>
#include <unordered_set>

#include "database/host_services.h"
#include "dependencies/dependency_impl.h"

namespace {

// A dependency that came through a block reference is a reactor of the object, but belongs to the reference's chain.
KvDbObjectPtr<KvDbAssocDependency> openMember(KvDbObjectId reactorId, const KvDbObject& object) {
  auto dependency = open<KvDbAssocDependency>(reactorId);
  return dependency && dependency->dependentOnObject() == object.objectId() ? std::move(dependency) : nullptr;
}

// Fills `chain`, and answers the id that the last member leads to: null, a dependency met already, or a stranger.
KvDbObjectId walkChainFrom(KvDbObjectId startId, std::vector<KvDbObjectId>& chain) {
  chain.clear();
  // While every member points back to the one before, only the start can come round again.
  std::unordered_set<KvDbObjectId> seen;
  KvDbObjectId nextId;
  for (auto member = open<KvDbAssocDependency>(startId); member; member = open<KvDbAssocDependency>(nextId)) {
    if (!chain.empty()) {
      // The set is filled at the first back link that disagrees, so an intact chain costs no
      // hashing. Take A, B, C where C leads back to B: B's back link is A and not C, so the set
      // receives A, B and C, inserting B again fails, and the walk ends with B as the answer.
      if (seen.empty() && member->prevDependencyOnObject() != chain.back()) seen.insert(chain.begin(), chain.end());
      if (member.id() == startId || (!seen.empty() && !seen.insert(member.id()).second)) break;
    }
    chain.push_back(member.id());
    nextId = member->nextDependencyOnObject();
  }
  // A start that does not open gives null, not its own id, so a caller does not mistake it for the
  // end of a chain.
  return chain.empty() ? kNullId : nextId;
}

std::vector<KvDbObjectId> chainFrom(KvDbObjectId startId) {
  std::vector<KvDbObjectId> chain;
  walkChainFrom(startId, chain);
  return chain;
}

// The newest reactor is nearly always the end of the chain, so the walk starts there. Only a damaged chain, which does
// not end in a null link, is walked in full.
KvDbObjectId lastDependencyOn(const KvDbObject& object) {
  const KvDbObjectId firstId = firstDependencyOn(object);
  if (!firstId) return kNullId;
  const auto isMember = [&](KvDbObjectId id) { return bool(openMember(id, object)); };
  // The first dependency is itself a member, so the search finds at least one and back() has an
  // element to return.
  const KvDbObjectId lastId = chainFrom(object.findLastPersistentReactor(isMember)).back();
  return open<KvDbAssocDependency>(lastId)->nextDependencyOnObject() ? chainFrom(firstId).back() : lastId;
}

void setLinks(const KvDbAssocDependency& dependency, KvDbObjectId previousId, KvDbObjectId nextId) {
  KvDbImpAssocDependency& imp = dependency.imp();
  // Links that are right already return before the dependency is opened for write, so relinking an
  // intact chain modifies nothing.
  if (imp.prevDependencyOnObject() == previousId && imp.nextDependencyOnObject() == nextId) return;
  const auto writable = reopenForWrite(dependency);
  // The links are set on the implementation, which imp() hands out without a check, so write
  // access is asserted here first.
  writable->assertWriteEnabled();
  imp.setPrevDependencyOnObject(previousId);
  imp.setNextDependencyOnObject(nextId);
}

// Links the dependencies in this order, the first with no link back and the last with none on.
void linkInOrder(const std::vector<KvDbObjectId>& chain) {
  for (std::size_t i = 0; i < chain.size(); ++i) {
    setLinks(*open<KvDbAssocDependency>(chain[i]), i > 0 ? chain[i - 1] : kNullId,
             i + 1 < chain.size() ? chain[i + 1] : kNullId);
  }
}

}  // namespace

KvDbObjectId firstDependencyOn(const KvDbObject& object) {
  // A dependency is found only once it is among the object's reactors, however its links look.
  return object.findPersistentReactor([&](KvDbObjectId id) {
    const auto member = openMember(id, object);
    return member && member->prevDependencyOnObject().isNull();
  });
}

std::vector<KvDbObjectId> dependencyChainOf(const KvDbObject& object) { return chainFrom(firstDependencyOn(object)); }

std::vector<KvDbObjectId> checkedDependencyChainOf(const KvDbObject& object) {
  std::vector<KvDbObjectId> chain;
  checkedDependencyChainOf(object, chain);
  return chain;
}

void checkedDependencyChainOf(const KvDbObject& object, std::vector<KvDbObjectId>& chain) {
  // The walk fills the caller's list before the test, so the list holds the members up to the
  // stranger even when this throws.
  if (const KvDbObjectId afterId = walkChainFrom(firstDependencyOn(object), chain); leadsToAnotherKind(afterId)) {
    if (const auto stranger = open(afterId)) kvdbThrowNotThatKindOfClass(*stranger, KvDbAssocDependency::desc());
    // An id can still tell its class when its object does not open; the error then names the class
    // from the id.
    throw KvError_NotThatKindOfClass(afterId.objectClass(), KvDbAssocDependency::desc());
  }
}

KvDbObjectId strangerAfter(const std::vector<KvDbObjectId>& chain) {
  const KvDbObjectId nextId =
      chain.empty() ? kNullId : open<KvDbAssocDependency>(chain.back())->nextDependencyOnObject();
  return leadsToAnotherKind(nextId) ? nextId : kNullId;
}

void appendToDependencyChain(const KvDbObject& object, KvDbAssocDependency& dependency) {
  const auto last = open<KvDbAssocDependency>(lastDependencyOn(object));
  // When the dependency is the last member already, going on would link it to itself.
  if (last.get() == &dependency) return;
  if (last) setLinks(*last, last->prevDependencyOnObject(), dependency.objectId());
  setLinks(dependency, last.id(), kNullId);
}

void removeFromDependencyChain(KvDbAssocDependency& dependency) {
  const KvDbObjectId previousId = dependency.prevDependencyOnObject();
  const KvDbObjectId nextId = dependency.nextDependencyOnObject();
  // A fresh clone still has the links of its source, whose neighbours know nothing of it.
  const auto previous = open<KvDbAssocDependency>(previousId);
  // When B leaves A, B, C, A's next link becomes C and C's back link becomes A. For a clone of B,
  // A still leads to B itself, so this test fails and A stays as it is.
  if (previous && previous->nextDependencyOnObject() == dependency.objectId()) {
    setLinks(*previous, previous->prevDependencyOnObject(), nextId);
  }
  const auto next = open<KvDbAssocDependency>(nextId);
  if (next && next->prevDependencyOnObject() == dependency.objectId()) {
    setLinks(*next, previousId, next->nextDependencyOnObject());
  }
  setLinks(dependency, kNullId, kNullId);
}

bool leadsToAnotherKind(KvDbObjectId linkId) {
  // The class is asked of the id without opening the object, so a link to an erased dependency
  // does not count as another kind.
  return linkId.isValid() && !linkId.isKindOf(KvDbAssocDependency::desc());
}

void relinkDamagedChain(const KvDbObject& object) {
  std::vector<KvDbObjectId> members;
  for (const KvDbObjectId id : kvdbDatabaseService().persistentReactors(object)) {
    if (openMember(id, object)) members.push_back(id);
  }
  KvDbObjectId startId = firstDependencyOn(object);
  if (!startId) {
    startId = object.findPersistentReactor([&](KvDbObjectId id) {
      const auto member = openMember(id, object);
      return member && leadsToAnotherKind(member->prevDependencyOnObject());
    });
  }
  std::vector<KvDbObjectId> reached;
  walkChainFrom(startId, reached);

  // Each member is taken out of the set once, which drops repeats and any id on the walk that is
  // no member. With reactors A, B, C, D and links that run from A to C and then astray, the walk
  // gives A, C, and the second loop adds B, D: the new chain is A, C, B, D.
  std::unordered_set<KvDbObjectId> unlinked(members.begin(), members.end());
  std::vector<KvDbObjectId> chain;
  for (const KvDbObjectId id : reached) {
    if (unlinked.erase(id)) chain.push_back(id);
  }
  for (const KvDbObjectId id : members) {
    if (unlinked.contains(id)) chain.push_back(id);
  }
  linkInOrder(chain);
}

bool isOnChainOf(const KvDbObject& object, const KvDbAssocDependency& dependency) {
  if (object.hasPersistentReactor(dependency.objectId())) return true;
  const auto previous = open<KvDbAssocDependency>(dependency.prevDependencyOnObject());
  return previous && previous->nextDependencyOnObject() == dependency.objectId();
}

void relinkDependenciesOnObject(const KvDbObject* object) {
  if (!object) return;
  const KvDbObjectIdArray reactorIds = kvdbDatabaseService().persistentReactors(*object);
  std::vector<KvDbObjectId> chain;
  for (const KvDbObjectId id : reactorIds | std::views::reverse) {
    const auto dependency = open<KvDbAssocDependency>(id);
    if (!dependency) continue;
    // A dependency that observes the object only as part of a longer path stays a reactor but does
    // not enter this chain.
    if (dependency->dependentOnObject() == object->objectId()) {
      chain.push_back(id);
    } else if (!dependency->imp().isDependentOnObject(object->objectId())) {
      reopenForWrite(*object)->removePersistentReactor(id);
    }
  }
  linkInOrder(chain);
}
