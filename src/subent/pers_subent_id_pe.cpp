#include "subent/pers_subent_id_pe.h"

#include "entities/entity.h"
#include "geometry/curve3d.h"
#include "geometry/matrix3d.h"
#include "subent/subent_index.h"

KV_DEFINE_RX_CLASS(KvDbAssocPersSubentIdPE, rx::abstract(L"ZeRiAssocPersSubentIdPE"));
KV_DEFINE_RX_CLASS(KvDbAssocPersSubentIdPE2, rx::abstract(L"ZeRiAssocPersSubentIdPE2"));
KV_DEFINE_RX_CLASS(KvDbAssocCurvePersSubentIdPE, rx::abstract(L"ZeRiAssocCurvePersSubentIdPE"));

const KvDbAssocPersSubentIdPE* KvDbAssocPersSubentIdPE::of(const KvDbEntity* entity) {
  return typedCast<KvDbAssocPersSubentIdPE>(entity ? entity->queryX(desc()) : nullptr);
}

KvSmartPtr<KvDbAssocPersSubentId> KvDbAssocPersSubentIdPE::createNewPersSubent(KvDbEntity*, KvDbDatabase*,
                                                                               const KvDbCompoundObjectId&,
                                                                               const KvDbSubentId& subentId) const {
  return makeCounted<KvDbAssocSimplePersSubentId>(subentId);
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::releasePersSubent(KvDbEntity*, KvDbDatabase*,
                                                              const KvDbAssocPersSubentId*) const {
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::transferPersSubentToAnotherEntity(KvDbEntity*, KvDbDatabase*, KvDbEntity*,
                                                                              KvDbDatabase*,
                                                                              KvDbAssocPersSubentId*) const {
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::makePersSubentPurgeable(KvDbEntity*, KvDbDatabase*,
                                                                    const KvDbAssocPersSubentId*, bool) const {
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::getTransientSubentIds(const KvDbEntity* entity, KvDbDatabase*,
                                                                  const KvDbAssocPersSubentId* id,
                                                                  KvArray<KvDbSubentId>& subentIds) const {
  if (const auto* const simple = KvDbAssocSimplePersSubentId::cast(id)) {
    subentIds.append(simple->subentId(entity));
  } else if (KvDbAssocSingleEdgePersSubentId::cast(id)) {
    subentIds.append(kOnlyEdge);
  } else {
    return Kvsys::eNotImplemented;
  }
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::getAllSubentities(const KvDbEntity*, const KvRxClass*,
                                                              KvArray<KvDbSubentId>&) const {
  return Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::getAllSubentities(const KvDbEntity*, KvDb::SubentType,
                                                              KvArray<KvDbSubentId>&) const {
  return Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::getEdgeVertexSubentities(const KvDbEntity*, const KvDbSubentId&,
                                                                     KvDbSubentId&, KvDbSubentId&,
                                                                     KvArray<KvDbSubentId>&) const {
  return Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::getSplineEdgeVertexSubentities(const KvDbEntity*, const KvDbSubentId&,
                                                                           KvDbSubentId&, KvDbSubentId&,
                                                                           KvArray<KvDbSubentId>&,
                                                                           KvArray<KvDbSubentId>&) const {
  return Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::getVertexSubentityGeometry(const KvDbEntity*, const KvDbSubentId&,
                                                                       KvGePoint3d&) const {
  return Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::getEdgeSubentityGeometry(const KvDbEntity*, const KvDbSubentId&,
                                                                     std::unique_ptr<KvGeCurve3d>&) const {
  return Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::getFaceSubentityGeometry(const KvDbEntity*, const KvDbSubentId&,
                                                                     std::unique_ptr<KvGeSurface>&) const {
  return Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::setVertexSubentityGeometry(KvDbEntity*, const KvDbSubentId&,
                                                                       const KvGePoint3d&) const {
  return Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::setEdgeSubentityGeometry(KvDbEntity*, const KvDbSubentId&,
                                                                     const KvGeCurve3d*) const {
  return Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::setFaceSubentityGeometry(KvDbEntity*, const KvDbSubentId&,
                                                                     const KvGeSurface*) const {
  return Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::getSubentityGeometry(const KvDbEntity*, const KvDbSubentId&,
                                                                 std::unique_ptr<KvGeEntity3d>&) const {
  return Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::setSubentityGeometry(KvDbEntity*, const KvDbSubentId&,
                                                                 const KvGeEntity3d*) const {
  return Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::getFaceSilhouetteGeometry(
    const KvDbEntity*, const KvRxObject*, const KvDbSubentId&, const KvGeMatrix3d&, const KvDbGeometryProjector*,
    KvArray<int>&, KvArray<std::unique_ptr<KvGeCurve3d>>& curves) const {
  curves.clear();
  return Kvsys::eNotImplemented;
}

KvSmartPtr<KvDbAssocPersSubentId> KvDbAssocPersSubentIdPE::createNewPersFaceSilhouetteId(
    KvDbEntity*, KvDbDatabase*, const KvRxObject*, const KvDbCompoundObjectId&, const KvDbSubentId&,
    const KvGeMatrix3d&, const KvDbGeometryProjector*, int) const {
  return nullptr;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::getTransientFaceSilhouetteIds(
    const KvDbEntity*, KvDbDatabase*, const KvRxObject*, const KvDbSubentId&, const KvGeMatrix3d&,
    const KvDbGeometryProjector*, const KvDbAssocPersSubentId*, KvArray<int>& silhouetteIds) const {
  silhouetteIds.clear();
  return Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::getSubentGeometryXform(const KvDbEntity*, const KvDbObjectIdArray&,
                                                                   KvGeMatrix3d& transform) const {
  transform = KvGeMatrix3d();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::mirrorPersSubent(const KvDbEntity*, KvDbDatabase*,
                                                             KvDbAssocPersSubentId*) const {
  return Kvsys::eOk;
}

int KvDbAssocPersSubentIdPE::getRigidSetState(const KvDbEntity*) const { return 0; }

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::getRigidSetTransform(const KvDbEntity*, KvGeMatrix3d&) const {
  return Kvsys::eNotApplicable;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE::setRigidSetTransform(KvDbEntity*, const KvGeMatrix3d&) const {
  return Kvsys::eNotApplicable;
}

Kvsys::ErrorStatus KvDbAssocPersSubentIdPE2::getUnredirectedObject(const KvDbSubentId&, const KvDbCompoundObjectId&,
                                                                   KvDbCompoundObjectId&) const {
  return Kvsys::eNotApplicable;
}

Kvsys::ErrorStatus KvDbAssocCurvePersSubentIdPE::getTransientSubentIds(const KvDbEntity*, KvDbDatabase*,
                                                                       const KvDbAssocPersSubentId*,
                                                                       KvArray<KvDbSubentId>& subentIds) const {
  subentIds.append(kOnlyEdge);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocCurvePersSubentIdPE::getEdgeVertexSubentities(const KvDbEntity* entity,
                                                                          const KvDbSubentId& edge, KvDbSubentId& start,
                                                                          KvDbSubentId& end,
                                                                          KvArray<KvDbSubentId>& others) const {
  getStartVertexSubentity(entity, edge, start);
  getEndVertexSubentity(entity, edge, end);
  getOtherVertexSubentities(entity, edge, others);
  return others.isEmpty() && requiresOtherVertices() ? Kvsys::eOperationFailed : Kvsys::eOk;
}

void KvDbAssocCurvePersSubentIdPE::getStartVertexSubentity(const KvDbEntity*, const KvDbSubentId&,
                                                           KvDbSubentId& vertex) const {
  vertex = kNoVertex;
}

void KvDbAssocCurvePersSubentIdPE::getEndVertexSubentity(const KvDbEntity*, const KvDbSubentId&,
                                                         KvDbSubentId& vertex) const {
  vertex = kNoVertex;
}

void KvDbAssocCurvePersSubentIdPE::getOtherVertexSubentities(const KvDbEntity*, const KvDbSubentId&,
                                                             KvArray<KvDbSubentId>& vertices) const {
  vertices.clear();
}

Kvsys::ErrorStatus KvDbAssocCurvePersSubentIdPE::copyEdge(KvDbEntity* target, const KvDbSubentId& edge,
                                                          const KvDbEntity* source) const {
  std::unique_ptr<KvGeCurve3d> curve;
  if (getEdgeSubentityGeometry(source, edge, curve) != Kvsys::eOk) return Kvsys::eOperationFailed;
  return setEdgeSubentityGeometry(target, edge, curve.get());
}

Kvsys::ErrorStatus KvDbAssocCurvePersSubentIdPE::copyVertex(KvDbEntity* target, const KvDbSubentId& vertex,
                                                            const KvDbEntity* source) const {
  KvGePoint3d point;
  if (getVertexSubentityGeometry(source, vertex, point) != Kvsys::eOk) return Kvsys::eOperationFailed;
  return setVertexSubentityGeometry(target, vertex, point);
}
