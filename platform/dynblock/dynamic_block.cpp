/*
 * Keeps evaluation graphs in the extension dictionaries of other objects and uses their presence
 * to tell dynamic blocks from plain ones. `createGraph` builds on `getGraph`, and nodes can be
 * added once the graph is in a database.
 */
#include "dynblock/dynamic_block.h"

#include "database/block_table.h"
#include "database/database.h"
#include "database/dictionary.h"
#include "database/owned_ids.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

KV_DEFINE_HOST_CLASS(KvDbBlockParameter, rx::filed(L"ZeRiBlockParameter", L"BLOCKPARAMETER"));
KV_DEFINE_HOST_CLASS(KvDbEvalGraph, rx::filed(L"ZeRiEvalGraph", L"EVALUATIONGRAPH"));

const KvString& KvDbBlockParameter::name() const {
  assertReadEnabled();
  return m_name;
}

template <class Self, class Io>
void KvDbBlockParameter::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiBlockParameter");
  io.string(1, self.m_name);
}

KV_DEFINE_FILED_FIELDS(KvDbBlockParameter);

KvDbObjectPtr<KvDbEvalGraph> KvDbEvalGraph::getGraph(const KvDbObject& holder, const KvString& key,
                                                     KvDb::OpenMode mode) {
  const auto dictionary = open<KvDbDictionary>(holder.extensionDictionary());
  return dictionary ? open<KvDbEvalGraph>(dictionary->getAt(key), mode) : nullptr;
}

KvDbObjectPtr<KvDbEvalGraph> KvDbEvalGraph::createGraph(KvDbObject& holder, const KvString& key) {
  // A second call with the same key gives back the first graph with its nodes, not an empty one.
  if (auto present = getGraph(holder, key, kForWrite)) return present;
  auto graph = makeObject<KvDbEvalGraph>();
  openOrThrow<KvDbDictionary>(holder.createExtensionDictionary(), kForWrite)->setAt(key, *graph);
  return graph;
}

KvDbObjectId KvDbEvalGraph::addNode(KvDbObject& node) {
  // The node is added to the graph's own database with the graph as owner, so a graph in no
  // database cannot take one.
  if (!database()) kvThrow(Kvsys::eNoDatabase);
  assertWriteEnabled();
  m_nodeIds.append(database()->addKvDbObject(node, objectId()));
  return node.objectId();
}

KvDbObjectIdArray KvDbEvalGraph::getAllNodes() const {
  assertReadEnabled();
  return validIdsOf(m_nodeIds);
}

template <class Self, class Io>
void KvDbEvalGraph::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiEvalGraph");
  fileOwnedIds(self.m_nodeIds, io);
}

KV_DEFINE_FILED_FIELDS(KvDbEvalGraph);

bool KvDbDynBlockReference::isDynamicBlock(KvDbObjectId blockId) {
  const auto block = open<KvDbBlockTableRecord>(blockId);
  // The presence of the graph decides, not its content: a graph without nodes still makes the
  // block dynamic. An id that opens no block gives false.
  return block && KvDbEvalGraph::getGraph(*block, kEnhancedBlockKey, kForRead);
}
