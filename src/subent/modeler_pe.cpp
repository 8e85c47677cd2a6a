/*
 * Resolves, lists and registers the faces, edges and vertices of entities whose shape the solid
 * modeler holds. The queries first fetch the shape from the entity and then work with positions
 * that count from 1, or with a key that the modeler service supplies for an edge. Registration
 * ties a sub-entity to a tag, with codes that depend on the kind of action body asking for it.
 * Solids replace that last step by a call to the host's history object, while the other derived
 * classes inherit it.
 */
#include "subent/modeler_pe.h"

#include <algorithm>

#include "assoc/action_body.h"
#include "filing/entity_data.h"
#include "modeler/brep.h"
#include "modeler/modeler_services.h"
#include "modeler/surfaces.h"

KV_DEFINE_RX_CLASS(KvDbAssocAsmBasedPersSubentIdPE, rx::abstract(L"KvDbAssocAsmBasedPersSubentIdPE"));
KV_DEFINE_RX_CLASS(KvDbAssoc3dSolidPersSubentIdPE, rx::abstract(L"ZeRiAssoc3dSolidPersSubentIdPE"));
KV_DEFINE_RX_CLASS(KvDbAssocSurfacePersSubentIdPE, rx::abstract(L"KvDbAssocSurfacePersSubentIdPE"));
KV_DEFINE_RX_CLASS(KvDbAssocRegionPersSubentIdPE, rx::abstract(L"KvDbAssocRegionPersSubentIdPE"));
KV_DEFINE_RX_CLASS(KvDbAssocBodyPersSubentIdPE, rx::abstract(L"KvDbAssocBodyPersSubentIdPE"));

namespace {

// Tells the modeler who registers a sub-entity.
struct KindCodes {
  // Kind 0 stands for a registration by neither a center line nor a center mark; such a one is not
  // reported to the modeler service.
  int kind = 0;
  int subKind = 0;
};
constexpr KindCodes kCenterLineOnPlane{54, 11};
constexpr KindCodes kCenterLine{64, 0};
constexpr KindCodes kCenterMark{24, 5};

// By name, because the annotations build on this folder.
bool isCenterLine(const KvDbAssocActionBody* body) {
  // The null test makes a missing body count as neither kind, so registration still works without
  // one.
  return body && body->isKindOf(kvrxFindKvRxClass(L"KvDbCenterLineActionBody"));
}
bool isCenterMark(const KvDbAssocActionBody* body) {
  return body && body->isKindOf(kvrxFindKvRxClass(L"KvDbCenterMarkActionBody"));
}

// A center line has codes of its own when the entity is a plane surface; a center mark has the
// same codes on every entity.
KindCodes kindCodesOf(const KvDbEntity* entity, const KvDbAssocActionBody* body) {
  if (isCenterLine(body)) return KvDbPlaneSurface::cast(entity) ? kCenterLineOnPlane : kCenterLine;
  return isCenterMark(body) ? kCenterMark : KindCodes();
}

// Null stands for no entity as well as no shape, so callers need a single test for both.
KvModelerGeometryPtr shapeOf(const KvDbEntity* entity) { return entity ? getModelerGeometry(*entity) : nullptr; }

// 0 for an id that holds none.
std::int64_t indexOf(const KvDbAssocPersSubentId* id, const KvDbEntity* entity) {
  if (const auto* const solidBased = KvDbAssocAsmBasedEntityPersSubentId::cast(id))
    return solidBased->subentId(entity).index();
  if (const auto* const simple = KvDbAssocSimplePersSubentId::cast(id)) return simple->subentId(entity).index();
  if (const auto* const indexed = KvDbAssocIndexPersSubentId::cast(id)) return indexed->index();
  return 0;
}

// Null for any other type, which getAllSubentities turns into eWrongObjectType.
std::unique_ptr<KvBrTraverser> traverserOf(KvDb::SubentType type) {
  switch (type) {
    case KvDb::kFaceSubentType: return std::make_unique<KvBrBrepFaceTraverser>();
    case KvDb::kEdgeSubentType: return std::make_unique<KvBrBrepEdgeTraverser>();
    case KvDb::kVertexSubentType: return std::make_unique<KvBrBrepVertexTraverser>();
    default: return nullptr;
  }
}

}  // namespace

Kvsys::ErrorStatus KvDbAssocAsmBasedPersSubentIdPE::getTransientSubentIds(const KvDbEntity* entity,
                                                                          KvDbDatabase* database,
                                                                          const KvDbAssocPersSubentId* id,
                                                                          KvArray<KvDbSubentId>& subentIds) const {
  // Tested before the list is cleared, so a wrong entity leaves the caller's list alone, while the
  // later failures leave it empty.
  if (!KvDbModelerEntity::cast(entity)) return Kvsys::eWrongObjectType;
  subentIds.clear();
  const std::int64_t index = indexOf(id, entity);
  // Positions start at 1, so 0 means that indexOf found nothing to read. This must stay ahead of
  // the next line, which dereferences the id.
  if (index < 1) return Kvsys::eInvalidInput;
  const KvDb::SubentType type = id->subentType(entity, database);
  // Relies on the enum's order, in which face, edge and vertex have to stay together with face
  // first and vertex last.
  if (type < KvDb::kFaceSubentType || type > KvDb::kVertexSubentType) return Kvsys::eInvalidInput;
  subentIds.append({type, index});
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocAsmBasedPersSubentIdPE::getAllSubentities(const KvDbEntity* entity, KvDb::SubentType type,
                                                                      KvArray<KvDbSubentId>& subentIds) const {
  const KvBrBrep brep(shapeOf(entity));
  if (!brep.geometry()) return Kvsys::eInvalidInput;
  const std::unique_ptr<KvBrTraverser> traverser = traverserOf(type);
  if (!traverser) return Kvsys::eWrongObjectType;
  int index = 0;
  // The index is the place in the walk, raised before use so that the first is 1: the edges of a
  // plain box become 1 to 12. The list is not cleared first.
  for (traverser->setBrep(brep); !traverser->done(); traverser->next()) subentIds.append({type, ++index});
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocAsmBasedPersSubentIdPE::getEdgeSubentityGeometry(
    const KvDbEntity* entity, const KvDbSubentId& edge, std::unique_ptr<KvGeCurve3d>& curve) const {
  const KvModelerGeometryPtr geometry = shapeOf(entity);
  if (!geometry) return Kvsys::eNoModelerGeometry;
  const auto index = static_cast<std::uint32_t>(edge.index());
  if (index == 0) return Kvsys::eInvalidSubentIndex;
  // The modeler finds the edge by key, not by number; an empty key means that the number belongs
  // to no edge.
  const KvArray<int> key = kvdbModelerService().translateIndex(entity->database(), index);
  return key.isEmpty() ? Kvsys::eInvalidSubentIndex : geometry->getEdgeCurve(key, curve);
}

Kvsys::ErrorStatus KvDbAssocAsmBasedPersSubentIdPE::registerSubentityWithModeler(
    KvDbEntity* entity, const KvDbSubentId& subentId, int tag, const KvDbAssocActionBody* body) const {
  const KvModelerGeometryPtr geometry = shapeOf(entity);
  if (!geometry) return Kvsys::eNoModelerGeometry;
  const auto [kind, subKind] = kindCodesOf(entity, body);
  KvArray<int> key;
  const Kvsys::ErrorStatus status = geometry->registerSubentity(kind, subKind, subentId, key, tag);
  // A sub-entity already registered is noted too, so the service learns the key in that case as
  // well. The caller still gets eAlreadyExists and has to decide whether that is a failure.
  if (kind != 0 && (status == Kvsys::eOk || status == Kvsys::eAlreadyExists)) {
    kvdbModelerService().noteRegistration(entity->database(), kind, subKind, tag, key);
  }
  return status;
}

Kvsys::ErrorStatus KvDbAssoc3dSolidPersSubentIdPE::registerSubentityWithModeler(KvDbEntity* entity,
                                                                                const KvDbSubentId& subentId, int tag,
                                                                                const KvDbAssocActionBody* body) const {
  // The history hangs on the class descriptor of solids, not on the single entity, so one object
  // serves them all.
  KvDbShModelerHistory* const history =
      KvDbShModelerHistory::cast(KvDb3dSolid::desc()->getX(KvDbShModelerHistory::desc()));
  // Comes before the entity test, so a host without a history answers eNotImplemented even for a
  // null entity.
  if (!history) return Kvsys::eNotImplemented;
  if (!entity) return Kvsys::eNoModelerGeometry;
  // The history gets two flags in place of kind codes, so nothing is noted with the modeler
  // service here.
  return history->registerSubentity(*entity, subentId, tag, isCenterLine(body), isCenterMark(body));
}

Kvsys::ErrorStatus findGroup350ObjectId(const KvDbEntity& entity, KvDbObjectId& objectId) {
  constexpr int kSoftOwnerGroup = 350;
  const std::vector<KvDxfGroup> groups = kvdbEntGet(entity.objectId());
  // The first match wins when the group occurs more than once. The status is eOk with or without a
  // match, so a caller that must know the difference sets objectId to a known value beforehand.
  const auto found = std::ranges::find(groups, kSoftOwnerGroup, &KvDxfGroup::code);
  if (found != groups.end()) objectId = found->asObjectId();
  return Kvsys::eOk;
}
