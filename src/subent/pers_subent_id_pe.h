#pragma once

#include <memory>

#include "database/object_id.h"
#include "subent/pers_subent_id.h"

class KvDbCompoundObjectId;
class KvDbGeometryProjector;
class KvGeCurve3d;
class KvGeEntity3d;
class KvGeMatrix3d;
class KvGePoint3d;
class KvGeSurface;

// What an entity class knows about its parts: it lists them, names them persistently, resolves the names, and reads and
// writes their geometry in the entity's own coordinates. The caller opens the entity. The module's extensions answer
// eOperationFailed for no entity or one of another class, and for a part or a curve that they do not accept.
class KV_EXPORT KvDbAssocPersSubentIdPE : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbAssocPersSubentIdPE, KvRxObject);

  // The extension that serves the entity's class; null when there is none, or no entity. Throws
  // KvError_NotThatKindOfClass when something else is attached in its place.
  static const KvDbAssocPersSubentIdPE* of(const KvDbEntity* entity);

  // Null for a part that gets no persistent id; by default a simple id. The entity must be open for write.
  virtual KvSmartPtr<KvDbAssocPersSubentId> createNewPersSubent(KvDbEntity* entity, KvDbDatabase* database,
                                                                const KvDbCompoundObjectId& compoundId,
                                                                const KvDbSubentId& subentId) const;
  // These three have nothing to do by default, and answer eOk.
  virtual Kvsys::ErrorStatus releasePersSubent(KvDbEntity* entity, KvDbDatabase* database,
                                               const KvDbAssocPersSubentId* id) const;
  virtual Kvsys::ErrorStatus transferPersSubentToAnotherEntity(KvDbEntity* entity, KvDbDatabase* database,
                                                               KvDbEntity* otherEntity, KvDbDatabase* otherDatabase,
                                                               KvDbAssocPersSubentId* id) const;
  virtual Kvsys::ErrorStatus makePersSubentPurgeable(KvDbEntity* entity, KvDbDatabase* database,
                                                     const KvDbAssocPersSubentId* id, bool isPurgeable) const;
  // Appends what the id names now; the extensions of lightweight polylines and solids empty the array first. By default
  // a simple id gives what it holds, a single-edge id the only edge, and any other eNotImplemented.
  virtual Kvsys::ErrorStatus getTransientSubentIds(const KvDbEntity* entity, KvDbDatabase* database,
                                                   const KvDbAssocPersSubentId* id,
                                                   KvArray<KvDbSubentId>& subentIds) const;

  // From here on the default is eNotImplemented, or null, unless a comment says otherwise.

  virtual Kvsys::ErrorStatus getAllSubentities(const KvDbEntity* entity, const KvRxClass* subentClass,
                                               KvArray<KvDbSubentId>& subentIds) const;
  // Appends.
  virtual Kvsys::ErrorStatus getAllSubentities(const KvDbEntity* entity, KvDb::SubentType type,
                                               KvArray<KvDbSubentId>& subentIds) const;
  // An end that the edge does not have is kNoVertex.
  virtual Kvsys::ErrorStatus getEdgeVertexSubentities(const KvDbEntity* entity, const KvDbSubentId& edge,
                                                      KvDbSubentId& start, KvDbSubentId& end,
                                                      KvArray<KvDbSubentId>& others) const;
  virtual Kvsys::ErrorStatus getSplineEdgeVertexSubentities(const KvDbEntity* entity, const KvDbSubentId& edge,
                                                            KvDbSubentId& start, KvDbSubentId& end,
                                                            KvArray<KvDbSubentId>& controlPoints,
                                                            KvArray<KvDbSubentId>& fitPoints) const;

  virtual Kvsys::ErrorStatus getVertexSubentityGeometry(const KvDbEntity* entity, const KvDbSubentId& vertex,
                                                        KvGePoint3d& point) const;
  // An axis counts as an edge, here and in the setter. After a failure `curve` is as it was.
  virtual Kvsys::ErrorStatus getEdgeSubentityGeometry(const KvDbEntity* entity, const KvDbSubentId& edge,
                                                      std::unique_ptr<KvGeCurve3d>& curve) const;
  virtual Kvsys::ErrorStatus getFaceSubentityGeometry(const KvDbEntity* entity, const KvDbSubentId& face,
                                                      std::unique_ptr<KvGeSurface>& surface) const;
  virtual Kvsys::ErrorStatus setVertexSubentityGeometry(KvDbEntity* entity, const KvDbSubentId& vertex,
                                                        const KvGePoint3d& point) const;
  virtual Kvsys::ErrorStatus setEdgeSubentityGeometry(KvDbEntity* entity, const KvDbSubentId& edge,
                                                      const KvGeCurve3d* curve) const;
  virtual Kvsys::ErrorStatus setFaceSubentityGeometry(KvDbEntity* entity, const KvDbSubentId& face,
                                                      const KvGeSurface* surface) const;
  virtual Kvsys::ErrorStatus getSubentityGeometry(const KvDbEntity* entity, const KvDbSubentId& subentId,
                                                  std::unique_ptr<KvGeEntity3d>& geometry) const;
  virtual Kvsys::ErrorStatus setSubentityGeometry(KvDbEntity* entity, const KvDbSubentId& subentId,
                                                  const KvGeEntity3d* geometry) const;

  // The default empties `curves`.
  virtual Kvsys::ErrorStatus getFaceSilhouetteGeometry(const KvDbEntity* entity, const KvRxObject* context,
                                                       const KvDbSubentId& face, const KvGeMatrix3d& transform,
                                                       const KvDbGeometryProjector* projector,
                                                       KvArray<int>& silhouetteIds,
                                                       KvArray<std::unique_ptr<KvGeCurve3d>>& curves) const;
  virtual KvSmartPtr<KvDbAssocPersSubentId> createNewPersFaceSilhouetteId(
      KvDbEntity* entity, KvDbDatabase* database, const KvRxObject* context, const KvDbCompoundObjectId& compoundId,
      const KvDbSubentId& face, const KvGeMatrix3d& transform, const KvDbGeometryProjector* projector,
      int silhouetteId) const;
  // The default empties `silhouetteIds`.
  virtual Kvsys::ErrorStatus getTransientFaceSilhouetteIds(const KvDbEntity* entity, KvDbDatabase* database,
                                                           const KvRxObject* context, const KvDbSubentId& face,
                                                           const KvGeMatrix3d& transform,
                                                           const KvDbGeometryProjector* projector,
                                                           const KvDbAssocPersSubentId* id,
                                                           KvArray<int>& silhouetteIds) const;

  // By default the identity.
  virtual Kvsys::ErrorStatus getSubentGeometryXform(const KvDbEntity* entity, const KvDbObjectIdArray& path,
                                                    KvGeMatrix3d& transform) const;
  // Has nothing to do by default, and answers eOk.
  virtual Kvsys::ErrorStatus mirrorPersSubent(const KvDbEntity* entity, KvDbDatabase* database,
                                              KvDbAssocPersSubentId* id) const;
  // By default an entity is no rigid set: the state is 0, and the other two answer eNotApplicable.
  virtual int getRigidSetState(const KvDbEntity* entity) const;
  virtual Kvsys::ErrorStatus getRigidSetTransform(const KvDbEntity* entity, KvGeMatrix3d& transform) const;
  virtual Kvsys::ErrorStatus setRigidSetTransform(KvDbEntity* entity, const KvGeMatrix3d& transform) const;
};

// A later version of the interface. The module does not use it; a client that does calls its rxInit.
class KV_EXPORT KvDbAssocPersSubentIdPE2 : public KvDbAssocPersSubentIdPE {
 public:
  KV_RX_CLASS(KvDbAssocPersSubentIdPE2, KvDbAssocPersSubentIdPE);

  // eNotApplicable by default.
  virtual Kvsys::ErrorStatus getUnredirectedObject(const KvDbSubentId& subentId, const KvDbCompoundObjectId& object,
                                                   KvDbCompoundObjectId& unredirected) const;
};

// The base for curves. Every id resolves to the only edge, even that of a vertex.
class KV_EXPORT KvDbAssocCurvePersSubentIdPE : public KvDbAssocPersSubentIdPE {
 public:
  KV_RX_CLASS(KvDbAssocCurvePersSubentIdPE, KvDbAssocPersSubentIdPE);

  Kvsys::ErrorStatus getTransientSubentIds(const KvDbEntity* entity, KvDbDatabase* database,
                                           const KvDbAssocPersSubentId* id,
                                           KvArray<KvDbSubentId>& subentIds) const override;
  // Asks the next three, which by default find no vertex.
  Kvsys::ErrorStatus getEdgeVertexSubentities(const KvDbEntity* entity, const KvDbSubentId& edge, KvDbSubentId& start,
                                              KvDbSubentId& end, KvArray<KvDbSubentId>& others) const override;
  virtual void getStartVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge, KvDbSubentId& vertex) const;
  virtual void getEndVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge, KvDbSubentId& vertex) const;
  // Replaces what the array held.
  virtual void getOtherVertexSubentities(const KvDbEntity* entity, const KvDbSubentId& edge,
                                         KvArray<KvDbSubentId>& vertices) const;

 protected:
  // When true, getEdgeVertexSubentities refuses an edge that has only its ends.
  virtual bool requiresOtherVertices() const { return false; }

  // Read a part of the source and write it to the target; eOperationFailed when it cannot be read.
  Kvsys::ErrorStatus copyEdge(KvDbEntity* target, const KvDbSubentId& edge, const KvDbEntity* source) const;
  Kvsys::ErrorStatus copyVertex(KvDbEntity* target, const KvDbSubentId& vertex, const KvDbEntity* source) const;
};
