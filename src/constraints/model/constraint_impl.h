#pragma once

#include "constraints/model/constraint.h"
#include "constraints/model/node_impl.h"

// The operations are those of KvGeomConstraint.
class KV_EXPORT KvGeomConstraintImpl : public KvImpConstraintGroupNode {
 public:
  virtual Kvsys::ErrorStatus getConnectedGeometries(KvArray<KvConstrainedGeometry*>& geometries) const;
  virtual Kvsys::ErrorStatus getConnectedHelpParameters(KvArray<KvHelpParameter*>& parameters) const;
  virtual KvHelpParameter* getConnectedHelpParameterFor(const KvConstrainedGeometry* geometry) const;
  // Appends the group's id, but only to an empty list.
  virtual void collectOwningGroupId(KvArray<KvDbObjectId>& ids) const;

  KvCompositeConstraint* getOwningCompositeConstraint() const;
  KvNodeId owningCompositeId() const { return m_owningCompositeId; }
  // kNoNodeId releases the constraint.
  Kvsys::ErrorStatus setOwningCompositeId(KvNodeId compositeId);
  bool isOwnedByComposite() const { return m_owningCompositeId != kNoNodeId; }

  bool isActive() const { return m_isActive; }
  Kvsys::ErrorStatus deactivate();
  Kvsys::ErrorStatus reactivate();
  bool isImplied() const { return m_isImplied; }
  void setIsImplied(bool isImplied) { m_isImplied = isImplied; }
  bool isInternal() const { return isOwnedByComposite() || m_isImplied; }
  bool isEnabled() const { return true; }

  KV_FILED_FIELDS;

 private:
  KvNodeId m_owningCompositeId = kNoNodeId;
  bool m_isImplied = true;
  bool m_isActive = true;
};

// Of horizontal and vertical constraints, which keep their geometry parallel to a datum line. A plain
// KvParallelConstraint has a KvGeomConstraintImpl.
class KV_EXPORT KvParallelConstraintImpl : public KvGeomConstraintImpl {
 public:
  KvNodeId datumLineId() const { return m_datumLineId; }
  void setDatumLineId(KvNodeId id) { m_datumLineId = id; }

  KV_FILED_FIELDS;

 private:
  KvNodeId m_datumLineId = kNoNodeId;
};

class KV_EXPORT KvCompositeConstraintImpl : public KvGeomConstraintImpl {
 public:
  const KvArray<KvNodeId>& ownedConstraintIds() const { return m_ownedConstraintIds; }
  Kvsys::ErrorStatus getOwnedConstraints(KvArray<KvGeomConstraint*>& constraints) const;
  // Records the ownership on both sides, so both nodes must have their ids.
  Kvsys::ErrorStatus addOwnedConstraint(KvGeomConstraint& constraint);

  KV_FILED_FIELDS;

 private:
  KvArray<KvNodeId> m_ownedConstraintIds;
};
