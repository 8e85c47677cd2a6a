#pragma once

#include <map>

#include "constraints/model/node.h"

class KvDbObject;
class KvImpGraph;

// A graph of nodes. It is not supported: a constraint group keeps its nodes itself, so a graph stays empty and what
// would change it answers eNotApplicable. Filing and the graph id go to the implementation, which has neither.
class KV_EXPORT KvGraph : public KvRxObject {
 public:
  KV_RX_CLASS(KvGraph, KvRxObject);

  enum PartialUndoCode : int {};
  using iterator = std::map<KvNodeId, KvGraphNode*>::iterator;
  using const_iterator = std::map<KvNodeId, KvGraphNode*>::const_iterator;

  explicit KvGraph(bool createImp = true);
  ~KvGraph() override;

  KvDbObject* owningObject() const { return nullptr; }
  void setOwningObject(KvDbObject*) {}

  Kvsys::ErrorStatus addGraphNode(KvGraphNode*) { return Kvsys::eNotApplicable; }
  Kvsys::ErrorStatus addGraphNode(KvGraphNode*, KvNodeId) { return Kvsys::eNotApplicable; }
  Kvsys::ErrorStatus removeGraphNode(KvGraphNode*, bool /*alsoDelete*/) { return Kvsys::eNotApplicable; }
  KvGraphNode* getGraphNodePtr(KvNodeId) const { return nullptr; }
  Kvsys::ErrorStatus moveAndMerge(const KvArray<KvGraphNode*>&) { return Kvsys::eNotApplicable; }
  Kvsys::ErrorStatus merge(KvGraph*) { return Kvsys::eNotApplicable; }
  Kvsys::ErrorStatus getRelatedNodes(const KvArray<KvGraphNode*>&, KvArray<KvGraphNode*>&) const {
    return Kvsys::eNotApplicable;
  }

  iterator begin() { return {}; }
  iterator end() { return {}; }
  const_iterator begin() const { return {}; }
  const_iterator end() const { return {}; }
  std::uint64_t size() const { return 0; }
  void clear(bool /*alsoDelete*/) {}

  virtual Kvsys::ErrorStatus applyPartialUndo(KvDbDwgFiler& filer, PartialUndoCode code, KvNodeId& nodeId);
  virtual Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler& filer) const;
  virtual Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler& filer);
  virtual Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler& filer) const;
  virtual Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler& filer);
  virtual std::uint32_t graphId() const;
  virtual void setGraphId(std::uint32_t id);

 private:
  std::unique_ptr<KvImpGraph> m_imp;
};
