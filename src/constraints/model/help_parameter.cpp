/*
 * Finds the geometry and the constraint next to a help parameter through the group that owns them,
 * and files the parameter's value and flag behind the base node's record.
 */
#include "constraints/model/constraint.h"
#include "constraints/model/geometry/geometry.h"
#include "constraints/model/help_parameter_impl.h"
#include "constraints/model/node_filing.h"

KV_DEFINE_RX_CLASS(KvHelpParameter, rx::creatable(L"AcHelpParameter"));

// Ignoring the flag guarantees an implementation, so the methods below dereference impOf(*this)
// without a test.
KvHelpParameter::KvHelpParameter(bool) { makeImp<Imp>(); }

double KvHelpParameter::getValue() const { return impOf(*this)->getValue(); }

Kvsys::ErrorStatus KvHelpParameter::getConnectedGeometry(KvConstrainedGeometry*& geometry) const {
  return impOf(*this)->getConnectedGeometry(geometry);
}

Kvsys::ErrorStatus KvHelpParameter::getConnectedConstraint(KvGeomConstraint*& constraint) const {
  return impOf(*this)->getConnectedConstraint(constraint);
}

// The caller's pointer type picks the kind of neighbour; with several of that kind, the one
// connected first wins.
template <class Node>
Kvsys::ErrorStatus KvHelpParameterImpl::getFirstConnected(Node*& node) const {
  KvArray<Node*> nodes;
  if (!appendConnected(nodes)) return Kvsys::eInvalidInput;
  node = nodes.isEmpty() ? nullptr : nodes.first();
  return node ? Kvsys::eOk : Kvsys::eInvalidInput;
}

Kvsys::ErrorStatus KvHelpParameterImpl::getConnectedGeometry(KvConstrainedGeometry*& geometry) const {
  return getFirstConnected(geometry);
}

Kvsys::ErrorStatus KvHelpParameterImpl::getConnectedConstraint(KvGeomConstraint*& constraint) const {
  return getFirstConnected(constraint);
}

template <class Self, class Io>
void KvHelpParameterImpl::fileFields(Self& self, Io& io) {
  // Reading and writing share this order, and DWG tells the two fields apart by position alone.
  fileReal(io, 40, self.m_value);
  io.boolean(290, self.m_helpFlag);
}
KV_DEFINE_NODE_RECORD(KvHelpParameterImpl, KvImpConstraintGroupNode);
