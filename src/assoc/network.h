#pragma once

#include "assoc/action.h"

// An action that holds other actions, networks among them, and knows which of them need evaluation.
//
// A database has one top-level network, two levels below its named-object dictionary. A space, a block or another
// object may have one in the same way below its extension dictionary, to which the top-level network refers.
class KV_EXPORT KvDbAssocNetwork : public KvDbAssocAction {
 public:
  KV_RX_CLASS(KvDbAssocNetwork, KvDbAssocAction);

  // The key at both dictionary levels, where a caller gives an empty one.
  static constexpr const wchar_t* kDefaultDictionaryKey = L"ACAD_ASSOCNETWORK";

  explicit KvDbAssocNetwork(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // Each answers one array that all networks share and that its next call overwrites: copy what you keep.
  const KvDbObjectIdArray& getActions() const;
  const KvDbObjectIdArray& getActionsToEvaluate() const;

  // eInvalidInput for what is no action, or is in this network already. It is not taken off another network's lists.
  Kvsys::ErrorStatus addAction(KvDbObjectId actionId, bool isOwned);
  // The action loses its owning network even when that is another. Always eOk.
  Kvsys::ErrorStatus removeAction(KvDbObjectId actionId, bool alsoEraseIt);
  // Not supported.
  Kvsys::ErrorStatus addActions(const KvDbObjectIdArray&, bool /*isOwned*/) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus removeAllActions(bool /*alsoEraseThem*/) { return Kvsys::eNotImplemented; }

  // How an action tells its network that its status was set. eInvalidInput for null.
  Kvsys::ErrorStatus ownedActionStatusChanged(const KvDbAssocAction* action, KvDbAssocStatus previousStatus);

  // Both answer the null id when there is no network and none is to be made.
  static KvDbObjectId getInstanceFromDatabase(KvDbDatabase* database, bool createIfDoesNotExist,
                                              const KvString& dictionaryKey = {});
  // `addToTopLevelNetwork` counts only together with `createIfDoesNotExist`.
  static KvDbObjectId getInstanceFromObject(KvDbObjectId owningObjectId, bool createIfDoesNotExist,
                                            bool addToTopLevelNetwork = true, const KvString& dictionaryKey = {});
  // Both take the network out of its dictionaries, and answer eOk also when there is none.
  static Kvsys::ErrorStatus removeInstanceFromObject(KvDbObjectId owningObjectId, bool alsoEraseIt,
                                                     const KvString& dictionaryKey = {});
  static Kvsys::ErrorStatus removeInstanceFromDatabase(KvDbDatabase* database, bool alsoEraseIt,
                                                       const KvString& dictionaryKey = {});
};

// Walks a network's actions by index. The network must stay open meanwhile.
class KV_EXPORT KvDbAssocNetworkIterator {
 public:
  explicit KvDbAssocNetworkIterator(const KvDbAssocNetwork* network) : m_network(network) {}

  // Null before the first moveNext and after the last action.
  KvDbObjectId current() const;
  bool moveNext();
  void reset() { m_index = -1; }

 private:
  const KvDbAssocNetwork* m_network;
  int m_index = -1;
};

// Not supported: always eNotImplemented.
KV_EXPORT Kvsys::ErrorStatus checkTopLevelNetworkIntegrity(const KvDbDatabase* database);
