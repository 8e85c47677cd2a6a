#pragma once

#include <list>
#include <string_view>
#include <unordered_map>

#include "assoc/network_impl.h"

class KvDbNamedObjectIndexNode;

// The object's first transient reactor of exactly that class, or null.
KvDbObjectReactor* findReactorOfClass(const KvDbObject& object, const KvRxClass* reactorClass);

// Finds the actions of one class in a network by name, in any case. It is a transient reactor of the network, lives as
// long as that does, and is never filed.
//
// Each action has a node, which hears when the action is modified; its name is read again by the next search. Of two
// actions with one name, the one that came first is found.
class KvDbNamedObjectIndex final : public KvDbAssocActionIndex {
 public:
  KV_RX_CLASS(KvDbNamedObjectIndex, KvDbObjectReactor);

  // A network has one index, for the class that was given when it was made. Null for an object that is no network.
  static KvDbNamedObjectIndex* getIndex(const KvDbObject* network, const KvRxClass* indexedClass, bool create);

  // Both throw KvError_NotThatKindOfClass when an action of the class has no KvDbNamedObjectPE.
  KvDbObjectId findByName(const KvString& name);
  void refresh();
  // Unlinks every node.
  void clear();

  void actionAdded(KvDbAssocAction& action) override;
  void actionRemoved(KvDbAssocAction& action) override;
  void actionsReplaced() override { m_isStale = true; }
  // The actions of an erased network lose their nodes, and come back with it.
  void erased(const KvDbObject&, bool /*erasing*/) override { m_isStale = true; }
  void goodbye(const KvDbObject& network) override;

 private:
  friend class KvDbNamedObjectIndexNode;
  using NodeList = std::list<KvDbNamedObjectIndexNode*>;

  struct NameHash {
    std::size_t operator()(std::wstring_view name) const;
  };

  KvDbNamedObjectIndex(KvDbObjectId networkId, const KvRxClass* indexedClass)
      : m_networkId(networkId), m_indexedClass(indexedClass) {}

  void fileAllActions();

  // Each key is the lower-cased name that its node holds.
  std::unordered_map<std::wstring_view, KvDbNamedObjectIndexNode*, NameHash> m_nodesByName;
  KvDbObjectId m_networkId;
  const KvRxClass* m_indexedClass;
  // Every node is on one of these, the newest last.
  NodeList m_clean;
  NodeList m_changed;
  bool m_isStale = true;
};

// A transient reactor of one named object. It lives until the object is erased or destroyed, in an index or in none.
class KvDbNamedObjectIndexNode final : public KvDbObjectReactor {
 public:
  KV_RX_CLASS(KvDbNamedObjectIndexNode, KvDbObjectReactor);

  // The object's node. Given an index, the node is made if it is missing and moved there; null if the index is for
  // another class.
  static KvDbNamedObjectIndexNode* attach(const KvDbObject* object, KvDbNamedObjectIndex* index);
  // Takes the node out of its index.
  void unlink();
  // Reads the name again, and answers whether it has changed.
  bool refreshName();

  void openedForModify(const KvDbObject&) override { setIsChanged(true); }
  void erased(const KvDbObject& object, bool erasing) override;
  void goodbye(const KvDbObject& object) override;

 private:
  friend class KvDbNamedObjectIndex;

  KvDbNamedObjectIndexNode() = default;

  void fileInto(KvDbNamedObjectIndex& index, const KvDbObject& object);
  void claimName();
  void releaseName();
  void setIsChanged(bool isChanged);
  KvDbNamedObjectIndex::NodeList& list() const { return m_isChanged ? m_index->m_changed : m_index->m_clean; }

  KvDbNamedObjectIndex* m_index = nullptr;
  KvDbNamedObjectIndex::NodeList::iterator m_position;
  KvString m_name;  // lower-cased, as last read
  KvDbObjectId m_objectId;
  bool m_isChanged = false;
};
