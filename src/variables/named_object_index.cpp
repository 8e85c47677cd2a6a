/*
 * Keeps a map from lower-cased names to the actions of a network and brings it up to date only
 * when a search asks. The index reacts to the network and each node to its own object; a node
 * whose object is opened for modifying merely moves to the changed list. The next search has those
 * nodes read their names again, or files all actions anew if the index is stale. The map's keys
 * are views into the names that the nodes hold, so a node has to give up its entry before its name
 * changes or it goes away.
 */
#include "variables/named_object_index.h"

#include "variables/named_object_pe.h"

KV_DEFINE_RX_CLASS(KvDbNamedObjectPE, rx::abstract(L"KvDbNamedObjectPE"));
KV_DEFINE_RX_CLASS(KvDbNamedObjectIndex, rx::abstract(L"KvDbNamedObjectIndex"));
KV_DEFINE_RX_CLASS(KvDbNamedObjectIndexNode, rx::abstract(L"KvDbNamedObjectIndexNode"));

namespace {

KvString lowerCaseNameOf(const KvDbObject& object) {
  auto* const extension = extensionOf<KvDbNamedObjectPE>(&object);
  if (!extension) kvdbThrowNotThatKindOfClass(object, KvDbNamedObjectPE::desc());
  KvString name;
  extension->getName(object, name);
  return name.lowerCase();
}

}  // namespace

KvDbObjectReactor* findReactorOfClass(const KvDbObject& object, const KvRxClass* reactorClass) {
  const std::vector<KvDbObjectReactor*> reactors = object.transientReactors();
  const auto found = std::ranges::find(reactors, reactorClass, &KvDbObjectReactor::isA);
  return found == reactors.end() ? nullptr : *found;
}

// Shifts each character in by four bits and folds the top four back into bits 4 to 7. Clearing
// them afterwards means that the next shift loses nothing.
std::size_t KvDbNamedObjectIndex::NameHash::operator()(std::wstring_view name) const {
  constexpr std::uint64_t kTopBits = 0xF000'0000'0000'0000;
  std::uint64_t hash = 0;
  for (const wchar_t character : name) {
    hash = (hash << 4) + static_cast<std::uint16_t>(character);
    hash = (hash ^ (hash & kTopBits) >> 56) & ~kTopBits;
  }
  return hash;
}

KvDbNamedObjectIndex* KvDbNamedObjectIndex::getIndex(const KvDbObject* network, const KvRxClass* indexedClass,
                                                     bool create) {
  if (!network) return nullptr;
  if (KvDbNamedObjectIndex* const present = cast(findReactorOfClass(*network, desc()))) return present;
  if (!create || !KvDbAssocNetwork::cast(network)) return nullptr;
  // The new index starts stale, so its first search files the actions that the network already
  // has.
  auto* const index = new KvDbNamedObjectIndex(network->objectId(), indexedClass);
  network->addReactor(index);
  return index;
}

KvDbObjectId KvDbNamedObjectIndex::findByName(const KvString& name) {
  refresh();
  const auto found = m_nodesByName.find(name.lowerCase().view());
  return found == m_nodesByName.end() ? kNullId : found->second->m_objectId;
}

void KvDbNamedObjectIndex::refresh() {
  if (m_isStale) fileAllActions();
  // All old names go before any new one comes, since two objects may have exchanged theirs.
  for (KvDbNamedObjectIndexNode* const node : m_changed) node->refreshName();
  // The step to the next node comes first, because setIsChanged may move the current one to the
  // clean list.
  for (auto next = m_changed.begin(); next != m_changed.end();) {
    KvDbNamedObjectIndexNode& node = **next++;
    node.claimName();
    // An object that is still being modified gives no further notice.
    const auto object = open(node.m_objectId);
    node.setIsChanged(object && object->isModified());
  }
  // Comes last, so that a throw while a stale index is being filed leaves it stale and the next
  // search starts over.
  m_isStale = false;
}

void KvDbNamedObjectIndex::fileAllActions() {
  const KvDbObjectIdArray actionIds = openOrThrow<KvDbAssocNetwork>(m_networkId)->getActions();
  clear();
  for (const KvDbObjectId id : actionIds) KvDbNamedObjectIndexNode::attach(open(id, kForRead, kOpenErased).get(), this);
}

// Each unlink takes the node off its list, which ends the loop. The nodes stay with their objects,
// and attach can file them again.
void KvDbNamedObjectIndex::clear() {
  for (const NodeList* const nodes : {&m_changed, &m_clean}) {
    while (!nodes->empty()) nodes->back()->unlink();
  }
}

void KvDbNamedObjectIndex::actionAdded(KvDbAssocAction& action) { KvDbNamedObjectIndexNode::attach(&action, this); }

void KvDbNamedObjectIndex::actionRemoved(KvDbAssocAction& action) {
  // Without an index, attach only looks up the node and makes none.
  KvDbNamedObjectIndexNode* const node = KvDbNamedObjectIndexNode::attach(&action, nullptr);
  // The action may have been added to its next network before it was taken from this one.
  if (node && node->m_index == this) node->unlink();
}

void KvDbNamedObjectIndex::goodbye(const KvDbObject& network) {
  // The nodes point to this index, so they must let go before it is deleted.
  clear();
  network.removeReactor(this);
  delete this;
}

KvDbNamedObjectIndexNode* KvDbNamedObjectIndexNode::attach(const KvDbObject* object, KvDbNamedObjectIndex* index) {
  if (!object || (index && !object->isKindOf(index->m_indexedClass))) return nullptr;
  KvDbNamedObjectIndexNode* node = cast(findReactorOfClass(*object, desc()));
  if (!index || (node && node->m_index == index)) return node;
  if (!node) {
    node = new KvDbNamedObjectIndexNode;
    object->addReactor(node);
  }
  node->fileInto(*index, *object);
  return node;
}

// The steps depend on each other: unlink needs the old name, flag and index, and list() needs the
// new flag and index. An object that is being modified is filed without a name on the changed
// list, and the next refresh reads it.
void KvDbNamedObjectIndexNode::fileInto(KvDbNamedObjectIndex& index, const KvDbObject& object) {
  unlink();
  m_isChanged = object.isModified();
  m_name = m_isChanged ? KvString() : lowerCaseNameOf(object);
  m_objectId = object.objectId();
  m_index = &index;
  m_position = list().insert(list().end(), this);
  claimName();
}

void KvDbNamedObjectIndexNode::unlink() {
  if (!m_index) return;
  releaseName();
  list().erase(m_position);
  m_index = nullptr;
}

bool KvDbNamedObjectIndexNode::refreshName() {
  const auto object = open(m_objectId);
  if (!object) return false;
  KvString name = lowerCaseNameOf(*object);
  if (name == m_name) return false;
  // The map's key views m_name, so the entry must go before the name is replaced. The new name
  // enters the map only when refresh claims it.
  releaseName();
  m_name = std::move(name);
  setIsChanged(true);
  return true;
}

void KvDbNamedObjectIndexNode::claimName() {
  // try_emplace leaves an existing entry alone, so a second node with the same name does not
  // displace the first.
  if (!m_name.isEmpty()) m_index->m_nodesByName.try_emplace(m_name.view(), this);
}

void KvDbNamedObjectIndexNode::releaseName() {
  if (!m_index) return;
  const auto entry = m_index->m_nodesByName.find(m_name.view());
  // With duplicate names the entry may belong to another node, which must keep it.
  if (entry != m_index->m_nodesByName.end() && entry->second == this) m_index->m_nodesByName.erase(entry);
}

void KvDbNamedObjectIndexNode::setIsChanged(bool isChanged) {
  if (!m_index || isChanged == m_isChanged) return;
  // list() follows m_isChanged, so the old list is fetched before the flag flips. The splice keeps
  // m_position valid.
  KvDbNamedObjectIndex::NodeList& from = list();
  m_isChanged = isChanged;
  list().splice(list().end(), from, m_position);
}

void KvDbNamedObjectIndexNode::erased(const KvDbObject& object, bool erasing) {
  // On an unerase there is nothing to do, as the node was already deleted when the object was
  // erased.
  if (erasing) goodbye(object);
}

void KvDbNamedObjectIndexNode::goodbye(const KvDbObject& object) {
  unlink();
  object.removeReactor(this);
  delete this;
}
