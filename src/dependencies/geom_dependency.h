#pragma once

#include <memory>

#include "database/subent_id.h"
#include "dependencies/dependency.h"
#include "geometry/curve3d.h"

class KvDbAssocPersSubentId;
class KvDbImpAssocGeomDependency;
class KvGeSurface;

// Curves that the holder of the array owns.
using KvGeOwnedCurves = KvArray<std::unique_ptr<KvGeCurve3d>>;

// A dependency on one edge, vertex or axis of an entity, named by a persistent sub-entity id. The entity is the leaf of
// the compound id, or else the dependent-on object. Attach it, then call setSubentity: only then can it take an owner.
class KV_EXPORT KvDbAssocGeomDependency : public KvDbAssocDependency {
 public:
  KV_RX_CLASS(KvDbAssocGeomDependency, KvDbAssocDependency);

  explicit KvDbAssocGeomDependency(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // The dependency owns it; null until a sub-entity is set.
  const KvDbAssocPersSubentId* persistentSubentId() const;
  // Makes the persistent id and caches the geometry. eNullObject, with the old id kept, when the entity or its
  // extension is missing or refuses; eOperationFailed, with the new id kept, when the geometry cannot be had.
  Kvsys::ErrorStatus setSubentity(const KvDbSubentId& subentId);
  KvDb::SubentType subentType() const;
  // Appends what the persistent id names now.
  Kvsys::ErrorStatus getTransientSubentIds(KvArray<KvDbSubentId>& subentIds) const;
  int transientSubentCount() const;
  Kvsys::ErrorStatus dependentOnObjectMirrored();

  // A flag for the dependency's users, which changes nothing here and is not filed.
  bool isCachingSubentityGeometry() const;
  void setCachingSubentityGeometry(bool isCaching);

  // Each of these four answers eOperationFailed for a sub-entity of another type, and the setters change only the
  // cache, from the first item. The vertex getter appends the cached point, which is neither refreshed nor filed.
  Kvsys::ErrorStatus getVertexSubentityGeometry(KvGePoint3dArray& points) const;
  Kvsys::ErrorStatus setVertexSubentityGeometry(const KvGePoint3dArray& points);
  // Appends the present curve of an edge or axis, carried out of the blocks on the path; eWasErased when the entity is.
  Kvsys::ErrorStatus getEdgeSubentityGeometry(KvGeOwnedCurves& curves) const;
  Kvsys::ErrorStatus setEdgeSubentityGeometry(const KvArray<const KvGeCurve3d*>& curves);

  // Not supported.
  Kvsys::ErrorStatus getFaceSubentityGeometry(KvArray<KvGeSurface*>&) const { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus setFaceSubentityGeometry(const KvArray<const KvGeSurface*>&) { return Kvsys::eNotImplemented; }
  static Kvsys::ErrorStatus redirectToAnotherSubentity(KvDbObjectId /*oldEntityId*/, const KvDbSubentId&,
                                                       KvDbObjectId /*newEntityId*/, const KvDbSubentId&) {
    return Kvsys::eNotImplemented;
  }

  KvDbImpAssocGeomDependency& imp() const;
};
