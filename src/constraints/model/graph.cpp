/*
 * Passes a graph's filing and its id on to an implementation object that supports neither, so
 * callers get the same answers with or without it: eNotApplicable for filing and 0 for the id.
 */
#include "constraints/model/graph.h"

class KvImpGraph {
 public:
  virtual ~KvImpGraph() = default;

  virtual Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler&) const { return Kvsys::eNotApplicable; }
  virtual Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler&) { return Kvsys::eNotApplicable; }
  virtual Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler&) const { return Kvsys::eNotApplicable; }
  virtual Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler&) { return Kvsys::eNotApplicable; }
  virtual std::uint32_t graphId() const { return 0; }
  // Drops the id, so graphId() still answers 0 after setGraphId(7).
  virtual void setGraphId(std::uint32_t) {}
};

KV_DEFINE_RX_CLASS(KvGraph, rx::abstract(L"KvGraph"));

// With createImp false m_imp stays null, which is why each forwarder below tests it first.
KvGraph::KvGraph(bool createImp) : m_imp(createImp ? std::make_unique<KvImpGraph>() : nullptr) {}

// Defined here because deleting m_imp needs the complete KvImpGraph, which the header only
// declares.
KvGraph::~KvGraph() = default;

Kvsys::ErrorStatus KvGraph::applyPartialUndo(KvDbDwgFiler&, PartialUndoCode, KvNodeId&) {
  return Kvsys::eNotApplicable;
}

Kvsys::ErrorStatus KvGraph::dwgOutFields(KvDbDwgFiler& filer) const {
  return m_imp ? m_imp->dwgOutFields(filer) : Kvsys::eNotApplicable;
}

Kvsys::ErrorStatus KvGraph::dwgInFields(KvDbDwgFiler& filer) {
  return m_imp ? m_imp->dwgInFields(filer) : Kvsys::eNotApplicable;
}

Kvsys::ErrorStatus KvGraph::dxfOutFields(KvDbDxfFiler& filer) const {
  return m_imp ? m_imp->dxfOutFields(filer) : Kvsys::eNotApplicable;
}

Kvsys::ErrorStatus KvGraph::dxfInFields(KvDbDxfFiler& filer) {
  return m_imp ? m_imp->dxfInFields(filer) : Kvsys::eNotApplicable;
}

std::uint32_t KvGraph::graphId() const { return m_imp ? m_imp->graphId() : 0; }

void KvGraph::setGraphId(std::uint32_t id) {
  if (m_imp) m_imp->setGraphId(id);
}
