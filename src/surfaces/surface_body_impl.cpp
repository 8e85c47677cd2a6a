/*
 * Holds what the surface implementations share. For evaluation it lists the objects behind an
 * action's dependencies and swaps a rebuilt surface in for the old one. For drawings it files and
 * compares the common fields, each class handling its own after those of its base. For creation it
 * makes a surface with its action, and path parameters that tie the action to curves; entityOfPath
 * later follows such a parameter back through its edge and dependency to the entity.
 */
#include "surfaces/surface_body_impl.h"

#include <typeinfo>

#include "assoc/action_impl.h"
#include "assoc/network.h"
#include "assoc/record_filing.h"
#include "database/block_table.h"
#include "database/geometry_service.h"
#include "database/host_services.h"
#include "dependencies/dependency.h"
#include "dependencies/params/compound_param_impl.h"
#include "dependencies/params/edge_param_impl.h"
#include "entities/curve.h"

using SurfaceImp = KvDbImpAssocSurfaceActionBody;
using PathBasedImp = KvDbImpAssocPathBasedSurfaceActionBody;

bool SurfaceImp::hasOutputDependency() const { return bool(openTyped<KvDbAssocDependency>(m_surfaceObjectDepId)); }

std::vector<KvDbObjectPtr<KvDbObject>> SurfaceImp::dependentOnObjectsOf(const KvDbAssocAction& action) {
  KvDbObjectIdArray dependencyIds;
  action.getDependencies(/*readWanted=*/true, /*writeWanted=*/true, dependencyIds);
  std::vector<KvDbObjectPtr<KvDbObject>> objects;
  for (const KvDbObjectId id : dependencyIds) {
    // A dependency that does not open adds nothing, while one whose object does not open adds an
    // empty entry. Positions in the result therefore need not match those in dependencyIds.
    if (const auto dependency = openTyped<KvDbAssocDependency>(id))
      objects.push_back(open(dependency->dependentOnObject()));
  }
  return objects;
}

void SurfaceImp::replaceSurface(KvDbSurface& old, KvDbSurface& rebuilt) {
  rebuilt.setPropertiesFrom(old);
  rebuilt.setUIsolineDensity(old.uIsolineDensity());
  rebuilt.setVIsolineDensity(old.vIsolineDensity());
  if (old.body()) rebuilt.body()->setTags(old.body()->tags());
  // This comes last, as the lines above still read from the old surface.
  old.handOverTo(rebuilt);
}

template <class Self, class Io>
void SurfaceImp::fileFields(Self& self, Io& io) {
  filePartOf<KvDbImpAssocActionBody>(self, io);
  filePartOf<KvDbImpAssocParamBasedActionBody>(self, io);
  io.marker(L"ZeRiAssocSurfaceActionBody");
  // Groups 90 and 290 each occur twice in this part, so the fields are told apart by their order,
  // which must not change.
  io.int32(90, self.m_surfaceInt1);
  io.softPointer(330, self.m_surfaceObjectDepId);
  io.boolean(290, self.m_surfaceFlag1);
  io.int32(90, self.m_surfaceInt2);
  io.boolean(290, self.m_surfaceFlag2);
  io.int16(70, self.m_surfaceShort);
}

KV_DEFINE_RECORD_PART(SurfaceImp);

KvDifferences SurfaceImp::compareWith(const KvDbImpAssocActionBody* other, KvDb::KvDbDwgVersion version) const {
  if (!other) return {};
  // The types must match exactly, not merely share a base: the cast below and those in the
  // compareOwnFields overrides rely on it.
  if (typeid(*other) != typeid(*this)) return {difference::kObjects};
  KvDifferences differences = KvDbImpAssocActionBody::compareWith(other, version);
  compareOwnFields(differences, static_cast<const SurfaceImp&>(*other));
  return differences;
}

void SurfaceImp::compareOwnFields(KvDifferences& differences, const SurfaceImp& other) const {
  compareValues(differences, m_surfaceInt1, other.m_surfaceInt1);
  compareClasses(differences, m_surfaceObjectDepId, other.m_surfaceObjectDepId);
  compareValues(differences, m_surfaceFlag1, other.m_surfaceFlag1);
  compareValues(differences, m_surfaceInt2, other.m_surfaceInt2, difference::kNotError);
  compareValues(differences, m_surfaceFlag2, other.m_surfaceFlag2);
  compareValues(differences, m_surfaceShort, other.m_surfaceShort, difference::kNotError);
}

template <class Self, class Io>
void PathBasedImp::fileFields(Self& self, Io& io) {
  filePartOf<KvDbImpAssocSurfaceActionBody>(self, io);
  io.marker(L"ZeRiAssocPathBasedSurfaceActionBody");
  io.int32(90, self.m_pathBasedInt);
}

KV_DEFINE_RECORD_PART(PathBasedImp);

void PathBasedImp::compareOwnFields(KvDifferences& differences, const SurfaceImp& other) const {
  SurfaceImp::compareOwnFields(differences, other);
  compareValues(differences, m_pathBasedInt, static_cast<const PathBasedImp&>(other).m_pathBasedInt,
                difference::kNotError);
}

KvDbObjectId PathBasedImp::createKvDdAssocPathActionParam(KvDbObjectId actionId, KvDbObjectId curveId,
                                                          KvDbObjectId dependencyId, const KvString& name, int index) {
  const auto action = open<KvDbAssocAction>(actionId, kForWrite);
  if (!action) return kNullId;
  action->assertWriteEnabled();
  KvDbObjectId pathId, edgeId;
  impOf(*action).addParam(name, KvDbAssocPathActionParam::desc(), pathId, index, action.get());
  const auto path = open<KvDbAssocPathActionParam>(pathId, kForWrite);
  // Without a curve, the path is returned before an edge is added to it.
  if (!path || curveId.isNull()) return pathId;

  path->assertWriteEnabled();
  // The edge becomes the path's first child, which is where entityOfPath looks for it.
  path->imp().addChildParam(actionId, pathId, name, KvDbAssocEdgeActionParam::desc(), kNullId, edgeId, 0);
  if (const auto edge = open<KvDbAssocEdgeActionParam>(edgeId, kForWrite)) {
    // The geometry is set only if the curve opens, but the dependency below is set in either case.
    if (const auto curve = open<KvDbCurve>(curveId)) edge->setEdgeSubentityGeometry(curve->getKvGeCurve().get());
    edge->assertWriteEnabled();
    // As a read dependency, it is found by entityOfPath even when write dependencies are not asked
    // for.
    edge->imp().setObjectOnly(actionId, KvDbCompoundObjectId(dependencyId), /*isRead=*/true, /*isWrite=*/false);
  }
  return pathId;
}

Kvsys::ErrorStatus PathBasedImp::createSurfaceAndAction(KvDbObjectId entityId, const KvRxClass* bodyClass,
                                                        NewSurfaceAction& made, KvDbObjectId& bodyId) {
  const auto entity = open(entityId);
  // An entity that does not open and an owner that is no block table record both end in
  // eNullObject, before anything is made.
  const auto space = entity ? open<KvDbBlockTableRecord>(entity->ownerId(), kForWrite) : nullptr;
  if (!space) return Kvsys::eNullObject;
  const KvDbObjectId networkId = KvDbAssocNetwork::getInstanceFromObject(space.id(), /*createIfDoesNotExist=*/true);

  // The surface starts as an empty loft whatever bodyClass is.
  const auto surface = makeObject<KvDbLoftedSurface>();
  made.surfaceId = kvdbDatabaseService().addObject(*space->database(), *surface, space.id());
  if (createActionAndActionBodyAndPostToDatabase(bodyClass, networkId, made.actionId, bodyId) != Kvsys::eOk)
    return Kvsys::eInvalidInput;
  kvdbGeometryService().appendEntity(*space, *surface);
  // An action that cannot be opened throws here, while a failure of setActionBody comes back as
  // the status.
  return openOrThrow<KvDbAssocAction>(made.actionId, kForWrite)->setActionBody(bodyId);
}

KvDbObjectPtr<KvDbEntity> PathBasedImp::entityOfPath(KvDbObjectId pathParamId, bool alsoThroughWriteDependency) {
  const auto path = openTyped<KvDbAssocCompoundActionParam>(pathParamId);
  const auto edge = path ? openTyped<KvDbAssocEdgeActionParam>(path->paramAtIndex(0)) : nullptr;
  KvDbObjectIdArray dependencyIds;
  // Only the first id counts. If a write dependency is listed before a read one, the flag decides
  // which of the two entities is found.
  if (edge) edge->getDependencies(/*readDependencies=*/true, alsoThroughWriteDependency, dependencyIds);
  const auto dependency = dependencyIds.isEmpty() ? nullptr : openTyped<KvDbAssocDependency>(dependencyIds.first());
  return dependency ? open<KvDbEntity>(dependency->dependentOnObject()) : nullptr;
}
