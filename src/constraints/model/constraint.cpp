/*
 * Implements the constraint nodes in two layers: the public class forwards each call through
 * callImp, and the implementation class holds the state. Links to other nodes are kept as ids and
 * turned into pointers through the owning group when asked for, so these lookups depend on the
 * node being in a group. The fileFields templates list what each class adds to its record.
 */
#include "constraints/model/constraint_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/geometry.h"
#include "constraints/model/help_parameter.h"
#include "constraints/model/node_filing.h"

KV_DEFINE_RX_CLASS(KvGeomConstraint, rx::abstract(L"AcGeomConstraint"));

// KvGeomConstraint

Kvsys::ErrorStatus KvGeomConstraint::getConnectedGeometries(KvArray<KvConstrainedGeometry*>& geometries) const {
  return callImp(*this, &Imp::getConnectedGeometries, geometries);
}

Kvsys::ErrorStatus KvGeomConstraint::getConnectedHelpParameters(KvArray<KvHelpParameter*>& parameters) const {
  return callImp(*this, &Imp::getConnectedHelpParameters, parameters);
}

KvHelpParameter* KvGeomConstraint::getConnectedHelpParameterFor(const KvConstrainedGeometry* geometry) const {
  return callImp(*this, &Imp::getConnectedHelpParameterFor, geometry);
}

KvCompositeConstraint* KvGeomConstraint::getOwningCompositeConstraint() const {
  return callImp(*this, &Imp::getOwningCompositeConstraint);
}

bool KvGeomConstraint::isActive() const { return callImp(*this, &Imp::isActive); }
Kvsys::ErrorStatus KvGeomConstraint::deactivate() { return callImp(*this, &Imp::deactivate); }
Kvsys::ErrorStatus KvGeomConstraint::reactivate() { return callImp(*this, &Imp::reactivate); }
bool KvGeomConstraint::isImplied() const { return callImp(*this, &Imp::isImplied); }
void KvGeomConstraint::setIsImplied(bool isImplied) { callImp(*this, &Imp::setIsImplied, isImplied); }
bool KvGeomConstraint::isInternal() const { return callImp(*this, &Imp::isInternal); }
bool KvGeomConstraint::isEnabled() const { return callImp(*this, &Imp::isEnabled); }

// KvGeomConstraintImpl

Kvsys::ErrorStatus KvGeomConstraintImpl::getConnectedGeometries(KvArray<KvConstrainedGeometry*>& geometries) const {
  // The status depends only on whether the neighbours could be looked up; a constraint that has
  // none can still give eOk.
  return appendConnected(geometries) ? Kvsys::eOk : Kvsys::eNotInDatabase;
}

Kvsys::ErrorStatus KvGeomConstraintImpl::getConnectedHelpParameters(KvArray<KvHelpParameter*>& parameters) const {
  return appendConnected(parameters) ? Kvsys::eOk : Kvsys::eNotInDatabase;
}

// Matches by node id and returns the first parameter that fits. The status of the lookup is not
// needed: with no parameters found, the loop does nothing and the answer is null.
KvHelpParameter* KvGeomConstraintImpl::getConnectedHelpParameterFor(const KvConstrainedGeometry* geometry) const {
  if (!geometry) return nullptr;
  KvArray<KvHelpParameter*> parameters;
  getConnectedHelpParameters(parameters);
  for (KvHelpParameter* const parameter : parameters) {
    KvConstrainedGeometry* connected = nullptr;
    // The status is tested first because `connected` is still null when the parameter has no
    // geometry to give.
    if (parameter->getConnectedGeometry(connected) == Kvsys::eOk && connected->nodeId() == geometry->nodeId()) {
      return parameter;
    }
  }
  return nullptr;
}

void KvGeomConstraintImpl::collectOwningGroupId(KvArray<KvDbObjectId>& ids) const {
  // An id that is there already is kept, so when several constraints are asked in turn with one
  // array, the first one decides.
  if (ids.isEmpty()) ids.append(owningConstraintGroupId());
}

KvCompositeConstraint* KvGeomConstraintImpl::getOwningCompositeConstraint() const {
  return groupNode<KvCompositeConstraint>(m_owningCompositeId);
}

Kvsys::ErrorStatus KvGeomConstraintImpl::setOwningCompositeId(KvNodeId compositeId) {
  m_owningCompositeId = compositeId;
  return Kvsys::eOk;
}

// Only the flag changes: the connections stay, so reactivate needs nothing but to set it again.
// The flag is filed with the record.
Kvsys::ErrorStatus KvGeomConstraintImpl::deactivate() {
  m_isActive = false;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvGeomConstraintImpl::reactivate() {
  m_isActive = true;
  return Kvsys::eOk;
}

// The order of these calls is part of the format. Both flags use code 290, so only their position
// tells them apart: implied first, then active.
template <class Self, class Io>
void KvGeomConstraintImpl::fileFields(Self& self, Io& io) {
  io.int32(90, self.m_owningCompositeId);
  io.boolean(290, self.m_isImplied);
  io.boolean(290, self.m_isActive);
}
KV_DEFINE_NODE_RECORD(KvGeomConstraintImpl, KvImpConstraintGroupNode);

// KvParallelConstraintImpl

template <class Self, class Io>
void KvParallelConstraintImpl::fileFields(Self& self, Io& io) {
  io.int32(90, self.m_datumLineId);
}
KV_DEFINE_NODE_RECORD(KvParallelConstraintImpl, KvGeomConstraintImpl);

// KvCompositeConstraintImpl

Kvsys::ErrorStatus KvCompositeConstraintImpl::getOwnedConstraints(KvArray<KvGeomConstraint*>& constraints) const {
  // The group is needed to turn the stored ids into nodes; without it the caller's array is left
  // as it was.
  const KvConstraintNodeOwner* const group = owningGroup();
  if (!group) return Kvsys::eNotInDatabase;
  group->appendNodes(m_ownedConstraintIds, constraints);
  return Kvsys::eOk;
}

// Records the link on both sides: when composite 12 takes constraint 7, its list gets 7 and
// constraint 7 stores 12. Both nodes must therefore have their ids by now. Repeats are not checked
// for, so adding a constraint twice lists it twice.
Kvsys::ErrorStatus KvCompositeConstraintImpl::addOwnedConstraint(KvGeomConstraint& constraint) {
  m_ownedConstraintIds.append(constraint.nodeId());
  if (KvGeomConstraintImpl* const owned = impOf(constraint)) owned->setOwningCompositeId(nodeId());
  return Kvsys::eOk;
}

// Only the list of ids is filed here; the link back is in the record of each owned constraint.
template <class Self, class Io>
void KvCompositeConstraintImpl::fileFields(Self& self, Io& io) {
  fileNodeIds(io, self.m_ownedConstraintIds);
}
KV_DEFINE_NODE_RECORD(KvCompositeConstraintImpl, KvGeomConstraintImpl);
