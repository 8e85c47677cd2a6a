// Where networks are kept: under one key in an inner dictionary, which an outer dictionary holds under the same key.

#include "assoc/network_impl.h"
#include "database/block_table.h"
#include "database/database.h"
#include "database/dictionary.h"
#include "database/host_services.h"

namespace {

KvString keyOrDefault(const KvString& key) { return key.isEmpty() ? KvDbAssocNetwork::kDefaultDictionaryKey : key; }

KvDbObjectId findNetworkIn(KvDbObjectId outerId, const KvString& key) {
  const auto outer = openOrThrow<KvDbDictionary>(outerId);
  // A missing entry, or one that is no dictionary, gives the null id. The kind of object found
  // under the inner key is not checked here; getInstanceFromObject does that for itself.
  const auto inner = openTyped<KvDbDictionary>(outer->getAt(key));
  return inner ? inner->getAt(key) : kNullId;
}

KvDbObjectId createNetworkIn(KvDbObjectId outerId, const KvString& key) {
  const auto outer = openOrThrow<KvDbDictionary>(outerId, kForWrite);
  // An inner dictionary that exists already is used again, so only the network need be new. An
  // entry of another kind makes the openOrThrow below throw.
  KvDbObjectId innerId = outer->getAt(key);
  if (!innerId) innerId = outer->setAt(key, *makeObject<KvDbDictionary>());
  return openOrThrow<KvDbDictionary>(innerId, kForWrite)->setAt(key, *makeObject<KvDbAssocNetwork>());
}

// The network itself stays: it leaves the inner dictionary before that is erased.
void dropInnerDictionary(KvDbObjectId outerId, const KvString& key) {
  const auto outer = open<KvDbDictionary>(outerId, kForWrite);
  if (!outer) return;
  // Opened while the outer dictionary still lists it, for after the removal the key no longer
  // leads to it. The outer entry goes even when it is no dictionary.
  const auto entry = kvdbDatabaseService().openEntry(*outer, key, kForWrite);
  KvDbDictionary* const inner = typedCast<KvDbDictionary>(entry.get());
  outer->remove(key);
  if (!inner) return;
  inner->remove(key);
  inner->erase();
}

KvDbObjectPtr<KvDbAssocNetwork> openTopLevelNetwork(KvDbDatabase* database, const KvString& key) {
  const KvDbObjectId id = KvDbAssocNetwork::getInstanceFromDatabase(database, /*createIfDoesNotExist=*/true, key);
  return openOrThrow<KvDbAssocNetwork>(id, kForWrite);
}

}  // namespace

KvDbObjectId KvDbAssocNetwork::getInstanceFromDatabase(KvDbDatabase* database, bool createIfDoesNotExist,
                                                       const KvString& dictionaryKey) {
  if (!database) return kNullId;
  const KvString key = keyOrDefault(dictionaryKey);
  const KvDbObjectId found = findNetworkIn(database->namedObjectsDictionaryId(), key);
  return found || !createIfDoesNotExist ? found : createNetworkIn(database->namedObjectsDictionaryId(), key);
}

KvDbObjectId KvDbAssocNetwork::getInstanceFromObject(KvDbObjectId owningObjectId, bool createIfDoesNotExist,
                                                     bool addToTopLevelNetwork, const KvString& dictionaryKey) {
  const auto object = open(owningObjectId);
  if (!object) return kNullId;
  const KvString key = keyOrDefault(dictionaryKey);
  // Without an extension dictionary there is no network, and a mere query does not make one.
  KvDbObjectId networkId = object->extensionDictionary() ? findNetworkIn(object->extensionDictionary(), key) : kNullId;

  if (networkId && !networkId.isKindOf(desc())) {
    // Erasing the stranger makes room for the next call.
    if (createIfDoesNotExist) openOrThrow(networkId, kForWrite)->erase();
    return kNullId;
  }
  if (!createIfDoesNotExist) return networkId;

  if (!networkId) networkId = createNetworkIn(reopenForWrite(*object)->createExtensionDictionary(), key);
  // This holds for a network found as well as for a new one. The top-level network is made if need
  // be and only refers to this one, without owning it; the test avoids the eInvalidInput of a
  // second addAction.
  if (addToTopLevelNetwork) {
    const auto topLevel = openTopLevelNetwork(object->database(), key);
    if (!impOf(*topLevel).actionIds().contains(networkId)) topLevel->addAction(networkId, /*isOwned=*/false);
  }
  return networkId;
}

Kvsys::ErrorStatus KvDbAssocNetwork::removeInstanceFromObject(KvDbObjectId owningObjectId, bool alsoEraseIt,
                                                              const KvString& dictionaryKey) {
  // An object that cannot be opened throws here, whereas getInstanceFromObject answers the null
  // id.
  const auto object = openOrThrow(owningObjectId, kForWrite);
  const KvString key = keyOrDefault(dictionaryKey);
  // Looked up first, since the id cannot be found by key once the inner dictionary is gone.
  const KvDbObjectId networkId =
      getInstanceFromObject(owningObjectId, /*createIfDoesNotExist=*/false, /*addToTopLevelNetwork=*/false, key);

  dropInnerDictionary(object->extensionDictionary(), key);
  object->releaseExtensionDictionary();
  if (!alsoEraseIt) return Kvsys::eOk;
  // Goes through the owning network, unlike removeInstanceFromDatabase, which erases the network
  // directly.
  if (const auto network = openTyped<KvDbAssocNetwork>(networkId, kForWrite)) eraseActionThroughNetwork(*network);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocNetwork::removeInstanceFromDatabase(KvDbDatabase* database, bool alsoEraseIt,
                                                                const KvString& dictionaryKey) {
  if (!database) return Kvsys::eOk;
  const KvString key = keyOrDefault(dictionaryKey);
  const KvDbObjectId networkId = getInstanceFromDatabase(database, /*createIfDoesNotExist=*/false, key);

  dropInnerDictionary(database->namedObjectsDictionaryId(), key);
  if (!alsoEraseIt) return Kvsys::eOk;
  if (const auto network = openTyped<KvDbAssocNetwork>(networkId, kForWrite)) network->erase();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocNetwork::subErase(KvDbObject& network, bool erasing) {
  KV_RETURN_IF_FAILED(KvDbImpObject::subErase(network, erasing));
  if (!erasing) return Kvsys::eOk;

  if (const auto holder = open<KvDbAssocNetwork>(owningNetwork(), kForWrite)) {
    // The network is being erased already, so its holder only has to take it off the lists.
    holder->removeAction(network.objectId(), /*alsoEraseIt=*/false);
  }

  const auto inner = open<KvDbDictionary>(network.ownerId(), kForWrite);
  const auto outer = inner ? open<KvDbDictionary>(inner->ownerId(), kForWrite) : nullptr;
  // The work ends here for a network that is not kept in two dictionaries, such as one whose owner
  // is another network, or one whose inner dictionary dropInnerDictionary has erased before.
  if (!outer) return Kvsys::eOk;
  outer->remove(inner.id());
  inner->erase();
  // For the network of a space or block, the outer dictionary is the extension dictionary and its
  // owner the block. Under the named-object dictionary no block is found and nothing more happens.
  if (const auto block = open<KvDbBlockTableRecord>(outer->ownerId(), kForWrite)) block->releaseExtensionDictionary();
  return Kvsys::eOk;
}
