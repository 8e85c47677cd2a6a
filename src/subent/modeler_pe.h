#pragma once

// The extensions of the entities whose shape the solid modeler keeps. Faces, edges and vertices count from 1, in the
// order in which the modeler walks them; an edge can also be known by a tag that was registered for it.

#include "subent/pers_subent_id_pe.h"

class KvDbAssocActionBody;

class KV_EXPORT KvDbAssocAsmBasedPersSubentIdPE : public KvDbAssocPersSubentIdPE {
 public:
  KV_RX_CLASS(KvDbAssocAsmBasedPersSubentIdPE, KvDbAssocPersSubentIdPE);

  // Resolves solid-based, index and simple ids. eWrongObjectType for another kind of entity, eInvalidInput for an id
  // that names no face, edge or vertex.
  Kvsys::ErrorStatus getTransientSubentIds(const KvDbEntity* entity, KvDbDatabase* database,
                                           const KvDbAssocPersSubentId* id,
                                           KvArray<KvDbSubentId>& subentIds) const override;
  // eInvalidInput for an entity without a shape, eWrongObjectType for a type that it cannot have.
  using RxParent::getAllSubentities;
  Kvsys::ErrorStatus getAllSubentities(const KvDbEntity* entity, KvDb::SubentType type,
                                       KvArray<KvDbSubentId>& subentIds) const override;
  // eNoModelerGeometry for an entity without a shape, eInvalidSubentIndex when there is no such edge.
  Kvsys::ErrorStatus getEdgeSubentityGeometry(const KvDbEntity* entity, const KvDbSubentId& edge,
                                              std::unique_ptr<KvGeCurve3d>& curve) const override;
  // Has the modeler know the sub-entity by `tag` from now on, on behalf of an action body, which may be null.
  virtual Kvsys::ErrorStatus registerSubentityWithModeler(KvDbEntity* entity, const KvDbSubentId& subentId, int tag,
                                                          const KvDbAssocActionBody* body) const;
};

class KV_EXPORT KvDbAssoc3dSolidPersSubentIdPE : public KvDbAssocAsmBasedPersSubentIdPE {
 public:
  KV_RX_CLASS(KvDbAssoc3dSolidPersSubentIdPE, KvDbAssocAsmBasedPersSubentIdPE);

  // Goes through the host's solid history; eNotImplemented in a host that has none.
  Kvsys::ErrorStatus registerSubentityWithModeler(KvDbEntity* entity, const KvDbSubentId& subentId, int tag,
                                                  const KvDbAssocActionBody* body) const override;
};

class KV_EXPORT KvDbAssocSurfacePersSubentIdPE : public KvDbAssocAsmBasedPersSubentIdPE {
 public:
  KV_RX_CLASS(KvDbAssocSurfacePersSubentIdPE, KvDbAssocAsmBasedPersSubentIdPE);
};

class KV_EXPORT KvDbAssocRegionPersSubentIdPE : public KvDbAssocAsmBasedPersSubentIdPE {
 public:
  KV_RX_CLASS(KvDbAssocRegionPersSubentIdPE, KvDbAssocAsmBasedPersSubentIdPE);
};

class KV_EXPORT KvDbAssocBodyPersSubentIdPE : public KvDbAssocAsmBasedPersSubentIdPE {
 public:
  KV_RX_CLASS(KvDbAssocBodyPersSubentIdPE, KvDbAssocAsmBasedPersSubentIdPE);
};

// The id in the first group 350 of the entity's data. `objectId` stays as it is when there is no such group.
Kvsys::ErrorStatus findGroup350ObjectId(const KvDbEntity& entity, KvDbObjectId& objectId);
