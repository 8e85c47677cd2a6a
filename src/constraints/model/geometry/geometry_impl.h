#pragma once

#include <utility>

#include "constraints/model/geometry/geometry.h"
#include "constraints/model/node_impl.h"

class KvDbAssocGeomDependency;
class KvDbEntity;

// A piece of a geometry as it is now, and as it was before the first change. See KvConstrainedGeometryImpl.
template <class T>
struct KvTracked {
  T current{};
  T backup{};

  void backUp() { backup = current; }
};

// What all constrained geometry shares: the tie to its sub-entity, the way from the entity into the work plane and
// back, and change tracking.
//
// A kind keeps its geometry in KvTracked fields and copies them in `backUpGeometry`. It calls `beginChange` before it
// alters any of them, and answers questions about the state before the changes through `original`. Attaching and
// writing back start afresh. To reach its entity it supplies `readEntity` and `writeEntity`.
class KV_EXPORT KvConstrainedGeometryImpl : public KvImpConstraintGroupNode {
 public:
  enum Kind : std::int32_t {
    kOther = 0,  // a rigid set
    kPoint = 1,
    kImplicitPoint = 2,
    kCircle = 3,
    kArc = 4,
    kLine = 5,  // construction lines too
    kBoundedLine = 6,
    kEllipse = 7,
    kBoundedEllipse = 8,
    kSpline = 9,
  };

  KV_FILED_FIELDS;

  // Records the dependency, and its owner as the owning group; most kinds then read their entity. eOperationFailed
  // unless it is a geometry dependency that delegates to its action.
  virtual Kvsys::ErrorStatus attachToGeomDependency(KvDbObjectId dependencyId);
  virtual bool isReadOnly() const { return nodeFlags() == kNoNodeFlags; }
  // Replaces what the array held; eNotImplemented by default.
  virtual Kvsys::ErrorStatus getFullSubentPaths(KvArray<KvDbFullSubentPath>& paths) const;
  // By default a geometry equals only itself.
  virtual bool isEqual(const KvConstrainedGeometryImpl* other) const { return other == this; }
  virtual bool isNotEqual(const KvConstrainedGeometryImpl* other) const { return !isEqual(other); }
  // Lets the owning rigid set read, then reads the dependency's entity out of the blocks on its path and records the
  // dependency. eNullObject when the entity or one of those blocks does not open.
  virtual Kvsys::ErrorStatus readFromDatabaseEntity(KvDbObjectId dependencyId, const KvGeMatrix3d& worldToPlane);
  // Reads the entity as it stands, which need not be the dependency's.
  virtual Kvsys::ErrorStatus readFromEntity(const KvDbEntity* entity, const KvGeMatrix3d& worldToPlane);
  // Clears the changed flag and writes into the entity, which is open for write. A member of a rigid set writes nothing
  // itself: the set places the block reference. Entity and dependency may be null.
  virtual Kvsys::ErrorStatus updateDatabaseEntity(KvDbEntity* entity, const KvDbAssocGeomDependency* dependency,
                                                  const KvGeMatrix3d& planeToWorld);
  virtual void deriveFromConnectedGeometry() {}

  Kind kind() const { return m_kind; }
  KvDbObjectId geomDependencyId() const { return m_dependencyId; }
  bool isChanged() const { return m_isChanged; }

  KvConstrainedRigidSet* getOwningRigidSet() const;
  // eAmbiguousInput for a geometry that is in a set already.
  Kvsys::ErrorStatus setOwningRigidSet(KvNodeId rigidSetId);

  // As in KvConstrainedGeometry.
  Kvsys::ErrorStatus getConnectedConstraints(KvArray<KvGeomConstraint*>& constraints) const;
  Kvsys::ErrorStatus getCommonConstraints(const KvConstrainedGeometry* other,
                                          KvArray<KvGeomConstraint*>& constraints) const;
  Kvsys::ErrorStatus getConnectedGeometries(KvArray<KvConstrainedGeometry*>& geometries) const;

  // The dependency's ids and sub-entity type, with the index of an only edge. eOperationFailed without a dependency,
  // eWasErased when its status is erased.
  Kvsys::ErrorStatus getDependencyFullSubentPath(KvDbFullSubentPath& path) const;

 protected:
  explicit KvConstrainedGeometryImpl(Kind kind) : KvImpConstraintGroupNode(kGeometryNodeFlags), m_kind(kind) {}

  virtual void backUpGeometry() = 0;
  // `toPlane` leads from the entity's coordinates into the work plane; `dependencyId` tells which part is meant.
  virtual Kvsys::ErrorStatus readEntity(const KvDbEntity& entity, KvDbObjectId dependencyId,
                                        const KvGeMatrix3d& toPlane);
  virtual Kvsys::ErrorStatus writeEntity(KvDbEntity& entity, const KvDbAssocGeomDependency* dependency,
                                         const KvGeMatrix3d& planeToWorld);

  void beginChange() {
    if (!std::exchange(m_isChanged, true)) backUpGeometry();
  }
  void clearChanged() { m_isChanged = false; }
  template <class T>
  const T& original(const KvTracked<T>& field) const {
    return m_isChanged ? field.backup : field.current;
  }

  // readFromDatabaseEntity, short of recording the dependency.
  Kvsys::ErrorStatus readThroughDependency(KvDbObjectId dependencyId, const KvGeMatrix3d& worldToPlane);
  // The rest of attaching: reads the entity into the group's plane, whatever comes of it, and clears the changed flag.
  // False when the group does not open.
  bool readAttachedEntity();

  // `other` as this implementation's own class; null when it is null or of another kind.
  template <class Self>
  const Self* asSameKind(const KvConstrainedGeometryImpl* other) const {
    return other && other->m_kind == m_kind ? static_cast<const Self*>(other) : nullptr;
  }

 private:
  KvDbObjectId m_dependencyId;
  KvNodeId m_rigidSetId = kNoNodeId;
  bool m_isChanged = false;
  Kind m_kind;
};

// The variant of a kind that is bound to no entity, and so neither reads nor writes.
template <class Base>
class KvWithoutEntity : public Base {
 public:
  Kvsys::ErrorStatus readFromDatabaseEntity(KvDbObjectId, const KvGeMatrix3d&) override { return Kvsys::eOk; }
  Kvsys::ErrorStatus readFromEntity(const KvDbEntity*, const KvGeMatrix3d&) override { return Kvsys::eOk; }
  Kvsys::ErrorStatus updateDatabaseEntity(KvDbEntity*, const KvDbAssocGeomDependency*, const KvGeMatrix3d&) override {
    return Kvsys::eOk;
  }

 protected:
  explicit KvWithoutEntity(KvConstrainedGeometryImpl::Kind kind) : Base(kind) {}
};
